/*
 * Builds a container, registers fakes and the real window services in it, then constructs and
 * shows the main form, which takes its collaborators from that container. SetUp runs in a fixed
 * order: the base document fixture, the Qt application, the style, all registrations, and only
 * then the form. Tests open documents through Open and let posted Qt events run with Settle.
 * TearDown clears each document's modified flag and closes all documents before destroying the
 * form and then the base fixture.
 */
#pragma once
// The program's main window, offscreen, with its real open-documents service, document
// windows, menu helper, palette helper and tool event helper; what lies beyond the window
// (dialogs, tools, palettes, shortcuts, start-up) is a small fake each test may watch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentData.h"
#include "document/tests/DocumentTestSupport.h"
#include "platform/Container.h"
#include "platform/ui/QtApplication.h"
#include "input/interfaces/Stylus.h"
#include "workspace/interfaces/QuickInfo.h"
#include "services/Localization.h"
#include "services/Messenger.h"
#include "services/UserInteraction.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/StartupShutdown.h"
#include "services/interfaces/StartupWelcome.h"
#include "services/tests/SystemInformationFakes.h"
#include "tools/BestTool.h"
#include "tools/EventHelper.h"
#include "ui/controls/CustomCursor.h"
#include "testing/OneTool.h"
#include "testing/QuietInteraction.h"
#include "testing/RecordingErrors.h"
#include "testing/SilentDialogs.h"
#include "tools/interfaces/Tools.h"
#include "ui/base/Styles.h"
#include "ui/controls/DocumentArea.h"
#include "ui/mainwindow/DocumentFrame.h"
#include "ui/mainwindow/Documents.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/PalettesHelper.h"
#include "ui/mainwindow/interfaces/CommandLineProcessor.h"
#include "workspace/interfaces/Frames.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/mainwindow/interfaces/MenuCommandFactory.h"
#include "ui/mainwindow/menus/MenuCommandStatus.h"
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/mainwindow/menus/tests/MenuFakes.h"

