#include "ui/palettes/custom/CustomPaletteForms.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cstring>

#include "input/GUIDText.h"
#include "presets/interfaces/Presets.h"

#include "platform/Format.h"
#include "platform/ui/ModalPolicy.h"
#include "platform/ui/SvgImageList.h"
#include "services/Log.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/SharedResources.h"
#include "ui/mainwindow/forms/ProgramForms.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/palettes/ToolsPalette.h"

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
  FDefaultBtn->setChecked(true);
  row->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  row->addWidget(buttons, 0, Qt::AlignTop);
}

TCommandControlSize TCustomFrameOptionsForm::ControlSize() const {
  return FBigBtn->isChecked() ? TCommandControlSize::Big : TCommandControlSize::Default;
}

void TCustomFrameOptionsForm::SetControlSize(TCommandControlSize Size) {
  (Size == TCommandControlSize::Big ? FBigBtn : FDefaultBtn)->setChecked(true);
}

// --- the button window ---

namespace {

void CollectMenu(QMenu* Menu, const QString& Path, std::vector<TMenuChoice>& Choices) {
  for (QAction* action : Menu->actions()) {
    const QString text = action->text().remove(QLatin1Char('&'));
    if (QMenu* sub = action->menu()) {
      CollectMenu(sub, Path + text + QStringLiteral(" > "), Choices);
      continue;
    }
    auto* item = dynamic_cast<TQDLMenuItem*>(action);
    if (item && item->ShortCutMode() == TShortCutMode::Dynamic)
      Choices.push_back({(Path + text).toStdString(), GetMenuShortcutId(item)});
  }
}

}  // namespace

std::vector<TMenuChoice> CustomPaletteMenuChoices() {
  std::vector<TMenuChoice> choices;
  auto* window = qobject_cast<QMainWindow*>(MainFormWidget());
  if (!window || !window->menuBar()) return choices;
  for (QAction* top : window->menuBar()->actions())
    if (QMenu* menu = top->menu()) CollectMenu(menu, top->text().remove(QLatin1Char('&')) + QStringLiteral(" > "), choices);
  return choices;
}

const std::vector<TCustomPaletteAction>& TAddCustomPaletteForm::Actions() {
  using A = TCustomPaletteAction;
  static const std::vector<A> actions{A::SelectBrush,      A::ClickMenu,      A::SelectTool,    A::SelectPaper,
                                      A::SelectImagestamp, A::SelectCaptured, A::SelectGradient};
  return actions;
}

namespace {

const char* const ActionCaptions[] = {"Brush variant", "Shortcut", "Tool", "Paper", "Imagestamp", "Captured", "Gradient"};

QIcon PresetIcon(TPresetKind& Kind, const TGUID& Id) {
  const auto surface = Kind.Preview(Id, TPreviewSettings::CreateSized({24, 24}, {TPreviewFlag::Icon, TPreviewFlag::Defaults}));
  if (!surface || surface->Empty()) return {};
  return QIcon(QPixmap::fromImage(SurfaceImage(*surface)));
}

}  // namespace

