/*
 * Fakes that derive from TFake put their owner name in front of each entry, so an entry reads like
 * "PenTablet.Initialize" or "Resources.Initialize path", and tests look entries up with TJournal's
 * Has, Index and Starting. Aggregate fakes such as TFakePresets, TFakeTools and TFakePalettes
 * build their parts on the same journal, so the calls of nested collaborators land in one
 * sequence. Fakes that take part in sessions keep a copy of what they were given in a public
 * Loaded field and write fixed keys when saving, so a test can check both directions of a session
 * round trip. Many queries the steps do not use answer with empty, false, -1 or null results and
 * note nothing.
 */
#pragma once
// Fakes of every collaborator of the start-up and shut-down steps. Each notes its
// calls ("Owner.Method" or "Owner.Method argument") in one shared journal, so tests
// see the order of calls across all of them; a call named in Failing throws.
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "document/DocumentData.h"
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/interfaces/Clipboard.h"
#include "document/fonts/interfaces/FontsManager.h"
#include "input/interfaces/Gestures.h"
#include "input/interfaces/PenCalibration.h"
#include "input/interfaces/PenTablet.h"
#include "paintcore/interfaces/PaintCore.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "presets/interfaces/BitmapCache.h"
#include "presets/interfaces/Presets.h"
#include "presets/interfaces/PresetsMigrator.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/ProductUpdater.h"
#include "services/interfaces/RecoveryInformation.h"
#include "services/interfaces/StandardResources.h"
#include "services/interfaces/UnhandledExceptionHandler.h"
#include "tools/interfaces/Tools.h"
#include "ui/controls/interfaces/ControlSet.h"
#include "workspace/interfaces/Frames.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin::testing {

// All fakes built on the same pointer share one journal. The mutex guards only the call list,
// while Failing is a plain set that a test fills before it runs the step under test.
class TJournal {
 public:
  // Records the call before it checks Failing, so a failing call still appears in the journal and
  // tests can see how far a step got. The lock scope ends before the throw. Failing is matched
  // against the whole string, argument included: if Failing holds "Resources.Initialize", a call
  // noted as "Resources.Initialize some/path" does not throw.
  void Note(const std::string& Call) {
    {
      std::lock_guard lock(FLock);
      FCalls.push_back(Call);
    }
    if (Failing.count(Call)) throw std::runtime_error(Call + " failed");
  }
  // Returns a copy taken under the lock, so callers can iterate it while other threads keep noting
  // calls.
  std::vector<std::string> Calls() const {
    std::lock_guard lock(FLock);
    return FCalls;
  }
  bool Has(const std::string& Call) const { return Index(Call) >= 0; }
  // Position of the first such call, -1 when it was not made.
  int Index(const std::string& Call) const {
    // Works on one snapshot and finds only the first match: with calls A, B, A, Index("A") is 0
    // and the repeat is never reported.
    const auto calls = Calls();
    const auto found = std::find(calls.begin(), calls.end(), Call);
    return found == calls.end() ? -1 : static_cast<int>(found - calls.begin());
  }
  // The calls that begin with prefix, in order.
  std::vector<std::string> Starting(const std::string& Prefix) const {
    std::vector<std::string> result;
    // rfind at position 0 only tests whether the call starts with Prefix. The match is character
    // by character, so "Brush" also picks up "Brushes.LoadSession" while "Brush." does not, and an
    // empty prefix returns every call.
    for (const auto& call : Calls())
      if (call.rfind(Prefix, 0) == 0) result.push_back(call);
    return result;
  }
  // Calls written exactly as they are noted. Each one, once recorded, throws std::runtime_error
  // whose text is the call followed by " failed".
  std::set<std::string> Failing;

 private:
  mutable std::mutex FLock;
  std::vector<std::string> FCalls;
};
using TJournalPtr = std::shared_ptr<TJournal>;

// Base of the fakes: the journal and the owner's name.
class TFake {
 public:
  // Journal must be non-null, because every Note dereferences it.
  TFake(TJournalPtr Journal, std::string Name) : FJournal(std::move(Journal)), FName(std::move(Name)) {}

 protected:
  void Note(const std::string& Method, const std::string& Argument = {}) const {
    // Builds "Name.Method" and adds a space and the argument only when one is given, e.g.
    // "Resources.Initialize" versus "Resources.Initialize path". An empty argument therefore reads
    // the same as no argument.
    FJournal->Note(FName + "." + Method + (Argument.empty() ? "" : " " + Argument));
  }
  TJournalPtr FJournal;
  // The prefix of every entry. Some fakes also use it to build the session keys they write.
  std::string FName;
};

