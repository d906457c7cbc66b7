// The program as its entry routine builds it (its own registrations, the splash window's
// start-up steps, the main window), offscreen and in this process, driven through its
// main menu, its button bar and its default shortcuts on representative documents.
// Every item that is enabled runs through the real menu command, command factory and
// document command: none may answer with a refusal or report an error, and where an
// item's effect is cheap to see it is checked. The documents under test are always the
// second one opened, so their layer ids differ from their positions.
//
// Modal windows close themselves at once offscreen (the modal policy), so every dialog
// counts as cancelled; the questions of the dialogs service are answered as a closed
// window would be, or as an item's row says. Web pages are handed to a recorder, the
// update server is a closed port on this machine, and the test filter module sits in
// a private filter folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramMain.h"
#include "commands/interfaces/Clipboard.h"
#include "commands/interfaces/Command.h"
#include "document/DocumentData.h"
#include "document/GridAccess.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "document/SelectionAccess.h"
#include "document/history/History.h"
#include "files/vld/FileSaver.h"
#include "platform/Container.h"
#include "platform/Folders.h"
#include "platform/ui/Keys.h"
#include "platform/ui/tests/TestApplication.h"
#include "pluginhost/interfaces/PluginHostUserInterface.h"
#include "services/Application.h"
#include "services/ApplicationFolders.h"
#include "services/TypesRegistry.h"
#include "services/Preferences.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/MostRecentlyUsed.h"
#include "services/interfaces/UserInteraction.h"
#include "tessel/BitmapHelper.h"
#include "testing/PrivateUserFolders.h"
#include "testing/SilentDialogs.h"
#include "tools/interfaces/Tools.h"
#include "ui/base/Common.h"
#include "ui/base/Styles.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/mainwindow/MainForm.h"
#include "workspace/interfaces/Documents.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/mainwindow/menus/MainMenu.h"
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/palettes/selections/SelectionsPalette.h"
#include "workspace/interfaces/Colors.h"
#include "services/interfaces/Messenger.h"

namespace velvorin {
namespace {

// --- What the program shows the user, kept ---------------------------------------------

// The dialogs service's boxes: kept with whether they report an error, answered as a
// closed window would be unless a row scripted the answer.
class TRecordingDialogs : public testing::TSilentDialogs {
 public:
  struct TBox {
    std::string Text;
    bool Error = false;
  };
  using TSilentDialogs::MessageBox;
  using TSilentDialogs::NotificationBox;
  TModalResult MessageBox(const std::string& Text, TMsgDlgType Type, TMsgDlgButtons) override {
    return Keep(Text, Type == TMsgDlgType::Error);
  }
  TModalResult MessageBox(const std::string& Text, TQDLMsgDlgType Type, TQDLMsgDlgButtons) override {
    return Keep(Text, Type == TQDLMsgDlgType::Error);
  }
  TModalResult MessageBox(const std::string& Text, TQDLMsgDlgType Type, TQDLMsgDlgButtons,
                          TPreferencesEntry) override {
    return Keep(Text, Type == TQDLMsgDlgType::Error);
  }
  TModalResult NotificationBox(const std::string& Title, const std::string& Text, TMsgDlgType Type,
                               TMsgDlgButtons) override {
    return Keep(Title + ": " + Text, Type == TMsgDlgType::Error);
  }
  TModalResult NotificationBox(const std::string& Title, const std::string& Text, TQDLMsgDlgType Type,
                               TQDLMsgDlgButtons) override {
    return Keep(Title + ": " + Text, Type == TQDLMsgDlgType::Error);
  }

  std::vector<TBox> Take() {
    std::lock_guard lock(FLock);
    return std::exchange(FBoxes, {});
  }
  void SetAnswer(TModalResult Answer) {
    std::lock_guard lock(FLock);
    FAnswer = Answer;
  }

 private:
  TModalResult Keep(const std::string& Text, bool Error) {
    std::lock_guard lock(FLock);
    FBoxes.push_back({Text, Error});
    return FAnswer;
  }
  std::mutex FLock;
  std::vector<TBox> FBoxes;
  TModalResult FAnswer = mrNone;
};

// Every error window the program would open.
class TRecordingErrors : public IErrorHandler {
 public:
  void ShowError(TErrorCode Code) override { Keep(Code); }
  void ShowError(TErrorCode Code, bool) override { Keep(Code); }
  void ShowError(TErrorCode Code, const TErrorArgs&) override { Keep(Code); }
  std::vector<TErrorCode> Take() {
    std::lock_guard lock(FLock);
    return std::exchange(FCodes, {});
  }

 private:
  void Keep(TErrorCode Code) {
    std::lock_guard lock(FLock);
    FCodes.push_back(Code);
  }
  std::mutex FLock;
  std::vector<TErrorCode> FCodes;
};

// The desktop's browser, as the program's web pages reach it.
class TUrlRecorder : public QObject {
  Q_OBJECT
 public:
  std::vector<QString> Opened;
 public slots:
  void Open(const QUrl& Url) { Opened.push_back(Url.toString()); }
};

// --- The program -------------------------------------------------------------------------

constexpr int TimeoutMs = 30000;

QString ArtifactFolder() {
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  return folder;
}

// The program folder the build lays out (the standard files, Filter.so).
std::string BuiltProgramFolder() { return QFileInfo(QStringLiteral(VELVORIN_PROGRAM_FILE)).absolutePath().toStdString(); }

class TProgram {
 public:
  TProgram() {
    testing::TestApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    FFolders = std::make_unique<testing::TPrivateUserFolders>();
    SetProgramFolder(BuiltProgramFolder());
    // Update checks and welcome downloads meet a closed port of this machine.
    setenv("VELVORIN_UPDATE_SERVER", "https://127.0.0.1:9/8", 1);
    InstallTestFilter();
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &Urls, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &Urls, "Open");

    InitializeFramework();
    InitializeFrameworkStyle();
    TApplicationHelper::SetArguments({});
    RegisterProgramTypes();
    Container = std::make_shared<TContainer>();
    Container->RegisterInstance<TContainer>(std::shared_ptr<TContainer>(Container.get(), [](TContainer*) {}));
    // Registered first, so they answer for the program's own.
    Container->RegisterInstance<IDialogs>(Dialogs);
    Container->RegisterInstance<IErrorHandler>(Errors);
    TTypesRegistry::Instance().CopyInto(*Container);
    WatchModals();
    ShowStartupForm(*Container);
    Started = WaitFor([] { return MainForm() && MainForm()->IsReady(); }, 90000);
  }

