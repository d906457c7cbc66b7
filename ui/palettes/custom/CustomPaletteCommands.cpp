/*
 * Implements the commands a custom palette holds: a tool button that activates a tool, a button
 * that triggers a main-window menu item, and a preset swatch that selects a preset. Each command
 * keeps its action, value text and size; Initialize builds the control through CreateControl,
 * SetSize re-runs UpdateControl, and the command deletes its control when destroyed. The menu and
 * preset commands listen to messenger messages and refresh through Synchronize, guarded by a
 * shared flag that their destructors clear. CreateCustomFrameCommand maps each action to its
 * command type.
 */
#include "ui/palettes/custom/CustomPaletteCommands.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QMouseEvent>
#include <QPainter>
#include <charconv>
#include <cstring>

#include "input/GUIDText.h"
#include "platform/Thread.h"
#include "ui/base/Styles.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/Preferences.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/mainwindow/interfaces/MainForm.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/palettes/ToolsPalette.h"
#include "platform/ui/SvgImageList.h"

namespace velvorin {

TCustomFrameCommand::~TCustomFrameCommand() { delete FControl.data(); }

// Action, value and size are stored before CreateControl because the new control reads them at
// once.
void TCustomFrameCommand::Initialize(TCommandControlSize Size, const TCustomPaletteCommand& Command, QWidget* Parent) {
  FAction = Command.Action;
  FValue = Command.Value;
  FSize = Size;
  FControl = CreateControl(Parent);
}

void TCustomFrameCommand::SetSize(TCommandControlSize Size) {
  if (Size == FSize) return;
  FSize = Size;
  UpdateControl();
}

namespace {

// Big picks the big dimension; every other size picks the default.
int SizeOf(TCommandControlSize Size, int Default, int Big) { return Size == TCommandControlSize::Big ? Big : Default; }

const TToolButtonInfo* ToolInfo(TToolName Tool) {
  for (const TToolButtonInfo& info : ToolButtons())
    if (info.Tool == Tool) return &info;
  return nullptr;
}

}  // namespace

// An unknown tool name, or a tool with no button entry, falls back to Brush.
TToolName CustomPaletteTool(const std::string& Value) {
  const TToolName tool = EnumFromNameDef(Value, TToolName::Unknown);
  return ToolInfo(tool) ? tool : TToolName::Brush;
}

// --- tool button ---

QWidget* TSelectToolCommand::CreateControl(QWidget* Parent) {
  auto* button = new TQDLSpeedButton(Parent);
  button->setObjectName(QStringLiteral("SelectToolCommand"));
  // The icon is set only when shared resources exist; the button is still made without them.
  if (TSharedResources* shared = TSharedResources::Instance())
    button->setIcon(shared->ToolImages->Icon(ToolInfo(CustomPaletteTool(FValue))->Image));
  QObject::connect(button, &QToolButton::clicked, button, [this] { Click(); });
  FControl = button;
  UpdateControl();
  return button;
}

void TSelectToolCommand::UpdateControl() {
  auto* button = qobject_cast<QToolButton*>(FControl.data());
  if (!button) return;
  // Default gives a 26x24 button with an 18x18 icon; Big gives 36x34 with 28x28.
  const int s = SizeOf(FSize, 24, 34);
  button->setFixedSize(s + 2, s);
  button->setIconSize(QSize(s - 6, s - 6));
  button->setToolTip(QString::fromStdString(GetCaption()));
}

std::string TSelectToolCommand::GetCaption() { return ToolInfo(CustomPaletteTool(FValue))->Hint; }

void TSelectToolCommand::Click() {
  // With no tools service a click does nothing.
  if (FTools) FTools->SetActive(CustomPaletteTool(FValue));
}

// --- menu button ---

namespace {

// The main window is found by its object name "MainForm" among the top-level widgets.
QMainWindow* MainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<QMainWindow*>(widget); window && window->objectName() == QLatin1String("MainForm"))
      return window;
  return nullptr;
}

// Searches submenus depth-first; only items in dynamic shortcut mode whose shortcut id equals Id
// match.
QAction* FindIn(QMenu* Menu, uint32_t Id) {
  for (QAction* action : Menu->actions()) {
    if (QMenu* sub = action->menu()) {
      if (QAction* found = FindIn(sub, Id)) return found;
      continue;
    }
    auto* item = dynamic_cast<TQDLMenuItem*>(action);
    if (item && item->ShortCutMode() == TShortCutMode::Dynamic && GetMenuShortcutId(item) == Id) return item;
  }
  return nullptr;
}

}  // namespace

