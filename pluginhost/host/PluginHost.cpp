/*
 * Connects the application to plug-in modules. Initialize builds the plug-in interface, adds the
 * default blacklist and routes the collector's per-file progress to start-up status messages.
 * RegisterPlugins scans files and folders through a crash-guarded cache and starts the permanent
 * modules; Show and Release then send the later host selectors and tear everything down. Every
 * operation that calls a plug-in runs inside InCall, which sets up the session and custom blocks
 * first and clears them afterwards, even when the body throws. Calls pass through CallPlugin,
 * which moves filter-host calls onto the main thread, and through GuardedCall, which wraps them in
 * the FPU guard. Format plug-ins are chosen by matching the file extension against each registry
 * item's comma-separated extension list.
 */
#include "pluginhost/host/PluginHost.h"

#include <sys/stat.h>

#include <algorithm>

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/history/Item.h"
#include "document/history/LayerProperties.h"
#include "document/history/TextLayerData.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "pluginhost/core/ModuleLoadGuard.h"
#include "pluginhost/core/PluginCollector.h"
#include "pluginhost/core/PluginFPUGuard.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/host/PluginMenuItems.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/StartupShutdown.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

using Log = TLog<TPluginHost>;

namespace {

// Each byte is cast to unsigned char so that bytes above 127 reach std::tolower as non-negative
// values.
std::string ToLower(std::string S) {
  std::transform(S.begin(), S.end(), S.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return S;
}

// The extension without any leading or trailing dots.
std::string FileExtension(const std::string& FileName) {
  // Only the name part is searched, so a dot in a folder name is never taken. Traced examples:
  // "photo.tar.gz" gives "gz", but "photo.png." gives an empty string, because rfind lands on the
  // trailing dot and nothing but dots follows it.
  const std::string name = ExtractFileName(FileName);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot);
  const size_t first = ext.find_first_not_of('.');
  if (first == std::string::npos) return {};
  const size_t last = ext.find_last_not_of('.');
  return ext.substr(first, last - first + 1);
}

// A dot must be followed by at least one character. "dir/photo." and "dir" both give false, and
// RegisterPlugins treats such items as folders.
bool HasExtension(const std::string& FileName) {
  const std::string name = ExtractFileName(FileName);
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && dot + 1 < name.size();
}

}  // namespace

// The list is built once, on first use; Initialize appends it to the interface's blacklist.
const std::vector<std::string>& DefaultBlacklist() {
  static const std::vector<std::string> list{"VELVORIN_FORMAT_READORA", "VELVORIN_FORMAT_WRITEORA",
                                             "VELVORIN_EXTENSION_EXIF", "VELVORIN_EXTENSION_FASTCORE"};
  return list;
}

// Gray16 shares the RGB16 path, and the impasto formats ignore HasImpasto. Any format not listed
// falls back to RGB8, or to RGBImpasto8 when impasto is present. For example, RGBA16 with impasto
// gives RGBAImpasto16.
int PluginColorModeOf(int PixelColorFormat, bool HasImpasto) {
  using F = TTesselColorFormat;
  using M = TPluginColorMode;
  M mode;
  switch (static_cast<F>(PixelColorFormat)) {
    case F::RGBA8: mode = HasImpasto ? M::RGBAImpasto8 : M::RGBA8; break;
    case F::Impasto8: mode = M::RGBImpasto8; break;
    case F::Gray16:
    case F::RGB16: mode = HasImpasto ? M::RGBImpasto16 : M::RGB16; break;
    case F::RGBA16: mode = HasImpasto ? M::RGBAImpasto16 : M::RGBA16; break;
    case F::Impasto16: mode = M::RGBImpasto16; break;
    default: mode = HasImpasto ? M::RGBImpasto8 : M::RGB8; break;
  }
  return static_cast<int>(mode);
}