// Lists the names of the sources in the set in enum order, joined by commas with no spaces. An
// empty set gives an empty string, so Enable then notes just "ExceptionHandler.Enable".
inline std::string SourcesText(TExceptionSources Sources) {
  std::string text;
  for (size_t i = 0; i < EnumCount<TExceptionSource>(); ++i)
    if (Sources.Contains(static_cast<TExceptionSource>(i)))
      text += (text.empty() ? "" : ",") + EnumName(static_cast<TExceptionSource>(i));
  return text;
}

// TFake is a private base of this fake and of the other fakes, so Note is reachable only from
// inside them and callers see just the interface.
class TFakeExceptionHandler : public IUnhandledExceptionHandler, TFake {
 public:
  explicit TFakeExceptionHandler(TJournalPtr J) : TFake(std::move(J), "ExceptionHandler") {}
  // The comma operator notes the call first and then returns true. When the call is in Failing,
  // the exception leaves before any value is returned.
  bool Enable(TExceptionSources Sources) override { return Note("Enable", SourcesText(Sources)), true; }
  bool Disable(TExceptionSources Sources) override { return Note("Disable", SourcesText(Sources)), true; }
};

class TFakeMigrator : public IPresetsMigrator, TFake {
 public:
  explicit TFakeMigrator(TJournalPtr J) : TFake(std::move(J), "PresetsMigrator") {}
  // Notes the call and always reports false.
  bool Migrate() override { return Note("Migrate"), false; }
};

class TFakeResources : public IStandardResources, TFake {
 public:
  explicit TFakeResources(TJournalPtr J) : TFake(std::move(J), "Resources") {}
  void Initialize(const std::string& Path) override { Note("Initialize", Path); }
  void Release() override { Note("Release"); }
  // The queries on the resources note nothing and report an empty store.
  std::vector<std::string> GetFiles(const std::string&, const std::string&) override { return {}; }
  std::vector<std::string> GetFolders(const std::string&) override { return {}; }
  bool Exists(const std::string&) override { return false; }
  std::unique_ptr<std::istream> Load(const std::string&) override { return nullptr; }
  bool Copy(const std::string&, const std::string&) override { return false; }
};

class TFakeUpdater : public IProductUpdater, TFake {
 public:
  explicit TFakeUpdater(TJournalPtr J) : TFake(std::move(J), "Updater") {}
  void Initialize() override { Note("Initialize"); }
  // The session calls and the update queries are not noted. They report success, no update and not
  // busy.
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  void CheckScheduled() override { Note("CheckScheduled"); }
  TProductUpdaterInstallResult Install() override { return TProductUpdaterInstallResult::NoUpdate; }
  bool IsBusy() override { return false; }
  bool HasUpdate() override { return false; }
};

class TFakeBitmapCache : public IBitmapCache, TFake {
 public:
  explicit TFakeBitmapCache(TJournalPtr J) : TFake(std::move(J), "BitmapCache") {}
  // Notes the file name it is given and reports success.
  bool Initialize(const std::string& FileName) override { return Note("Initialize", FileName), true; }
  // Previews are never asked for during start-up.
  bool Exists(TBitmapCacheGroup, const TGUID&, TPreviewSize) override { return false; }
  bool Add(TBitmapCacheGroup, const TGUID&, const TBitmapSurface*) override { return false; }
  std::unique_ptr<TBitmapSurface> Get(TBitmapCacheGroup, const TGUID&, TPreviewSize) override { return nullptr; }
  bool Update(TBitmapCacheGroup, const TGUID&, const TBitmapSurface*) override { return false; }
  bool Delete(TBitmapCacheGroup, const TGUID&) override { return false; }
  bool Clear() override { return true; }
};

class TFakePaintCore : public IPaintCore, TFake {
 public:
  explicit TFakePaintCore(TJournalPtr J) : TFake(std::move(J), "PaintCore") {}
  void Initialize() override { Note("Initialize"); }
  // Strokes are never painted during start-up.
  bool StartPainting(const TPaintCorePaintSettings&, const TPaintCorePaintInput&) override { return false; }
  bool StartPainting(const TPaintCorePaintSettings&, TPaintCoreBrushData*, const TPaintCorePaintInput&) override {
    return false;
  }
  bool PaintTo(const TPaintCorePaintInput&) override { return false; }
  bool PaintTo(const TPaintCorePaintInput&, const TPaintCorePaintInput&) override { return false; }
  bool StopPainting(const TPaintCorePaintInput&) override { return false; }
  bool CancelPainting() override { return false; }
  bool IsPainting() const override { return false; }
};