  void Close() {
    SetProgramFolder(BuiltProgramFolder());
    CloseAllDocuments();
    if (TMainForm* form = MainForm()) form->close();
    TApplicationHelper::SetState(TApplicationState::Finalizing);
    WaitIdle();
  }

  // Serves the event loop (and so the hand-overs of other threads) until Done or the
  // time is up.
  static bool WaitFor(const std::function<bool()>& Done, int Milliseconds = TimeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!Done()) {
      if (clock.elapsed() > Milliseconds) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::usleep(500);
    }
    return true;
  }

  // Until no command runs and the program is not blocked (a transform tool keeps the
  // menus blocked while it works); then the queued refreshes.
  bool WaitIdle() {
    const auto factory = Container->Resolve<ICommandFactory>();
    const auto interaction = Container->Resolve<IUserInteraction>();
    int quiet = 0;
    const bool idle = WaitFor([&] {
      quiet = factory->GetExecuting().empty() && !interaction->IsBlocked(TInteraction::Application) ? quiet + 1 : 0;
      return quiet >= 3;
    });
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    return idle;
  }

  std::shared_ptr<IDocuments> Documents() { return Container->Resolve<IDocuments>(); }

  void CloseAllDocuments() {
    for (const auto& document : Documents()->GetAll())
      if (document->Data()) document->Data()->SetModified(false);
    Documents()->CloseAll();
    WaitIdle();
  }

  QMenuBar* MenuBar() { return MainForm() ? MainForm()->menuBar() : nullptr; }
  void UpdateMenus() { Container->Resolve<TMenuHelper>()->UpdateMenus(); }

  std::shared_ptr<TContainer> Container;
  std::shared_ptr<TRecordingDialogs> Dialogs = std::make_shared<TRecordingDialogs>();
  std::shared_ptr<TRecordingErrors> Errors = std::make_shared<TRecordingErrors>();
  TUrlRecorder Urls;
  std::string FilterFolder;
  bool Started = false;
  // Modal windows that bypassed the modal policy and waited for a user.
  std::vector<std::string> StrayModals;

 private:
  // The policy closes every modal window at once offscreen; one run without it would
  // wait for ever, so it is closed here and named.
  void WatchModals() {
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [this] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        StrayModals.push_back(dialog->metaObject()->className());
        dialog->reject();
      }
    });
    timer->start(500);
  }

  // The invert module of the filter host's tests, alone in a folder of this run, named
  // as the second filter folder in the plug-in settings.
  void InstallTestFilter() {
    FilterFolder = GetUserDataFolder() + "/Filters";
    QDir().mkpath(QString::fromStdString(FilterFolder));
    QFile::copy(QStringLiteral(VELVORIN_TEST_FILTER_DIR "/Invert.8bf"), QString::fromStdString(FilterFolder + "/Invert.8bf"));
    std::ofstream settings(GetPluginSettingsFileName());
    settings << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Velvorin " << GetMajorVersion() << "."
             << GetMinorVersion() << " Plugin Settings -->\n<Velvorin-Plugin-Settings>\n\t<Data\n\t\tFilterHostFolder2=\""
             << FilterFolder << "\">\n\t</Data>\n</Velvorin-Plugin-Settings>\n";
  }

  std::unique_ptr<testing::TPrivateUserFolders> FFolders;
};

TProgram* GProgram = nullptr;

// --- Documents -----------------------------------------------------------------------------

// The layer content: opaque red over the left part, so mirrors and filters show.
constexpr uint32_t Red = 0xFFFF0000u;
constexpr TRect Content{8, 8, 40, 24};
constexpr TRect SelectionArea{4, 4, 48, 48};
constexpr int ProbeX = 16, ProbeY = 16;

std::unique_ptr<TDocumentData> NewData(const std::string& Name, int32_t Width, int32_t Height) {
  auto data = std::make_unique<TDocumentData>(GetUserDataFolder() + "/" + Name + ".vld", Width, Height, 72,
                                              TTesselColorMode::RGB8, "New", 10, false, "Velvorin");
  data->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  return data;
}

// A layer over the document, or (Smaller) over its top left part only.
TPixelLayer* AddPixelLayer(TDocumentData& Data, const std::string& Name, bool Grouped = false, bool Smaller = false) {
  Data.Layer()->NewPixel(Name, Data.Width() - (Smaller ? 16 : 0), Data.Height() - (Smaller ? 8 : 0),
                         TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(),
                         TTesselBlendMode::Blend, Grouped, -1);
  TPixelLayer* layer = Data.Layer()->Active();
  TTesselBitmapHelper::FillRect8(*layer->Pixel(), Content.Left, Content.Top, Content.Right, Content.Bottom, Red);
  return layer;
}

// A document state the items are run in.
struct TScenario {
  const char* Name;
  // Builds the document under test (none: no document at all).
  std::function<std::unique_ptr<TDocumentData>()> Build;
  // Menu items run once it is open, so that its history has steps.
  std::vector<const char*> Steps = {};
};

