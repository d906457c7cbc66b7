#include "ui/mainwindow/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <filesystem>

#include "commands/interfaces/Clipboard.h"
#include "input/interfaces/PenTablet.h"
#include "input/interfaces/Stylus.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "services/Application.h"
#include "services/Log.h"
#include "services/Preferences.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/MostRecentlyUsed.h"
#include "services/interfaces/SingleInstance.h"
#include "services/interfaces/StartupShutdown.h"
#include "services/interfaces/StartupWelcome.h"
#include "services/interfaces/UserInteraction.h"
#include "document/DocumentData.h"
#include "tools/EventHelper.h"
#include "ui/base/Common.h"
#include "ui/base/Styles.h"
#include "ui/controls/Dialogs.h"
#include "ui/controls/DocumentArea.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/QuickInfo.h"
#include "ui/docking/DockArea.h"
#include "ui/docking/PropertyBarArea.h"
#include "ui/mainwindow/DocumentFrame.h"
#include "ui/mainwindow/Documents.h"
#include "ui/mainwindow/ModalFocusReturn.h"
#include "ui/mainwindow/PalettesHelper.h"
#include "ui/mainwindow/interfaces/CommandLineProcessor.h"
#include "workspace/interfaces/Documents.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/mainwindow/interfaces/MainForm.h"
#include "ui/mainwindow/interfaces/MenuCommandFactory.h"
#include "ui/mainwindow/menus/MainMenu.h"
#include "ui/mainwindow/menus/MenuCommandStatus.h"
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcutsHelper.h"

namespace velvorin {

namespace {
using Log = TLog<TMainForm>;
QPointer<TMainForm> GMainForm;

// Lenient Boolean: numbers (non-zero is True) and the words True and False.
bool ParseBoolean(const std::string& Text, bool& Value) {
  if (Text == "True" || Text == "true") return Value = true, true;
  if (Text == "False" || Text == "false") return !(Value = false);
  int64_t number = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), number);
  if (error != std::errc() || end != Text.data() + Text.size()) return false;
  Value = number != 0;
  return true;
}

template <class T>
void ReadNumber(const TSessionValues& Values, const char* Key, T& Value) {
  const auto it = Values.find(Key);
  if (it == Values.end()) return;
  T number{};
  const auto [end, error] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), number);
  if (error == std::errc() && end == it->second.data() + it->second.size()) Value = number;
}

template <class T>
std::string NumberText(T Value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, Value);
  return std::string(buffer, end);
}

uint64_t DisplayId(const QScreen* Screen) {
  if (!Screen) return ~uint64_t(0);
  // The screen's name is what stays the same between runs.
  uint64_t hash = 1469598103934665603ull;
  for (const QChar c : Screen->name()) hash = (hash ^ c.unicode()) * 1099511628211ull;
  return hash;
}
}  // namespace

TMainForm* MainForm() { return GMainForm.data(); }

namespace {
// A close asked for from outside and not yet carried out (main thread).
bool GCloseRequested = false;
}  // namespace

void TMainForm::RequestClose() {
  GCloseRequested = true;
  if (TMainForm* form = MainForm()) form->CloseIfRequested();
}

void TMainForm::CloseIfRequested() {
  if (!GCloseRequested || FClosed) return;
  // Open menus and dialogs are cancelled as Escape would, also those of the start task
  // (the welcome window), which holds the window's readiness until it is closed; a
  // question on screen (it may be the save question) is answered first. The close
  // follows.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  if (auto* dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget());
      dialog && !dynamic_cast<TMessageForm*>(dialog))
    dialog->reject();
  // A command still running (opening the files of the command line, say) uses the
  // services the close releases: the close waits for it.
  const bool commandRunning = Service<IUserInteraction>()->IsBlocked(TInteraction::Application);
  if (!FIsReady || commandRunning || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
    if (!FCloseRetryPending) {
      FCloseRetryPending = true;
      QTimer::singleShot(250, this, [this] {
        FCloseRetryPending = false;
        CloseIfRequested();
      });
    }
    return;
  }
  GCloseRequested = false;
  close();
}

// ---------------------------------------------------------------------------------------
// Placement