class TFakeFonts : public IFontsManager, TFake {
 public:
  explicit TFakeFonts(TJournalPtr J) : TFake(std::move(J), "Fonts") {}
  void Initialize() override { Note("Initialize"); }
  // The start-up step only initialises the manager.
  int32_t Count() override { return 0; }
  // Count is zero, so any lookup by name or index throws out_of_range and notes nothing. This
  // exception does not come from the journal's Failing set.
  TFontsManagerFont GetFont(const std::string&) override { throw std::out_of_range("no fonts"); }
  TFontsManagerFont GetFont(int32_t) override { throw std::out_of_range("no fonts"); }
  int32_t IndexOf(const std::string&) override { return -1; }
};

class TFakePluginHost : public IPluginHost, TFake {
 public:
  explicit TFakePluginHost(TJournalPtr J) : TFake(std::move(J), "PluginHost") {}
  void Initialize() override { Note("Initialize"); }
  TPluginInterface* GetInterface() override { return nullptr; }
  // Hands out the address of FRegistry, so the pointer is the same on each call for one host and
  // differs between hosts. TFakeInternalPlugin compares against it by address only.
  TPluginRegistry* GetRegistry() override { return reinterpret_cast<TPluginRegistry*>(&FRegistry); }
  void RegisterPlugins(const std::string& CacheFile,
                       const std::vector<TPluginRegisterItem>& Items) override {
    // Notes only the cache file. The items are copied into the public Items so a test can check
    // what was registered.
    Note("RegisterPlugins", CacheFile);
    this->Items = Items;
  }
  void Release() override { Note("Release"); }
  // The calls a document or filter makes; start-up and shut-down make none of them.
  void Show() override {}
  std::vector<std::shared_ptr<IPluginHostBlock>> GetBlocks() override { return {}; }
  bool IsSupported(const std::string&) override { return false; }
  bool SupportsFormat(TPluginHostFormatKind, const std::string&) override { return false; }
  bool SupportsDocument(const std::string&, TDocumentData*) override { return false; }
  std::unique_ptr<TDocumentData> OpenDocument(const std::string&) override { return nullptr; }
  std::unique_ptr<TDocumentData> ImportDocument(const std::string&) override { return nullptr; }
  bool SaveDocument(TDocumentData*, const std::string&, TPluginHostSaveOptions) override { return false; }
  TPluginHostApplyResult ApplyFilter(TDocumentData*, const std::string&, TPluginHostApplyOptions) override {
    return {};
  }
  void ShowAbout(const std::string&) override {}
  void SendSelector(const std::string&, int32_t) override {}
  bool UpdateMenu(const std::string&) override { return false; }
  // The items from the latest RegisterPlugins call. They are replaced on each call and are empty
  // before the first.
  std::vector<TPluginRegisterItem> Items;

 private:
  int FRegistry = 0;
};

class TFakeInternalPlugin : public IPluginHostInternalPlugin, TFake {
 public:
  // Expected is meant to be the pointer from a TFakePluginHost's GetRegistry. Name becomes the
  // plugin's journal prefix.
  TFakeInternalPlugin(TJournalPtr J, std::string Name, TPluginRegistry* Expected)
      : TFake(std::move(J), std::move(Name)), FExpected(Expected) {}
  void Register(TPluginRegistry& Registry) override {
    // Records whether the registry passed in is the expected one. With Name "Text" and the host's
    // registry, the entry reads "Text.Register host registry".
    Note("Register", &Registry == FExpected ? "host registry" : "other registry");
  }

 private:
  TPluginRegistry* FExpected;
};

// Notes the calls the steps make; the slots they never call do nothing.
template <class TLibrary>
class TFakeLibrary : public TLibrary, TFake {
 public:
  using TItem = typename TLibrary::TItem;
  using TData = typename TLibrary::TData;
  // Name serves as the journal prefix and as the start of the key that SaveSession writes.
  TFakeLibrary(TJournalPtr J, std::string Name) : TFake(std::move(J), std::move(Name)) {}
  bool LoadPresets(const std::string& Folder) override { return Note("LoadPresets", Folder), true; }
  bool LoadSession(const TSessionValues* Values) override {
    // The note comes first, so a LoadSession listed in Failing throws before Loaded changes. A
    // null Values clears Loaded to an empty set.
    Note("LoadSession");
    Loaded = Values ? *Values : TSessionValues{};
    return true;
  }
  bool SaveSession(TSessionValues* Values) override {
    // Values must be non-null. With Name "Gradient" this writes key "Gradient.Active" as "1" after
    // the note, so a failing save writes nothing.
    Note("SaveSession");
    (*Values)[FName + ".Active"] = "1";
    return true;
  }
  void Clear() override {}
  TGUID GetActiveItem() override { return {}; }
  void SetActiveItem(const TGUID&) override {}
  std::vector<TGUID> AddItems(const std::string&) override { return {}; }
  void ArrangeItem(const TGUID&, TPresetLibraryArrangePosition) override {}
  void RemoveItem(const TGUID&) override {}
  std::vector<std::shared_ptr<TItem>> Items() override { return {}; }
  std::shared_ptr<TItem> GetItem(const TGUID&) override { return nullptr; }
  std::shared_ptr<const TData> GetActiveItemData(bool) override { return nullptr; }
  TGUID AddItem(const TGUID&, const std::string&, const TData&) override { return {}; }
  // Holds what the latest LoadSession was given.
  TSessionValues Loaded;
};

