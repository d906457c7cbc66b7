/*
 * Holds the dialogs and logic for managing custom palettes. The options form chooses the control
 * size. The add form pairs a command combo with one selector frame per action and a target-palette
 * combo; its frame list, caption list and combo rows all follow the order of Actions(), so one
 * index addresses all of them. The form access shows the add form modally on the main thread and
 * copies out the target and command only when OK is pressed. The helper carries out new, rename,
 * delete, add and remove against the palette registry, asking through dialogs first. The manage
 * form lists the registered custom palettes and sends its button clicks to the helper, logging and
 * reporting any exception.
 */
#include "ui/palettes/custom/CustomPaletteForms.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "input/GUIDText.h"

#include "platform/Format.h"
#include "platform/ui/ModalPolicy.h"
#include "services/Log.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/FormHelper.h"
#include "ui/dialogs/interfaces/PresetSelector.h"
#include "ui/mainwindow/forms/ProgramForms.h"

namespace velvorin {

// --- options ---

TCustomFrameOptionsForm::TCustomFrameOptionsForm(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("CustomFrameOptionsForm"));
  setWindowTitle(tr("Custom Palette Options"));
  auto* row = new QHBoxLayout(this);
  auto* group = new QGroupBox(tr("Control size"), this);
  auto* column = new QVBoxLayout(group);
  FDefaultBtn = new QRadioButton(tr("Default"), group);
  FDefaultBtn->setObjectName(QStringLiteral("DefaultBtn"));
  FBigBtn = new QRadioButton(tr("Big"), group);
  FBigBtn->setObjectName(QStringLiteral("BigBtn"));
  column->addWidget(FDefaultBtn);
  column->addWidget(FBigBtn);
  // Default is checked at construction, so ControlSize returns Default until SetControlSize
  // changes it.
  FDefaultBtn->setChecked(true);
  row->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  row->addWidget(buttons, 0, Qt::AlignTop);
}

TCommandControlSize TCustomFrameOptionsForm::ControlSize() const {
  // Only a checked Big button gives Big; every other state counts as Default.
  return FBigBtn->isChecked() ? TCommandControlSize::Big : TCommandControlSize::Default;
}

void TCustomFrameOptionsForm::SetControlSize(TCommandControlSize Size) {
  (Size == TCommandControlSize::Big ? FBigBtn : FDefaultBtn)->setChecked(true);
}

// --- the button window ---

const std::vector<TCustomPaletteAction>& TAddCustomPaletteForm::Actions() {
  using A = TCustomPaletteAction;
  // This order defines the meaning of a combo row: ActionCaptions, FSelectorFrames and the command
  // box rows all follow it.
  static const std::vector<A> actions{A::SelectBrush,      A::ClickMenu,      A::SelectTool,    A::SelectPaper,
                                      A::SelectImagestamp, A::SelectCaptured, A::SelectGradient};
  return actions;
}

namespace {

// These captions line up with Actions(): entry i is the caption of Actions()[i].
const char* const ActionCaptions[] = {"Brush variant", "Shortcut", "Tool", "Paper", "Imagestamp", "Captured", "Gradient"};

// The selector frame of each action, in the order of Actions().
QWidget* CreateSelectorFrame(IPresetSelectorFrameFactory& Frames, TCustomPaletteAction Action, QWidget* Parent) {
  using A = TCustomPaletteAction;
  using P = TPresetSelectorPreset;
  // None has no selector, so it falls through and returns null.
  switch (Action) {
    case A::SelectBrush: return Frames.CreatePresetSelector(Parent, P::Brushes, false);
    case A::ClickMenu: return Frames.CreateMenuSelector(Parent);
    case A::SelectTool: return Frames.CreateToolSelector(Parent);
    case A::SelectPaper: return Frames.CreatePresetSelector(Parent, P::Paper, false);
    case A::SelectImagestamp: return Frames.CreatePresetSelector(Parent, P::Imagestamp, false);
    case A::SelectCaptured: return Frames.CreatePresetSelector(Parent, P::Captured, false);
    case A::SelectGradient: return Frames.CreatePresetSelector(Parent, P::Gradient, false);
    case A::None: break;
  }
  return nullptr;
}

}  // namespace

