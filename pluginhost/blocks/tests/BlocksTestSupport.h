/*
 * Builds a complete plug-in host for tests and a gtest fixture that runs C test plug-ins against
 * it. TBlocksHostParts creates fakes, real session, undo and selection objects, every block
 * factory and finally the TPluginHost, all through member initializers in declaration order.
 * BlocksTest::SetUp starts the memory manager, builds the parts and initializes the host. It then
 * lets subclasses write settings and add modules before the GCC and optional Clang plug-in builds
 * register. A test adds documents, calls Run to apply a plug-in entry and reads back with Value
 * what the plug-in sent through the report block.
 */
#pragma once
// A plug-in host with the real call services and every block of this folder over
// fakes of the windows and checks, documents at 8 and 16 bits, and the report block
// through which the C test plug-ins tell what the blocks answered.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "document/DocumentData.h"
#include "document/history/History.h"
#include "pluginhost/blocks/AreaIteratorBlock.h"
#include "pluginhost/blocks/ConvertBlock.h"
#include "pluginhost/blocks/PixelFetcherBlock.h"
#include "pluginhost/blocks/PreferencesPageBlock.h"
#include "pluginhost/blocks/DataAccessBlock.h"
#include "pluginhost/blocks/DialogsBlock.h"
#include "pluginhost/blocks/DocumentBlock.h"
#include "pluginhost/blocks/FontsExifBlock.h"
#include "document/fonts/interfaces/FontsManager.h"
#include "pluginhost/blocks/LayerBlock.h"
#include "pluginhost/blocks/MemoryBlock.h"
#include "pluginhost/blocks/MenuItemBlock.h"
#include "pluginhost/blocks/NotificationDialogBlock.h"
#include "pluginhost/blocks/PluginHandles.h"
#include "pluginhost/blocks/SelectionBlock.h"
#include "pluginhost/blocks/SelectionChannelBlock.h"
#include "pluginhost/blocks/SettingsStorageBlock.h"
#include "pluginhost/blocks/UIAutomationBlock.h"
#include "pluginhost/blocks/tests/plugins/BlocksReport.h"
#include "pluginhost/host/tests/PluginHostFakes.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Dialogs.h"
#include "tessel/BitmapHelper.h"
#include "tessel/tests/TesselMemoryFixture.h"
#include "testing/DocumentWindows.h"

namespace velvorin::testing {

class TFakeCheck : public ICheck {
 public:
  // The kind of check is ignored; any amount from 0 up to 2^32 bytes inclusive passes, so
  // 4294967296 is accepted while 4294967297 and -1 are refused.
  bool IsMemoryOk(TCheckMemory, int64_t Required) override { return Required >= 0 && Required <= (int64_t(1) << 32); }
  // Each side must lie in 1..30000: 30000 x 30000 passes, while a width of 0 or 30001 fails.
  bool IsSizeOk(int32_t Width, int32_t Height) override {
    return Width > 0 && Height > 0 && Width <= 30000 && Height <= 30000;
  }
};

// Boxes answered by the test: the messages shown, the answers given.
class TFakeDialogs : public IDialogs {
 public:
  TModalResult MessageBox(const std::string& Message, TMsgDlgType, TMsgDlgButtons) override { return Show(Message); }
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType, TQDLMsgDlgButtons) override {
    return Show(Message);
  }
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType, TQDLMsgDlgButtons, TPreferencesEntry) override {
    return Show(Message);
  }
  TModalResult NotificationBox(const std::string& Message, const std::string&, TMsgDlgType, TMsgDlgButtons) override {
    return Show(Message);
  }
  // This is the only overload that records the details, appended straight after the message with
  // no separator, so "A" and "B" are recorded as "AB".
  TModalResult NotificationBox(const std::string& Message, const std::string& Details, TQDLMsgDlgType,
                               TQDLMsgDlgButtons) override {
    return Show(Message + Details);
  }
  TModalResult NotificationBox(const std::string& Message, const std::string&, TQDLMsgDlgType, TQDLMsgDlgButtons,
                               TPreferencesEntry) override {
    return Show(Message);
  }
  TModalResult NotificationBox(const std::string& Message, const std::string&, TQDLMsgDlgType, TQDLMsgDlgButtons,
                               bool& DoNotShowAgain) override {
    // Flips whatever the caller passed, so a plug-in that sends false gets true back.
    DoNotShowAgain = !DoNotShowAgain;
    return Show(Message);
  }
  bool InputQuery(const std::string&, const std::string&, std::string& Value) override {
    // Appends "!" to the value the caller supplied, so "x" comes back as "x!"; Confirm decides
    // whether the query counts as accepted.
    Value += "!";
    return Confirm;
  }
  bool SelectDirectory(const std::string&, std::string& Value) override {
    // The input is ignored; the folder is always "/chosen", and Confirm gives the result.
    Value = "/chosen";
    return Confirm;
  }
  // Every box goes through here: the message is recorded in call order and the shared Answer is
  // returned, mrYes unless a test changes it.
  TModalResult Show(const std::string& Message) {
    Shown.push_back(Message);
    return Answer;
  }
  std::vector<std::string> Shown;
  TModalResult Answer = mrYes;
  bool Confirm = true;
};