// A painted layer short of the document's size, a guide and a stored selection; with
// Selected a selection over the paint, else an empty layer above the painted one.
std::unique_ptr<TDocumentData> PixelDocument(bool Selected) {
  auto data = NewData(Selected ? "pixel-selected" : "pixel", 96, 64);
  AddPixelLayer(*data, "Paint", false, true);
  data->Grid()->AddGuide(60, TTesselGuideOrientation::Vertical);
  data->Selections()->Add("Stored", SelectionArea);
  if (Selected) {
    data->Selection()->CreateMask(SelectionArea, TColorGray16{32768});
  } else {
    data->Layer()->NewPixel("Top", 96, 64, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                            TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    data->Layer()->SetActiveIndex(1);
  }
  return data;
}

const std::vector<TScenario>& Scenarios() {
  static const std::vector<TScenario> scenarios = {
      {"pixel layer with content and a selection", [] { return PixelDocument(true); }},
      {"pixel layer with content, a step undone", [] { return PixelDocument(false); },
       {"MenuSelectAll", "MenuSelectDeselect", "MenuEditUndo"}},
      {"text layer",
       [] {
         auto data = NewData("text", 96, 64);
         AddPixelLayer(*data, "Under");
         data->Layer()->NewText("Words", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
         auto* text = static_cast<TTextLayer*>(data->Layer()->Active());
         SetTextData(text->TextData(), "Wiring");
         text->SetFontSize(24);
         if (TTextLayer::HasTextRenderer()) text->UpdateText();
         return data;
       }},
      {"layer group",
       [] {
         auto data = NewData("group", 96, 64);
         data->Layer()->NewGroup("Group", TLayerColor::Default(), false, -1);
         AddPixelLayer(*data, "Member", true);
         data->Layer()->SetActiveIndex(data->Layer()->IndexOf(data->Layer()->GetLayer(1)->ID()));
         for (int32_t i = 0; i < data->Layer()->Count(); ++i)
           if (data->Layer()->GetLayer(i)->Style() == TLayerStyle::Group) data->Layer()->SetActiveIndex(i);
         return data;
       }},
      {"background layer",
       [] {
         auto data = PixelDocument(false);
         data->Layer()->SetActiveIndex(0);
         return data;
       }},
      {"no document", nullptr},
  };
  return scenarios;
}

// --- What an item did ----------------------------------------------------------------------

struct TState {
  int Documents = 0;
  int32_t ActiveDocument = -1;
  int Layers = 0;
  int32_t ActiveIndex = -1;
  int32_t ActiveID = -1;
  TLayerStyle ActiveStyle = TLayerStyle::Pixel;
  TRect ActiveBounds;
  std::vector<int32_t> LayerIds;       // bottom to top
  std::vector<int32_t> ActiveMembers;  // of the active group
  int Groups = 0;
  int32_t Width = 0, Height = 0;
  TTesselColorMode Mode = TTesselColorMode::RGB8;
  bool Selection = false;
  TFloatRect SelectionRect;
  int32_t HistoryIndex = -1, HistoryCount = 0;
  bool Modified = false;
  uint32_t Probe = 0;  // the active layer's pixel at the probe point (B, G, R, A)
  float Scale = 0;
  int32_t Angle = 0;
  int Guides = 0;
  bool GuidesVisible = false, GuidesLocked = false, GridVisible = false;
  const void* ClipboardData = nullptr;
  TClipboardContent Clipboard = TClipboardContent::None;
  TToolName Tool = TToolName::Unknown;
  TColorRGB8 Foreground{}, Background{};
  bool FileExists = false;
  size_t Urls = 0;
  std::string Preferences;
};

TState Observe() {
  TState s;
  TContainer& c = *GProgram->Container;
  const auto documents = c.Resolve<IDocuments>();
  s.Documents = int(documents->GetAll().size());
  if (const auto active = documents->GetActive(); active && active->Data()) {
    TDocumentData& d = *active->Data();
    s.ActiveDocument = active->ID();
    s.Layers = d.Layer()->Count();
    s.Groups = d.Layer()->Count(TLayerCountType::GroupLayer);
    s.ActiveIndex = d.Layer()->ActiveIndex();
    for (int32_t i = 0; i < s.Layers; ++i) s.LayerIds.push_back(d.Layer()->GetLayer(i)->ID());
    if (TPixelLayer* layer = d.Layer()->Active()) {
      s.ActiveID = layer->ID();
      s.ActiveStyle = layer->Style();
      s.ActiveBounds = layer->Bounds();
      if (const auto* group = dynamic_cast<const TGroupLayer*>(layer))
        for (const TPixelLayer* member : group->LinkedLayers()) s.ActiveMembers.push_back(member->ID());
      uint8_t pixel[8] = {};
      if (layer->Pixel() && TTesselBitmapHelper::GetPixel(*layer->Pixel(), ProbeX, ProbeY, pixel))
        s.Probe = uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16 | uint32_t(pixel[3]) << 24;
    }
    s.Width = d.Width();
    s.Height = d.Height();
    s.Mode = d.Mode();
    s.Selection = d.Selection()->IsPresent();
    if (s.Selection) s.SelectionRect = d.Selection()->Location();
    s.HistoryIndex = d.History()->EntryIndex();
    s.HistoryCount = d.History()->EntryCount();
    s.Modified = d.Modified();
    s.Scale = active->GetScale();
    s.Angle = active->GetAngle();
    s.Guides = d.Grid()->GuidesCount();
    s.GuidesVisible = d.Grid()->GuidesVisible();
    s.GuidesLocked = d.Grid()->GuidesLocked();
    s.GridVisible = d.Grid()->GridVisible();
    s.FileExists = QFileInfo::exists(QString::fromStdString(d.FileName()));
  }
  const auto clipboard = c.Resolve<IClipboard>();
  s.Clipboard = clipboard->GetContent();
  s.ClipboardData = clipboard->GetData().get();
  if (const auto tool = c.Resolve<ITools>()->GetActive()) s.Tool = tool->Name();
  const auto colors = c.Resolve<IColors>();
  s.Foreground = colors->GetForegroundColor();
  s.Background = colors->GetBackgroundColor();
  s.Urls = GProgram->Urls.Opened.size();
  s.Preferences = TValueHelper::AsText(c.Resolve<IPreferences>()->GetValue(TPreferencesEntry::SnapToBounds));
  return s;
}

// The fingerprint that says whether the document state is still the prepared one.
std::string Fingerprint(const TState& S) {
  std::ostringstream out;
  out << S.Documents << '/' << S.ActiveDocument << '/' << S.Layers << '/' << S.ActiveIndex << '/' << S.ActiveID << '/'
      << int(S.ActiveStyle) << '/' << S.Width << 'x' << S.Height << '/' << int(S.Mode) << '/' << S.Selection << '/'
      << S.SelectionRect.Left << ',' << S.SelectionRect.Top << ',' << S.SelectionRect.Right << ','
      << S.SelectionRect.Bottom << '/' << S.HistoryIndex << '/' << S.HistoryCount << '/' << S.Probe << '/' << S.Guides
      << '/' << S.GuidesVisible << S.GuidesLocked << S.GridVisible << '/' << int(S.Tool) << '/' << S.Modified << '/' << S.Angle;
  return out.str();
}

// The layer ids bottom to top, the active one starred.
std::string LayerList(const TState& S) {
  std::string list;
  for (int32_t i = 0; i < int32_t(S.LayerIds.size()); ++i)
    list += (i ? " " : "") + std::to_string(S.LayerIds[size_t(i)]) + (i == S.ActiveIndex ? "*" : "");
  return "[" + list + "]";
}

using TEffect = std::function<bool(const TState& Before, const TState& After)>;

// The effect an item's action names, where it is cheap to see, and the answer its
// question gets. Item is the component name or, for the entries plug-ins add, the
// text; a row without a scenario holds in every scenario the item runs in, one with a
// scenario in those whose names begin so. A row without an effect keeps the item from
// running there, for its reason.
struct TItemRow {
  const char* Item;
  const char* Effect;  // said in the verdict
  TEffect Holds;
  const char* Scenario = nullptr;
  TModalResult Answer = mrNone;
};

bool NewStep(const TState& B, const TState& A) { return A.HistoryCount != B.HistoryCount || A.HistoryIndex != B.HistoryIndex; }
bool ProbeChanged(const TState& B, const TState& A) { return A.Probe != B.Probe && NewStep(B, A); }

// The layer rows name the active layer by its place; these say that the layer acted on
// is the one that was active, found by its id, and that the others are left alone.
std::vector<int32_t> Without(std::vector<int32_t> Ids, int32_t Id) {
  std::erase(Ids, Id);
  return Ids;
}
bool Holds(const TState& S, int32_t Id) {
  return std::find(S.LayerIds.begin(), S.LayerIds.end(), Id) != S.LayerIds.end();
}

// Towards the top (+1) or the bottom (-1), the others in their order.
bool ActiveMoved(const TState& B, const TState& A, int Towards) {
  return A.ActiveID == B.ActiveID && (A.ActiveIndex - B.ActiveIndex) * Towards > 0 &&
         Without(A.LayerIds, B.ActiveID) == Without(B.LayerIds, B.ActiveID);
}
bool ActiveLower(const TState& B, const TState& A) { return ActiveMoved(B, A, -1); }
bool ActiveHigher(const TState& B, const TState& A) { return ActiveMoved(B, A, +1); }

// Gone with nothing but what it held (a group's members).
bool ActiveDeleted(const TState& B, const TState& A) {
  if (Holds(A, B.ActiveID) || A.Layers >= B.Layers) return false;
  for (const int32_t id : A.LayerIds)
    if (!Holds(B, id)) return false;
  return true;
}

const std::vector<TItemRow>& ItemRows() {
  static const std::vector<TItemRow> rows = {
      // File
      {"MenuCloseDocument", "a document fewer", [](auto& B, auto& A) { return A.Documents == B.Documents - 1; }},
      {"MenuCloneDocument", "a document more", [](auto& B, auto& A) { return A.Documents == B.Documents + 1; }},
      {"MenuSaveDocument", "written, no longer modified", [](auto&, auto& A) { return A.FileExists && !A.Modified; }},
      {"MenuExit", "not run: it would end the program here; the test's end closes the window", nullptr, "no document"},
      {"MenuExit", "asks to save the changed documents; Cancel keeps the program",
       [](auto& B, auto& A) { return A.Documents == B.Documents && MainForm() && MainForm()->isVisible(); }, nullptr,
       mrCancel},
      // Edit
      {"MenuEditUndo", "one step back", [](auto& B, auto& A) { return A.HistoryIndex == B.HistoryIndex - 1; }},
      {"MenuEditRedo", "one step forward", [](auto& B, auto& A) { return A.HistoryIndex == B.HistoryIndex + 1; }},
      {"MenuEditCut", "the selected pixels on the clipboard and gone from the layer",
       [](auto& B, auto& A) {
         return A.Clipboard == TClipboardContent::Bitmap && A.ClipboardData != B.ClipboardData && (A.Probe >> 24) == 0;
       }},
      {"MenuEditCopy", "the selected pixels on the clipboard",
       [](auto& B, auto& A) { return A.Clipboard == TClipboardContent::Bitmap && A.ClipboardData != B.ClipboardData; }},
      {"MenuEditCopyMerged", "the merged pixels on the clipboard",
       [](auto& B, auto& A) { return A.Clipboard == TClipboardContent::Bitmap && A.ClipboardData != B.ClipboardData; }},
      {"MenuEditPaste", "a layer more", [](auto& B, auto& A) { return A.Layers == B.Layers + 1; }},
      {"MenuEditPurgeClipboard", "the clipboard empty",
       [](auto&, auto& A) { return A.Clipboard == TClipboardContent::None; }},
      {"MenuEditPurgeHistories", "one history entry left", [](auto&, auto& A) { return A.HistoryCount == 1; }},
      {"MenuEditPurgeAll", "history and clipboard empty (Yes)",
       [](auto& B, auto& A) {
         return A.Clipboard == TClipboardContent::None && (B.Documents == 0 || A.HistoryCount == 1);
       },
       nullptr, mrYes},
      // Document
      {"MenuDocumentMode16Bits", "16 bits per channel",
       [](auto&, auto& A) { return A.Mode == TTesselColorMode::RGB16; }},
      // (Yes: text layers may be rasterized first.)
      {"MenuDocumentRotate180", "turned", ProbeChanged, "pixel", mrYes},
      {"MenuDocumentRotate180", "turned", NewStep, nullptr, mrYes},
      {"MenuDocumentRotate90CW", "width and height swapped",
       [](auto& B, auto& A) { return A.Width == B.Height && A.Height == B.Width; }, nullptr, mrYes},
      {"MenuDocumentRotate90CCW", "width and height swapped",
       [](auto& B, auto& A) { return A.Width == B.Height && A.Height == B.Width; }, nullptr, mrYes},
      {"MenuDocumentRotateHorizontal", "mirrored", NewStep, nullptr, mrYes},
      {"MenuDocumentRotateVertical", "mirrored", NewStep, nullptr, mrYes},
      {"MenuDocumentCrop", "cut to the selection",
       [](auto& B, auto& A) {
         return A.Width == int32_t(B.SelectionRect.Right - B.SelectionRect.Left) &&
                A.Height == int32_t(B.SelectionRect.Bottom - B.SelectionRect.Top);
       },
       nullptr, mrYes},
      // Layer
      {"MenuLayerDelete", "the active layer gone, the others kept (Yes)", ActiveDeleted, nullptr, mrYes},
      {"MenuLayerExpand", "the active layer grown to the document",
       [](auto& B, auto& A) {
         const auto covers = [](const TState& S) {
           return S.ActiveBounds.Left <= 0 && S.ActiveBounds.Top <= 0 && S.ActiveBounds.Right >= S.Width &&
                  S.ActiveBounds.Bottom >= S.Height;
         };
         return A.ActiveID == B.ActiveID && !covers(B) && covers(A) && NewStep(B, A);
       }},
      {"MenuLayerRasterize", "the active text layer, found by its place, becomes pixels",
       [](auto& B, auto& A) {
         return B.ActiveStyle == TLayerStyle::Text && A.ActiveStyle == TLayerStyle::Pixel && A.ActiveID == B.ActiveID &&
                A.ActiveIndex == B.ActiveIndex;
       }},
      {"MenuLayerFlipHorizontal", "the layer mirrored", ProbeChanged},
      {"MenuLayerFlipVertical", "the layer mirrored", ProbeChanged},
      {"MenuLayerSendToBack", "the active layer lower, the others in order", ActiveLower},
      {"MenuLayerSendBackward", "the active layer lower, the others in order", ActiveLower},
      {"MenuLayerBringToFront", "the active layer higher, the others in order", ActiveHigher},
      {"MenuLayerBringForward", "the active layer higher, the others in order", ActiveHigher},
      {"MenuLayerUngroupAll", "no group left", [](auto&, auto& A) { return A.Groups == 0; }},
      {"MenuLayerMergeDown",
       "the active layer merged into the one below, or the active group into one new layer; the others kept",
       [](auto& B, auto& A) {
         if (B.ActiveStyle != TLayerStyle::Group) return A.LayerIds == Without(B.LayerIds, B.ActiveID);
         std::vector<int32_t> rest = Without(B.LayerIds, B.ActiveID);
         for (const int32_t member : B.ActiveMembers) rest = Without(rest, member);
         return !B.ActiveMembers.empty() && !Holds(B, A.ActiveID) && Without(A.LayerIds, A.ActiveID) == rest;
       }},
      {"MenuLayerMergeVisible", "fewer layers", [](auto& B, auto& A) { return A.Layers < B.Layers; }},
      {"MenuLayerFlatten", "one layer", [](auto&, auto& A) { return A.Layers == 1; }},
      {"MenuLayerFreeTransform", "the layer transform tool",
       [](auto&, auto& A) { return A.Tool == TToolName::LayerTransform; }},
      {"MenuLayerTransformScale", "the layer transform tool",
       [](auto&, auto& A) { return A.Tool == TToolName::LayerTransform; }},
      {"MenuLayerTransformRotate", "the layer transform tool",
       [](auto&, auto& A) { return A.Tool == TToolName::LayerTransform; }},
      {"MenuLayerTransformSkew", "the layer transform tool",
       [](auto&, auto& A) { return A.Tool == TToolName::LayerTransform; }},
      // Select
      {"MenuSelectAll", "a selection", [](auto&, auto& A) { return A.Selection; }},
      {"MenuSelectDeselect", "no selection", [](auto&, auto& A) { return !A.Selection; }},
      {"MenuSelectInverse", "a new step", NewStep},
      {"MenuSelectGrow", "a new step", NewStep},
      {"MenuSelectFreeTransform", "the selection transform tool",
       [](auto&, auto& A) { return A.Tool == TToolName::SelectionTransform; }},
      // View
      {"MenuViewZoomIn", "shown larger", [](auto& B, auto& A) { return A.Scale > B.Scale; }},
      {"MenuViewZoomOut", "shown smaller", [](auto& B, auto& A) { return A.Scale < B.Scale; }},
      {"MenuViewShowHideGrid", "the grid toggled", [](auto& B, auto& A) { return A.GridVisible != B.GridVisible; }},
      {"MenuViewShowHideGuides", "the guides toggled",
       [](auto& B, auto& A) { return A.GuidesVisible != B.GuidesVisible; }},
      {"MenuViewSnap", "the snap preference toggled", [](auto& B, auto& A) { return A.Preferences != B.Preferences; }},
      {"MenuViewLockGuides", "the guides' lock toggled",
       [](auto& B, auto& A) { return A.GuidesLocked != B.GuidesLocked; }},
      {"MenuViewClearGuides", "no guides", [](auto&, auto& A) { return A.Guides == 0; }},
      // Window
      {"MenuWindowCloseAll", "no documents", [](auto&, auto& A) { return A.Documents == 0; }},
      // Help
      // Filter: the test module inverts the layer; Last Filter repeats it.
      {"Test Invert", "the layer's pixels inverted", ProbeChanged, "pixel"},
      {"MenuFilterLastFilter", "the last filter again", ProbeChanged, "pixel"},
      {"MenuHelpOnlineHelp", "a page opened", [](auto& B, auto& A) { return A.Urls == B.Urls + 1; }},
      {"MenuHelpSupport", "a page opened", [](auto& B, auto& A) { return A.Urls == B.Urls + 1; }},
      {"MenuHelpBetaPortal", "a page opened", [](auto& B, auto& A) { return A.Urls == B.Urls + 1; }},
  };
  return rows;
}

const TItemRow* RowOf(const std::string& Name, const std::string& Text, const std::string& Scenario) {
  // The entries a filter module adds are named by a number: their rows name their text.
  const bool filterEntry = Name.rfind("MenuPlugin", 0) == 0 && Name.size() > 10 && std::isdigit(uint8_t(Name[10]));
  for (const TItemRow& row : ItemRows())
    if ((Name == row.Item || (filterEntry && Text == row.Item)) &&
        (!row.Scenario || Scenario.rfind(row.Scenario, 0) == 0))
      return &row;
  return nullptr;
}

// Items that no representative document state enables, and why.
struct TDisabledRow {
  const char* Item;
  const char* Reason;
};
const TDisabledRow DisabledItems[] = {
    {"MenuLayerClearImpasto", "no document has a layer with impasto"},
    {"MenuViewShowHideImpasto", "no document has impasto"},
    {"MenuPrint", "no printer is installed (the platform's printer list is empty)"},
    {"MenuPrintSetup", "no printer is installed"},
    {"MenuPrintWithPreview", "no printer is installed"},
    {"MenuWindow4Up", "the states have two open documents; four tiles need more"},
    {"MenuWindowDeleteLayout", "no palette layout of the user's own exists; the standard ones are not deleted"},
};

const char* DisabledReason(const std::string& Item) {
  for (const TDisabledRow& row : DisabledItems)
    if (Item == row.Item) return row.Reason;
  return nullptr;
}

// --- The menu's items ----------------------------------------------------------------------

// Every item of the menu bar that acts (no separators, no sub-menu titles), in menu order.
void CollectItems(const QList<QAction*>& Actions, std::vector<QAction*>& Items) {
  for (QAction* action : Actions) {
    if (action->isSeparator()) continue;
    if (QMenu* menu = action->menu()) {
      CollectItems(menu->actions(), Items);
      continue;
    }
    Items.push_back(action);
  }
}

std::vector<QAction*> MenuItems() {
  std::vector<QAction*> items;
  CollectItems(GProgram->MenuBar()->actions(), items);
  return items;
}

// An item's name in the verdicts: its component name and, for the entries plug-ins add
// (named by a number), its text.
std::string Label(const QAction* Item) {
  std::string name = Item->objectName().toStdString();
  if (name.rfind("MenuPlugin", 0) == 0 || name.empty()) name += " \"" + Item->text().toStdString() + "\"";
  return name;
}

// --- The fixture ---------------------------------------------------------------------------

class ProgramWiringTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!GProgram) GProgram = new TProgram();
  }
  static void TearDownTestSuite() {
    if (!GProgram) return;
    GProgram->Close();
    EXPECT_TRUE(!MainForm() || !MainForm()->isVisible()) << "the main window closed";
    EXPECT_TRUE(GProgram->Errors->Take().empty()) << "the shut-down reported an error";
  }

  void SetUp() override {
    // The test environment gives each test a program folder of its own; this one is
    // the built program's for the whole run.
    SetProgramFolder(BuiltProgramFolder());
    ASSERT_TRUE(GProgram->Started) << "the program reached its main window";
    P = GProgram;
    P->Dialogs->Take();
    P->Errors->Take();
    Window()->activateWindow();
  }

  QMainWindow* Window() { return MainForm(); }

  // Where a key goes: the main window's focused control, as for a person's key.
  QWidget* KeyTarget() {
    Window()->activateWindow();
    QTest::qWaitForWindowActive(Window(), 2000);
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == Window() ? focus : Window();
  }

  // Opens a second document first, then the scenario's: the one under test is active.
  void Prepare(const TScenario& Scenario) {
    P->CloseAllDocuments();
    P->Container->Resolve<IMostRecentlyUsed>()->Clear();
    if (TMainForm* form = MainForm()) form->setFocus();
    if (const auto tools = P->Container->Resolve<ITools>(); tools->GetActive() && tools->GetActive()->Name() != TToolName::Brush)
      tools->SetActive(TToolName::Brush);
    if (!Scenario.Build) return;
    auto other = NewData("other", 48, 32);
    AddPixelLayer(*other, "Other");
    // Changed, both: closing asks.
    other->SetModified(true);
    ASSERT_NE(P->Documents()->New(other), nullptr);
    auto data = Scenario.Build();
    // On disk already, so Save writes in place.
    if (!QFileInfo::exists(QString::fromStdString(data->FileName()))) {
      TFileSaver saver(data->FileName(), TWriterBaseOptions{TWriterBaseOption::Compression});
      ASSERT_TRUE(saver.SaveDocument(data.get(), TFileSaverVersion::Version5));
    }
    for (int32_t i = 0; i < data->Layer()->Count(); ++i)
      ASSERT_NE(data->Layer()->GetLayer(i)->ID(), i) << "layer ids differ from places";
    data->SetModified(true);
    ASSERT_NE(P->Documents()->New(data), nullptr);
    P->WaitIdle();
    // One recent file: the document under test.
    const auto recent = P->Container->Resolve<IMostRecentlyUsed>();
    recent->Clear();
    recent->AddFileName(P->Documents()->GetActive()->Data()->FileName());
    for (const char* step : Scenario.Steps) {
      P->UpdateMenus();
      TQDLMenuItem* item = FindMenuItem(P->MenuBar(), QString::fromLatin1(step));
      ASSERT_TRUE(item && item->isEnabled()) << step;
      item->trigger();
      ASSERT_TRUE(P->WaitIdle()) << step;
    }
    P->Dialogs->Take();
  }

  // Runs one item as a click does and gives the verdict; fails the test on a refusal, an
  // error window or a missing effect.
  std::string Run(QAction* Item, const std::string& Scenario) {
    return Act(Label(Item), Item->objectName().toStdString(), Item->text().toStdString(), Scenario,
               [Item] { Item->trigger(); });
  }

  // Does what Action does (a click, a button, a key) for the item of that name and text,
  // waits until the program is idle and judges it by the item's row.
  std::string Act(const std::string& Label, const std::string& Name, const std::string& Text,
                  const std::string& Scenario, const std::function<void()>& Action,
                  const std::function<std::string(const TState&, const TState&)>& Also = {}) {
    const TItemRow* row = RowOf(Name, Text, Scenario);
    if (row && !row->Holds) return row->Effect;
    P->Dialogs->SetAnswer(row ? row->Answer : mrNone);
    const TState before = Observe();
    Action();
    EXPECT_TRUE(P->WaitIdle()) << Label << " left the program busy";
    const TState after = Observe();
    P->Dialogs->SetAnswer(mrNone);
    std::string verdict = "ran";
    for (const auto& box : P->Dialogs->Take()) {
      EXPECT_FALSE(box.Error) << Label << " (" << Scenario << ") showed: " << box.Text;
      verdict += box.Error ? "; ERROR \"" + box.Text + "\"" : "; asked \"" + box.Text + "\"";
    }
    for (const std::string& modal : std::exchange(P->StrayModals, {})) {
      ADD_FAILURE() << Label << " (" << Scenario << ") waited in a modal " << modal << " outside the modal policy";
      verdict += "; ERROR modal " + modal + " outside the modal policy";
    }
    for (const TErrorCode code : P->Errors->Take()) {
      ADD_FAILURE() << Label << " (" << Scenario << ") opened the error window " << EnumName(code);
      verdict += std::string("; ERROR window ") + EnumName(code);
    }
    if (row) {
      const bool holds = row->Holds(before, after);
      EXPECT_TRUE(holds) << Label << " (" << Scenario << "): expected " << row->Effect << "; layers "
                         << LayerList(before) << " to " << LayerList(after);
      verdict += std::string(holds ? "; " : "; MISSING: ") + row->Effect;
    }
    if (Also) verdict += Also(before, after);
    // A transform started by an item is cancelled with Escape before the next one.
    if (after.Tool == TToolName::LayerTransform || after.Tool == TToolName::SelectionTransform) {
      QTest::keyClick(KeyTarget(), Qt::Key_Escape);
      P->WaitIdle();
      P->Container->Resolve<ITools>()->SetActive(TToolName::Brush);
      P->WaitIdle();
    }
    const bool blocked = P->Container->Resolve<IUserInteraction>()->IsBlocked(TInteraction::MainMenu);
    EXPECT_FALSE(blocked) << Label << " (" << Scenario << ") left the menus blocked";
    if (blocked) verdict += "; ERROR the menus stay blocked";
    return verdict;
  }

  // The first scenario (in table order) in which the menu item of that name is enabled;
  // it is prepared and stays open. Null when none enables it.
  const TScenario* PrepareEnabling(const std::string& Name) {
    for (const TScenario& scenario : Scenarios()) {
      Prepare(scenario);
      if (::testing::Test::HasFatalFailure()) return nullptr;
      P->UpdateMenus();
      const TQDLMenuItem* item = FindMenuItem(P->MenuBar(), QString::fromStdString(Name));
      if (item && item->isVisible() && item->isEnabled()) return &scenario;
    }
    return nullptr;
  }

  static void Report(const std::string& Name, const std::vector<std::string>& Lines) {
    QFile file(ArtifactFolder() + "/wiring-" + QString::fromStdString(Name) + ".txt");
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      for (const std::string& line : Lines) file.write((line + "\n").c_str());
  }

  TProgram* P = nullptr;
};