TMainFormSession::TPlacement& TMainFormSession::Placement() {
  static TPlacement placement;
  return placement;
}

bool TMainFormSession::LoadValues(const TSessionValues* Values) {
  if (!Values) return false;
  TPlacement& p = Placement();
  if (const auto it = Values->find("Main.Maximized"); it != Values->end()) ParseBoolean(it->second, p.Maximized);
  ReadNumber(*Values, "Main.Top", p.Top);
  ReadNumber(*Values, "Main.Left", p.Left);
  ReadNumber(*Values, "Main.Width", p.Width);
  ReadNumber(*Values, "Main.Height", p.Height);
  ReadNumber(*Values, "Main.Display", p.Display);
  return true;
}

bool TMainFormSession::SaveValues(TSessionValues* Values) {
  if (!Values) return false;
  const TPlacement& p = Placement();
  (*Values)["Main.Maximized"] = p.Maximized ? "-1" : "0";
  if (p.Top != Unset) (*Values)["Main.Top"] = NumberText(p.Top);
  if (p.Left != Unset) (*Values)["Main.Left"] = NumberText(p.Left);
  if (p.Width != Unset) (*Values)["Main.Width"] = NumberText(p.Width);
  if (p.Height != Unset) (*Values)["Main.Height"] = NumberText(p.Height);
  if (p.Display != ~uint64_t(0)) (*Values)["Main.Display"] = NumberText(p.Display);
  return true;
}

void TMainFormSession::ApplyTo(QMainWindow& Form) {
  const TPlacement& p = Placement();
  QRect geometry = Form.geometry();
  if (p.Top != Unset) geometry.moveTop(p.Top);
  if (p.Left != Unset) geometry.moveLeft(p.Left);
  if (p.Width != Unset) geometry.setWidth(std::max(p.Width, Form.minimumWidth()));
  if (p.Height != Unset) geometry.setHeight(std::max(p.Height, Form.minimumHeight()));
  const bool designed = p.Top != Unset || p.Left != Unset;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (p.Display != ~uint64_t(0))
    for (QScreen* candidate : QGuiApplication::screens())
      if (DisplayId(candidate) == p.Display) screen = candidate;
  if (screen) {
    const QRect work = screen->availableGeometry();
    // Centred when nothing placed it, or when its corner lies off its display.
    if (!designed || (p.Display != ~uint64_t(0) && !work.contains(geometry.topLeft())))
      geometry.moveTopLeft(QPoint(work.left() + (work.width() - geometry.width()) / 2,
                                  work.top() + (work.height() - geometry.height()) / 2));
  }
  Form.setGeometry(geometry);
  if (p.Maximized) Form.setWindowState(Form.windowState() | Qt::WindowMaximized);
}

void TMainFormSession::UpdateFrom(QMainWindow& Form) {
  TPlacement& p = Placement();
  p.Maximized = Form.isMaximized();
  p.Display = DisplayId(Form.screen());
  // A maximized window keeps the normal placement of an earlier run.
  if (p.Maximized) return;
  const QRect geometry = Form.geometry();
  p.Top = geometry.top();
  p.Left = geometry.left();
  p.Width = geometry.width();
  p.Height = geometry.height();
}

// ---------------------------------------------------------------------------------------
// Open documents

std::vector<std::string>& TOpenDocumentsSession::Files() {
  static std::vector<std::string> files;
  return files;
}

bool TOpenDocumentsSession::LoadValues(const TSessionValues* Values) {
  if (!Values) return false;
  std::vector<std::string>& files = Files();
  files.clear();
  int32_t count = 0;
  ReadNumber(*Values, "Documents.Count", count);
  // A damaged count reads only the keys that are there.
  for (int32_t i = 0; i < std::clamp<int32_t>(count, 0, 1000); ++i)
    if (const auto it = Values->find("Documents." + NumberText(i)); it != Values->end() && !it->second.empty())
      files.push_back(it->second);
  return true;
}

bool TOpenDocumentsSession::SaveValues(TSessionValues* Values) {
  if (!Values) return false;
  const std::vector<std::string>& files = Files();
  (*Values)["Documents.Count"] = NumberText(files.size());
  for (size_t i = 0; i < files.size(); ++i) (*Values)["Documents." + NumberText(i)] = files[i];
  return true;
}