TAddCustomPaletteForm::TAddCustomPaletteForm(std::shared_ptr<IPalettes> Palettes,
                                             std::shared_ptr<IPresetSelectorFrameFactory> Frames,
                                             std::shared_ptr<ILocalization> Localization, QWidget* Parent)
    : QDialog(Parent) {
  setObjectName(QStringLiteral("AddCustomPaletteForm"));
  setWindowTitle(QStringLiteral("Custom Palette"));
  resize(ClientWidth, ClientHeight);
  auto* column = new QVBoxLayout(this);
  auto* rows = new QGridLayout();
  auto* commandLabel = new QLabel(QStringLiteral("Command:"), this);
  commandLabel->setObjectName(QStringLiteral("Label1"));
  FCommandBox = new TQDLComboBox(this);
  FCommandBox->setObjectName(QStringLiteral("CommandBox"));
  // The captions are added in the order of Actions(), so the combo's current index can be used
  // directly as an index into Actions().
  for (const char* caption : ActionCaptions) FCommandBox->addItem(QString::fromUtf8(caption));
  FTargetLabel = new QLabel(QStringLiteral("Target:"), this);
  FTargetLabel->setObjectName(QStringLiteral("Label2"));
  FTargetBox = new TQDLComboBox(this);
  FTargetBox->setObjectName(QStringLiteral("TargetBox"));
  // Row 0 is "new palette" and gets an empty id, which keeps FTargetIds in step with the combo
  // rows.
  FTargetBox->addItem(QStringLiteral("New custom palette"));
  FTargetIds.emplace_back();
  if (Palettes)
    for (ICustomPalette* palette : RegisteredCustomPalettes(*Palettes)) {
      FTargetBox->addItem(QString::fromStdString(palette->GetTitle()));
      FTargetIds.push_back(palette->ID());
    }
  rows->addWidget(commandLabel, 0, 0);
  rows->addWidget(FCommandBox, 0, 1);
  rows->addWidget(FTargetLabel, 1, 0);
  rows->addWidget(FTargetBox, 1, 1);
  rows->setColumnStretch(1, 1);
  column->addLayout(rows);

  auto* group = new QGroupBox(QStringLiteral("Options"), this);
  group->setObjectName(QStringLiteral("GroupBox"));
  auto* commandLayout = new QVBoxLayout(group);
  commandLayout->setContentsMargins(10, 10, 10, 10);
  column->addWidget(group, 1);
  for (TCustomPaletteAction action : Actions()) {
    // A slot is pushed for every action, even a null one, so FSelectorFrames stays aligned with
    // Actions().
    QWidget* frame = Frames ? CreateSelectorFrame(*Frames, action, group) : nullptr;
    if (frame) {
      // Every frame starts hidden; SetAction shows only the one for the chosen action.
      frame->setVisible(false);
      commandLayout->addWidget(frame);
    }
    FSelectorFrames.push_back(frame);
  }
  connect(FCommandBox, &QComboBox::currentIndexChanged, this, [this](int Index) {
    // Guards against index -1, which a combo reports when it has no selection.
    if (Index >= 0 && Index < int(Actions().size())) SetAction(Actions()[size_t(Index)]);
  });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  column->addWidget(buttons);
  TFormHelper::SetupForm(this, Localization);
  // The initial action is set after SetupForm, so the brush selector is the one visible frame when
  // the form opens.
  SetAction(TCustomPaletteAction::SelectBrush);
}

