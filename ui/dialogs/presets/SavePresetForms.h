#pragma once
// The small windows that name a preset about to be saved: a brush variant with its
// destination category, and a captured brush with the choice of putting it into the
// active variant or a new one. Both are laid out like the one-line input box, with a
// check box that unfolds further rows. The preset dialogs service runs them.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "presets/interfaces/BrushLibrary.h"
#include "services/Log.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "ui/dialogs/interfaces/PresetDialogs.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TQDLButton;
class TQDLCheckBox;
class TQDLComboBox;
class TQDLEdit;
class TQDLLabel;

// The input-box layout both windows share; the rows below the check box unfold.
class TSavePresetQueryForm : public QDialog {
  Q_OBJECT
 public:
  TSavePresetQueryForm(const char* Name, const char* CheckCaption, std::shared_ptr<ILocalization> Localization,
                       QWidget* Parent);

  void SetTitle(const std::string& Value);
  void SetPrompt(const std::string& Value);
  std::string Value() const;
  void SetValue(const std::string& Value);

  TQDLButton* OKBtn() const { return FOKBtn; }
  TQDLButton* CancelBtn() const { return FCancelBtn; }
  TQDLLabel* PromptLabel() const { return FPromptLabel; }
  TQDLEdit* ValueEdit() const { return FValueEdit; }
  TQDLCheckBox* CheckBox() const { return FCheckBox; }
  // The average letter width and the line height the layout is measured in.
  int UnitX() const { return FUnitX; }
  int UnitY() const { return FUnitY; }

 protected:
  std::string _(const std::string& Text) const;
  // Shows or hides the unfolding rows below Bottom (the check box's bottom); returns
  // the bottom of the last row shown.
  virtual int ArrangeRows(bool Unfolded, int Bottom) = 0;
  // Places the rows and buttons for the check box's state and fits the height.
  void Arrange();
  void keyPressEvent(QKeyEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

  std::shared_ptr<ILocalization> FLocalization;

 private:
  TQDLButton* FOKBtn;
  TQDLButton* FCancelBtn;
  TQDLLabel* FPromptLabel;
  TQDLEdit* FValueEdit;
  TQDLCheckBox* FCheckBox;
  int FUnitX = 0;
  int FUnitY = 0;
};

class TSaveBrushForm : public TSavePresetQueryForm {
  Q_OBJECT
 public:
  TSaveBrushForm(std::shared_ptr<IBrushLibrary> BrushLibrary, std::shared_ptr<ILocalization> Localization,
                 QWidget* Parent = nullptr);
  // Empty while "Create new category" is chosen.
  TGUID TargetId() const;
  void SetTargetId(const TGUID& Value);
  std::string TargetName() const;

  TQDLCheckBox* OtherCategoryBox() const { return CheckBox(); }
  TQDLComboBox* TargetBox() const { return FTargetBox; }
  TQDLEdit* NewCategoryEdit() const { return FNewCategoryEdit; }
  TQDLLabel* NewCategoryLabel() const { return FNewCategoryLabel; }

 protected:
  int ArrangeRows(bool Unfolded, int Bottom) override;

 private:
  void TargetBoxChange();

  std::vector<std::shared_ptr<IBrushCategory>> FCategories;
  TQDLLabel* FTargetLabel;
  TQDLComboBox* FTargetBox;
  TQDLLabel* FNewCategoryLabel;
  TQDLEdit* FNewCategoryEdit;
};

class TSaveCapturedForm : public TSavePresetQueryForm {
  Q_OBJECT
 public:
  explicit TSaveCapturedForm(std::shared_ptr<ILocalization> Localization, QWidget* Parent = nullptr);
  bool UpdateVariant() const;
  bool CreateVariant() const;
  std::string VariantName() const;
  void SetVariantName(const std::string& Value);

  TQDLCheckBox* UpdateVariantBox() const { return CheckBox(); }
  TQDLCheckBox* CreateVariantBox() const { return FCreateVariantBox; }
  TQDLEdit* NewVariantEdit() const { return FNewVariantEdit; }

 protected:
  int ArrangeRows(bool Unfolded, int Bottom) override;

 private:
  void CreateVariantBoxChange();

  TQDLCheckBox* FCreateVariantBox;
  TQDLLabel* FNewVariantLabel;
  TQDLEdit* FNewVariantEdit;
};

// The preset dialogs service: each call runs its window modally on the main thread.
class TPresetDialogs : public IPresetDialogs {
 public:
  using TInject = velvorin::TInject<IBrushLibrary, ILocalization, IDocuments, IPreferences>;
  TPresetDialogs(std::shared_ptr<IBrushLibrary> BrushLibrary, std::shared_ptr<ILocalization> Localization,
                 std::shared_ptr<IDocuments> Documents, std::shared_ptr<IPreferences> Preferences)
      : FBrushLibrary(std::move(BrushLibrary)),
        FLocalization(std::move(Localization)),
        FDocuments(std::move(Documents)),
        FPreferences(std::move(Preferences)) {}
  bool SaveBrush(const std::string& Caption, const std::string& Prompt, std::string& Name, TGUID& CategoryId,
                 std::string& CategoryName) override;
  bool SaveCaptured(const std::string& Caption, const std::string& Prompt, std::string& Name, bool& UpdateBrush,
                    bool& CreateBrush, std::string& BrushName) override;
  bool SaveImagestamp(std::string& Name, int32_t& SegmentWidth, int32_t& SegmentHeight, int32_t& SegmentCount) override;
  bool GenerateCaptured(const std::string& Caption, std::string& Name, TPaintCoreBuffer& Data) override;

 private:
  using Log = TLog<TPresetDialogs>;
  std::shared_ptr<IBrushLibrary> FBrushLibrary;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IPreferences> FPreferences;
};

}  // namespace velvorin