// Adds the paper overloads to the generic fake. The using line re-exposes the generic AddItem,
// which these overloads would otherwise hide, and the class inherits the journal-and-name
// constructor.
class TFakePaperLibrary : public TFakeLibrary<IPaperLibrary> {
 public:
  using TFakeLibrary::AddItem;
  using TFakeLibrary::TFakeLibrary;
  // The paper-specific calls do nothing and note nothing.
  TGUID AddItem(const TGUID&, const std::string&, const TPaintCoreBuffer&, float, int16_t, int16_t, bool) override {
    return {};
  }
  void AdjustActiveItem(float, int16_t, int16_t, bool) override {}
};

class TFakeLayouts : public IPalettesLayoutLibrary, TFake {
 public:
  explicit TFakeLayouts(TJournalPtr J) : TFake(std::move(J), "Layouts") {}
  bool LoadPresets(const std::string& Folder) override { return Note("LoadPresets", Folder), true; }
  bool LoadSession(const TSessionValues* Values) override {
    // Unlike TFakeLibrary, Loaded is set before the note, so it changes even when LoadSession is
    // in Failing.
    Loaded = Values ? *Values : TSessionValues{};
    return Note("LoadSession"), true;
  }
  // The key is written before the note, so a failing SaveSession still leaves key "Layout" set to
  // "Painting". This key has no name prefix.
  bool SaveSession(TSessionValues* Values) override {
    (*Values)["Layout"] = "Painting";
    return Note("SaveSession"), true;
  }
  // Returns whatever the latest LoadSession stored, so the layout a test passes in comes straight
  // back out.
  TPalettesLayoutData GetActiveData() override { return Loaded; }
  void SetActiveData(const TPalettesLayoutData*) override {}
  std::vector<std::shared_ptr<IPalettesLayoutItem>> Items() override { return {}; }
  int32_t IndexOf(const std::string&) override { return -1; }
  std::shared_ptr<IPalettesLayoutItem> GetItem(const TGUID&) override { return nullptr; }
  bool DeleteItem(const TGUID&) override { return false; }
  bool AddItem(const std::string&, const TPalettesLayoutData&) override { return false; }
  TSessionValues Loaded;
};

class TFakeBrushes : public IBrushLibrary, TFake {
 public:
  explicit TFakeBrushes(TJournalPtr J) : TFake(std::move(J), "Brushes") {}
  // Notes the cache file it is given.
  void Initialize(const std::string& CacheFile) override { Note("Initialize", CacheFile); }
  bool LoadBrushes(const std::string& Folder) override { return Note("LoadBrushes", Folder), true; }
  bool LoadSession(const TSessionValues*) override { return Note("LoadSession"), true; }
  // Values must be non-null. The key "Brushes.Active" gets "7" before the note, so it is written
  // even when the call fails.
  bool SaveSession(TSessionValues* Values) override {
    (*Values)["Brushes.Active"] = "7";
    return Note("SaveSession"), true;
  }
  void Release() override { Note("Release"); }
  // The start-up and session steps use nothing further of the library.
  const TBrushCategoryList& Categories() override { return FNoCategories; }
  TGUID GetActiveCategory() override { return {}; }
  void SetActiveCategory(const TGUID&) override {}
  TGUID GetActiveVariant() override { return {}; }
  void SetActiveVariant(const TGUID&) override {}
  std::shared_ptr<IBrushCategory> GetCategory(const TGUID&) override { return nullptr; }
  std::shared_ptr<IBrushVariant> GetVariant(const TGUID&) override { return nullptr; }
  TGUID AddVariant(const std::string&, const TGUID&) override { return {}; }
  TGUID AddVariant(const std::string&, const std::string&) override { return {}; }
  TGUID AddVariant(const TGUID&, const std::string&, const TGUID&) override { return {}; }
  TGUID AddVariant(const TGUID&, const std::string&, const std::string&) override { return {}; }
  void ArrangeCategory(const TGUID&, TBrushLibraryArrangePosition) override {}
  void ArrangeVariant(const TGUID&, TBrushLibraryArrangePosition) override {}
  void RemoveCategory(const TGUID&) override {}
  void RemoveVariant(const TGUID&) override {}
  void MoveVariant(const TGUID&, const TGUID&) override {}
  void MoveVariant(const TGUID&, const std::string&) override {}
  void SetDefaultVariant(const TGUID&) override {}
  void RestoreDefaultVariant(const TGUID&) override {}
  void RestoreAllDefaultVariants() override {}