namespace velvorin::testing {

// Creates the one Qt application for the test binary on first call; argc and argv are static
// because Qt keeps references to them.
inline TQtApplication& MainWindowApplication() {
  static int argc = 1;
  static char name[] = "mainwindow_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new TQtApplication(argc, argv);
  return *app;
}

// The window's collaborators beyond the documents, each small and watched by the tests.
// The start task's welcome messages: what the test gives it to do.
class TScriptedWelcome : public IStartupWelcome {
 public:
  void Show() override {
    // With no OnShow set, Show does nothing.
    if (OnShow) OnShow();
  }
  std::function<void()> OnShow;
};

// Keeps the file names it was handed: from drops, a second copy or the session.
class TRecordingProcessor : public ICommandLineProcessor {
 public:
  // Each call's list is kept as given; a single name is kept as a one-element list.
  void Process(std::vector<std::string>& Params) override { Opened.push_back(Params); }
  void Process(const std::string& Param) override { Opened.push_back({Param}); }
  void ProcessParams() override {}
  std::vector<std::vector<std::string>> Opened;
};

// A pen whose other end counts as a switch of the brush variant.
class TSwitchingStylus : public IStylus {
 public:
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  TPenTabletCursor GetActive() override { return FActive; }
  bool SetActive(TPenTabletCursor Cursor) override {
    // Switching to the end already active reports no change.
    if (Cursor == FActive) return false;
    FActive = Cursor;
    return true;
  }
  // Starts with the pen end active.
  TPenTabletCursor FActive = TPenTabletCursor::Pen;
};

class TShownQuickInfo : public IQuickInfo {
 public:
  // Keeps each style and text in call order; Content is dereferenced, so it must not be null.
  bool Show(TQuickInfoStyle Style, std::shared_ptr<IQuickInfoContent> Content) override {
    Styles.push_back(Style);
    Texts.push_back(Content->GetText());
    return true;
  }
  bool Update() override { return true; }
  bool Hide() override { return true; }
  // Shown once anything was shown; Hide does not clear the record.
  bool IsShown() override { return !Texts.empty(); }
  std::vector<TQuickInfoStyle> Styles;
  std::vector<std::string> Texts;
};

class TCountingShutdown : public IStartupShutdown {
 public:
  void Startup() override {}
  void Shutdown() override { ++Shutdowns; }
  int Shutdowns = 0;
};

// Reports an empty clipboard and only counts imports.
class TCountingClipboard : public IClipboard {
 public:
  bool ClearData() override { return false; }
  TClipboardContent GetContent() override { return TClipboardContent::None; }
  std::shared_ptr<IClipboardData> GetData() override { return nullptr; }
  void ImportData() override { ++Imports; }
  int Imports = 0;
};

// A shortcut set without shortcuts: every key goes on to the window.
class TNoShortcuts : public IKeyboardShortcutsProcessor, public IKeyboardShortcutsHelper {
 public:
  // Never consumes a key.
  bool Process(uint16_t&, char16_t&, TShiftState) override { return false; }
  // The key code passes through unchanged; the character is ignored.
  uint16_t GetKey(uint16_t Key, char16_t, TShiftState) override { return Key; }
  TShortCut GetShortcut(uint16_t, TShiftState) override { return 0; }
  // No menu item has a shortcut id.
  TKeyboardShortcutId GetShortcutId(const TQDLMenuItem*) override { return 0; }
  std::string ShortcutToText(TShortCut) override { return {}; }
  void UpdateMenu(QMenuBar*) override {}
  bool IsSupportedShortcut(TShortCut) override { return false; }
};

class TRecordingMenuCommands : public IMenuCommandFactory {
 public:
  // No command is returned for any name; Execute only records names in call order.
  std::shared_ptr<IMenuCommand> Get(const std::string&) override { return nullptr; }
  void Execute(const std::string& CommandName) override { Executed.push_back(CommandName); }
  std::vector<std::string> Executed;
};

// The navigator refreshes the document windows ask for.
class TNavigatorCalls : public IFrames {
 public:
  void Initialize() override {}
  // Kept in call order with their options.
  void UpdateNavigator(int32_t DocumentID, TFrameNavigatorUpdateOptions Options) override {
    Calls.emplace_back(DocumentID, Options);
  }
  std::vector<std::pair<int32_t, TFrameNavigatorUpdateOptions>> Calls;
};

class MainWindowTest : public DocumentTest {
 protected:
  void SetUp() override {
    // The base document fixture goes first.
    DocumentTest::SetUp();
    // The Qt application must exist before any widget is built.
    MainWindowApplication();
    SetStyleType(TQDLFMXStyleType::Dark);
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<IDialogs>(Dialogs);
    Container->RegisterInstance<ITools>(Tools);
    Container->RegisterInstance<IDocuments>(Documents);
    Container->RegisterInstance<IDocumentArea>(std::make_shared<TDocumentAreaAccess>());
    // Everything the form takes from the container is registered before the form is constructed.
    RegisterWindowServices();
    Form = std::make_unique<TMainForm>(Container);
    // A fixed, unmaximized size, so the form's geometry does not depend on the screen.
    Form->setWindowState(Qt::WindowNoState);
    Form->resize(1000, 700);
    Form->show();
    // Lets the events posted while showing the form run before the test starts.
    Settle();
  }
  void TearDown() override {
    // Windows of documents left open go without questions.
    for (const auto& document : Documents->GetAll())
      if (document->Data()) document->Data()->SetModified(false);
    // Documents are closed while the form still exists, and the form goes before the base fixture.
    Documents->CloseAll();
    Form.reset();
    DocumentTest::TearDown();
  }
  static void Settle() {
    // Several rounds, because handling one event can post more.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // Opens a white document of that size in a new window.
  std::shared_ptr<IDocument> Open(const std::string& Name, int32_t W = 300, int32_t H = 200) {
    // The file lives in the system temp folder under the given name, at 72 dpi in 8-bit RGB.
    auto data = std::make_unique<TDocumentData>(QDir::tempPath().toStdString() + "/" + Name, W, H, 72,
                                                TTesselColorMode::RGB8, "New", 10, false, "Velvorin");
    // Fills the background white.
    data->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    // Opening the document opens its window; Settle lets that window finish appearing.
    auto document = Documents->New(data);
    Settle();
    return document;
  }
  void RegisterWindowServices() {
    const auto localization = std::make_shared<TLocalization>(nullptr);
    Container->RegisterInstance<ILocalization>(localization);
    Container->RegisterInstance<IPreferences>(Preferences);
    Container->RegisterInstance<IErrorHandler>(Errors);
    Container->RegisterInstance<IStartupWelcome>(Welcome);
    Container->RegisterInstance<IPluginHost>(std::make_shared<TFakePluginHost>());
    Container->RegisterInstance<ICommandLineProcessor>(CommandLine);
    Container->RegisterInstance<IStylus>(Stylus);
    Container->RegisterInstance<IQuickInfo>(QuickInfo);
    Container->RegisterInstance<IStartupShutdown>(Shutdown);
    Container->RegisterInstance<IClipboard>(Clipboard);
    // One object stands in for both the processor and the helper.
    const auto shortcuts = std::make_shared<TNoShortcuts>();
    Container->RegisterInstance<IKeyboardShortcutsProcessor>(shortcuts);
    Container->RegisterInstance<IKeyboardShortcutsHelper>(shortcuts);
    Container->RegisterInstance<IMenuCommandFactory>(MenuCommands);
    Container->RegisterInstance<IFrames>(Frames);
    Container->RegisterInstance<IPenTablet>(std::make_shared<TNoTablet>());
    // Registered before the TUserInteraction that is built from the same container.
    RegisterQuietInteraction(*Container);
    Interaction = std::make_shared<TUserInteraction>(Container);
    Container->RegisterInstance<IUserInteraction>(Interaction);
    // The event helper shares the fixture's Tools, Errors and Documents.
    Container->RegisterInstance<TToolsEventHelper>(std::make_shared<TToolsEventHelper>(
        std::make_shared<TToolsHelper>(Tools), Errors, std::make_shared<TCustomCursorStore>(), Documents));
    Container->RegisterInstance<TToolsHelperBestTool>(std::make_shared<TToolsHelperBestTool>(Tools, Preferences));
    auto status = std::make_shared<TMenuCommandStatus>(Documents, Interaction, Dialogs, localization);
    // A menu helper with no items, driven by a status built from the real documents and
    // interaction.
    Container->RegisterInstance<TMenuHelper>(
        std::make_shared<TMenuHelper>(status, Messenger, std::vector<std::shared_ptr<IMenuHelperItem>>{}));
    // A palettes helper with no palettes.
    Container->RegisterInstance<TPalettesHelper>(std::make_shared<TPalettesHelper>(
        std::make_shared<TNoPalettes>(), std::make_shared<TFakeLayoutLibrary>(), Preferences));
  }
  // Valid only while Form exists, between SetUp and TearDown.
  TQDLDocumentArea& Area() const { return *Form->DocumentArea(); }
  TDocumentFrame* Frame(const std::shared_ptr<IDocument>& Document) const { return Documents->Frame(Document->ID()); }

  // Members are initialized in declaration order, so Container and Messenger exist before
  // Documents is built from them; moving Documents above them would hand it empty pointers.
  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TAnsweringDialogs> Dialogs = std::make_shared<TAnsweringDialogs>();
  std::shared_ptr<TOneTool> Tools = std::make_shared<TOneTool>();
  std::shared_ptr<TMainFormDocuments> Documents = std::make_shared<TMainFormDocuments>(Container, Messenger);
  std::shared_ptr<TFakePreferences> Preferences = std::make_shared<TFakePreferences>();
  std::shared_ptr<TRecordingErrors> Errors = std::make_shared<TRecordingErrors>();
  std::shared_ptr<TScriptedWelcome> Welcome = std::make_shared<TScriptedWelcome>();
  std::shared_ptr<TRecordingProcessor> CommandLine = std::make_shared<TRecordingProcessor>();
  std::shared_ptr<TCountingShutdown> Shutdown = std::make_shared<TCountingShutdown>();
  std::shared_ptr<TCountingClipboard> Clipboard = std::make_shared<TCountingClipboard>();
  std::shared_ptr<TRecordingMenuCommands> MenuCommands = std::make_shared<TRecordingMenuCommands>();
  std::shared_ptr<TNavigatorCalls> Frames = std::make_shared<TNavigatorCalls>();
  std::shared_ptr<TSwitchingStylus> Stylus = std::make_shared<TSwitchingStylus>();
  std::shared_ptr<TShownQuickInfo> QuickInfo = std::make_shared<TShownQuickInfo>();
  // The program's own, with a modal monitor and palettes guard that see nothing.
  std::shared_ptr<TUserInteraction> Interaction;
  // Reset in TearDown; declared last, it would be destroyed first even without that.
  std::unique_ptr<TMainForm> Form;
};

}  // namespace velvorin::testing