QAction* FindCustomPaletteMenuItem(uint32_t Id) {
  QMainWindow* window = MainWindow();
  if (!window || !window->menuBar()) return nullptr;
  // The top menus are searched in menu-bar order, and the first match wins.
  for (QAction* top : window->menuBar()->actions())
    if (QMenu* menu = top->menu())
      if (QAction* found = FindIn(menu, Id)) return found;
  return nullptr;
}

QAction* FallbackCustomPaletteMenuItem() {
  QMainWindow* window = MainWindow();
  return window ? window->findChild<QAction*>(QStringLiteral("MenuNewDocument")) : nullptr;
}

TClickMenuCommand::TClickMenuCommand(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {
  // The listener refreshes the text once the main form reports it is initialised, since its menus
  // may not exist when the command is made.
  if (!FMessenger) return;
  TMessageListener listener;
  std::weak_ptr<bool> alive = FAlive;
  // The lambda can run after the command is gone; the weak flag then fails to lock or reads false,
  // and the update is skipped.
  listener.Method = [this, alive](const void*, const TMessage&) {
    Synchronize([this, alive] {
      if (const auto flag = alive.lock(); flag && *flag) UpdateText();
    });
  };
  FSubscriptions.Subscribe(*FMessenger, listener, {MessageClassOf<TMainFormInitializedMessage>()});
}

TClickMenuCommand::~TClickMenuCommand() {
  *FAlive = false;
  if (FMessenger) FSubscriptions.Unsubscribe(*FMessenger);
}

QAction* TClickMenuCommand::MenuItem() const {
  uint32_t id = 0;
  const auto result = std::from_chars(FValue.data(), FValue.data() + FValue.size(), id);
  // The value must be decimal digits only; "12a" or an empty value gives id 0, and the search then
  // falls back to the new-document item.
  if (result.ec != std::errc() || result.ptr != FValue.data() + FValue.size()) id = 0;
  if (QAction* item = FindCustomPaletteMenuItem(id)) return item;
  return FallbackCustomPaletteMenuItem();
}

QWidget* TClickMenuCommand::CreateControl(QWidget* Parent) {
  auto* button = new QPushButton(Parent);
  button->setObjectName(QStringLiteral("ClickMenuCommand"));
  QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
  FControl = button;
  UpdateControl();
  UpdateText();
  return button;
}

void TClickMenuCommand::UpdateControl() {
  if (!FControl) return;
  const int s = SizeOf(FSize, 22, 32);
  // Default gives a 130x22 button, Big 140x32.
  FControl->setFixedSize(s + 108, s);
}

void TClickMenuCommand::UpdateText() {
  auto* button = qobject_cast<QPushButton*>(FControl.data());
  QAction* item = button ? MenuItem() : nullptr;
  if (!item) return;
  // Menu texts carry their accelerator marks; the button shows the plain text.
  const QString text = item->text().remove(QLatin1Char('&'));
  button->setText(text);
  button->setToolTip(text);
}

std::string TClickMenuCommand::GetCaption() {
  auto* button = qobject_cast<QPushButton*>(FControl.data());
  // Before the control exists the caption is empty.
  return button ? button->text().toStdString() : std::string();
}

void TClickMenuCommand::Click() {
  QAction* item = MenuItem();
  if (!item) return;
  // The menu's items refresh their state as when their menu opens.
  for (QObject* parent = item->parent(); parent; parent = parent->parent())
    if (auto* menu = qobject_cast<QMenu*>(parent)) emit menu->aboutToShow();
  // A disabled item is not triggered, so the click does nothing.
  if (item->isEnabled()) item->trigger();
}

// --- preset button ---

namespace {

// The preset's picture inside a one-pixel frame; a click selects.
class TPresetButton : public QWidget {
 public:
  explicit TPresetButton(QWidget* Parent) : QWidget(Parent) { setCursor(Qt::PointingHandCursor); }
  QImage Picture;
  bool Highlight = false;
  std::function<void()> OnClick;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (!Picture.isNull()) painter.drawImage(inner, Picture);
    painter.setPen(QColor::fromRgba(GetStyleColor(Highlight ? 15 : 16)));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void mouseReleaseEvent(QMouseEvent* Event) override {
    // A click counts only for a left release inside the widget, so pressing and then dragging out
    // cancels it.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick) OnClick();
  }
};

}  // namespace

TSelectPresetCommand::TSelectPresetCommand(std::unique_ptr<TPresetKind> Kind, std::shared_ptr<IMessenger> Messenger)
    : FKind(std::move(Kind)), FMessenger(std::move(Messenger)) {
  if (!FMessenger || !FKind) return;
  TMessageListener listener;
  std::weak_ptr<bool> alive = FAlive;
  listener.Method = [this, alive](const void*, const TMessage& Message) {
    const auto* preference = dynamic_cast<const TPreferencesEntryChangedMessage*>(&Message);
    // Preference changes other than the style are ignored; any other message is the kind's
    // active-preset change.
    if (preference && preference->Value() != TPreferencesEntry::Style) return;
    // A new style draws the picture again with its colours; a new active preset moves
    // the frame.
    const bool restyle = preference != nullptr;
    Synchronize([this, alive, restyle] {
      const auto flag = alive.lock();
      if (!flag || !*flag) return;
      if (restyle) UpdateControl();
      UpdateHighlight();
    });
  };
  FSubscriptions.Subscribe(*FMessenger, listener,
                           {FKind->ActiveChanged(), MessageClassOf<TPreferencesEntryChangedMessage>()});
}

TSelectPresetCommand::~TSelectPresetCommand() {
  *FAlive = false;
  if (FMessenger) FSubscriptions.Unsubscribe(*FMessenger);
}

// Text that does not parse gives a default TGUID{}, which Highlighted and Click treat as no
// preset.
TGUID TSelectPresetCommand::PresetId() const { return StringToGUID(FValue).value_or(TGUID{}); }

QWidget* TSelectPresetCommand::CreateControl(QWidget* Parent) {
  auto* button = new TPresetButton(Parent);
  button->setObjectName(QStringLiteral("SelectPresetCommand"));
  button->OnClick = [this] { Click(); };
  FControl = button;
  UpdateControl();
  UpdateHighlight();
  return button;
}

void TSelectPresetCommand::UpdateControl() {
  auto* button = static_cast<TPresetButton*>(FControl.data());
  if (!button) return;
  const int s = SizeOf(FSize, 26, 36);
  button->setFixedSize(s, s);
  button->setToolTip(QString::fromStdString(GetCaption()));
  if (!FKind) return;
  // The picture is sized to the area inside the one-pixel frame, 24x24 for the default 26. When
  // the preview is missing or empty, the previous picture stays.
  const TPreviewSettings settings = TPreviewSettings::CreateSized({s - 2, s - 2}, {TPreviewFlag::Icon, TPreviewFlag::Defaults});
  if (const auto surface = FKind->Preview(PresetId(), settings); surface && !surface->Empty())
    button->Picture = SurfaceImage(*surface);
  button->update();
}

void TSelectPresetCommand::UpdateHighlight() {
  auto* button = static_cast<TPresetButton*>(FControl.data());
  if (!button) return;
  button->Highlight = Highlighted();
  button->update();
}

bool TSelectPresetCommand::Highlighted() const {
  const TGUID id = PresetId();
  return FKind && !(id == TGUID{}) && FKind->GetActive() == id;
}

std::string TSelectPresetCommand::GetCaption() {
  // Without a preset kind the caption is the action name, a space and the raw value.
  return FKind ? FKind->Caption(PresetId()) : EnumName(FAction) + " " + FValue;
}

void TSelectPresetCommand::Click() {
  const TGUID id = PresetId();
  if (FKind && !(id == TGUID{})) FKind->SetActive(id);
}

// None gives no command, and so does any value not handled by the switch; all preset actions share
// TSelectPresetCommand with a kind made for that action.
std::unique_ptr<TCustomFrameCommand> CreateCustomFrameCommand(TCustomPaletteAction Action,
                                                              const TCustomFrameServices& Services) {
  using A = TCustomPaletteAction;
  switch (Action) {
    case A::None: return nullptr;
    case A::SelectTool: return std::make_unique<TSelectToolCommand>(Services.Tools);
    case A::ClickMenu: return std::make_unique<TClickMenuCommand>(Services.Messenger);
    case A::SelectBrush:
    case A::SelectCaptured:
    case A::SelectPaper:
    case A::SelectImagestamp:
    case A::SelectGradient:
      return std::make_unique<TSelectPresetCommand>(
          TPresetKind::Create(Action, Services.Presets, Services.Preview, Services.Localization), Services.Messenger);
  }
  return nullptr;
}

}  // namespace velvorin