TAddCustomPaletteForm::TAddCustomPaletteForm(std::shared_ptr<IPalettes> Palettes, const TCustomFrameServices& Services,
                                             QWidget* Parent)
    : QDialog(Parent) {
  setObjectName(QStringLiteral("AddCustomPaletteForm"));
  setWindowTitle(tr("Custom Palette"));
  resize(460, 440);
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  FCommandBox = new QComboBox(this);
  FCommandBox->setObjectName(QStringLiteral("CommandBox"));
  for (const char* caption : ActionCaptions) FCommandBox->addItem(tr(caption));
  form->addRow(tr("Command:"), FCommandBox);
  FTargetBox = new QComboBox(this);
  FTargetBox->setObjectName(QStringLiteral("TargetBox"));
  FTargetBox->addItem(tr("New custom palette"));
  FTargetIds.emplace_back();
  if (Palettes)
    for (ICustomPalette* palette : RegisteredCustomPalettes(*Palettes)) {
      FTargetBox->addItem(QString::fromStdString(palette->GetTitle()));
      FTargetIds.push_back(palette->ID());
    }
  form->addRow(tr("Target:"), FTargetBox);
  column->addLayout(form);

  auto* group = new QGroupBox(tr("Options"), this);
  auto* groupColumn = new QVBoxLayout(group);
  auto* pages = new QStackedWidget(group);
  groupColumn->addWidget(pages);
  column->addWidget(group, 1);

  TSharedResources* shared = TSharedResources::Instance();
  for (TCustomPaletteAction action : Actions()) {
    auto* view = new QListWidget(pages);
    view->setObjectName(QString::fromStdString(EnumName(action) + "View"));
    view->setIconSize(QSize(24, 24));
    if (action == TCustomPaletteAction::SelectTool) {
      const std::shared_ptr<ITool> active = Services.Tools ? Services.Tools->GetActive() : nullptr;
      for (const TToolButtonInfo& info : ToolButtons()) {
        auto* item = new QListWidgetItem(tr(info.Hint), view);
        item->setData(Qt::UserRole, QString::fromStdString(EnumName(info.Tool)));
        if (shared) item->setIcon(shared->ToolImages->Icon(info.Image));
        item->setSizeHint(QSize(0, 30));
        if (active && active->Name() == info.Tool) view->setCurrentItem(item);
      }
    } else if (action == TCustomPaletteAction::ClickMenu) {
      for (const TMenuChoice& choice : CustomPaletteMenuChoices()) {
        auto* item = new QListWidgetItem(QString::fromStdString(choice.Path), view);
        item->setData(Qt::UserRole, QString::number(choice.Id));
      }
    } else if (auto kind = TPresetKind::Create(action, Services.Presets, Services.Preview, Services.Localization)) {
      const TGUID activeId = kind->GetActive();
      for (const TPresetEntry& entry : kind->Entries()) {
        auto* item = new QListWidgetItem(PresetIcon(*kind, entry.Id), QString::fromStdString(entry.Name), view);
        item->setData(Qt::UserRole, QString::fromStdString(GUIDToString(entry.Id)));
        item->setSizeHint(QSize(0, 30));
        if (entry.Id == activeId) view->setCurrentItem(item);
      }
    }
    if (!view->currentItem() && view->count() > 0) view->setCurrentRow(0);
    if (view->currentItem()) view->scrollToItem(view->currentItem(), QAbstractItemView::PositionAtCenter);
    pages->addWidget(view);
    FViews.push_back(view);
  }
  connect(FCommandBox, &QComboBox::currentIndexChanged, pages, &QStackedWidget::setCurrentIndex);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  column->addWidget(buttons);
}

QListWidget* TAddCustomPaletteForm::View(TCustomPaletteAction Action) const {
  const auto it = std::find(Actions().begin(), Actions().end(), Action);
  return it == Actions().end() ? nullptr : FViews[size_t(it - Actions().begin())];
}

TCustomPaletteAction TAddCustomPaletteForm::Action() const {
  const int index = FCommandBox->currentIndex();
  return index >= 0 && index < int(Actions().size()) ? Actions()[size_t(index)] : TCustomPaletteAction::None;
}

void TAddCustomPaletteForm::SetAction(TCustomPaletteAction Action) {
  const auto it = std::find(Actions().begin(), Actions().end(), Action);
  FCommandBox->setCurrentIndex(it == Actions().end() ? 0 : int(it - Actions().begin()));
}

void TAddCustomPaletteForm::SetTargetEnabled(bool Value) { FTargetBox->setEnabled(Value); }

std::string TAddCustomPaletteForm::Target() const {
  const int index = FTargetBox->currentIndex();
  return FTargetBox->isEnabled() && index > 0 && index < int(FTargetIds.size()) ? FTargetIds[size_t(index)] : std::string();
}

TCustomPaletteCommand TAddCustomPaletteForm::Command() const {
  const QListWidget* view = View(Action());
  const QListWidgetItem* item = view ? view->currentItem() : nullptr;
  if (!item) return {};
  return {Action(), item->data(Qt::UserRole).toString().toStdString()};
}