// Every item of the main menu, in every representative document state: each enabled
// one runs; the items no state enables are those of the table, for its reasons.
TEST_F(ProgramWiringTest, EveryEnabledMenuItemRunsWithoutRefusalOrError) {
  // Filters ask the window for its colours and progress through the host block.
  EXPECT_FALSE(P->Container->ResolveAll<IPluginHostUserInterface>().empty());
  std::vector<std::string> lines;
  std::map<std::string, bool> everEnabled;
  std::map<std::string, std::string> firstSeen;  // label per item name, menu order kept below
  std::vector<std::string> order;
  for (const TScenario& scenario : Scenarios()) {
    SCOPED_TRACE(scenario.Name);
    ASSERT_NO_FATAL_FAILURE(Prepare(scenario));
    std::string prepared = Fingerprint(Observe());
    lines.push_back(std::string("== ") + scenario.Name);
    // The items as the prepared state shows them; each is found again by its label, as
    // the recent files and the open documents make theirs anew.
    P->UpdateMenus();
    std::vector<std::string> labels;
    for (QAction* item : MenuItems()) labels.push_back(Label(item));
    for (const std::string& label : labels) {
      P->UpdateMenus();
      QAction* item = nullptr;
      for (QAction* candidate : MenuItems())
        if (Label(candidate) == label) item = candidate;
      if (!item) {
        lines.push_back(label + ": gone");
        continue;
      }
      if (!everEnabled.count(label)) order.push_back(label), everEnabled[label] = false;
      if (!item->isVisible()) {
        lines.push_back(label + ": hidden");
        continue;
      }
      if (!item->isEnabled()) {
        lines.push_back(label + ": disabled");
        continue;
      }
      everEnabled[label] = true;
      lines.push_back(label + ": " + Run(item, scenario.Name));
      if (Fingerprint(Observe()) != prepared) {
        ASSERT_NO_FATAL_FAILURE(Prepare(scenario));
        prepared = Fingerprint(Observe());
      }
    }
  }
  lines.push_back("== never enabled");
  for (const std::string& label : order) {
    const std::string name = label.substr(0, label.find(' '));
    const char* reason = DisabledReason(name);
    if (everEnabled[label]) {
      EXPECT_EQ(reason, nullptr) << label << " is enabled in some state: take it out of the table";
      continue;
    }
    EXPECT_NE(reason, nullptr) << label << " is enabled in no representative state";
    lines.push_back(label + ": " + (reason ? reason : "NO REASON"));
  }
  Report("menu", lines);
}

