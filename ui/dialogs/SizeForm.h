#pragma once
// What the canvas size, document size and content-aware scale dialogs share: the
// current size as text, the new size kept in pixels and shown in a unit, the unit
// boxes that follow each other, the memory captions, and proportional editing
// through a constrain box and a scale in percent.
#include <memory>

#include "services/MeasurementUnit.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "tessel/Types.h"
#include "ui/dialogs/DialogForm.h"

namespace velvorin {

class IDocuments;
class TQDLCheckBox;
class TQDLComboBox;
class TQDLComboTrackBar;
class TQDLGroupBox;
class TQDLLabel;

class TSizeForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 412;
  static constexpr int MaxSide = 25000;

  TSize NewSize() const { return FSize; }
  TSize CurrentSize() const { return FCurrent; }
  TMeasurementUnit Unit() const;

  void WidthEditChange();
  void HeightEditChange();
  void UnitComboBoxChange(TQDLComboBox* Sender);
  void ScaleEditChange();
  void ConstrainBoxChange();

  TQDLGroupBox* GroupBox1() const { return FGroupBox1; }
  TQDLGroupBox* GroupBox2() const { return FGroupBox2; }
  TQDLLabel* WidthLabel() const { return FWidthLabel; }
  TQDLLabel* HeightLabel() const { return FHeightLabel; }
  TQDLComboTrackBar* WidthEdit() const { return FWidthEdit; }
  TQDLComboTrackBar* HeightEdit() const { return FHeightEdit; }
  TQDLComboBox* WidthUnitComboBox() const { return FWidthUnitComboBox; }
  TQDLComboBox* HeightUnitComboBox() const { return FHeightUnitComboBox; }
  TQDLCheckBox* ConstrainBox() const { return FConstrainBox; }
  TQDLComboTrackBar* ScaleEdit() const { return FScaleEdit; }

 protected:
  TSizeForm(const char* Name, const char* Caption, int ClientHeight, std::shared_ptr<ILocalization> Localization,
            std::shared_ptr<IPreferences> Preferences);

  // The resolution sizes are shown at.
  virtual float Dpi() const = 0;
  // Whether the scale row can be used now.
  virtual bool ScaleRowEnabled() const;

  // The current size group: a row "Width:", "Height:" and Extra more rows below them.
  void BuildCurrentGroup(int Top, int ExtraRows);
  // The new size group's width and height rows from Top; the scale row and the
  // constrain box when Proportional.
  void BuildNewSizeRows(int Top, int Height, bool Proportional);
  // "Scale:", the scale in percent and "%" in row Row of the new size group.
  void BuildScaleRow(int Row);
  QWidget* AddGroupLabel(QWidget* Group, const char* Name, const char* Text, int Row);
  // The texts of the current size in the preference's unit at Dpi.
  void FillCurrentLabels(const TSize& Size, float Dpi);
  void TakeDefaultUnit();
  void SetSize(int32_t Width, int32_t Height);
  void ShowSizes();
  void SetConstrain(bool Value);
  void UpdateSizes();
  void ArrangeColumns();
  // Width and height read back from the edits in pixels.
  int32_t ReadWidth() const;
  int32_t ReadHeight() const;

  std::shared_ptr<IPreferences> FPreferences;
  TSize FCurrent{};
  TSize FSize{};
  int32_t FBytesPerPixel = 3;
  TQDLGroupBox* FGroupBox1 = nullptr;
  TQDLGroupBox* FGroupBox2 = nullptr;
  QWidget* FCurrentWidthText = nullptr;
  QWidget* FCurrentHeightText = nullptr;
  TQDLLabel* FWidthLabel = nullptr;
  TQDLLabel* FHeightLabel = nullptr;
  QWidget* FNewWidthText = nullptr;
  QWidget* FNewHeightText = nullptr;
  TQDLComboTrackBar* FWidthEdit = nullptr;
  TQDLComboTrackBar* FHeightEdit = nullptr;
  TQDLComboBox* FWidthUnitComboBox = nullptr;
  TQDLComboBox* FHeightUnitComboBox = nullptr;
  QWidget* FScaleText = nullptr;
  TQDLComboTrackBar* FScaleEdit = nullptr;
  QWidget* FPercentText = nullptr;
  TQDLCheckBox* FConstrainBox = nullptr;
  // Further rows of the two groups that line up with the size rows.
  std::vector<QWidget*> FCurrentLabels, FCurrentValues, FNewLabels, FNewControls;
};

// Round to the nearest integer, halves to the even neighbour.
int32_t RoundEven(double Value);

}  // namespace velvorin