void TOpenDocumentsSession::UpdateFrom(IDocuments& Documents) {
  std::vector<std::string> files;
  std::string active;
  const auto current = Documents.GetActive();
  for (const auto& document : Documents.GetAll()) {
    TDocumentData* data = document ? document->Data() : nullptr;
    // A document never saved has no file to open again.
    if (!data || data->FileName().empty() || !std::filesystem::exists(data->FileName())) continue;
    if (current && document->ID() == current->ID())
      active = data->FileName();
    else
      files.push_back(data->FileName());
  }
  if (!active.empty()) files.push_back(active);
  Files() = std::move(files);
}

std::vector<std::string> TOpenDocumentsSession::FilesToOpen() {
  std::vector<std::string> files = Files();
  std::error_code error;
  std::erase_if(files, [&](const std::string& Name) { return !std::filesystem::is_regular_file(Name, error); });
  return files;
}

// ---------------------------------------------------------------------------------------
// Window

// The registered service; raises EContainerError naming it when there is none.
template <class T>
std::shared_ptr<T> TMainForm::Service() const {
  return FContainer->Resolve<T>();
}

TMainForm::TMainForm(std::shared_ptr<TContainer> Container, QWidget* Parent)
    : QMainWindow(Parent), FContainer(std::move(Container)) {
  FMessenger = Service<IMessenger>();
  InitializeFramework();
  setObjectName("MainForm");
  GMainForm = this;
  const QString name = QString::fromUtf8(ProductName);
  QApplication::setApplicationDisplayName(name);
  setWindowTitle(name);
  setMinimumSize(780, 580);
  resize(1140, 630);
  setAcceptDrops(true);
  menuBar()->setNativeMenuBar(false);
  BuildMainMenu(menuBar());
  if (QAction* about = FindMenuItem(menuBar(), QStringLiteral("MenuHelpAbout"))) {
    const char* source = "About %s...";
    about->setText(QString::fromStdString(FormatTranslated(Translate(source), source, std::string(ProductName))));
  }

  // The property bars take the strip along the top, the dock area the rest.
  auto* main = new QWidget(this);
  main->setObjectName("MainSite");
  auto* column = new QVBoxLayout(main);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  FPropertyBarArea = new TQDLPropertyBarArea(main);
  column->addWidget(FPropertyBarArea);
  FSite = new QWidget(main);
  FSite->setObjectName("DockSite");
  column->addWidget(FSite, 1);
  setCentralWidget(main);
  FDocumentArea = new TQDLDocumentArea(FSite);
  FDocumentArea->setObjectName("DocumentArea");
  FDockArea = new TQDLDockArea(FSite);
  FDockArea->setObjectName("DockArea");
  FDockArea->SetCentralControl(FDocumentArea);
  FDockArea->SetCentralPanelVisible(true);
  FDockArea->OnClosePanel = [this](QObject*, TFireDockPanelBase*, bool& Handled) {
    GuardFramework("TMainForm", [&] { DockAreaClosePanel(Handled); });
  };
  SetMainDocumentArea(FDocumentArea);
  FDocumentArea->OnDblClick = [this] { GuardFramework("TMainForm", [&] { DocumentAreaDblClick(); }); };
  FDocumentArea->OnDragOver = [](const QMimeData* Data) { return Data && Data->hasUrls(); };
  FDocumentArea->OnDragDrop = [this](const QMimeData* Data) {
    GuardFramework("TMainForm", [&] {
      std::vector<std::string> names;
      for (const QUrl& url : Data->urls())
        if (url.isLocalFile()) names.push_back(url.toLocalFile().toStdString());
      if (!names.empty()) Service<ICommandLineProcessor>()->Process(names);
    });
  };

  TMainFormSession::ApplyTo(*this);
  // Keys go through the window whichever of its controls has the focus.
  qApp->installEventFilter(this);
  // Where no window manager does it, closing a dialog gives the keyboard back here.
  new TModalFocusReturn(
      this,
      [this]() -> QWidget* {
        auto* frame = dynamic_cast<TDocumentFrame*>(FDocumentArea ? FDocumentArea->SelectedFrame() : nullptr);
        return frame ? frame->Viewer() : nullptr;
      },
      this);
  Initialize();
  TMessageListener listener;
  listener.Method = [this](const void* Sender, const TMessage& Message) { MessageListener(Sender, Message); };
  FMessageSubscriptions.Subscribe(
      *FMessenger, listener,
      {MessageClassOf<TMostRecentlyUsedChangedMessage>(), MessageClassOf<TDocumentsActiveChangedMessage>(),
       MessageClassOf<TDocumentsUpdatedMessage>(), MessageClassOf<TKeyboardShortcutPressed>(),
       MessageClassOf<TPenTabletActiveCursorChangedMessage>(), MessageClassOf<TSingleInstanceCmdLineArgMessage>()});
}