// The button bar's and the quick-access strip's buttons run the commands of their menu
// items, with those items' effects.
TEST_F(ProgramWiringTest, ButtonBarButtonsRunTheirMenuItems) {
  struct TButton {
    const char* Button;
    const char* Item;
  };
  const TButton buttons[] = {{"NewBtn", "MenuNewDocument"}, {"OpenBtn", "MenuOpenDocument"},
                             {"SaveBtn", "MenuSaveDocument"}, {"CutBtn", "MenuEditCut"},
                             {"CopyBtn", "MenuEditCopy"},     {"PasteBtn", "MenuEditPaste"},
                             {"UndoBtn", "MenuEditUndo"},     {"RedoBtn", "MenuEditRedo"},
                             {"FeedbackBtn", "MenuHelpSendFeedback"}};
  std::vector<std::string> lines;
  // The button bar starts hidden: its Window menu entry shows it.
  if (auto* bar = Window()->findChild<TQDLSpeedButton*>(QStringLiteral("NewBtn")); !bar || !bar->isVisible()) {
    P->UpdateMenus();
    TQDLMenuItem* show = FindMenuItem(P->MenuBar(), QStringLiteral("MenuWindowPalettebuttons"));
    ASSERT_NE(show, nullptr);
    show->trigger();
    P->WaitIdle();
  }
  for (const TButton& b : buttons) {
    SCOPED_TRACE(b.Button);
    auto* button = Window()->findChild<TQDLSpeedButton*>(QString::fromLatin1(b.Button));
    ASSERT_NE(button, nullptr) << b.Button << " is on the main window";
    if (std::string(b.Button) != "FeedbackBtn") EXPECT_TRUE(button->isVisible()) << b.Button << " shows";
    const TScenario* scenario = PrepareEnabling(b.Item);
    ASSERT_NE(scenario, nullptr) << b.Item << " is enabled in some state";
    const TQDLMenuItem* item = FindMenuItem(P->MenuBar(), QString::fromLatin1(b.Item));
    lines.push_back(std::string(b.Button) + " (" + scenario->Name + "): " +
                    Act(b.Button, b.Item, item->text().toStdString(), scenario->Name, [button] { button->click(); }));
  }
  Report("buttons", lines);
}