 private:
  // Stays empty. Categories returns a reference to it, which stays valid as long as the fake
  // lives.
  TBrushCategoryList FNoCategories;
};

class TFakeColorSet : public IColorSetLibrary, TFake {
 public:
  explicit TFakeColorSet(TJournalPtr J) : TFake(std::move(J), "ColorSet") {}
  // The argument after the flag reads "append" or "replace".
  void LoadDefault(bool Append) override { Note("LoadDefault", Append ? "append" : "replace"); }
  bool LoadFromFile(const std::string& FileName, bool Append) override {
    // A call like LoadFromFile("colors.txt", true) notes "ColorSet.LoadFromFile colors.txt
    // append".
    return Note("LoadFromFile", FileName + (Append ? " append" : " replace")), true;
  }
  bool SaveToFile(const std::string& FileName) override { return Note("SaveToFile", FileName), true; }
  // The list itself is never used by the steps.
  int32_t AddSwatch(const TColorRGB8&) override { return 0; }
  TColorRGB8 GetSwatch(int32_t) override { return {}; }
  bool SetSwatch(int32_t, const TColorRGB8&) override { return false; }
  bool DeleteSwatch(int32_t) override { return false; }
  int32_t SwatchCount() override { return 0; }
  std::vector<TColorRGB8> Swatches() override { return {}; }
  bool SortSwatches(TColorSetSortOrder, bool) override { return false; }
  bool CaptureSwatches(TTesselBitmap*, const TRect&, uint8_t, bool) override { return false; }
};

class TFakeSizes : public IDocumentSizePresets, TFake {
 public:
  explicit TFakeSizes(TJournalPtr J) : TFake(std::move(J), "Sizes") {}
  // Names only two exact sets, Custom alone and Default alone. An empty set or any combination,
  // such as Custom with Default, becomes "other".
  static std::string FlagsText(TPresetFlags Flags) {
    return Flags == TPresetFlags{TPresetFlag::Custom} ? "Custom"
           : Flags == TPresetFlags{TPresetFlag::Default} ? "Default" : "other";
  }
  bool LoadFromFile(const std::string& FileName, TPresetFlags Flags) override {
    // So LoadFromFile("sizes.xml", Custom) is noted as "Sizes.LoadFromFile sizes.xml Custom".
    return Note("LoadFromFile", FileName + " " + FlagsText(Flags)), true;
  }
  bool SaveToFile(const std::string& FileName, TPresetFlags Flags) override {
    return Note("SaveToFile", FileName + " " + FlagsText(Flags)), true;
  }
  int32_t IndexOf(const std::string&) override { return -1; }
  int32_t IndexOf(const TSizePreset&) override { return -1; }
  int32_t AddPreset(const TSizePreset&) override { return 0; }
  bool DeletePreset(int32_t) override { return false; }
  TSizePreset GetPreset(int32_t) override { return {}; }
  int32_t PresetCount() override { return 0; }
};

