#pragma once
// One section of the Brush palette: a two-column grid of labels and controls (a track
// bar with its number, a list, a check box, an expression list with its invert box),
// bound to the section's model. The frame keeps no value of its own.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "ui/tooloptions/brush/BrushSections.h"

class QComboBox;
class QCheckBox;
class QGridLayout;

namespace velvorin {

struct TRowKit;

// Makes the preset box of a picker row as Parent's child, bound to its library; Refresh
// is set to what shows the library's active item again. Null: the row stays empty.
using TBrushPickerFactory =
    std::function<QWidget*(TBrushPresetPicker Picker, QWidget* Parent, std::function<void()>& Refresh)>;

class TBrushSectionFrame : public QWidget {
  Q_OBJECT
 public:
  static constexpr int LabelWidth = 92;
  static constexpr int RowHeight = 27;

  explicit TBrushSectionFrame(std::unique_ptr<TBrushSectionModel> Model, QWidget* Parent = nullptr,
                              TBrushPickerFactory Pickers = nullptr);

  TBrushSectionModel& Model() { return *FModel; }
  // Reads the active variant into the controls and enables them by its features.
  void UpdateControls();
  // The control that edits a row (the track bar edit, list or check box), or null.
  QWidget* Control(size_t Row) const { return FControls.at(Row); }
  QCheckBox* InvertBox(size_t Row) const { return FInvertBoxes.at(Row); }

 private:
  void BuildRow(size_t Index, int GridRow);
  // The control of the row (null for separators and preset boxes), made by the kit's
  // builder for its kind.
  QWidget* BuildControl(const TRowKit& Kit, size_t Index);
  // A pen-input controller with its invert box.
  QWidget* BuildExpression(const TRowKit& Kit, size_t Index);
  // The row's item texts, translated.
  QStringList ItemTexts(size_t Index);
  void Changed(size_t Index, int32_t Value);

  std::unique_ptr<TBrushSectionModel> FModel;
  QGridLayout* FGrid;
  std::vector<QWidget*> FControls;
  std::vector<QCheckBox*> FInvertBoxes;
  TBrushPickerFactory FPickers;
  // What shows a picker row's library again.
  std::vector<std::function<void()>> FRefresh;
  // Every widget of a row, enabled together.
  std::vector<std::vector<QWidget*>> FRowWidgets;
};

}  // namespace velvorin
