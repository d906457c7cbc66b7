/*
 * Runs the program's real menu registration and builder over fakes, so tests can ask whether a
 * command's item is enabled and what its run sent to the factory or a tool.
 * MenuCommandsTest::SetUp registers the fakes in the container. A test then adds any registrations
 * of its own, such as dialog forms or a dialog helper, before calling Build once. After that it
 * may open documents and call Enabled or Run, both of which resolve commands by class name from
 * the container's menu command factory. TearDown releases the helper and window, then closes every
 * document.
 */
#pragma once
// The whole main menu, as the program builds it, over fakes of what lies outside it:
// documents, the command factory, tools, the clipboard, the file dialogs and the
// main window.
#include <gtest/gtest.h>

#include <QMenu>
#include <map>
#include <string>

#include "services/TypesRegistry.h"
#include "testing/ScriptedUpdater.h"
#include "tools/interfaces/LayerTransformTool.h"
#include "ui/controls/Registration.h"
#include "ui/dialogs/interfaces/DocumentPrinter.h"
#include "tools/interfaces/VanishingGridTool.h"
#include "tools/interfaces/ViewTools.h"
#include "ui/mainwindow/interfaces/FileDialogs.h"
#include "ui/mainwindow/menucommands/MenuCommandTable.h"
#include "workspace/interfaces/Colors.h"
#include "ui/palettes/interfaces/Palettes.h"
#include "ui/mainwindow/menucommands/Registration.h"
#include "ui/mainwindow/menus/MainMenu.h"
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/mainwindow/menus/Registration.h"
#include "ui/mainwindow/menus/tests/MenuFakes.h"

namespace velvorin::testing {

// Reports whatever Content is set to (None unless a test changes it) and never hands out data.
class TFakeClipboard : public IClipboard {
 public:
  bool ClearData() override { return true; }
  TClipboardContent GetContent() override { return Content; }
  std::shared_ptr<IClipboardData> GetData() override { return nullptr; }
  TClipboardContent Content = TClipboardContent::None;
};

// The name is fixed at construction, and InUse is a plain field tests may flip to mimic a tool
// busy with a stroke.
class TFakeTool : public ITool {
 public:
  explicit TFakeTool(TToolName Name) : FName(Name) {}
  TToolName Name() override { return FName; }
  bool GetInUse() override { return InUse; }
  bool InUse = false;