// Not a TFake itself: it notes nothing, and each library it hands out writes to the journal it was
// built with. Some journal prefixes differ from the member names: Colors notes as "ColorSet" and
// ShapeLibrary as "CustomShape".
class TFakePresets : public IPresets {
 public:
  explicit TFakePresets(const TJournalPtr& J)
      : Sizes(std::make_shared<TFakeSizes>(J)),
        BrushLibrary(std::make_shared<TFakeBrushes>(J)),
        CapturedLibrary(std::make_shared<TFakeLibrary<ICapturedLibrary>>(J, "Captured")),
        PaperLibrary(std::make_shared<TFakePaperLibrary>(J, "Paper")),
        ImagestampLibrary(std::make_shared<TFakeLibrary<IImagestampLibrary>>(J, "Imagestamp")),
        GradientLibrary(std::make_shared<TFakeLibrary<IGradientLibrary>>(J, "Gradient")),
        Colors(std::make_shared<TFakeColorSet>(J)),
        Layouts(std::make_shared<TFakeLayouts>(J)),
        ShapeLibrary(std::make_shared<TFakeLibrary<ICustomShapeLibrary>>(J, "CustomShape")) {}
  std::shared_ptr<IDocumentSizePresets> DocumentSizes() override { return Sizes; }
  std::shared_ptr<IBrushLibrary> Brushes() override { return BrushLibrary; }
  std::shared_ptr<ICapturedLibrary> Captured() override { return CapturedLibrary; }
  std::shared_ptr<IPaperLibrary> Paper() override { return PaperLibrary; }
  std::shared_ptr<IImagestampLibrary> Imagestamp() override { return ImagestampLibrary; }
  std::shared_ptr<IGradientLibrary> Gradient() override { return GradientLibrary; }
  std::shared_ptr<IColorSetLibrary> ColorSet() override { return Colors; }
  std::shared_ptr<IPalettesLayoutLibrary> PalettesLayout() override { return Layouts; }
  std::shared_ptr<ICustomShapeLibrary> CustomShape() override { return ShapeLibrary; }

  // The parts are kept as concrete types so a test can read fields such as Loaded that the
  // interfaces do not expose.
  std::shared_ptr<TFakeSizes> Sizes;
  std::shared_ptr<TFakeBrushes> BrushLibrary;
  std::shared_ptr<TFakeLibrary<ICapturedLibrary>> CapturedLibrary;
  std::shared_ptr<TFakePaperLibrary> PaperLibrary;
  std::shared_ptr<TFakeLibrary<IImagestampLibrary>> ImagestampLibrary;
  std::shared_ptr<TFakeLibrary<IGradientLibrary>> GradientLibrary;
  std::shared_ptr<TFakeColorSet> Colors;
  std::shared_ptr<TFakeLayouts> Layouts;
  std::shared_ptr<TFakeLibrary<ICustomShapeLibrary>> ShapeLibrary;
};

class TFakeTool : public ITool, TFake {
 public:
  // The journal prefix is the tool's enum name.
  TFakeTool(TJournalPtr J, TToolName Name) : TFake(std::move(J), EnumName(Name)), FToolName(Name) {}
  TToolName Name() override { return FToolName; }
  bool GetInUse() override { return false; }

 private:
  TToolName FToolName;
};

// A tool that keeps its own keys in the section Tools.
class TFakeSessionTool : public TFakeTool, public IToolSession {
 public:
  TFakeSessionTool(const TJournalPtr& J, TToolName Name) : TFakeTool(J, Name), FJournal(J) {}
  bool LoadSession(const TSessionValues* Values) override {
    // Every instance notes under "Brush." whatever its Name. Values must be non-null, and Loaded
    // is updated only after the note succeeds.
    FJournal->Note("Brush.LoadSession");
    Loaded = *Values;
    return true;
  }
  bool SaveSession(TSessionValues* Values) override {
    // Writes "Brush.Size" as "12" only after the note, so a failing save leaves Values untouched.
    FJournal->Note("Brush.SaveSession");
    (*Values)["Brush.Size"] = "12";
    return true;
  }
  // Holds what the latest LoadSession was given.
  TSessionValues Loaded;

 private:
  // A second reference to the journal. It is needed because TFake is a private base of TFakeTool,
  // so the FJournal there cannot be reached from this class.
  TJournalPtr FJournal;
};

class TFakeTools : public ITools, TFake {
 public:
  // The brush and hand tools share the journal, and only the brush tool takes part in sessions.
  explicit TFakeTools(const TJournalPtr& J)
      : TFake(J, "Tools"),
        BrushTool(std::make_shared<TFakeSessionTool>(J, TToolName::Brush)),
        HandTool(std::make_shared<TFakeTool>(J, TToolName::Hand)) {}
  void Initialize() override {
    Note("Initialize");
    // Leaves "Brush" as the active tool, which SaveTo writes out unless LoadFrom changed it.
    Active = "Brush";
  }
  bool LoadFrom(const TSessionValues* Values) override {
    Note("LoadFrom");
    // A missing "Active" key keeps the current value. A null Values is still noted and reported as
    // false.
    if (Values && Values->count("Active")) Active = Values->at("Active");
    return Values != nullptr;
  }
  // Values must be non-null. "Active" is written before the note, so the key is set even when
  // SaveTo fails.
  bool SaveTo(TSessionValues* Values) override {
    (*Values)["Active"] = Active;
    return Note("SaveTo"), true;
  }
  // The hand tool comes first, so a step walking the tools meets a tool without session support
  // before the brush.
  std::vector<std::shared_ptr<ITool>> GetTools() override { return {HandTool, BrushTool}; }
  std::shared_ptr<ITool> GetActive() override { return nullptr; }
  std::string Active;
  std::shared_ptr<TFakeSessionTool> BrushTool;
  std::shared_ptr<TFakeTool> HandTool;
};