QWidget* TAddCustomPaletteForm::Frame(TCustomPaletteAction Action) const {
  const auto it = std::find(Actions().begin(), Actions().end(), Action);
  // Returns null both for an action outside Actions() and for an action whose frame could not be
  // made.
  return it == Actions().end() ? nullptr : FSelectorFrames[size_t(it - Actions().begin())];
}

TCustomPaletteAction TAddCustomPaletteForm::Action() const {
  const int index = FCommandBox->currentIndex();
  return index >= 0 && index < int(Actions().size()) ? Actions()[size_t(index)] : TCustomPaletteAction::None;
}

void TAddCustomPaletteForm::SetAction(TCustomPaletteAction Action) {
  const auto it = std::find(Actions().begin(), Actions().end(), Action);
  // An action not in the list, such as None, falls back to row 0, the brush action.
  const int index = it == Actions().end() ? 0 : int(it - Actions().begin());
  {
    // Blocking signals stops currentIndexChanged from calling SetAction again inside this call.
    const QSignalBlocker quiet(FCommandBox);
    FCommandBox->setCurrentIndex(index);
  }
  for (size_t i = 0; i < FSelectorFrames.size(); ++i)
    if (FSelectorFrames[i]) FSelectorFrames[i]->setVisible(int(i) == index);
}

void TAddCustomPaletteForm::SetTargetEnabled(bool Value) {
  FTargetLabel->setEnabled(Value);
  FTargetBox->setEnabled(Value);
}

std::string TAddCustomPaletteForm::Target() const {
  const int index = FTargetBox->currentIndex();
  // Row 0 ("new palette") and a disabled box both give an empty string; AddCommand treats that as
  // "create a new palette".
  return FTargetBox->isEnabled() && index > 0 && index < int(FTargetIds.size()) ? FTargetIds[size_t(index)] : std::string();
}

TCustomPaletteCommand TAddCustomPaletteForm::Command() const {
  using A = TCustomPaletteAction;
  const A action = Action();
  QWidget* frame = Frame(action);
  switch (action) {
    case A::SelectBrush:
    case A::SelectCaptured:
    case A::SelectPaper:
    case A::SelectImagestamp:
    case A::SelectGradient: {
      auto* selector = dynamic_cast<IPresetSelector*>(frame);
      const TGUID id = selector ? selector->GetValue() : TGUID{};
      // With no selector, or no preset chosen, the value is empty rather than the text of an
      // all-zero GUID.
      return {action, id == TGUID{} ? std::string() : GUIDToString(id)};
    }
    case A::SelectTool: {
      auto* selector = dynamic_cast<IToolSelector*>(frame);
      const TToolName tool = selector ? selector->GetValue() : TToolName::Unknown;
      // An Unknown tool is stored as an empty value, not under its enum name.
      return {action, tool == TToolName::Unknown ? std::string() : EnumName(tool)};
    }
    case A::ClickMenu: {
      auto* selector = dynamic_cast<IMenuSelector*>(frame);
      const uint32_t id = selector ? selector->GetValue() : 0;
      // Menu id 0 means nothing was picked and becomes an empty value.
      return {action, id == 0 ? std::string() : std::to_string(id)};
    }
    case A::None: break;
  }
  // None, or any action that leaves the switch, gives a default-constructed command.
  return {};
}

bool TAddCustomPaletteFormAccess::ShowForm(TCustomPaletteAction Action, bool TargetEnabled, std::string& Target,
                                           TCustomPaletteCommand& Command) {
  TLog<TAddCustomPaletteFormAccess>::Info("Showing");
  bool confirmed = false;
  std::string target;
  TCustomPaletteCommand command;
  // The form is built, shown and read entirely inside the main-thread call. The results come out
  // through locals, so the out-parameters change only after a confirmed dialog.
  RunOnMainThread([&] {
    TAddCustomPaletteForm form(FPalettes, FFrames, FLocalization, MainFormWidget());
    form.SetAction(Action);
    form.SetTargetEnabled(TargetEnabled);
    CenterOnMainForm(&form);
    // On cancel, confirmed stays false and the caller's Target and Command are left as they were.
    if (ExecModal(form) != QDialog::Accepted) return;
    confirmed = true;
    target = form.Target();
    command = form.Command();
  });
  if (!confirmed) return false;
  Target = target;
  Command = command;
  return true;
}

