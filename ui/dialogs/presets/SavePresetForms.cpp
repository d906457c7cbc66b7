/*
 * Implements the naming dialogs for saving a brush or a captured preset, and the TPresetDialogs
 * service that shows them along with the imagestamp and generated-captured forms.
 * TSavePresetQueryForm lays out a prompt, a name edit and a check box in units taken from the
 * font. Ticking the box unfolds the extra rows each subclass places in ArrangeRows, and Arrange
 * then moves the buttons and refits the dialog. Each service method builds, runs and reads its
 * form inside Synchronize and keeps the results in locals. It copies them to the caller's
 * references only after the dialog is confirmed, so a cancel leaves them as they were.
 */
#include "ui/dialogs/presets/SavePresetForms.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <cmath>

#include "platform/Thread.h"
#include "platform/ui/ModalPolicy.h"
#include "services/interfaces/Dialogs.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Edit.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/Labl.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/dialogs/presets/GenerateCapturedForm.h"
#include "ui/dialogs/presets/SaveImagestampForm.h"
#include "workspace/interfaces/Documents.h"
#include "ui/mainwindow/forms/ProgramForms.h"

namespace velvorin {

namespace {

std::string Trimmed(const QString& Text) { return Text.trimmed().toStdString(); }

// Sets the Qt object name and hands the control back, so creating and naming a control fit in one
// expression.
template <class T>
T* Named(T* Control, const char* Name) {
  Control->setObjectName(QString::fromLatin1(Name));
  return Control;
}

// Labels are sized to their text, since the rows beside them are placed from the label's width.
TQDLLabel* FittedLabel(QWidget* Parent, const char* Name, const char* Text) {
  auto* label = Named(new TQDLLabel(QString::fromUtf8(Text), Parent), Name);
  label->adjustSize();
  return label;
}

}  // namespace

TSavePresetQueryForm::TSavePresetQueryForm(const char* Name, const char* CheckCaption,
                                           std::shared_ptr<ILocalization> Localization, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FLocalization(std::move(Localization)) {
  setObjectName(QString::fromLatin1(Name));
  // Dialog units: the average width of the 52 letters and the line height.
  const QFontMetrics metrics(font());
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // With an advance of 364 pixels across the letters, FUnitX = lround(364 / 52.0) = 7.
  FUnitX = int(std::lround(std::lround(metrics.horizontalAdvance(letters)) / 52.0));
  FUnitY = metrics.height();
  // Rows start two units in; with FUnitX = 7 they are 194 × 7 / 4 = 339 pixels wide, integer
  // division dropping the rest.
  const int x = 2 * FUnitX, width = 194 * FUnitX / 4;

  FPromptLabel = Named(new TQDLLabel(this), "PromptLabel");
  FPromptLabel->setGeometry(x, FUnitY, width, metrics.height() + 2);
  FPromptLabel->setWordWrap(false);
  FValueEdit = Named(new TQDLEdit(this), "ValueEdit");
  // Each row starts four pixels below the one above; geometry().bottom() is the last pixel row,
  // hence the + 1.
  FValueEdit->setGeometry(x, FPromptLabel->geometry().bottom() + 1 + 4, width, DialogMetrics::RowHeight);
  FValueEdit->setMaxLength(255);
  FCheckBox = Named(new TQDLCheckBox(QString::fromUtf8(CheckCaption), this), "CheckBox");
  FCheckBox->setGeometry(x, FValueEdit->geometry().bottom() + 1 + 4, width, DialogMetrics::RowHeight);
  FOKBtn = Named(new TQDLButton(this), "OKBtn");
  FOKBtn->setText(QStringLiteral("OK"));
  // OK is the default button, so Enter accepts; Cancel is kept from becoming the default when it
  // takes focus.
  FOKBtn->setDefault(true);
  FCancelBtn = Named(new TQDLButton(this), "CancelBtn");
  FCancelBtn->setText(QStringLiteral("Cancel"));
  FCancelBtn->setAutoDefault(false);
  connect(FOKBtn, &QPushButton::clicked, this, [this] { accept(); });
  connect(FCancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  // Ticking or clearing the check box folds the subclass's extra rows in or out and resizes the
  // dialog.
  connect(FCheckBox, &QCheckBox::toggled, this, [this] { Arrange(); });
}

std::string TSavePresetQueryForm::_(const std::string& Text) const { return TFormHelper::Translate(this, Text); }

void TSavePresetQueryForm::SetTitle(const std::string& Value) { setWindowTitle(QString::fromStdString(Value)); }
void TSavePresetQueryForm::SetPrompt(const std::string& Value) { FPromptLabel->setText(QString::fromStdString(Value)); }
std::string TSavePresetQueryForm::Value() const { return Trimmed(FValueEdit->text()); }

void TSavePresetQueryForm::SetValue(const std::string& Value) {
  FValueEdit->setText(QString::fromStdString(Value));
  FValueEdit->selectAll();
}

// Places the subclass's rows below the check box and the buttons 15 pixels under the last row,
// with Cancel's right edge on the edit's and OK one unit to its left. It then fixes the dialog at
// 210 / 4 units wide and 16 pixels below the buttons' bottom.
void TSavePresetQueryForm::Arrange() {
  const QRect check = FCheckBox->geometry();
  const int last = ArrangeRows(FCheckBox->isChecked(), check.bottom() + 1);
  const QRect edit = FValueEdit->geometry();
  const int top = last + 15;
  FCancelBtn->setGeometry(edit.right() + 1 - DialogMetrics::ButtonWidth, top, DialogMetrics::ButtonWidth,
                          DialogMetrics::ButtonHeight);
  FOKBtn->setGeometry(FCancelBtn->x() - FUnitX - DialogMetrics::ButtonWidth, top, DialogMetrics::ButtonWidth,
                      DialogMetrics::ButtonHeight);
  setFixedSize(210 * FUnitX / 4, FCancelBtn->geometry().bottom() + 1 + 16);
}

void TSavePresetQueryForm::keyPressEvent(QKeyEvent* Event) {
  // Escape always rejects here; every other key gets QDialog's handling.
  if (Event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(Event);
}

void TSavePresetQueryForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Re-arranged on every show, after the base handling, so the size is current before the dialog
  // is centred on the main form.
  Arrange();
  CenterOnMainForm(this);
}

// --- save brush ---

TSaveBrushForm::TSaveBrushForm(std::shared_ptr<IBrushLibrary> BrushLibrary, std::shared_ptr<ILocalization> Localization,
                               QWidget* Parent)
    : TSavePresetQueryForm("SaveBrushForm", "Select destination category", std::move(Localization), Parent) {
  FTargetLabel = FittedLabel(this, "TargetLabel", "Destination:");
  FNewCategoryLabel = FittedLabel(this, "NewCategoryLabel", "New category:");
  FTargetBox = Named(new TQDLComboBox(this), "TargetBox");
  FTargetBox->setMaxVisibleItems(20);
  FNewCategoryEdit = Named(new TQDLEdit(this), "NewCategoryEdit");
  TFormHelper::SetupForm(this, FLocalization);
  // Index 0 is the create-new entry, and category i in FCategories sits at index i + 1; TargetId
  // and SetTargetId both rely on this.
  FTargetBox->addItem(QString::fromStdString(_("Create new category")));
  if (BrushLibrary)
    for (const auto& category : BrushLibrary->Categories()) {
      FCategories.push_back(category);
      FTargetBox->addItem(QString::fromStdString(TFormHelper::TranslatePreset(category->GetName())));
    }
  FTargetBox->setCurrentIndex(0);
  connect(FTargetBox, &QComboBox::currentIndexChanged, this, [this] { TargetBoxChange(); });
  // Called once directly so the new-category row starts enabled to match index 0.
  TargetBoxChange();
  Arrange();
  OKBtn()->setFocus();
}

int TSaveBrushForm::ArrangeRows(bool Unfolded, int Bottom) {
  for (QWidget* row : std::initializer_list<QWidget*>{FTargetLabel, FTargetBox, FNewCategoryLabel, FNewCategoryEdit})
    row->setVisible(Unfolded);
  // When folded, the rows are hidden and take no height, so the given bottom comes back unchanged.
  if (!Unfolded) return Bottom;
  const QRect edit = ValueEdit()->geometry();
  const int x = edit.left();
  // The combo box and the new-category edit both start four pixels right of the new-category label
  // and end at the name edit's right edge.
  const int boxX = x + FNewCategoryLabel->width() + 4;
  const int width = edit.width() - FNewCategoryLabel->width() - 4;
  FTargetLabel->move(x, Bottom + 6);
  FTargetBox->setGeometry(boxX, Bottom + 4, width, DialogMetrics::RowHeight);
  FNewCategoryLabel->move(x, Bottom + 4 + FTargetBox->height() + 6);
  FNewCategoryEdit->setGeometry(boxX, FTargetBox->geometry().bottom() + 1 + 4, width, DialogMetrics::RowHeight);
  // The bottom returned is the pixel row after the new-category edit; Arrange puts the buttons 15
  // pixels below it.
  return FNewCategoryEdit->geometry().bottom() + 1;
}

void TSaveBrushForm::TargetBoxChange() {
  // A new category is named only while "Create new category" is chosen.
  const bool creating = FTargetBox->currentIndex() == 0;
  FNewCategoryLabel->setEnabled(creating);
  FNewCategoryEdit->setEnabled(creating);
}

TGUID TSaveBrushForm::TargetId() const {
  const int index = FTargetBox->currentIndex();
  // Index 0 and any index past the list give a default-constructed TGUID, which is what callers
  // get when a new category is to be made.
  return index >= 1 && size_t(index) <= FCategories.size() ? FCategories[size_t(index - 1)]->Id() : TGUID{};
}

void TSaveBrushForm::SetTargetId(const TGUID& Value) {
  int index = 0;
  for (size_t i = 0; i < FCategories.size(); ++i)
    if (FCategories[i]->Id() == Value) index = int(i) + 1;
  FTargetBox->setCurrentIndex(index);
  // Called directly because currentIndexChanged is not emitted when the index is already the one
  // being set.
  TargetBoxChange();
}

std::string TSaveBrushForm::TargetName() const { return Trimmed(FNewCategoryEdit->text()); }

// --- save captured ---

TSaveCapturedForm::TSaveCapturedForm(std::shared_ptr<ILocalization> Localization, QWidget* Parent)
    : TSavePresetQueryForm("SaveCapturedForm", "Update variant", std::move(Localization), Parent) {
  FCreateVariantBox = Named(new TQDLCheckBox(QStringLiteral("Create new variant"), this), "CreateVariantBox");
  FNewVariantLabel = FittedLabel(this, "NewVariantLabel", "New variant:");
  FNewVariantEdit = Named(new TQDLEdit(this), "NewVariantEdit");
  TFormHelper::SetupForm(this, FLocalization);
  // Refitted after SetupForm, since ArrangeRows places the edit from the label's width.
  FNewVariantLabel->adjustSize();
  connect(FCreateVariantBox, &QCheckBox::toggled, this, [this] { CreateVariantBoxChange(); });
  CreateVariantBoxChange();
  Arrange();
  OKBtn()->setFocus();
}

int TSaveCapturedForm::ArrangeRows(bool Unfolded, int Bottom) {
  for (QWidget* row : std::initializer_list<QWidget*>{FCreateVariantBox, FNewVariantLabel, FNewVariantEdit})
    row->setVisible(Unfolded);
  if (!Unfolded) return Bottom;
  const QRect edit = ValueEdit()->geometry();
  const int x = edit.left();
  FCreateVariantBox->setGeometry(x, Bottom + 4, edit.width(), DialogMetrics::RowHeight);
  FNewVariantLabel->move(x, Bottom + 4 + FCreateVariantBox->height() + 6);
  // The edit starts four pixels right of the label and ends at the name edit's right edge.
  FNewVariantEdit->setGeometry(x + FNewVariantLabel->width() + 4, FCreateVariantBox->geometry().bottom() + 1 + 4,
                               edit.width() - FNewVariantLabel->width() - 4, DialogMetrics::RowHeight);
  return FNewVariantEdit->geometry().bottom() + 1;
}

void TSaveCapturedForm::CreateVariantBoxChange() {
  FNewVariantLabel->setEnabled(FCreateVariantBox->isChecked());
  FNewVariantEdit->setEnabled(FCreateVariantBox->isChecked());
}

bool TSaveCapturedForm::UpdateVariant() const { return UpdateVariantBox()->isChecked(); }
bool TSaveCapturedForm::CreateVariant() const { return FCreateVariantBox->isChecked(); }
std::string TSaveCapturedForm::VariantName() const { return Trimmed(FNewVariantEdit->text()); }
void TSaveCapturedForm::SetVariantName(const std::string& Value) { FNewVariantEdit->setText(QString::fromStdString(Value)); }

// --- the service ---

bool TPresetDialogs::SaveBrush(const std::string& Caption, const std::string& Prompt, std::string& Name,
                               TGUID& CategoryId, std::string& CategoryName) {
  Log::Info("Showing");
  bool confirmed = false;
  std::string name, categoryName;
  TGUID categoryId;
  // Creating the form, running it modally and reading it all happen inside the Synchronize call;
  // only plain values leave it.
  Synchronize([&] {
    TSaveBrushForm form(FBrushLibrary, FLocalization);
    form.SetTitle(Caption);
    form.SetPrompt(Prompt);
    form.SetValue(Name);
    form.SetTargetId(CategoryId);
    // A rejected dialog returns from the lambda with confirmed still false.
    if (ExecModal(form) != QDialog::Accepted) return;
    confirmed = true;
    name = form.Value();
    categoryId = form.TargetId();
    categoryName = form.TargetName();
  });
  // The caller's Name, CategoryId and CategoryName change only here, after a confirmed dialog.
  if (!confirmed) return false;
  Name = name;
  CategoryId = categoryId;
  CategoryName = categoryName;
  return true;
}

bool TPresetDialogs::SaveCaptured(const std::string& Caption, const std::string& Prompt, std::string& Name,
                                  bool& UpdateBrush, bool& CreateBrush, std::string& BrushName) {
  Log::Info("Showing");
  bool confirmed = false, update = false, create = false;
  std::string name, brushName;
  Synchronize([&] {
    TSaveCapturedForm form(FLocalization);
    form.SetTitle(Caption);
    form.SetPrompt(Prompt);
    form.SetValue(Name);
    // BrushName seeds the new-variant edit and is overwritten with its trimmed text on OK.
    form.SetVariantName(BrushName);
    if (ExecModal(form) != QDialog::Accepted) return;
    confirmed = true;
    name = form.Value();
    update = form.UpdateVariant();
    create = form.CreateVariant();
    brushName = form.VariantName();
  });
  if (!confirmed) return false;
  Name = name;
  UpdateBrush = update;
  CreateBrush = create;
  BrushName = brushName;
  return true;
}

bool TPresetDialogs::SaveImagestamp(std::string& Name, int32_t& SegmentWidth, int32_t& SegmentHeight,
                                    int32_t& SegmentCount) {
  Log::Info("Showing");
  bool confirmed = false;
  std::string name;
  TSize size;
  // With the check box off, the form reports one element and a size of (0, 0).
  int32_t count = 1;
  Synchronize([&] {
    const auto document = FDocuments->GetActive();
    // A missing active document passes null, and the form then shows an empty preview.
    TSaveImagestampForm form(document ? document->Data() : nullptr, FPreferences, FLocalization);
    form.SetValue(Name);
    if (!form.ShowModal()) return;
    confirmed = true;
    name = form.Value();
    size = form.SegmentSize();
    count = form.SegmentCount();
  });
  if (!confirmed) return false;
  Name = name;
  SegmentWidth = size.Width;
  SegmentHeight = size.Height;
  SegmentCount = count;
  return true;
}

bool TPresetDialogs::GenerateCaptured(const std::string& Caption, std::string& Name, TPaintCoreBuffer& Data) {
  Log::Info("Showing");
  bool confirmed = false;
  std::string name;
  TPaintCoreBuffer tip;
  Synchronize([&] {
    TGenerateCapturedForm form(FLocalization);
    form.setWindowTitle(QString::fromStdString(Caption));
    form.SetName(Name);
    if (!form.ShowModal()) return;
    confirmed = true;
    name = form.Name();
    tip = form.CreateMask();
  });
  if (!confirmed) return false;
  Name = name;
  // The caller's old buffer is freed before the new mask takes its place; on cancel Data is left
  // as it was.
  FreePaintCoreBuffer(Data);
  Data = tip;
  return true;
}

}  // namespace velvorin