// The constructor only stores the services; the host does nothing until Initialize has run.
TPluginHost::TPluginHost(std::vector<std::shared_ptr<IPluginHostBlock>> CustomBlocks,
                         std::shared_ptr<IMessenger> Messenger, std::shared_ptr<ILocalization> Localization,
                         std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                         std::shared_ptr<TPluginMenuItems> MenuItems, std::shared_ptr<IPluginHostSession> Session,
                         std::shared_ptr<IPluginHostUndo> Undo, std::shared_ptr<IPluginHostSelection> Selection)
    : FCustomBlocks(std::move(CustomBlocks)),
      FMessenger(std::move(Messenger)),
      FLocalization(std::move(Localization)),
      FStringBuffer(std::move(StringBuffer)),
      FMenuItems(std::move(MenuItems)),
      FSession(std::move(Session)),
      FUndo(std::move(Undo)),
      FSelection(std::move(Selection)) {}

TPluginHost::~TPluginHost() = default;

// A second call does nothing. The interface must exist before the session and the collector, which
// take its registry and loader, and the custom blocks are added last.
void TPluginHost::Initialize() {
  if (FInitialized) return;
  FInitialized = true;
  FInterface = std::make_unique<TPluginInterface>();
  auto& blacklist = FInterface->GetBlacklist();
  blacklist.insert(blacklist.end(), DefaultBlacklist().begin(), DefaultBlacklist().end());
  FSession->Initialize(FInterface.get());
  FCollector = std::make_unique<TPluginCollector>(FInterface->Registry(), FInterface->Loader());
  // The callback captures this, which is sound because the host owns the collector and Release
  // resets it.
  FCollector->OnSearchFile = [this](const std::string& FileName) { SearchFileStatus(FileName); };
  for (const auto& block : FCustomBlocks) FInterface->Blocks().Add(block->BlockId(), block->BlockPtr(), false);
}

// The result is null before Initialize and after Release.
TPluginRegistry* TPluginHost::GetRegistry() { return FInterface ? &FInterface->Registry() : nullptr; }

void TPluginHost::SearchFileStatus(const std::string& FileName) {
  // Only names whose last four characters are ".plg" in any case produce a status message;
  // "Foo.PLG" passes, and names shorter than four characters are skipped.
  if (FileName.size() < 4 || ToLower(FileName.substr(FileName.size() - 4)) != ".plg") return;
  const std::string text = FormatTranslated(FLocalization->TranslateText("Loading Plugin: %s"), "Loading Plugin: %s", FileName);
  FMessenger->SendMessage(this, new TStartupShutdownStatusChangedMessage(text, false), true);
}

void TPluginHost::BeginCall(const std::string& Name, const std::string& Caption, const std::string& FileName,
                            const std::string& NewUndoEntry, TPluginHostApplyOptions Options) {
  // The session is set up first because each custom block is initialised with it.
  FSession->Setup(Name, Caption, FileName, NewUndoEntry, Options);
  for (const auto& block : FCustomBlocks) block->Initialize(FSession);
}

void TPluginHost::EndCall() {
  // Teardown runs in reverse order: the blocks are cleared before the session.
  for (const auto& block : FCustomBlocks) block->Clear();
  FSession->Clear();
}

// TEnd's destructor calls EndCall both on return and when Body throws. The return type is deduced
// from Body, so callers get back a bool, a document or a result.
template <class TBody>
auto TPluginHost::InCall(const std::string& Name, const std::string& Caption, const std::string& FileName,
                         const std::string& NewUndoEntry, TPluginHostApplyOptions Options, TBody&& Body) {
  BeginCall(Name, Caption, FileName, NewUndoEntry, Options);
  struct TEnd {
    TPluginHost* Host;
    ~TEnd() { Host->EndCall(); }
  } end{this};
  return Body();
}

bool TPluginHost::CallPlugin(const TPluginRegistryItem& Item, uint32_t Selector) {
  // The filter host plug-in drives foreign filter modules that expect the main
  // thread; commands call from a pool thread, so its calls are handed over and the
  // caller waits.
  if (Item.Module.Verb == TPluginModuleVerb::Lib && Item.Module.Path == GetFilterPluginFileName() &&
      HasMainThread() && !IsMainThread()) {
    bool result = false;
    // Synchronize runs the lambda on the main thread while this thread waits; result is captured
    // by reference so it can carry the answer back.
    Synchronize([&] { result = GuardedCall(Item, Selector); });
    return result;
  }
  return GuardedCall(Item, Selector);
}