 private:
  TToolName FName;
};

// One object answers both the zoom and the perspective grid interfaces. Every zoom action is
// appended to Calls in call order, and grid visibility lives in Grid. The other grid settings are
// constants and their setters do nothing.
class TFakeZoomTool : public TFakeTool, public IZoomTool, public IPerspectiveGridTool {
 public:
  TFakeZoomTool() : TFakeTool(TToolName::Zoom) {}
  void ZoomIn() override { Calls.push_back("ZoomIn"); }
  void ZoomOut() override { Calls.push_back("ZoomOut"); }
  void FitOnScreen() override { Calls.push_back("FitOnScreen"); }
  void ActualPixels() override { Calls.push_back("ActualPixels"); }
  void PrintSize() override { Calls.push_back("PrintSize"); }
  TZoomToolDirection GetDirection() override { return TZoomToolDirection::ZoomIn; }
  void SetDirection(TZoomToolDirection) override {}
  void ZoomTo(float) override { Calls.push_back("ZoomTo"); }
  void ZoomIn(const TPoint&) override { Calls.push_back("ZoomIn at"); }
  void ZoomOut(const TPoint&) override { Calls.push_back("ZoomOut at"); }
  bool GetVisible() override { return Grid; }
  void SetVisible(bool Value) override { Grid = Value; }
  bool GetHorzVisible() override { return true; }
  void SetHorzVisible(bool) override {}
  TColorRGB8 GetHorzColor() override { return {}; }
  void SetHorzColor(const TColorRGB8&) override {}
  bool GetVertVisible() override { return true; }
  void SetVertVisible(bool) override {}
  TColorRGB8 GetVertColor() override { return {}; }
  void SetVertColor(const TColorRGB8&) override {}
  uint16_t GetSpacing() override { return 100; }
  void SetSpacing(uint16_t) override {}
  std::vector<std::string> Calls;
  bool Grid = false;
};

class TFakeTransformTool : public TFakeTool, public ILayerTransformTool {
 public:
  TFakeTransformTool() : TFakeTool(TToolName::LayerTransform) {}
  // Records each requested mode in order, so a test can compare the whole sequence of starts.
  void Start(TLayerTransformToolMode Mode) override { Modes.push_back(Mode); }
  std::vector<TLayerTransformToolMode> Modes;
};

class TFakeTools : public ITools {
 public:
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  // Lists the three fakes only. The Zoom fake is not listed a second time for the grid.
  std::vector<std::shared_ptr<ITool>> GetTools() override { return {Brush, Zoom, Transform}; }
  std::shared_ptr<ITool> GetActive() override { return Active; }
  // Any name besides these four yields nullptr, so the menu sees no such tool.
  std::shared_ptr<ITool> GetTool(TToolName Name) override {
    if (Name == TToolName::Zoom) return Zoom;
    if (Name == TToolName::PerspectiveGrid) return Zoom;  // one fake serves both
    if (Name == TToolName::LayerTransform) return Transform;
    if (Name == TToolName::Brush) return Brush;
    return nullptr;
  }
  // Every request is appended to Activated, even for a name without a fake. In that case Active
  // becomes nullptr.
  void SetActive(TToolName Name) override {
    Activated.push_back(Name);
    Active = GetTool(Name);
  }
  std::shared_ptr<TFakeTool> Brush = std::make_shared<TFakeTool>(TToolName::Brush);
  std::shared_ptr<TFakeZoomTool> Zoom = std::make_shared<TFakeZoomTool>();
  std::shared_ptr<TFakeTransformTool> Transform = std::make_shared<TFakeTransformTool>();
  // The brush starts active, so no layer transform or zoom tool is in use at the start.
  std::shared_ptr<ITool> Active = Brush;
  std::vector<TToolName> Activated;
};

class TFakeMainForm : public IMainForm {
 public:
  void* GetHandle() override { return nullptr; }
  double GetScale() override { return 1; }
  // Counts calls instead of closing anything, so exit commands can be checked.
  void Close() override { ++Closed; }
  int Closed = 0;
};

// Answers the next dialog with the files given (none: cancelled) and keeps the request.
class TFakeFileDialogs : public IFileDialogs {
 public:
  // The request is recorded before answering, so a cancelled dialog still shows up in Shown. An
  // empty Answer means cancel, and Files is left untouched.
  bool Execute(TFileDialogRequest& Request, std::vector<std::string>& Files) override {
    Shown.push_back(Request);
    if (Answer.empty()) return false;
    Files = Answer;
    return true;
  }
  std::vector<std::string> Answer;
  std::vector<TFileDialogRequest> Shown;
};

class TFakeColors : public IColors {
 public:
  TColorRGB8 GetForegroundColor() override { return TColorRGB8{0, 0, 0}; }
  // Differs from the black foreground so a test can tell which colour a command took. The Layer
  // tests read 30 back as the fill colour's R.
  TColorRGB8 GetBackgroundColor() override { return TColorRGB8{10, 20, 30}; }
  void SetActiveColor(const TColorRGB8&) override {}
  void SetCloneMode(bool Value) override { CloneMode = Value; }
  bool CloneMode = false;
};

// A machine without a printer.
class TNoPrinter : public IDocumentPrinter {
 public:
  // CanPrint false is what leaves the Print item visible but disabled.
  bool CanPrint() override { return false; }
  bool Print(const std::shared_ptr<IDocument>&) override { return false; }
  bool ExecutePrintSetupDialog() override { return false; }
  bool ExecutePrintDialog() override { return false; }
  TPrinterPageInfo PageInfo() override { return {}; }
};

// A dialog of a later part of the program, registered under its class name.
class TFakeCommandDialog : public ICommandDialog {
 public:
  // Counts each showing and returns false, which reads as a cancelled dialog, so no parameter is
  // ever asked for.
  bool ShowModal() override {
    ++Shown;
    return false;
  }
  std::unique_ptr<TCommandParameter> GetParameter() override { return nullptr; }
  int Shown = 0;
};

class MenuCommandsTest : public DocumentTest {
 protected:
  // The fakes go into the container before any test calls Build, so the menu commands resolve them
  // instead of real services.
  void SetUp() override {
    DocumentTest::SetUp();
    MenuApplication();
    S.Container->RegisterInstance<IClipboard>(Clipboard);
    S.Container->RegisterInstance<ITools>(Tools);
    S.Container->RegisterInstance<IMainForm>(MainForm);
    S.Container->RegisterInstance<IColors>(Colors);
    S.Container->RegisterInstance<IDocumentPrinter>(std::make_shared<TNoPrinter>());
    S.Container->RegisterInstance<IProductUpdater>(std::make_shared<TScriptedUpdater>());
    // Registered first, so it stands in for the program's own file dialogs.
    S.Container->RegisterInstance<IFileDialogs>(FileDialogs);
  }
  // The helper and window are released before the documents close and before the base fixture
  // tears down its services.
  void TearDown() override {
    Helper.reset();
    Window.reset();
    S.Documents->CloseAll();
    DocumentTest::TearDown();
  }
  // Registers the program's menu and its commands (the file dialogs replaced by the
  // fake), builds the menu in a window and binds it.
  void Build() {
    RegisterControlsTypes();
    RegisterMainWindowMenusTypes();
    RegisterMainWindowMenuCommandsTypes();
    RegisterWindowMenuDefaults(*S.Container);
    // Copies what the types registry holds into this test's container, after the three
    // registration calls and the window menu defaults.
    TTypesRegistry::Instance().CopyInto(*S.Container);
    // The dialogs' menu commands register from the dialogs folder, above this one.
    RegisterIdleMenuCommands(*S.Container);
    Window = std::make_unique<QMainWindow>();
    BuildMainMenu(Window->menuBar());
    // Resolved only after BuildMainMenu has filled the bar, so Initialize finds the built items to
    // bind.
    Helper = S.Container->Resolve<TMenuHelper>();
    Helper->Initialize(Window->menuBar());
  }
  void RegisterDialogs(std::initializer_list<const char*> Names) {
    for (const char* name : Names) {
      Forms[name] = std::make_shared<TFakeCommandDialog>();
      S.Container->RegisterInstance<ICommandDialog>(Forms[name], name);
    }
  }
  // Searches the built bar by object name and gives nullptr when no item has that name.
  TQDLMenuItem* Item(const std::string& Name) const {
    return FindMenuItem(Window->menuBar(), QString::fromStdString(Name));
  }
  std::shared_ptr<IMenuCommand> Command(const std::string& ClassName) {
    return S.Container->Resolve<IMenuCommandFactory>()->Get(ClassName);
  }
  // Whether the item of that command is enabled after a menu opened.
  bool Enabled(const std::string& ClassName) {
    Helper->UpdateMenus();
    auto* command = dynamic_cast<TMenuCommand*>(Command(ClassName).get());
    EXPECT_NE(command, nullptr) << ClassName;
    EXPECT_NE(command ? command->MenuItem() : nullptr, nullptr) << ClassName << " is bound to no item";
    return command && command->MenuItem() && command->MenuItem()->isEnabled();
  }
  // Goes straight to the factory by class name. The command itself decides whether to do anything,
  // as the availability tests check for a disabled Deselect.
  void Run(const std::string& ClassName) { S.Container->Resolve<IMenuCommandFactory>()->Execute(ClassName); }
  TDocumentData* Open(const std::string& FileName = {}, int32_t W = 64, int32_t H = 48,
                      TTesselColorMode Mode = TTesselColorMode::RGB8) {
    // Adds the document to the open documents at 72 and RGB8 unless told otherwise, and returns
    // its data for layer and selection access.
    return S.Documents->Add(std::make_shared<TDocumentData>(FileName, W, H, 72, Mode, "New", 10, false, "Velvorin"))
        ->Data();
  }

  // Through S the tests reach the container and the fakes they inspect: the factory's requests,
  // the dialogs' answers and messages, the documents and the interaction block.
  TMenuServices S;
  std::shared_ptr<TFakeClipboard> Clipboard = std::make_shared<TFakeClipboard>();
  std::shared_ptr<TFakeTools> Tools = std::make_shared<TFakeTools>();
  std::shared_ptr<TFakeMainForm> MainForm = std::make_shared<TFakeMainForm>();
  std::shared_ptr<TFakeFileDialogs> FileDialogs = std::make_shared<TFakeFileDialogs>();
  std::shared_ptr<TFakeColors> Colors = std::make_shared<TFakeColors>();
  // The dialog forms RegisterDialogs stood in, by class name.
  std::map<std::string, std::shared_ptr<TFakeCommandDialog>> Forms;
  // Owns the menu bar that Build fills and that Item searches.
  std::unique_ptr<QMainWindow> Window;
  std::shared_ptr<TMenuHelper> Helper;
};

}  // namespace velvorin::testing