// Two font families: Alpha with every face, Beta regular and bold only.
class TFakeFontsManager : public IFontsManager {
 public:
  void Initialize() override {}
  int32_t Count() override { return 2; }
  // A face name resolves through IndexOf, so an unknown or differently cased name gives -1 and the
  // index overload throws out_of_range.
  TFontsManagerFont GetFont(const std::string& FaceName) override { return GetFont(IndexOf(FaceName)); }
  TFontsManagerFont GetFont(int32_t Index) override {
    using S = TFontsManagerFontStyle;
    if (Index == 0) return {"Alpha", {S::Regular, S::Bold, S::Italic, S::BoldItalic}};
    if (Index == 1) return {"Beta", {S::Regular, S::Bold}};
    throw std::out_of_range("font index");
  }
  int32_t IndexOf(const std::string& FaceName) override { return FaceName == "Alpha" ? 0 : FaceName == "Beta" ? 1 : -1; }
};

// Block 5002: what the test plug-in reports, and the parameters the test sets.
class TBlocksReportFactory : public IPluginHostBlock {
 public:
  // The block's callbacks are captureless lambdas, so they reach the factory's state only through
  // the static Instance pointer. The callbacks therefore act on the factory constructed most
  // recently and work only while it is alive.
  TBlocksReportFactory() {
    Instance() = this;
    FBlock.BlockVersion = 1;
    // A later report of the same key overwrites the earlier one; the mutex guards the two maps,
    // which Parameter reads the same way.
    FBlock.Value = [](const char* Key, int64_t Value) {
      std::lock_guard lock(Instance()->Lock);
      Instance()->Values[Key] = Value;
    };
    // Returns the value a test put in Parameters, otherwise the plug-in's own default: with
    // Parameters empty and Default 7 the answer is 7.
    FBlock.Parameter = [](const char* Key, int64_t Default) {
      std::lock_guard lock(Instance()->Lock);
      auto it = Instance()->Parameters.find(Key);
      return it == Instance()->Parameters.end() ? Default : it->second;
    };
  }
  ~TBlocksReportFactory() override { Instance() = nullptr; }
  void Initialize(const std::shared_ptr<IPluginHostSession>&) override {}
  void Clear() override {}
  int32_t BlockId() override { return BLOCKS_REPORT_BLOCK; }
  void* BlockPtr() override { return &FBlock; }

  static TBlocksReportFactory*& Instance() {
    static TBlocksReportFactory* instance = nullptr;
    return instance;
  }
  // Values is filled by the plug-in and emptied by Run, while Parameters is set by a test before a
  // run.
  std::mutex Lock;
  std::map<std::string, int64_t> Values;
  std::map<std::string, int64_t> Parameters;

 private:
  TBlocksReportBlock FBlock{};
};