bool TAddCustomPaletteFormAccess::Show(TCustomPaletteAction Action, std::string& Target, TCustomPaletteCommand& Command) {
  return ShowForm(Action, true, Target, Command);
}
bool TAddCustomPaletteFormAccess::Show(std::string& Target, TCustomPaletteCommand& Command) {
  return ShowForm(TCustomPaletteAction::SelectBrush, true, Target, Command);
}
bool TAddCustomPaletteFormAccess::Show(TCustomPaletteCommand& Command) {
  std::string target;
  // The target box is disabled here, so Target() is always empty and the local is thrown away.
  return ShowForm(TCustomPaletteAction::SelectBrush, false, target, Command);
}

// --- the helper ---

std::vector<ICustomPalette*> RegisteredCustomPalettes(IPalettes& Palettes) {
  std::vector<ICustomPalette*> result;
  // Null entries are skipped, and a palette must both report the Custom kind and cast to
  // ICustomPalette to be listed.
  for (const std::shared_ptr<IPalette>& palette : Palettes.GetAll())
    if (palette && palette->GetKind() == TPaletteKind::Custom)
      if (auto* custom = dynamic_cast<ICustomPalette*>(palette.get())) result.push_back(custom);
  return result;
}

TManageCustomPalettesHelper::TManageCustomPalettesHelper(std::shared_ptr<IPalettes> Palettes,
                                                         std::shared_ptr<ICustomPalettesFactory> Factory,
                                                         std::shared_ptr<IAddCustomPaletteForm> AddForm,
                                                         std::shared_ptr<ILocalization> Localization,
                                                         std::shared_ptr<IDialogs> Dialogs)
    : FPalettes(std::move(Palettes)),
      FFactory(std::move(Factory)),
      FAddForm(std::move(AddForm)),
      FLocalization(std::move(Localization)),
      FDialogs(std::move(Dialogs)) {}

std::string TManageCustomPalettesHelper::Translate(const std::string& Text) const {
  // Without localization the source text is used unchanged.
  return FLocalization ? FLocalization->TranslateText(Text) : Text;
}

bool TManageCustomPalettesHelper::IsPaletteNameFree(const std::string& Name) {
  const QString name = QString::fromStdString(Name);
  // Titles are compared without regard to case against every registered palette, custom or not.
  for (const std::shared_ptr<IPalette>& palette : FPalettes->GetAll())
    if (palette && QString::fromStdString(palette->GetTitle()).compare(name, Qt::CaseInsensitive) == 0) return false;
  return true;
}

std::string TManageCustomPalettesHelper::NextCustomPaletteName() {
  std::string name;
  // Numbers 1 to 999 are tried in order; if every one is taken, the name built for 999 is returned
  // anyway.
  for (int i = 1; i <= 999; ++i) {
    const char* source = "Custom palette %d";
    name = FormatTranslated(Translate(source), source, i);
    if (IsPaletteNameFree(name)) break;
  }
  return name;
}

bool TManageCustomPalettesHelper::CreatePalette(const TCustomPaletteCommand& Command) {
  TQDLDockFrame* frame = FFactory->CreateNew(NextCustomPaletteName(), Command);
  // Fails when the factory makes no frame or when the registry refuses to add it.
  return frame && FPalettes->Add(frame);
}

bool TManageCustomPalettesHelper::NewPalette() {
  TCustomPaletteCommand command;
  if (!FAddForm->Show(command)) return false;
  CreatePalette(command);
  return true;
}