TMainForm::~TMainForm() {
  qApp->removeEventFilter(this);
  if (!FClosed) FMessageSubscriptions.Unsubscribe(*FMessenger);
  if (FBlockOverlay) FBlockOverlay->hide();
  SetMainDocumentArea(nullptr);
}

void TMainForm::Initialize() {
  try {
    if (auto* own = dynamic_cast<TMainFormDocuments*>(Service<IDocuments>().get())) own->Initialize();
    Service<TMenuHelper>()->Initialize(menuBar());
    Service<IKeyboardShortcutsHelper>()->UpdateMenu(menuBar());
    Service<TPalettesHelper>()->Initialize(FPropertyBarArea, FDockArea);
    FMessenger->Send<TMainFormInitializedMessage>(this);
  } catch (const std::exception& e) {
    Log::Error(e, "Main window set-up failed");
    Service<IErrorHandler>()->ShowError(TErrorCode::MainFormInit, true);
  }
}

void TMainForm::showEvent(QShowEvent* Event) {
  QMainWindow::showEvent(Event);
  if (FStarted) return;
  FStarted = true;
  Log::Info("Main window shown");
  // A moment on screen first; the timer dies with the window.
  QTimer::singleShot(StartDelayMilliseconds, this, [this] { StartTask(); });
}

void TMainForm::StartTask() {
  try {
    FMessenger->Send<TMainFormShownMessage>(this);
    Service<IStartupWelcome>()->Show();
  } catch (const std::exception& e) {
    Log::Error(e, "Start of the main window failed");
  }
  // The plug-ins hear that the host is shown, and the files of the command line open,
  // on a pool thread: opening hands its windows to the main thread.
  auto pluginHost = Service<IPluginHost>();
  auto processor = Service<ICommandLineProcessor>();
  std::weak_ptr<int> alive = FAlive;
  TThreadPool::Default().Run([this, alive, pluginHost, processor] {
    try {
      pluginHost->Show();
      processor->ProcessParams();
      // Without files of its own, the program opens again what was open when it ended.
      if (TApplicationHelper::Arguments().empty())
        if (std::vector<std::string> files = TOpenDocumentsSession::FilesToOpen(); !files.empty())
          processor->Process(files);
    } catch (const std::exception& e) {
      Log::Error(e, "Opening the files of the command line failed");
    }
    Queue([this, alive] {
      if (alive.lock()) {
        FIsReady = true;
        Log::Info("Main window ready");
        CloseIfRequested();
      }
    });
  });
}

bool TMainForm::CloseQuery() {
  if (!FIsReady) return false;
  auto documents = Service<IDocuments>();
  TOpenDocumentsSession::UpdateFrom(*documents);
  return documents->CloseAll();
}

void TMainForm::closeEvent(QCloseEvent* Event) {
  if (FClosed) {
    Event->accept();
    return;
  }
  bool canClose = false;
  GuardFramework("TMainForm", [&] { canClose = CloseQuery(); });
  if (!canClose) {
    Event->ignore();
    return;
  }
  FormClose();
  Event->accept();
}

void TMainForm::FormClose() {
  FClosed = true;
  TApplicationHelper::SetState(TApplicationState::Stopping);
  FMessageSubscriptions.Unsubscribe(*FMessenger);
  TMainFormSession::UpdateFrom(*this);
  Release();
}

