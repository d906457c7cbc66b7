#include "ui/dialogs/presets/PresetManagerForm.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Thread.h"
#include "presets/libraries/PresetId.h"
#include "ui/dialogs/presets/PresetImages.h"
#include "ui/dialogs/presets/GradientEditorForm.h"
#include "ui/dialogs/presets/MoveBrushVariantForm.h"

namespace velvorin {

namespace {

constexpr int IdRole = Qt::UserRole + 1;
constexpr int ReadOnlyRole = Qt::UserRole + 2;

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

TGUID IdOf(const QListWidgetItem* Item) {
  if (!Item) return {};
  return StringToId(Item->data(IdRole).toString().toStdString()).value_or(TGUID{});
}

struct TButtonRow {
  const char* Name;
  const char* Caption;
};

constexpr TButtonRow Buttons[] = {
    {"ImportBtn", "Import..."},   {"ExportBtn", "Export..."},   {"RenameBtn", "Rename..."},
    {"DuplicateBtn", "Duplicate"}, {"DeleteBtn", "Delete"},      {"UpBtn", "Move Up"},
    {"DownBtn", "Move Down"},      {"MoveBtn", "Move To..."},    {"EditBtn", "Edit..."},
    {"CloseBtn", "Close"},
};

}  // namespace

TPresetManagerForm::TPresetManagerForm(std::shared_ptr<TPresetManagerModel> Model,
                                       std::shared_ptr<IPresetPreview> Preview, TQuestions Questions, QWidget* Parent)
    : QDialog(Parent), FModel(std::move(Model)), FPreview(std::move(Preview)), FQuestions(std::move(Questions)) {
  setObjectName(QStringLiteral("PresetManagerForm"));
  setWindowTitle(tr("Preset Manager"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);

  FPages = new QListWidget(this);
  FPages->setObjectName(QStringLiteral("PagesList"));
  FPages->setFixedWidth(130);
  FPages->setSpacing(3);
  for (TPresetManagerPage page : TPresetManagerModel::Pages()) FPages->addItem(Q(FModel->PageCaption(page)));
  layout->addWidget(FPages);

  auto* lists = new QVBoxLayout();
  FCategories = new QListWidget(this);
  FCategories->setObjectName(QStringLiteral("CategoriesList"));
  FCategories->setViewMode(QListView::IconMode);
  FCategories->setFlow(QListView::LeftToRight);
  FCategories->setWrapping(false);
  FCategories->setIconSize(QSize(PreviewSide, PreviewSide));
  FCategories->setFixedHeight(PreviewSide + 44);
  FCategories->setMovement(QListView::Static);
  lists->addWidget(FCategories);
  FEntries = new QListWidget(this);
  FEntries->setObjectName(QStringLiteral("EntriesList"));
  FEntries->setViewMode(QListView::IconMode);
  FEntries->setIconSize(QSize(PreviewSide, PreviewSide));
  FEntries->setGridSize(QSize(PreviewSide + 44, PreviewSide + 36));
  FEntries->setResizeMode(QListView::Adjust);
  FEntries->setMovement(QListView::Static);
  FEntries->setWordWrap(true);
  lists->addWidget(FEntries, 1);
  layout->addLayout(lists, 1);

  auto* column = new QVBoxLayout();
  column->setSpacing(6);
  for (const TButtonRow& row : Buttons) {
    auto* button = new QPushButton(tr(row.Caption), this);
    button->setObjectName(QString::fromLatin1(row.Name));
    button->setFixedWidth(96);
    column->addWidget(button);
    if (std::string(row.Name) == "EditBtn") column->addStretch(1);
  }
  layout->addLayout(column);

  connect(Button("ImportBtn"), &QPushButton::clicked, this, [this] { ImportPresets(); });
  connect(Button("ExportBtn"), &QPushButton::clicked, this, [this] { ExportSelected(); });
  connect(Button("RenameBtn"), &QPushButton::clicked, this, [this] { RenameSelected(); });
  connect(Button("DuplicateBtn"), &QPushButton::clicked, this, [this] { DuplicateSelected(); });
  connect(Button("DeleteBtn"), &QPushButton::clicked, this, [this] { DeleteSelected(); });
  connect(Button("UpBtn"), &QPushButton::clicked, this, [this] { MoveSelected(true); });
  connect(Button("DownBtn"), &QPushButton::clicked, this, [this] { MoveSelected(false); });
  connect(Button("MoveBtn"), &QPushButton::clicked, this, [this] { MoveVariantToCategory(); });
  connect(Button("EditBtn"), &QPushButton::clicked, this, [this] { EditSelectedGradient(); });
  connect(Button("CloseBtn"), &QPushButton::clicked, this, &QDialog::accept);
  connect(FPages, &QListWidget::currentRowChanged, this, [this](int Row) {
    if (FUpdating == 0 && Row >= 0) SelectPage(TPresetManagerModel::Pages()[size_t(Row)]);
  });
  connect(FCategories, &QListWidget::currentItemChanged, this, [this] {
    if (FUpdating == 0) FillEntries();
  });
  connect(FEntries, &QListWidget::currentItemChanged, this, [this] { UpdateButtons(); });

  resize(680, 460);
  SelectPage(TPresetManagerPage::Brushes);
}

QPushButton* TPresetManagerForm::Button(const char* Name) const {
  return findChild<QPushButton*>(QString::fromLatin1(Name));
}

void TPresetManagerForm::SelectPage(TPresetManagerPage Page) {
  FPage = Page;
  ++FUpdating;
  FPages->setCurrentRow(int(Page));
  --FUpdating;
  Refresh();
}

QIcon TPresetManagerForm::PreviewIcon(const TGUID& Id, bool Category) const {
  if (!FPreview) return {};
  const TPreviewSettings settings = TPreviewSettings::CreateSized({PreviewSide, PreviewSide}, {});
  std::unique_ptr<TBitmapSurface> surface;
  switch (FPage) {
    case TPresetManagerPage::Brushes:
      surface = Category ? FPreview->GetBrushCategoryPreview(Id, settings)
                         : FPreview->GetBrushVariantPreview(Id, settings);
      break;
    case TPresetManagerPage::Captured: surface = FPreview->GetCapturedPreview(Id, settings); break;
    case TPresetManagerPage::Papers: surface = FPreview->GetPaperPreview(Id, settings); break;
    case TPresetManagerPage::Imagestamps: surface = FPreview->GetImagestampPreview(Id, settings); break;
    case TPresetManagerPage::Gradients: surface = FPreview->GetGradientPreview(Id, settings); break;
  }
  if (!surface || surface->Empty()) return {};
  return QIcon(QPixmap::fromImage(PresetImage(surface.get())));
}

void TPresetManagerForm::FillCategories() {
  const TGUID selected = SelectedCategory();
  ++FUpdating;
  FCategories->clear();
  FCategories->setVisible(FPage == TPresetManagerPage::Brushes);
  if (FPage == TPresetManagerPage::Brushes)
    for (const TPresetManagerEntry& entry : FModel->Categories()) {
      auto* item = new QListWidgetItem(PreviewIcon(entry.Id, true), Q(entry.Name), FCategories);
      item->setData(IdRole, Q(IdToString(entry.Id)));
      item->setData(ReadOnlyRole, entry.ReadOnly);
      if (entry.Id == selected) FCategories->setCurrentItem(item);
    }
  if (!FCategories->currentItem() && FCategories->count() > 0) FCategories->setCurrentRow(0);
  --FUpdating;
}

void TPresetManagerForm::FillEntries() {
  const TGUID selected = SelectedEntry();
  FEntries->clear();
  for (const TPresetManagerEntry& entry : FModel->Entries(FPage, SelectedCategory())) {
    auto* item = new QListWidgetItem(Q(entry.Name), FEntries);
    item->setData(IdRole, Q(IdToString(entry.Id)));
    item->setData(ReadOnlyRole, entry.ReadOnly);
    item->setToolTip(Q(entry.Name) + (entry.ReadOnly ? tr(" (shipped, read-only)") : QString()));
    if (entry.Id == selected) FEntries->setCurrentItem(item);
  }
  // Pictures come a few at a time from the event loop, so the window opens and
  // answers at once however many presets a page holds.
  FPreviewRow = 0;
  ++FPreviewRound;
  if (FEntries->count() > 0) QTimer::singleShot(0, this, [this, round = FPreviewRound] { LoadPreviews(round); });
  UpdateButtons();
}

void TPresetManagerForm::LoadPreviews(int Round) {
  if (Round != FPreviewRound) return;  // the list was filled again meanwhile
  const int end = std::min(FEntries->count(), FPreviewRow + PreviewsPerSlice);
  for (; FPreviewRow < end; ++FPreviewRow) {
    QListWidgetItem* item = FEntries->item(FPreviewRow);
    item->setIcon(PreviewIcon(IdOf(item), false));
  }
  if (FPreviewRow < FEntries->count())
    QTimer::singleShot(0, this, [this, Round] { LoadPreviews(Round); });
}

bool TPresetManagerForm::PreviewsPending() const { return FPreviewRow < FEntries->count(); }

void TPresetManagerForm::Refresh() {
  FillCategories();
  FillEntries();
}

void TPresetManagerForm::UpdateButtons() {
  const QListWidgetItem* entry = FEntries->currentItem();
  const QListWidgetItem* category = FCategories->currentItem();
  const bool brushes = FPage == TPresetManagerPage::Brushes;
  const bool any = entry || (brushes && category);
  const QListWidgetItem* target = entry ? entry : (brushes ? category : nullptr);
  const bool writable = target && !target->data(ReadOnlyRole).toBool();
  Button("ExportBtn")->setEnabled(any);
  Button("RenameBtn")->setEnabled(writable);
  Button("DuplicateBtn")->setEnabled(entry != nullptr);
  Button("DeleteBtn")->setEnabled(writable);
  Button("UpBtn")->setEnabled(any);
  Button("DownBtn")->setEnabled(any);
  Button("MoveBtn")->setVisible(brushes);
  Button("MoveBtn")->setEnabled(brushes && entry && !entry->data(ReadOnlyRole).toBool());
  Button("EditBtn")->setVisible(FPage == TPresetManagerPage::Gradients);
  Button("EditBtn")->setEnabled(entry != nullptr);
}

bool TPresetManagerForm::SelectCategory(const TGUID& Id) {
  for (int i = 0; i < FCategories->count(); ++i)
    if (IdOf(FCategories->item(i)) == Id) {
      FCategories->setCurrentRow(i);
      FEntries->setCurrentItem(nullptr);
      return true;
    }
  return false;
}

bool TPresetManagerForm::SelectEntry(const TGUID& Id) {
  for (int i = 0; i < FEntries->count(); ++i)
    if (IdOf(FEntries->item(i)) == Id) {
      FEntries->setCurrentRow(i);
      return true;
    }
  return false;
}

TGUID TPresetManagerForm::SelectedEntry() const { return IdOf(FEntries->currentItem()); }
TGUID TPresetManagerForm::SelectedCategory() const { return IdOf(FCategories->currentItem()); }

TGUID TPresetManagerForm::Target() const {
  const TGUID entry = SelectedEntry();
  if (!(entry == TGUID{}) || FPage != TPresetManagerPage::Brushes) return entry;
  return SelectedCategory();
}

void TPresetManagerForm::ImportPresets() {
  const std::string file = FQuestions.AskImportFile ? FQuestions.AskImportFile() : std::string();
  if (file.empty()) return;
  std::string report;
  try {
    report = FModel->ImportReport(FModel->Import(file));
  } catch (const std::exception& e) {
    report = tr("The file was not imported: ").toStdString() + e.what();
  }
  Refresh();
  if (FQuestions.Tell) FQuestions.Tell(report);
}

void TPresetManagerForm::ExportSelected() {
  const TGUID target = Target();
  if (target == TGUID{} || !FQuestions.AskExportFile) return;
  const std::string file = FQuestions.AskExportFile(TPresetManagerModel::ExportExtension(FPage));
  if (file.empty()) return;
  bool done = false;
  try {
    done = FModel->Export(FPage, target, file);
  } catch (const std::exception&) {
    done = false;
  }
  if (!done && FQuestions.Tell) FQuestions.Tell(tr("The preset could not be exported.").toStdString());
}

void TPresetManagerForm::RenameSelected() {
  const TGUID target = Target();
  const QListWidgetItem* item = SelectedEntry() == TGUID{} ? FCategories->currentItem() : FEntries->currentItem();
  if (target == TGUID{} || !item || !FQuestions.AskName) return;
  std::string name = item->text().toStdString();
  if (!FQuestions.AskName(tr("Rename").toStdString(), name) || name.empty()) return;
  if (FModel->Rename(FPage, target, name)) Refresh();
}

void TPresetManagerForm::DuplicateSelected() {
  const TGUID added = FModel->Duplicate(FPage, SelectedEntry());
  if (added == TGUID{}) return;
  Refresh();
  SelectEntry(added);
}

void TPresetManagerForm::DeleteSelected() {
  if (FModel->Delete(FPage, Target())) Refresh();
}

void TPresetManagerForm::MoveSelected(bool Up) {
  const TGUID target = Target();
  if (target == TGUID{}) return;
  FModel->Move(FPage, target, Up);
  Refresh();
}

void TPresetManagerForm::MoveVariantToCategory() {
  const TGUID variant = SelectedEntry();
  if (variant == TGUID{}) return;
  if (FQuestions.MoveVariant) {
    TGUID target;
    std::string name;
    if (!FQuestions.MoveVariant(variant, target, name)) return;
    using R = TPresetManagerModel::TMoveResult;
    const auto warn = [this](const char* Kind) {
      if (FQuestions.Tell)
        FQuestions.Tell(tr("That %1 already exists. Please choose a different name for this %1.").arg(tr(Kind)).toStdString());
    };
    switch (FModel->MoveVariant(variant, target, name)) {
      case R::Moved: Refresh(); break;
      case R::CategoryExists: warn("category"); break;
      case R::VariantExists: warn("variant"); break;
      case R::Refused: break;
    }
    return;
  }
  if (!FQuestions.AskName) return;
  std::string category;
  if (!FQuestions.AskName(tr("Move to category").toStdString(), category) || category.empty()) return;
  if (FModel->MoveVariant(variant, category)) Refresh();
}

void TPresetManagerForm::EditSelectedGradient() {
  const TGUID id = SelectedEntry();
  if (FPage != TPresetManagerPage::Gradients || id == TGUID{} || !FQuestions.EditGradient) return;
  TGradientData data = FModel->GradientData(id);
  if (!FQuestions.EditGradient(data)) {
    data.Release();
    return;
  }
  const TGUID saved = FModel->SaveGradient(id, data);
  data.Release();
  Refresh();
  SelectEntry(saved);
}

// --- the access objects ---

TPresetManagerForm::TQuestions TPresetManagerFormAccess::WindowQuestions(std::shared_ptr<IDialogs> Dialogs,
                                                                         std::shared_ptr<ILocalization> Localization,
                                                                         QWidget* Owner) {
  TPresetManagerForm::TQuestions questions;
  questions.AskName = [Dialogs](const std::string& Caption, std::string& Value) {
    return Dialogs && Dialogs->InputQuery(Caption, "Name:", Value);
  };
  questions.AskImportFile = [Owner] {
    const QString file = QFileDialog::getOpenFileName(
        Owner, QObject::tr("Import Presets"), QString(),
        QObject::tr("Presets (*.pbv *.abr *.cbr *.pap *.ims *.grd *.vsh);;All files (*)"));
    return file.toStdString();
  };
  questions.AskExportFile = [Owner](const std::string& Extension) {
    const QString pattern = QStringLiteral("*") + QString::fromStdString(Extension);
    QString file = QFileDialog::getSaveFileName(Owner, QObject::tr("Export Preset"), QString(),
                                                QObject::tr("Presets (%1)").arg(pattern));
    if (!file.isEmpty() && !file.endsWith(QString::fromStdString(Extension), Qt::CaseInsensitive))
      file += QString::fromStdString(Extension);
    return file.toStdString();
  };
  questions.Tell = [Dialogs](const std::string& Text) {
    if (Dialogs) Dialogs->MessageBox(Text, TQDLMsgDlgType::Information, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
  };
  questions.EditGradient = [Localization, Owner](TGradientData& Data) {
    TGradientEditorForm editor(Data, Localization, Owner);
    if (editor.exec() != QDialog::Accepted) return false;
    Data.Release();
    Data = editor.Result();
    return true;
  };
  return questions;
}

TPresetManagerFormAccess::TPresetManagerFormAccess(std::shared_ptr<IPresets> Presets,
                                                   std::shared_ptr<IPresetsImporter> Importer,
                                                   std::shared_ptr<IPresetsExporter> Exporter,
                                                   std::shared_ptr<IPresetPreview> Preview,
                                                   std::shared_ptr<ILocalization> Localization,
                                                   std::shared_ptr<IDialogs> Dialogs)
    : FModel(std::make_shared<TPresetManagerModel>(std::move(Presets), std::move(Importer), std::move(Exporter),
                                                   Localization)),
      FPreview(std::move(Preview)),
      FLocalization(std::move(Localization)),
      FDialogs(std::move(Dialogs)) {}

void TPresetManagerFormAccess::Show() {
  Synchronize([this] {
    TPresetManagerForm window(FModel, FPreview, {});
    TPresetManagerForm::TQuestions questions = WindowQuestions(FDialogs, FLocalization, &window);
    questions.MoveVariant = [this, &window](const TGUID& Variant, TGUID& Target, std::string& Name) {
      TMoveBrushVariantForm form(FModel->Presets()->Brushes(), FLocalization, &window);
      form.ShowVariant(Variant);
      if (!form.ShowModal()) return false;
      Target = form.TargetCategoryID();
      Name = form.NewCategoryName();
      return true;
    };
    window.SetQuestions(questions);
    window.exec();
  });
}

TPresetManagerImportExportHelper::TPresetManagerImportExportHelper(std::shared_ptr<IPresets> Presets,
                                                                   std::shared_ptr<IPresetsImporter> Importer,
                                                                   std::shared_ptr<IPresetsExporter> Exporter,
                                                                   std::shared_ptr<ILocalization> Localization,
                                                                   std::shared_ptr<IDialogs> Dialogs)
    : FModel(std::make_shared<TPresetManagerModel>(std::move(Presets), std::move(Importer), std::move(Exporter),
                                                   std::move(Localization))),
      FDialogs(std::move(Dialogs)) {}

void TPresetManagerImportExportHelper::ImportPresets() {
  std::string file;
  Synchronize([&file] {
    file = QFileDialog::getOpenFileName(nullptr, QObject::tr("Import Presets"), QString(),
                                        QObject::tr("Presets (*.pbv *.abr *.cbr *.pap *.ims *.grd *.vsh)"))
               .toStdString();
  });
  if (!file.empty()) ImportPreset(file);
}

void TPresetManagerImportExportHelper::ImportPreset(const std::string& FileName) {
  std::string report;
  try {
    report = FModel->ImportReport(FModel->Import(FileName));
  } catch (const std::exception& e) {
    report = std::string("The file was not imported: ") + e.what();
  }
  if (FDialogs) FDialogs->MessageBox(report, TQDLMsgDlgType::Information, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
}

void TPresetManagerImportExportHelper::ExportPreset(TPresetsExporterPreset Preset, const TGUID& Value) {
  if (Value == TGUID{}) return;
  const TPresetManagerPage page = TPresetManagerModel::PageOf(Preset);
  const std::string extension = TPresetManagerModel::ExportExtension(page);
  std::string file;
  if (FAskExportFile)
    file = FAskExportFile(extension);
  else
    Synchronize([&file, &extension] { file = TPresetManagerFormAccess::WindowQuestions(nullptr, nullptr, nullptr).AskExportFile(extension); });
  if (file.empty()) return;
  bool done = false;
  try {
    done = FModel->Export(page, Value, file);
  } catch (const std::exception&) {
    done = false;
  }
  if (!done && FDialogs)
    FDialogs->MessageBox(FModel->Translate("The preset could not be exported."), TQDLMsgDlgType::Warning,
                         TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
}

}  // namespace velvorin