// The host of the tests: real session, undo, selection and blocks.
struct TBlocksHostParts {
  // Only three members come from the arguments; the rest are default initializers that run in
  // declaration order. Session must come before Undo and Selection, ExtraBlocks and
  // PreferencesPlugin before Blocks, and Blocks before Host, so reordering the fields would use
  // members before they are built.
  explicit TBlocksHostParts(const std::string& SettingsFile, std::vector<std::shared_ptr<IPluginHostBlock>> Extra = {},
                            std::shared_ptr<IPreferencesPlugin> Pages = nullptr)
      : SettingsFile(SettingsFile), ExtraBlocks(std::move(Extra)), PreferencesPlugin(std::move(Pages)) {}
  std::string SettingsFile;
  // Blocks of higher folders a test adds (the dialog manager's), and the maker of the
  // preferences pages of plug-ins.
  std::vector<std::shared_ptr<IPluginHostBlock>> ExtraBlocks;
  std::shared_ptr<IPreferencesPlugin> PreferencesPlugin;
  std::shared_ptr<TRecordingMessenger> Messenger = std::make_shared<TRecordingMessenger>();
  std::shared_ptr<TFakeLocalization> Localization = std::make_shared<TFakeLocalization>();
  std::shared_ptr<TFakePreferences> Preferences = std::make_shared<TFakePreferences>();
  std::shared_ptr<TDocumentWindows> Documents = std::make_shared<TDocumentWindows>();
  std::shared_ptr<TFakeCheck> Check = std::make_shared<TFakeCheck>();
  std::shared_ptr<TFakeDialogs> Dialogs = std::make_shared<TFakeDialogs>();
  std::shared_ptr<TPluginHostStringBuffer> StringBuffer = std::make_shared<TPluginHostStringBuffer>();
  std::shared_ptr<TPluginMenuItems> MenuItems = std::make_shared<TPluginMenuItems>();
  std::shared_ptr<TPluginHostSession> Session = std::make_shared<TPluginHostSession>();
  std::shared_ptr<TPluginHostUndo> Undo = std::make_shared<TPluginHostUndo>(Session);
  std::shared_ptr<TPluginHostSelection> Selection = std::make_shared<TPluginHostSelection>(Session, Undo);
  std::shared_ptr<TBlocksReportFactory> Report = std::make_shared<TBlocksReportFactory>();
  std::shared_ptr<TFakeUserInterface> UserInterface = std::make_shared<TFakeUserInterface>();
  std::shared_ptr<TPluginHostFilterData> FilterData = std::make_shared<TPluginHostFilterData>();
  std::shared_ptr<TPluginHostBlockHelper> Helper = std::make_shared<TPluginHostBlockHelper>(
      Session, Localization, std::vector<std::shared_ptr<IPluginHostUserInterface>>{UserInterface});
  // A is taken by value, so the joined list is a new vector with B's blocks after A's.
  static std::vector<std::shared_ptr<IPluginHostBlock>> Joined(std::vector<std::shared_ptr<IPluginHostBlock>> A,
                                                               const std::vector<std::shared_ptr<IPluginHostBlock>>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
  }
  // The report block comes first and the test's extra blocks are appended last. Where no
  // preferences plugin is given, the preferences page factory receives an empty list rather than a
  // null entry.
  std::vector<std::shared_ptr<IPluginHostBlock>> Blocks = Joined({
      Report,
      std::make_shared<TPluginHostBlockFactory>(StringBuffer, FilterData, Preferences, Helper,
                                                std::vector<std::shared_ptr<IPluginHostUserInterface>>{UserInterface}),
      std::make_shared<TPluginLanguageBlockFactory>(StringBuffer, Localization),
      std::make_shared<TPluginDocumentBlockFactory>(Documents, StringBuffer, Localization, Preferences, Check, Session),
      std::make_shared<TPluginHostLayerBlockFactory>(StringBuffer, Localization, Check, nullptr, Session, Undo),
      std::make_shared<TPluginHostDataAccessBlockFactory>(Check, Session, Undo),
      std::make_shared<TPluginSelectionBlockFactory>(Check, Session, Undo),
      std::make_shared<TPluginHostSelectionChannelBlockFactory>(StringBuffer, Localization, Check, Session),
      std::make_shared<TPluginAreaIteratorBlockFactory>(Session, Undo, nullptr, nullptr),
      std::make_shared<TPluginHostPixelFetcherBlockFactory>(),
      std::make_shared<TPluginConvertBlockFactory>(Documents),
      std::make_shared<TPluginGuidesBlockFactory>(),
      std::make_shared<TPluginSettingsStorageBlockFactory>(StringBuffer, SettingsFile),
      std::make_shared<TPluginMemoryBlockFactory>(),
      std::make_shared<TPluginDialogsBlockFactory>(Dialogs, Localization, StringBuffer),
      std::make_shared<TPluginHostFileOpenSaveBlockFactory>(StringBuffer, Session),
      std::make_shared<TPluginFontsBlockFactory>(StringBuffer, std::make_shared<TFakeFontsManager>()),
      std::make_shared<TPluginExifBlockFactory>(),
      std::make_shared<TPluginNotificationDialogBlockFactory>(Dialogs, nullptr),
      std::make_shared<TPluginMenuItemBlockFactory>(MenuItems, StringBuffer, Session),
      std::make_shared<TPluginUIAutomationBlockFactory>(StringBuffer),
      std::make_shared<TPluginPreferencesPageBlockFactory>(
          Session, PreferencesPlugin ? std::vector<std::shared_ptr<IPreferencesPlugin>>{PreferencesPlugin}
                                     : std::vector<std::shared_ptr<IPreferencesPlugin>>{})}, ExtraBlocks);
  std::shared_ptr<TPluginHost> Host = std::make_shared<TPluginHost>(Blocks, Messenger, Localization, StringBuffer,
                                                                    MenuItems, Session, Undo, Selection);
};