void TMainForm::Release() {
  try {
    FMessenger->Send<TMainFormReleasingMessage>(this);
    Service<IStylus>()->SetActive(TPenTabletCursor::Pen);
    Service<TPalettesHelper>()->Release();
    Service<IStartupShutdown>()->Shutdown();
  } catch (const std::exception& e) {
    Log::Error(e, "Main window release failed");
    Service<IErrorHandler>()->ShowError(TErrorCode::MainFormRelease);
  }
}

void TMainForm::changeEvent(QEvent* Event) {
  QMainWindow::changeEvent(Event);
  if (Event->type() == QEvent::ActivationChange && isActiveWindow()) {
    // Back from another program: what it put on the system clipboard becomes the
    // program's clipboard (the import runs as a task and returns at once).
    GuardFramework("TMainForm", [&] { Service<IClipboard>()->ImportData(); });
  }
}

bool TMainForm::FormKeyDown(QKeyEvent* Event) {
  TKeyPress press = KeyPressFromEvent(*Event);
  if (Service<IKeyboardShortcutsProcessor>()->Process(press.Key, press.KeyChar, press.Shift)) return true;
  auto active = Service<IDocuments>()->GetActive();
  if (!active) return false;
  auto events = Service<TToolsEventHelper>();
  // Tools get the typed character as the event's text has it (case, composed keys).
  events->SendKeyDownToActive(active->ID(), CreateToolKeyboardEventData(*Event));
  // A held key may call up a temporary tool: the pointer shows it before the press.
  active->Update(WholeDocumentArea, TDocumentUpdateOption::Cursor);
  return true;
}