// Every shortcut of the set the program starts with (the default one: the user has none
// yet): a menu key runs its item with the item's effect, a tool key chooses the tool, a
// custom key reaches its listeners.
TEST_F(ProgramWiringTest, EveryDefaultShortcutReachesItsTarget) {
  const auto shortcuts = P->Container->Resolve<IKeyboardShortcuts>()->GetShortcuts();
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(GetDefaultKeyboardShortcutsFileName())));
  ASSERT_FALSE(shortcuts.empty()) << "the default set is loaded";
  std::vector<std::pair<TKeyboardShortcutKind, TKeyboardShortcutId>> pressed;
  const auto messenger = P->Container->Resolve<IMessenger>();
  const int32_t subscription = messenger->Subscribe<TKeyboardShortcutPressed>(MakeListener<TKeyboardShortcutPressed>(
      [&](const void*, const TKeyboardShortcutPressed& M) { pressed.emplace_back(M.ValueA(), M.ValueB()); }));
  // Tool and custom keys act on a painted layer with a selection, beside another document.
  const TScenario& painted = Scenarios().front();
  // Last Filter repeats a filter run before.
  {
    ASSERT_NO_FATAL_FAILURE(Prepare(painted));
    for (QAction* item : MenuItems())
      if (item->text() == QStringLiteral("Test Invert") && !item->objectName().startsWith(QStringLiteral("MenuPluginAbout")))
        Run(item, painted.Name);
    P->UpdateMenus();
    EXPECT_TRUE(FindMenuItem(P->MenuBar(), QStringLiteral("MenuFilterLastFilter"))->isEnabled());
  }
  std::vector<std::string> lines;
  for (const TKeyboardShortcut& shortcut : shortcuts) {
    // The key as the program names it in its menus, pressed as a person reads it there.
    const std::string keys = P->Container->Resolve<IKeyboardShortcutsHelper>()->ShortcutToText(shortcut.Value);
    SCOPED_TRACE(keys);
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
    ASSERT_EQ(sequence.count(), 1) << keys;
    const QKeyCombination combination = sequence[0];
    const auto press = [&] {
      QTest::sendKeyEvent(QTest::Click, KeyTarget(), combination.key(), QString(), combination.keyboardModifiers());
    };
    if (shortcut.Kind == TKeyboardShortcutKind::Menu) {
      QAction* item = nullptr;
      for (QAction* candidate : MenuItems())
        if (auto* menuItem = dynamic_cast<TQDLMenuItem*>(candidate); menuItem && GetMenuShortcutId(menuItem) == shortcut.Id)
          item = candidate;
      ASSERT_NE(item, nullptr) << keys << " names a menu item";
      const std::string name = item->objectName().toStdString();
      const TScenario* scenario = PrepareEnabling(name);
      if (!scenario) {
        const char* reason = DisabledReason(name);
        EXPECT_NE(reason, nullptr) << name << " is enabled in no representative state";
        lines.push_back(keys + " " + name + ": not run, " + (reason ? reason : "NO REASON"));
        continue;
      }
      // Found again: the Window menu's entries are made anew with the documents.
      for (QAction* candidate : MenuItems())
        if (candidate->objectName() == item->objectName()) item = candidate;
      int triggered = 0;
      const auto connection = QObject::connect(item, &QAction::triggered, [&] { ++triggered; });
      const std::string verdict =
          Act(keys, name, item->text().toStdString(), scenario->Name, press, [&](const TState&, const TState&) {
            EXPECT_EQ(triggered, 1) << keys << " runs " << name;
            return triggered == 1 ? std::string() : std::string("; MISSING: the item ran");
          });
      QObject::disconnect(connection);
      lines.push_back(keys + " " + name + " (" + scenario->Name + "): " + verdict);
      continue;
    }
    ASSERT_NO_FATAL_FAILURE(Prepare(painted));
    const TScenario* scenario = &painted;
    pressed.clear();
    if (shortcut.Kind == TKeyboardShortcutKind::Tool) {
      TToolName tool = TToolName::Unknown;
      for (int i = 0; i < int(EnumCount<TToolName>()); ++i)
        if (GetToolShortcutId(TToolName(i)) == shortcut.Id) tool = TToolName(i);
      const std::string verdict = Act(keys, std::string("Tool") + EnumName(tool), {}, scenario->Name, press,
                                      [&](const TState&, const TState& A) {
                                        EXPECT_EQ(A.Tool, tool) << keys << " chooses " << EnumName(tool);
                                        return A.Tool == tool ? std::string("; the tool chosen")
                                                              : std::string("; MISSING: the tool chosen");
                                      });
      lines.push_back(keys + " Tool" + EnumName(tool) + ": " + verdict);
      P->Container->Resolve<ITools>()->SetActive(TToolName::Brush);
      continue;
    }
    std::string custom = "?";
    for (int i = 0; i < int(EnumCount<TKeyboardShortcutsCustom>()); ++i)
      if (GetCustomShortcutId(TKeyboardShortcutsCustom(i)) == shortcut.Id) custom = EnumName(TKeyboardShortcutsCustom(i));
    // The next tab from the first document.
    if (custom == "NextDocumentTab") {
      P->Documents()->SetActive(P->Documents()->GetAll().front()->ID());
      P->WaitIdle();
    }
    const std::string verdict =
        Act(keys, "Custom" + custom, {}, scenario->Name, press, [&](const TState& B, const TState& A) {
          const bool announced = pressed.size() == 1 && pressed[0].second == shortcut.Id;
          EXPECT_TRUE(announced) << keys << " announces " << custom;
          std::string effect = announced ? "; announced" : "; MISSING: announced";
          if (custom == "SwapColors") {
            const auto same = [](const TColorRGB8& X, const TColorRGB8& Y) { return X.R == Y.R && X.G == Y.G && X.B == Y.B; };
            const bool swapped = same(A.Foreground, B.Background) && same(A.Background, B.Foreground);
            EXPECT_TRUE(swapped) << keys;
            effect += swapped ? ", the colours swapped" : ", MISSING: the colours swapped";
          }
          if (custom == "NextDocumentTab" || custom == "PrevDocumentTab") {
            EXPECT_NE(A.ActiveDocument, B.ActiveDocument) << keys;
            effect += A.ActiveDocument != B.ActiveDocument ? ", the other document active" : ", MISSING: the other document";
          }
          if (custom == "ViewRotateCW" || custom == "ViewRotateCCW") {
            EXPECT_NE(A.Angle, B.Angle) << keys;
            effect += A.Angle != B.Angle ? ", the view turned" : ", MISSING: the view turned";
          }
          return effect;
        });
    lines.push_back(keys + " Custom" + custom + ": " + verdict);
  }
  messenger->Unsubscribe(MessageClassOf<TKeyboardShortcutPressed>(), subscription, true);
  Report("shortcuts", lines);
}

// The Selections palette's window buttons: the document's stored selection enables them,
// and each opens its window through the program's own command dialogs (offscreen the
// window closes at once, as cancelled) without a refusal or an error.
TEST_F(ProgramWiringTest, SelectionsPaletteWindowButtonsOpenTheirWindows) {
  const TScenario& painted = Scenarios().front();
  ASSERT_NO_FATAL_FAILURE(Prepare(painted));
  TSelectionsFrame* palette = nullptr;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* frame = dynamic_cast<TSelectionsFrame*>(widget)) palette = frame;
  ASSERT_NE(palette, nullptr) << "the program made the Selections palette";
  std::vector<std::string> lines;
  for (const char* name : {"DuplicateBtn", "PropertiesBtn"}) {
    SCOPED_TRACE(name);
    auto* button = palette->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled()) << name << " with a stored selection";
    lines.push_back(std::string(name) + " (" + painted.Name +
                    "): " + Act(name, name, {}, painted.Name, [button] { button->click(); }));
  }
  Report("palette-buttons", lines);
}

}  // namespace
}  // namespace velvorin

#include "ProgramWiringTest.moc"