// Documents 8 or 16 bits deep with a white background and a painted pixel layer.
class BlocksTest : public TesselMemoryTest {
 protected:
  // Holds the settings file and the plug-in cache written during SetUp.
  TScratchFolder Folder{"blocks"};
  std::unique_ptr<TBlocksHostParts> Parts;
  // Owns the documents, while the window list in Parts only receives raw pointers to them.
  std::vector<std::unique_ptr<TDocumentData>> Docs;

  // The manager gets 256 << 20 = 268435456 bytes before any document or host part exists.
  // PrepareSettings runs after Initialize but before RegisterPlugins, so the settings file is in
  // place when modules register. The GCC build is always registered and the Clang build only when
  // VELVORIN_HAVE_CLANG_PLUGINS is nonzero.
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(256 << 20);
    Parts = std::make_unique<TBlocksHostParts>(SettingsFile(), ExtraBlocks(), PreferencesPlugin());
    Parts->Host->Initialize();
    PrepareSettings();
    std::vector<TPluginRegisterItem> items{{TestPluginFile("BlocksGcc"), true}};
    if (VELVORIN_HAVE_CLANG_PLUGINS) items.push_back({TestPluginFile("BlocksClang"), true});
    AddPlugins(items);
    Parts->Host->RegisterPlugins(Folder.File("Plugin Cache"), items);
  }
  std::string SettingsFile() const { return Folder.File("Plugin Settings.xml"); }
  // Settings in place before the plug-ins register, and further modules to register.
  virtual void PrepareSettings() {}
  virtual void AddPlugins(std::vector<TPluginRegisterItem>&) {}
  virtual std::vector<std::shared_ptr<IPluginHostBlock>> ExtraBlocks() { return {}; }
  virtual std::shared_ptr<IPreferencesPlugin> PreferencesPlugin() { return nullptr; }
  // The host is released and its parts destroyed before the documents they point at are freed, and
  // the base teardown runs last, after everything that used its memory manager.
  void TearDown() override {
    Parts->Host->Release();
    Parts.reset();
    Docs.clear();
    TesselMemoryTest::TearDown();
  }

  // A document in a window of its own: background white, a layer 100 x 80 at (10, 5)
  // holding a colour ramp, active.
  TDocumentData* AddDocument(TTesselColorMode Mode, int32_t Width = 120, int32_t Height = 90) {
    auto doc = std::make_unique<TDocumentData>("", Width, Height, 72, Mode, "New", 10, false, "Velvorin");
    doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    doc->Layer()->NewPixel("Layer 1", 100, 80, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, 1);
    TPixelLayer* layer = doc->Layer()->Active();
    // The rectangle spans exactly the layer's 100 x 80 pixels, starting at document (10, 5).
    layer->SetLocation(TFloatRect{10, 5, 110, 85});
    FillRamp(*layer->Pixel());
    TDocumentData* data = doc.get();
    Parts->Documents->Add(data);
    Docs.push_back(std::move(doc));
    return data;
  }
  // A Bpp of 4 is treated as 8-bit BGRA order per the shown channel use, and any other depth as
  // four 16-bit channels. At pixel (3, 2) the 8-bit ramp gives 6, 6, 5, 255, and the 16-bit ramp
  // gives 900, 800, 750, 32768. On the default 100 x 80 layer no 8-bit channel wraps; the largest
  // value is x * 2 = 198.
  static void FillRamp(TTesselBitmap& Bitmap) {
    const int32_t w = Bitmap.Width(), h = Bitmap.Height(), bpp = Bitmap.Bpp();
    std::vector<uint8_t> pixels(size_t(w) * h * bpp);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = &pixels[(size_t(y) * w + x) * bpp];
        if (bpp == 4) {
          p[0] = uint8_t(x * 2), p[1] = uint8_t(y * 3), p[2] = uint8_t(x + y), p[3] = 255;
        } else {
          auto* q = reinterpret_cast<uint16_t*>(p);
          q[0] = uint16_t(x * 300), q[1] = uint16_t(y * 400), q[2] = uint16_t((x + y) * 150), q[3] = 32768;
        }
      }
    TTesselBitmapHelper::WriteRect(Bitmap, 0, 0, w, h, pixels.data());
  }
  // Returns the whole bitmap as tightly packed rows of Width * Bpp bytes, the same layout FillRamp
  // writes.
  static std::vector<uint8_t> Pixels(TTesselBitmap& Bitmap) {
    std::vector<uint8_t> pixels(size_t(Bitmap.Width()) * Bitmap.Height() * Bitmap.Bpp());
    TTesselBitmapHelper::ReadRect(Bitmap, 0, 0, Bitmap.Width(), Bitmap.Height(), pixels.data());
    return pixels;
  }

  // Old reports are cleared first, so a key left over from an earlier run cannot satisfy Value.
  // The entry name is the prefix, an underscore and the scenario, as in "GCCB_" followed by the
  // scenario. By default the run creates an undo step.
  TPluginHostApplyResult Run(TDocumentData* Doc, const std::string& Prefix, const std::string& Scenario,
                             TPluginHostApplyOptions Options = {TPluginHostApplyOption::CreateUndo}) {
    Parts->Report->Values.clear();
    return Parts->Host->ApplyFilter(Doc, Prefix + "_" + Scenario, Options);
  }
  // A missing key records a non-fatal failure and yields INT64_MIN, so the test goes on and any
  // comparison with the result also fails.
  int64_t Value(const std::string& Key) {
    auto it = Parts->Report->Values.find(Key);
    EXPECT_NE(it, Parts->Report->Values.end()) << "no value " << Key;
    return it == Parts->Report->Values.end() ? INT64_MIN : it->second;
  }
};

// The prefixes of the test plug-in's builds: one per C compiler present.
inline std::vector<std::string> BlocksPluginPrefixes() {
  // The prefixes match the builds SetUp registers: "GCCB" always, and "CLANGB" only under the same
  // condition that registers the Clang module.
  std::vector<std::string> prefixes{"GCCB"};
  if (VELVORIN_HAVE_CLANG_PLUGINS) prefixes.push_back("CLANGB");
  return prefixes;
}

}  // namespace velvorin::testing