void TMainForm::FormKeyUp(QKeyEvent* Event) {
  auto events = Service<TToolsEventHelper>();
  const auto active = Service<IDocuments>()->GetActive();
  if (active) events->SendKeyUpToActive(active->ID(), CreateToolKeyboardEventData(*Event));
  events->ClearKeyboardState();
  if (active) active->Update(WholeDocumentArea, TDocumentUpdateOption::Cursor);
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type type = Event->type();
  if (type == QEvent::ShortcutOverride) {
    // A menu item's key acts only while the item is enabled, and items are brought up to
    // date when their menu opens: so they are, too, before a key can reach them.
    if (auto* widget = qobject_cast<QWidget*>(Watched); widget && widget->window() == this)
      GuardFramework("TMainForm", [&] { Service<TMenuHelper>()->UpdateMenus(); });
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return QMainWindow::eventFilter(Watched, Event);
  auto* widget = qobject_cast<QWidget*>(Watched);
  // Keys of this window only, and not those typed into an edit box or a menu.
  if (!widget || widget->window() != this || qobject_cast<QMenu*>(widget)) return false;
  if (widget->inherits("QLineEdit") || widget->inherits("QAbstractSpinBox") || widget->inherits("QTextEdit"))
    return false;
  auto* key = static_cast<QKeyEvent*>(Event);
  // An unhandled key travels up the widget chain as the same event: once is enough.
  // Another event may reuse the address within the same millisecond (Shift and the
  // letter of a capital come together): its kind and key tell it apart.
  if (Event == FLastKeyEvent && key->timestamp() == FLastKeyTime && type == FLastKeyType &&
      key->key() == FLastKey)
    return false;
  FLastKeyEvent = Event;
  FLastKeyTime = key->timestamp();
  FLastKeyType = type;
  FLastKey = key->key();
  bool handled = false;
  GuardFramework("TMainForm", [&] {
    if (type == QEvent::KeyPress)
      handled = FormKeyDown(key);
    else if (!key->isAutoRepeat())
      FormKeyUp(key);
  });
  return handled;
}

void TMainForm::MessageListener(const void*, const TMessage& Message) {
  // Listeners may be called from any thread; the window is touched on the main one.
  const TMessageClass kind = MessageClassOf(Message);
  auto events = Service<TToolsEventHelper>();
  if (kind == MessageClassOf<TMostRecentlyUsedChangedMessage>()) {
    return;  // the menu helper follows the recent files itself
  }
  if (kind == MessageClassOf<TDocumentsActiveChangedMessage>()) {
    const auto& m = static_cast<const TDocumentsActiveChangedMessage&>(Message);
    events->SendDocumentChangedToActive(m.ValueA(), m.ValueB());
  } else if (kind == MessageClassOf<TDocumentsUpdatedMessage>()) {
    events->SendDocumentUpdatedToActive(static_cast<const TDocumentsUpdatedMessage&>(Message).Value());
  } else if (kind == MessageClassOf<TKeyboardShortcutPressed>()) {
    const auto& m = static_cast<const TKeyboardShortcutPressed&>(Message);
    if (MainWindowBlocked()) return;
    if (m.ValueA() == TKeyboardShortcutKind::Custom) {
      if (m.ValueB() == GetCustomShortcutId(TKeyboardShortcutsCustom::PrevDocumentTab)) FDocumentArea->SelectPreviousFrame();
      if (m.ValueB() == GetCustomShortcutId(TKeyboardShortcutsCustom::NextDocumentTab)) FDocumentArea->SelectNextFrame();
    } else if (m.ValueA() == TKeyboardShortcutKind::Tool) {
      // The tool a tool key names becomes the active one.
      const auto tools = Service<ITools>();
      for (const auto& tool : tools->GetTools())
        if (tool && GetToolShortcutId(tool->Name()) == m.ValueB()) {
          tools->SetActive(tool->Name());
          break;
        }
    }
  } else if (kind == MessageClassOf<TPenTabletActiveCursorChangedMessage>()) {
    ActiveCursorChanged(static_cast<const TPenTabletActiveCursorChangedMessage&>(Message).Value());
  } else if (kind == MessageClassOf<TSingleInstanceCmdLineArgMessage>()) {
    Service<ICommandLineProcessor>()->Process(static_cast<const TSingleInstanceCmdLineArgMessage&>(Message).Value());
  }
}

void TMainForm::DockAreaClosePanel(bool& Handled) {
  if (Service<IUserInteraction>()->IsBlocked(TInteractions{TInteraction::Palettes, TInteraction::Application}))
    Handled = true;
}

std::string TMainForm::Translate(const std::string& Text) const {
  return Service<ILocalization>()->Translate(Text, MainFormTranslateSource());
}

void TMainForm::ActiveCursorChanged(TPenTabletCursor Cursor) {
  if (MainWindowBlocked()) return;
  const auto stylus = Service<IStylus>();
  // Only a switch of the brush variant is worth telling: the pen's other end paints now.
  if (!stylus->SetActive(Cursor)) return;
  const auto quickInfo = Service<IQuickInfo>();
  const char* source = "New tablet tool detected: %s";
  const std::string tool = Translate(Cursor == TPenTabletCursor::Eraser ? "Eraser" : "Pen");
  quickInfo->Show(TQuickInfoStyle::AutoHide,
                  TQuickInfoContent::CreateStatic(FormatTranslated(Translate(source), source, tool)));
}

void TMainForm::DocumentAreaDblClick() {
  const std::string choice = TValueHelper::AsText(Service<IPreferences>()->GetValue(TPreferencesEntry::WindowClick));
  auto commands = Service<IMenuCommandFactory>();
  if (choice == "NewDocument") commands->Execute("TNewDocumentCommand");
  if (choice == "OpenDocument") commands->Execute("TOpenDocumentCommand");
}

void TMainForm::BlockMainWindow() {
  if (!FBlockOverlay) {
    FBlockOverlay = new QWidget(this);
    FBlockOverlay->setCursor(Qt::WaitCursor);
  }
  FBlockOverlay->setGeometry(rect());
  FBlockOverlay->show();
  FBlockOverlay->raise();
}

void TMainForm::UnblockMainWindow() {
  if (FBlockOverlay) FBlockOverlay->hide();
}

void TMainForm::BlockDocumentSwitching() { FDocumentArea->SetTabsLocked(true); }
void TMainForm::UnblockDocumentSwitching() { FDocumentArea->SetTabsLocked(false); }
void TMainForm::BlockPalette() {
  FDockArea->SetLayoutLocked(true);
  FPropertyBarArea->SetLayoutLocked(true);
}

void TMainForm::UnblockPalette() {
  FDockArea->SetLayoutLocked(false);
  FPropertyBarArea->SetLayoutLocked(false);
}

}  // namespace velvorin