bool TPluginHost::GuardedCall(const TPluginRegistryItem& Item, uint32_t Selector) {
  // Init records the FPU state, and the mask is applied only to modules without the Internal
  // property. TRestore then restores the state even if PluginMain throws.
  TPluginFPUGuard guard;
  guard.Init();
  if (!Item.Properties.Contains(TPluginProperty::Internal)) guard.Mask();
  struct TRestore {
    TPluginFPUGuard& Guard;
    ~TRestore() { Guard.Restore(); }
  } restore{guard};
  return FInterface->Loader().PluginMain(Item, Selector);
}

void TPluginHost::RegisterPlugins(const std::string& CacheFile, const std::vector<TPluginRegisterItem>& Items) {
  if (!FInitialized) return;
  // A module that crashed the last start while loading is named by the marker it left.
  auto guard = std::make_shared<TModuleLoadGuard>(ExtractFileDir(CacheFile));
  guard->Recover();
  FInterface->Loader().SetLoadGuard(guard);
  // Every call of start-up is marked on disk before it runs: a module that ends the
  // process there, by a crash or otherwise, is skipped at the next start.
  TModuleDurableScope startup(guard.get());
  // The in-memory cache is cleared when the inner scope ends, which is before the registry is
  // exported. If a required item throws, nothing is exported and no permanent module is started.
  TPluginCollectorCache& cache = FCollector->Cache();
  cache.LoadFromFile(CacheFile, PluginCacheVariant);
  {
    struct TClearCache {
      TPluginCollectorCache& Cache;
      ~TClearCache() { Cache.Clear(); }
    } clearCache{cache};
    for (const TPluginRegisterItem& item : Items) {
      // A required module that crashed the program is left out like any other: it
      // must not stop every later start.
      if (HasExtension(item.FileName) && FInterface->Loader().IsBlocked(item.FileName)) continue;
      // Each search runs inside its own InCall with empty names, so the session and custom blocks
      // are set up while modules register.
      const bool ok = InCall({}, {}, {}, {}, {}, [&] {
        return HasExtension(item.FileName) ? FCollector->SearchFile(item.FileName)
                                           : FCollector->SearchDirectory(item.FileName, "*.plg");
      });
      // An item that fails without ExceptionOnError is skipped without any message.
      if (!ok && item.ExceptionOnError) {
        Log::Error("Cannot register plugin %s", item.FileName);
        throw EPluginHostError(Format("Invalid plugin %s", item.FileName));
      }
    }
  }
  // A read-only cache file must not keep the new one from being written.
  struct stat st {};
  // The owner-write bit is added only when it is missing; all other mode bits are kept.
  if (stat(CacheFile.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) chmod(CacheFile.c_str(), st.st_mode | S_IWUSR);
  cache.ExportRegistry(CacheFile, PluginCacheVariant);
  // Loading and HostStart both happen inside the durable start-up scope, so a module that ends the
  // process here is blocked at the next start.
  FInterface->Loader().LoadPermanent();
  FInterface->Loader().SendToPermanent(TPluginSelector::HostStart);
}

void TPluginHost::Show() {
  if (!FInitialized) return;
  TModuleDurableScope startup(FInterface->Loader().LoadGuard());
  FInterface->Loader().SendToPermanent(TPluginSelector::HostShow);
}

// HostQuit is sent while the modules are still loaded. The collector, which uses the registry and
// loader, is dropped before the interface that owns them. Clearing FInitialized lets Initialize
// run again.
void TPluginHost::Release() {
  if (!FInitialized) return;
  FInterface->Loader().SendToPermanent(TPluginSelector::HostQuit);
  FInterface->Loader().UnloadPermanent();
  FCollector.reset();
  FSession->Release();
  FInterface.reset();
  FInitialized = false;
}

TPluginRegistryItem* TPluginHost::Find(const std::string& Name) {
  return FInterface ? FInterface->Registry().Get(Name) : nullptr;
}

bool TPluginHost::IsSupported(const std::string& Name) { return Find(Name) != nullptr; }

TPluginRegistryItem* TPluginHost::FindFormatPlugin(TPluginHostFormatKind Kind, const std::string& FileName) {
  // The extension is lowercased once, and each list piece is lowercased before comparing. The
  // first matching item in GetAll order wins.
  const std::string ext = ToLower(FileExtension(FileName));
  if (ext.empty() || !FInterface) return nullptr;
  const TPluginKind wanted = Kind == TPluginHostFormatKind::Open ? TPluginKind::FileOpen : TPluginKind::FileSave;
  for (TPluginRegistryItem* item : FInterface->Registry().GetAll()) {
    if (item->Kind != wanted) continue;
    const std::string& list = item->Entry(TPluginEntry::FileExtension);
    size_t start = 0;
    // Using <= lets the piece after the last comma be checked too. For "jpg,JPEG," the pieces are
    // "jpg", "JPEG" and "", and the empty piece never matches because ext is not empty. Spaces are
    // not trimmed, so " jpeg" does not match "jpeg".
    while (start <= list.size()) {
      const size_t comma = std::min(list.find(',', start), list.size());
      if (ToLower(list.substr(start, comma - start)) == ext) return item;
      start = comma + 1;
    }
  }
  return nullptr;
}

bool TPluginHost::SupportsFormat(TPluginHostFormatKind Kind, const std::string& FileName) {
  return FindFormatPlugin(Kind, FileName) != nullptr;
}

bool TPluginHost::SupportsDocument(const std::string& Name, TDocumentData* Document) {
  TPluginRegistryItem* item = Find(Name);
  if (Document == nullptr || item == nullptr) return false;
  TPixelLayer* layer = Document->Layer()->Active();
  const TPluginFeatures layerFeatures{TPluginFeature::PixelLayers, TPluginFeature::TextLayers,
                                      TPluginFeature::GroupLayers};
  // A plug-in that declares none of the layer features, or a document with no active layer, is
  // accepted without checking the color mode.
  if ((item->Features & layerFeatures).Empty() || layer == nullptr) return true;
  const bool supportsMode = item->ColorModes.Contains(static_cast<TPluginColorMode>(
      PluginColorModeOf(static_cast<int>(layer->Pixel()->ColorFormat()), layer->HasImpasto())));
  switch (layer->Style()) {
    case TLayerStyle::Group:
      if (item->Features.Contains(TPluginFeature::GroupLayers)) return true;
      Log::Warning("Active group layer is not supportedd by plugin %s", Name);
      return false;
    case TLayerStyle::Pixel:
    case TLayerStyle::Text: {
      const TPluginFeature feature =
          layer->Style() == TLayerStyle::Pixel ? TPluginFeature::PixelLayers : TPluginFeature::TextLayers;
      // This accepts the layer when the plug-in does not declare that layer's feature. For
      // example, a plug-in declaring only PixelLayers is accepted on a text layer.
      if (!item->Features.Contains(feature) || supportsMode) return true;
      Log::Warning("Active layer color mode is not supportedd by plugin %s", Name);
      return false;
    }
  }
  return true;
}

std::unique_ptr<TDocumentData> TPluginHost::OpenDocument(const std::string& FileName) {
  TPluginRegistryItem* item = FindFormatPlugin(TPluginHostFormatKind::Open, FileName);
  if (item == nullptr || !IsSupported(item->Name)) return nullptr;
  return InCall(item->Name, {}, FileName, FLocalization->TranslateText("Open"), {},
                [&]() -> std::unique_ptr<TDocumentData> {
                  // The document is taken from the session only on success, and it must be taken
                  // inside InCall, before EndCall clears the session.
                  return CallPlugin(*item, PLG_SELECTOR_EXECUTE) ? FSession->GetDocumentData() : nullptr;
                });
}

std::unique_ptr<TDocumentData> TPluginHost::ImportDocument(const std::string& Name) {
  TPluginRegistryItem* item = Find(Name);
  if (item == nullptr) return nullptr;
  return InCall(Name, item->Entry(TPluginEntry::MenuItem), {}, FLocalization->TranslateText("New"), {},
                [&]() -> std::unique_ptr<TDocumentData> {
                  return CallPlugin(*item, PLG_SELECTOR_EXECUTE) ? FSession->GetDocumentData() : nullptr;
                });
}

bool TPluginHost::SaveDocument(TDocumentData* DocumentData, const std::string& FileName,
                               TPluginHostSaveOptions Options) {
  TPluginRegistryItem* item = FindFormatPlugin(TPluginHostFormatKind::Save, FileName);
  if (item == nullptr || !IsSupported(item->Name)) return false;
  const uint32_t selector =
      Options.Contains(TPluginHostSaveOption::Silent) ? PLG_SELECTOR_EXECUTE_SILENT : PLG_SELECTOR_EXECUTE;
  // The writer saves the document it was asked to save, not whichever is active.
  return InCall(item->Name, {}, FileName, {}, {}, [&] {
    FSession->SetTargetDocument(DocumentData);
    return CallPlugin(*item, selector);
  });
}

TPluginHostApplyResult TPluginHost::ApplyFilter(TDocumentData* DocumentData, const std::string& Name,
                                                TPluginHostApplyOptions Options) {
  TPluginRegistryItem* item = Find(Name);
  if (item == nullptr) return TPluginHostApplyResult::Empty();
  const uint32_t selector =
      Options.Contains(TPluginHostApplyOption::Silent) ? PLG_SELECTOR_EXECUTE_SILENT : PLG_SELECTOR_EXECUTE;
  // The order matters: the target is set, the undo step is opened, and the text layer is converted
  // into that step before the plug-in runs. The selection and the undo step are then both closed
  // with the same ok. The details are read before EndCall clears the session.
  return InCall(Name, item->Entry(TPluginEntry::MenuItem), {}, FLocalization->TranslateText("New"), Options, [&] {
    FSession->SetTargetDocument(DocumentData);
    FUndo->BeginAdd(DocumentData);
    ConvertTextLayer(DocumentData);
    const bool ok = CallPlugin(*item, selector);
    FSelection->Apply(DocumentData, ok);
    FUndo->BeginEnd(ok);
    return TPluginHostApplyResult{ok, FSession->GetDetails()};
  });
}

void TPluginHost::ConvertTextLayer(TDocumentData* DocumentData) {
  // The options are read from the session, so this only means something between BeginCall and
  // EndCall.
  if (DocumentData == nullptr || !FSession->GetOptions().Contains(TPluginHostApplyOption::ConvertTextLayer)) return;
  TPixelLayer* layer = DocumentData->Layer()->Active();
  auto* text = dynamic_cast<TTextLayer*>(layer);
  // The layer must be a text layer both by its dynamic type and by its style.
  if (text == nullptr || layer->Style() != TLayerStyle::Text) return;
  // The layer's properties and text data are pushed before conversion so that undo can restore the
  // text layer. With no open step, the layer is converted without any record.
  if (THistoryItem* step = FUndo->GetItem()) {
    step->Data<THistoryItemLayerPropertiesData>(THistoryItemData::LayerProperties).Push(layer);
    step->Data<THistoryItemTextLayerDataData>(THistoryItemData::TextLayerData).Push(layer);
    FUndo->Changed();
  }
  text->ConvertTo(TLayerStyle::Pixel);
}

void TPluginHost::ShowAbout(const std::string& Name) {
  TPluginRegistryItem* item = Find(Name);
  if (item == nullptr) return;
  InCall(Name, item->Entry(TPluginEntry::MenuItem), {}, {}, {}, [&] { return CallPlugin(*item, PLG_SELECTOR_ABOUT); });
}

void TPluginHost::SendSelector(const std::string& Name, int32_t Selector) {
  TPluginRegistryItem* item = Find(Name);
  // Only a permanent item of kind Dummy receives a selector sent by name.
  if (item == nullptr || item->Kind != TPluginKind::Dummy || !item->Properties.Contains(TPluginProperty::Permanent))
    return;
  InCall(Name, {}, {}, {}, {},
         [&] { return FInterface->Loader().SendToPermanent(*item, static_cast<uint32_t>(Selector)); });
}

bool TPluginHost::UpdateMenu(const std::string& Name) {
  // The menu item name is first mapped to the name of the plug-in that owns it, and that owner
  // must be a permanent Dummy item.
  TPluginRegistryItem* owner = Find(FMenuItems->ToMenuName(Name));
  if (owner == nullptr || owner->Kind != TPluginKind::Dummy || !owner->Properties.Contains(TPluginProperty::Permanent))
    return false;
  InCall(Name, owner->Entry(TPluginEntry::MenuItem), {}, {}, {},
         [&] { return FInterface->Loader().SendToPermanent(*owner, PLG_SELECTOR_MENU_UPDATE); });
  return false;
}

}  // namespace velvorin