bool TAddCustomPaletteFormAccess::ShowForm(TCustomPaletteAction Action, bool TargetEnabled, std::string& Target,
                                           TCustomPaletteCommand& Command) {
  TLog<TAddCustomPaletteFormAccess>::Info("Showing");
  bool confirmed = false;
  std::string target;
  TCustomPaletteCommand command;
  RunOnMainThread([&] {
    TAddCustomPaletteForm form(FPalettes, FServices, MainFormWidget());
    form.SetAction(Action);
    form.SetTargetEnabled(TargetEnabled);
    CenterOnMainForm(&form);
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
  return ShowForm(TCustomPaletteAction::SelectBrush, false, target, Command);
}

// --- the helper ---

std::vector<ICustomPalette*> RegisteredCustomPalettes(IPalettes& Palettes) {
  std::vector<ICustomPalette*> result;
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
  return FLocalization ? FLocalization->TranslateText(Text) : Text;
}

bool TManageCustomPalettesHelper::IsPaletteNameFree(const std::string& Name) {
  const QString name = QString::fromStdString(Name);
  for (const std::shared_ptr<IPalette>& palette : FPalettes->GetAll())
    if (palette && QString::fromStdString(palette->GetTitle()).compare(name, Qt::CaseInsensitive) == 0) return false;
  return true;
}

std::string TManageCustomPalettesHelper::NextCustomPaletteName() {
  std::string name;
  for (int i = 1; i <= 999; ++i) {
    name = Format(Translate("Custom palette %d").c_str(), i);
    if (IsPaletteNameFree(name)) break;
  }
  return name;
}

bool TManageCustomPalettesHelper::CreatePalette(const TCustomPaletteCommand& Command) {
  TQDLDockFrame* frame = FFactory->CreateNew(NextCustomPaletteName(), Command);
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
  FPalettes->Update(Palette.ID());
  return true;
}

bool TManageCustomPalettesHelper::DeletePalette(ICustomPalette& Palette) {
  const std::string question = Format(Translate("Delete the custom palette \"%s\"?").c_str(), Palette.GetTitle().c_str());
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
  if (!target.empty())
    for (ICustomPalette* palette : RegisteredCustomPalettes(*FPalettes))
      if (palette->ID() == target) return palette->AddCommand(command);
  return CreatePalette(command);
}

bool TManageCustomPalettesHelper::RemoveCommand(ICustomPalette& Palette) {
  const int32_t count = Palette.GetCommandCount();
  if (count <= 0) return false;
  const std::string question =
      Format(Translate("Delete the command \"%s\"?").c_str(), Palette.GetCommandCaption(count - 1).c_str());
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
  FEmptyHint = new QLabel(tr("No custom palettes yet.\nNew... makes one with its first button."), FPalettesBox->viewport());
  FEmptyHint->setObjectName(QStringLiteral("EmptyHint"));
  FEmptyHint->setAlignment(Qt::AlignCenter);
  FEmptyHint->setWordWrap(true);
  FEmptyHint->setForegroundRole(QPalette::PlaceholderText);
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
  if (FPalettes) FCustomPalettes = RegisteredCustomPalettes(*FPalettes);
  Fill(0);
}

void TManageCustomPalettesForm::Fill(int Index) {
  FPalettesBox->clear();
  for (ICustomPalette* palette : FCustomPalettes) FPalettesBox->addItem(QString::fromStdString(palette->GetTitle()));
  if (FPalettesBox->count() > 0) FPalettesBox->setCurrentRow(std::clamp(Index, 0, FPalettesBox->count() - 1));
  UpdateControls();
}

// Rename and Delete need a chosen palette; an empty list says why it is empty.
void TManageCustomPalettesForm::UpdateControls() {
  const bool chosen = FPalettesBox->currentRow() >= 0;
  FRenameBtn->setEnabled(chosen);
  FDeleteBtn->setEnabled(chosen);
  FEmptyHint->setVisible(FPalettesBox->count() == 0);
}

bool TManageCustomPalettesForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FPalettesBox->viewport() && Event->type() == QEvent::Resize)
    FEmptyHint->setGeometry(FPalettesBox->viewport()->rect().adjusted(8, 8, -8, -8));
  return QDialog::eventFilter(Watched, Event);
}

template <class TWork>
void TManageCustomPalettesForm::Guarded(TWork&& Work) {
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
    if (FHelper->NewPalette()) accept();
  });
}

void TManageCustomPalettesForm::RenameClick() {
  const int row = FPalettesBox->currentRow();
  if (row < 0 || row >= int(FCustomPalettes.size())) return;
  Guarded([&] {
    if (FHelper->RenamePalette(*FCustomPalettes[size_t(row)])) Fill(row);
  });
}

void TManageCustomPalettesForm::DeleteClick() {
  const int row = FPalettesBox->currentRow();
  if (row < 0 || row >= int(FCustomPalettes.size())) return;
  Guarded([&] {
    if (!FHelper->DeletePalette(*FCustomPalettes[size_t(row)])) return;
    FCustomPalettes.erase(FCustomPalettes.begin() + row);
    Fill(row);
  });
}

}  // namespace velvorin