class TFakePenTablet : public IPenTablet, TFake {
 public:
  explicit TFakePenTablet(TJournalPtr J) : TFake(std::move(J), "PenTablet") {}
  void Initialize() override { Note("Initialize"); }
  void Release() override { Note("Release"); }
  // Reports no tablet attached and an empty description.
  bool IsPresent() override { return false; }
  std::string GetDescription() override { return {}; }
};

// Writes its pressure power into the preferences when released, as the real one does.
class TFakePenCalibration : public IPenCalibration, TFake {
 public:
  // Preferences must be non-null, because Release writes through it.
  TFakePenCalibration(TJournalPtr J, std::shared_ptr<IPreferences> Preferences)
      : TFake(std::move(J), "PenCalibration"), FPreferences(std::move(Preferences)) {}
  void Initialize() override { Note("Initialize"); }
  void Release() override {
    // The note comes first, so a Release in Failing leaves the preferences unchanged. With the
    // default Power, the PenPressurePower entry becomes 137.
    Note("Release");
    FPreferences->SetValue(TPreferencesEntry::PenPressurePower, Power);
  }
  // A test may change Power before Release to check that the value reaches the preferences.
  int32_t Power = 137;

 private:
  std::shared_ptr<IPreferences> FPreferences;
};

class TFakeSharedResources : public ISharedResources, TFake {
 public:
  explicit TFakeSharedResources(TJournalPtr J) : TFake(std::move(J), "SharedResources") {}
  void Initialize() override { Note("Initialize"); }
  // Returns a non-null pointer fixed for this instance, so TFakeControlSet notes
  // "SetMessageDialogImages set" when it is passed on.
  TSvgImageList* MessageImageList() override { return reinterpret_cast<TSvgImageList*>(&FImages); }

 private:
  int FImages = 0;
};

class TFakePalette : public IPalette, TFake {
 public:
  TFakePalette(TJournalPtr J, std::string Name) : TFake(std::move(J), std::move(Name)) {}
  bool LoadSession(const TSessionValues* Values) override {
    // Values must be non-null. The copy happens before the note, so Loaded changes even for a
    // failing call.
    Loaded = *Values;
    return Note("LoadSession"), true;
  }
  // The key is the name plus ".Visible", e.g. "Layers.Visible" set to "True". It is written before
  // the note.
  bool SaveSession(TSessionValues* Values) override {
    (*Values)[FName + ".Visible"] = "True";
    return Note("SaveSession"), true;
  }
  // The ID and the title are both the name.
  std::string ID() override { return FName; }
  std::string GetTitle() override { return FName; }
  TPaletteKind GetKind() override { return TPaletteKind::Default; }
  TSessionValues Loaded;
};

class TFakePalettes : public IPalettes, TFake {
 public:
  // The palettes are named "Layers" and "Colors". The second notes under "Colors.", while the
  // color set library of TFakePresets notes under "ColorSet.".
  explicit TFakePalettes(const TJournalPtr& J)
      : TFake(J, "Palettes"),
        Layers(std::make_shared<TFakePalette>(J, "Layers")),
        Colors(std::make_shared<TFakePalette>(J, "Colors")) {}
  void Initialize() override { Note("Initialize"); }
  // Layers first, then Colors.
  std::vector<std::shared_ptr<IPalette>> GetAll() override { return {Layers, Colors}; }
  void Release() override { Note("Release"); }
  // Lookup by ID finds nothing, even for "Layers". Visibility and layout values are neither kept
  // nor noted.
  std::shared_ptr<IPalette> Get(const std::string&) override { return nullptr; }
  bool GetVisible(const std::string&) override { return false; }
  void SetVisible(const std::string&, bool) override {}
  bool LoadFrom(const TPalettesLayoutValues*) override { return false; }
  bool SaveTo(TPalettesLayoutValues*) override { return false; }
  std::shared_ptr<TFakePalette> Layers, Colors;
};

class TFakeFrames : public IFrames, TFake {
 public:
  explicit TFakeFrames(TJournalPtr J) : TFake(std::move(J), "Frames") {}
  // Initialize is the only call here, and it is noted.
  void Initialize() override { Note("Initialize"); }
};

