#pragma once
// The preset manager: one page per preset kind (brushes with their categories,
// captured brushes, papers, image stamps, gradients) showing every preset with its
// preview, and the buttons that import, export, rename, duplicate, delete, reorder,
// move brushes between categories and edit gradients. The window only binds to the
// model; what each button does lives there.
#include <QDialog>
#include <functional>
#include <memory>

#include "platform/Container.h"
#include "presets/interfaces/PresetPreview.h"
#include "services/interfaces/Dialogs.h"
#include "ui/dialogs/interfaces/Forms.h"
#include "ui/dialogs/interfaces/PresetImport.h"
#include "ui/dialogs/presets/PresetManagerModel.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace velvorin {

class TPresetManagerForm : public QDialog {
  Q_OBJECT
 public:
  // What the buttons ask the user; tests answer without windows.
  struct TQuestions {
    std::function<bool(const std::string& Caption, std::string& Value)> AskName;
    std::function<std::string(const std::string& Extension)> AskExportFile;
    std::function<std::string()> AskImportFile;
    std::function<void(const std::string& Text)> Tell;
    std::function<bool(TGradientData& Data)> EditGradient;
    // Where a brush variant goes: a category id, or an empty id and a new name.
    std::function<bool(const TGUID& Variant, TGUID& TargetCategory, std::string& NewCategoryName)> MoveVariant;
  };

  TPresetManagerForm(std::shared_ptr<TPresetManagerModel> Model, std::shared_ptr<IPresetPreview> Preview,
                     TQuestions Questions, QWidget* Parent = nullptr);

  void SetQuestions(TQuestions Questions) { FQuestions = std::move(Questions); }
  void SelectPage(TPresetManagerPage Page);
  TPresetManagerPage Page() const { return FPage; }
  // Selects a category (brush page) or an entry by id; false when it is not listed.
  bool SelectCategory(const TGUID& Id);
  bool SelectEntry(const TGUID& Id);
  TGUID SelectedEntry() const;
  TGUID SelectedCategory() const;
  QListWidget* EntryList() const { return FEntries; }
  QListWidget* CategoryList() const { return FCategories; }
  QPushButton* Button(const char* Name) const;

  // The buttons' actions.
  void ImportPresets();
  void ExportSelected();
  void RenameSelected();
  void DuplicateSelected();
  void DeleteSelected();
  void MoveSelected(bool Up);
  void MoveVariantToCategory();
  void EditSelectedGradient();
  void Refresh();

  static constexpr int PreviewSide = 48;
  static constexpr int PreviewsPerSlice = 8;
  // Entries whose pictures the event loop has not made yet.
  bool PreviewsPending() const;

 private:
  void FillCategories();
  void FillEntries();
  void UpdateButtons();
  void LoadPreviews(int Round);
  QIcon PreviewIcon(const TGUID& Id, bool Category) const;
  // The selected preset of the page: a variant, or the category when none is.
  TGUID Target() const;

  std::shared_ptr<TPresetManagerModel> FModel;
  std::shared_ptr<IPresetPreview> FPreview;
  TQuestions FQuestions;
  TPresetManagerPage FPage = TPresetManagerPage::Brushes;
  QListWidget* FPages;
  QListWidget* FCategories;
  QListWidget* FEntries;
  int FUpdating = 0;
  int FPreviewRow = 0;
  int FPreviewRound = 0;
};

// The preset manager as commands open it: modal, on the main thread.
class TPresetManagerFormAccess : public IPresetManagerForm {
 public:
  using TInject = velvorin::TInject<IPresets, IPresetsImporter, IPresetsExporter, IPresetPreview, ILocalization, IDialogs>;
  TPresetManagerFormAccess(std::shared_ptr<IPresets> Presets, std::shared_ptr<IPresetsImporter> Importer,
                           std::shared_ptr<IPresetsExporter> Exporter, std::shared_ptr<IPresetPreview> Preview,
                           std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDialogs> Dialogs);
  void Show() override;
  // The questions a real window asks through file and input dialogs.
  static TPresetManagerForm::TQuestions WindowQuestions(std::shared_ptr<IDialogs> Dialogs,
                                                        std::shared_ptr<ILocalization> Localization,
                                                        QWidget* Owner);

 private:
  std::shared_ptr<TPresetManagerModel> FModel;
  std::shared_ptr<IPresetPreview> FPreview;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IDialogs> FDialogs;
};

// Imports preset files picked by the user, dropped or named on the command line,
// and tells what was imported and what was refused.
class TPresetManagerImportExportHelper : public IPresetManagerImportExportHelper {
 public:
  using TInject = velvorin::TInject<IPresets, IPresetsImporter, IPresetsExporter, ILocalization, IDialogs>;
  TPresetManagerImportExportHelper(std::shared_ptr<IPresets> Presets, std::shared_ptr<IPresetsImporter> Importer,
                                   std::shared_ptr<IPresetsExporter> Exporter,
                                   std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDialogs> Dialogs);
  void ImportPresets() override;
  void ImportPreset(const std::string& FileName) override;
  void ExportPreset(TPresetsExporterPreset Preset, const TGUID& Value) override;
  // Tests name the file without a window.
  void SetAskExportFile(std::function<std::string(const std::string& Extension)> Value) {
    FAskExportFile = std::move(Value);
  }

 private:
  std::shared_ptr<TPresetManagerModel> FModel;
  std::shared_ptr<IDialogs> FDialogs;
  std::function<std::string(const std::string& Extension)> FAskExportFile;
};

}  // namespace velvorin