bool TManageCustomPalettesHelper::RenamePalette(ICustomPalette& Palette) {
  std::string name = Palette.GetTitle();
  if (!FDialogs->InputQuery(Translate("Rename custom palette"), Translate("Name:"), name)) return false;
  if (!IsPaletteNameFree(name)) {
    FDialogs->MessageBox(
        Translate("That custom palette already exists. Please choose a different name for this custom palette."),
        TQDLMsgDlgType::Warning, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
    return false;
  }
  Palette.SetTitle(name);
  // The registry is told the id only after SetTitle, so it picks up the new title.
  FPalettes->Update(Palette.ID());
  return true;
}

bool TManageCustomPalettesHelper::DeletePalette(ICustomPalette& Palette) {
  const char* source = "Delete the custom palette \"%s\"?";
  const std::string question = FormatTranslated(Translate(source), source, Palette.GetTitle());
  // Any answer other than Yes cancels the delete.
  if (FDialogs->MessageBox(question, TQDLMsgDlgType::Confirmation, TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) !=
      mrYes)
    return false;
  FPalettes->Remove(Palette.ID());
  return true;
}

bool TManageCustomPalettesHelper::AddCommand(ICustomPalette& Palette) {
  TCustomPaletteCommand command;
  if (!FAddForm->Show(command)) return false;
  return Palette.AddCommand(command);
}

bool TManageCustomPalettesHelper::AddCommand(TCustomPaletteAction Action) {
  std::string target;
  TCustomPaletteCommand command;
  if (!FAddForm->Show(Action, target, command)) return false;
  // An empty target, or one that matches no registered custom palette, ends up creating a new
  // palette with the command.
  if (!target.empty())
    for (ICustomPalette* palette : RegisteredCustomPalettes(*FPalettes))
      if (palette->ID() == target) return palette->AddCommand(command);
  return CreatePalette(command);
}

bool TManageCustomPalettesHelper::RemoveCommand(ICustomPalette& Palette) {
  const int32_t count = Palette.GetCommandCount();
  // A palette with no commands has nothing to remove and shows no question.
  if (count <= 0) return false;
  const char* source = "Delete the command \"%s\"?";
  // The question names the command at count - 1, the last one.
  const std::string question = FormatTranslated(Translate(source), source, Palette.GetCommandCaption(count - 1));
  if (FDialogs->MessageBox(question, TQDLMsgDlgType::Confirmation, TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) !=
      mrYes)
    return false;
  return Palette.RemoveCommand();
}

// --- the manage window ---

TManageCustomPalettesForm::TManageCustomPalettesForm(std::shared_ptr<IPalettes> Palettes,
                                                     std::shared_ptr<IManageCustomPalettesHelper> Helper,
                                                     std::shared_ptr<IErrorHandler> ErrorHandler, QWidget* Parent)
    : QDialog(Parent), FPalettes(std::move(Palettes)), FHelper(std::move(Helper)), FErrorHandler(std::move(ErrorHandler)) {
  setObjectName(QStringLiteral("ManageCustomPalettesForm"));
  setWindowTitle(tr("Manage Custom Palettes"));
  resize(392, 240);
  auto* row = new QHBoxLayout(this);
  FPalettesBox = new QListWidget(this);
  FPalettesBox->setObjectName(QStringLiteral("PalettesBox"));
  row->addWidget(FPalettesBox, 1);
  // The hint is a child of the list's viewport, so it is drawn over the empty list.
  FEmptyHint = new QLabel(tr("No custom palettes yet.\nNew... makes one with its first button."), FPalettesBox->viewport());
  FEmptyHint->setObjectName(QStringLiteral("EmptyHint"));
  FEmptyHint->setAlignment(Qt::AlignCenter);
  FEmptyHint->setWordWrap(true);
  FEmptyHint->setForegroundRole(QPalette::PlaceholderText);
  // The filter resizes the hint whenever the viewport's size changes.
  FPalettesBox->viewport()->installEventFilter(this);
  auto* column = new QVBoxLayout();
  auto addButton = [&](const char* Name, const QString& Text) {
    auto* button = new QPushButton(Text, this);
    button->setObjectName(QString::fromLatin1(Name));
    button->setFixedWidth(100);
    column->addWidget(button);
    return button;
  };
  QPushButton* ok = addButton("OkBtn", tr("OK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  column->addSpacing(12);
  connect(addButton("NewBtn", tr("New...")), &QPushButton::clicked, this, [this] { NewClick(); });
  FRenameBtn = addButton("RenameBtn", tr("Rename..."));
  connect(FRenameBtn, &QPushButton::clicked, this, [this] { RenameClick(); });
  FDeleteBtn = addButton("DeleteBtn", tr("Delete..."));
  connect(FDeleteBtn, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(FPalettesBox, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
  column->addStretch(1);
  row->addLayout(column);
  // This snapshot backs the list rows: row i is FCustomPalettes[i].
  if (FPalettes) FCustomPalettes = RegisteredCustomPalettes(*FPalettes);
  Fill(0);
}

void TManageCustomPalettesForm::Fill(int Index) {
  FPalettesBox->clear();
  for (ICustomPalette* palette : FCustomPalettes) FPalettesBox->addItem(QString::fromStdString(palette->GetTitle()));
  // The row is clamped to the shortened list. After deleting row 2 of 3, Fill(2) selects row 1.
  if (FPalettesBox->count() > 0) FPalettesBox->setCurrentRow(std::clamp(Index, 0, FPalettesBox->count() - 1));
  UpdateControls();
}

// Rename and Delete need a chosen palette; an empty list says why it is empty.
void TManageCustomPalettesForm::UpdateControls() {
  const bool chosen = FPalettesBox->currentRow() >= 0;
  FRenameBtn->setEnabled(chosen);
  FDeleteBtn->setEnabled(chosen);
  // The hint shows only while the list is empty.
  FEmptyHint->setVisible(FPalettesBox->count() == 0);
}

bool TManageCustomPalettesForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FPalettesBox->viewport() && Event->type() == QEvent::Resize)
    FEmptyHint->setGeometry(FPalettesBox->viewport()->rect().adjusted(8, 8, -8, -8));
  return QDialog::eventFilter(Watched, Event);
}

template <class TWork>
void TManageCustomPalettesForm::Guarded(TWork&& Work) {
  // Without a helper, a click does nothing.
  if (!FHelper) return;
  try {
    Work();
  } catch (const std::exception& e) {
    TLog<TManageCustomPalettesForm>::Error(e, "Custom palettes");
    if (FErrorHandler) FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
  }
}

void TManageCustomPalettesForm::NewClick() {
  Guarded([&] {
    // A new palette closes the manage window; FCustomPalettes is not refreshed here.
    if (FHelper->NewPalette()) accept();
  });
}

void TManageCustomPalettesForm::RenameClick() {
  const int row = FPalettesBox->currentRow();
  // Ignores a click when no row is selected or the row has no palette behind it.
  if (row < 0 || row >= int(FCustomPalettes.size())) return;
  Guarded([&] {
    // Refills the list at the same row so it shows the new title.
    if (FHelper->RenamePalette(*FCustomPalettes[size_t(row)])) Fill(row);
  });
}

void TManageCustomPalettesForm::DeleteClick() {
  const int row = FPalettesBox->currentRow();
  if (row < 0 || row >= int(FCustomPalettes.size())) return;
  Guarded([&] {
    if (!FHelper->DeletePalette(*FCustomPalettes[size_t(row)])) return;
    // The entry is erased before Fill, so the rows keep matching FCustomPalettes after the
    // registry has removed the palette.
    FCustomPalettes.erase(FCustomPalettes.begin() + row);
    Fill(row);
  });
}

}  // namespace velvorin