class TFakeCustomCursor : public ICustomCursor, TFake {
 public:
  explicit TFakeCustomCursor(TJournalPtr J) : TFake(std::move(J), "CustomCursor") {}
  void Initialize() override { Note("Initialize"); }
  // Maps each cursor to 1000 plus its ordinal. The value with ordinal 2 becomes 1002, and a later
  // SetScrubCursor notes "ControlSet.SetScrubCursor 1002", so a test can see which cursor was
  // passed on.
  TCursor Get(TCustomCursor Cursor) override { return static_cast<TCursor>(1000 + static_cast<int>(Cursor)); }
};

class TFakeKeyboardShortcuts : public IKeyboardShortcuts, TFake {
 public:
  explicit TFakeKeyboardShortcuts(TJournalPtr J) : TFake(std::move(J), "KeyboardShortcuts") {}
  void Initialize() override { Note("Initialize"); }
  void Release() override { Note("Release"); }
  int32_t FindShortcut(TShortCut) override { return -1; }
  int32_t FindShortcutById(TKeyboardShortcutId) override { return -1; }
  TKeyboardShortcut GetShortcut(int32_t) override { return {}; }
  std::vector<TKeyboardShortcut> GetShortcuts() override { return {}; }
  void SetShortcuts(const std::vector<TKeyboardShortcut>&) override {}
};

class TFakeGestures : public IGestures, TFake {
 public:
  explicit TFakeGestures(TJournalPtr J) : TFake(std::move(J), "Gestures") {}
  void Initialize() override { Note("Initialize"); }
  void Release() override { Note("Release"); }
};

class TFakeControlSet : public IControlSet, TFake {
 public:
  explicit TFakeControlSet(TJournalPtr J) : TFake(std::move(J), "ControlSet") {}
  // Dark gives the dark style and every other scheme gives the light one. The choice is not noted.
  TQDLFMXStyleType GetStyleTypeForColorScheme(TColorScheme Scheme) override {
    return Scheme == TColorScheme::Dark ? TQDLFMXStyleType::Dark : TQDLFMXStyleType::Light;
  }
  // Notes the style's enum name.
  void SetStyleType(TQDLFMXStyleType StyleType) override { Note("SetStyleType", EnumName(StyleType)); }
  void SetScrubbingEnabled(bool Enabled) override { Note("SetScrubbingEnabled", Enabled ? "True" : "False"); }
  // Notes the cursor as its integer value.
  void SetScrubCursor(TCursor Cursor) override { Note("SetScrubCursor", std::to_string(Cursor)); }
  void SetMessageDialogImages(TSvgImageList* Images) override {
    Note("SetMessageDialogImages", Images ? "set" : "none");
  }
};

class TFakeRecovery : public IRecoveryInformation, TFake {
 public:
  explicit TFakeRecovery(TJournalPtr J) : TFake(std::move(J), "Recovery") {}
  void Initialize() override { Note("Initialize"); }
  void Release() override { Note("Release"); }
  // Reports no recovery entries.
  std::vector<std::string> Get() override { return {}; }
};

class TFakeClipboard : public IClipboard, TFake {
 public:
  explicit TFakeClipboard(TJournalPtr J) : TFake(std::move(J), "Clipboard") {}
  // Notes the call and reports false.
  bool ClearData() override { return Note("ClearData"), false; }
  TClipboardContent GetContent() override { return TClipboardContent::None; }
  std::shared_ptr<IClipboardData> GetData() override { return nullptr; }
};

// A session entry keeping one key of its section.
class TFakeSessionEntry : public ISessionEntry, TFake {
 public:
  // Name is only the journal prefix. Section and Key decide where the entry's single value goes.
  TFakeSessionEntry(TJournalPtr J, std::string Name, TSessionSection Section, std::string Key,
                    std::string Value)
      : TFake(std::move(J), std::move(Name)), FSection(Section), Key(std::move(Key)), Value(std::move(Value)) {}
  // Returns the section given at construction.
  TSessionSection GetSection() override { return FSection; }
  bool LoadValues(const TSessionValues* Values) override {
    // Notes first, then copies. Values must be non-null.
    Note("LoadValues");
    Loaded = *Values;
    return true;
  }
  // Values must be non-null. Writes Key as Value before the note, so a failing save still leaves
  // the pair in Values.
  bool SaveValues(TSessionValues* Values) override {
    (*Values)[Key] = Value;
    return Note("SaveValues"), true;
  }
  // Holds what the latest LoadValues was given.
  TSessionValues Loaded;

 private:
  TSessionSection FSection;
  std::string Key, Value;
};

}  // namespace velvorin::testing
