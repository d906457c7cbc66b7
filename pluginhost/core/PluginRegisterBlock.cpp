/*
 * Builds the register block, a table of C-callable functions a plug-in calls while it registers.
 * The factory publishes itself in an atomic, and the functions read it to reach the registry, the
 * blacklist and the loader's record of the module being loaded. The constructor also files the
 * block under PLG_BLOCK_REGISTER and links it into the main block. Every function except
 * SetProperties runs its body through PluginGuardedCall, so an exception, such as the one Factory
 * throws before initialization, becomes PLG_RESULT_EXCEPTION. Names and texts are read through the
 * bounded PluginName and PluginText.
 */
#include "pluginhost/core/PluginRegisterBlock.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>

#include "pluginhost/core/PluginBlocks.h"
#include "pluginhost/core/PluginCallGuard.h"
#include "pluginhost/core/PluginLoader.h"
#include "pluginhost/core/PluginMainBlock.h"
#include "pluginhost/core/PluginRegistry.h"
#include "pluginhost/core/PluginText.h"

namespace velvorin {

namespace {

std::atomic<TPluginRegisterBlockFactory*> RegisterBlockFactory{nullptr};

TPluginRegisterBlockFactory& Factory() {
  TPluginRegisterBlockFactory* factory = RegisterBlockFactory.load();
  // Reached only inside Guarded bodies, where this throw becomes PLG_RESULT_EXCEPTION.
  if (factory == nullptr) throw std::logic_error("The plug-in host is not initialized");
  return *factory;
}

template <class TBody>
int32_t Guarded(const char* FunctionName, TBody&& Body) {
  return PluginGuardedCall<TPluginRegisterBlock>(FunctionName, int32_t{PLG_RESULT_EXCEPTION},
                                                  std::forward<TBody>(Body));
}

// Adds an entry of the module being called; -2 for a blacklisted or taken name.
int32_t AddEntry(const std::string& Name, TPluginKind Kind, TPluginColorModes ColorModes,
                 TPluginFeatures Features, const TPluginEntries& Entries) {
  TPluginRegisterBlockFactory& factory = Factory();
  // An empty name, a blacklisted name or a name already in the registry each answer
  // PLG_RESULT_FAILED.
  if (Name.empty() || factory.IsBlacklisted(Name) || factory.Registry().Contains(Name)) return PLG_RESULT_FAILED;
  // The module and its properties come from the loader's current record. This must run during a
  // load, and properties set by SetProperties apply only to entries added afterwards.
  TPluginLoaderCurrent& current = factory.Loader().Current();
  // Selectors start empty and are filled later by RegisterToSelector.
  auto item = std::make_unique<TPluginRegistryItem>(Name, current.Module, Kind,
                                                    PropertiesFromFlags(current.Properties), TPluginSelectors{},
                                                    ColorModes, Features, Entries);
  return factory.Registry().Add(item) ? PLG_RESULT_OK : PLG_RESULT_FAILED;
}

// Runs without a handler, like the original contract; it cannot raise.
int32_t SetProperties(int32_t Properties) {
  TPluginRegisterBlockFactory* factory = RegisterBlockFactory.load();
  if (factory == nullptr) return PLG_RESULT_EXCEPTION;
  TPluginLoaderCurrent& current = factory->Loader().Current();
  // The raw bits are stored here and masked later by PropertiesFromFlags. Each call replaces the
  // previous value, Permanent flag included.
  current.Properties = static_cast<uint32_t>(Properties);
  if (Properties & PLG_PROPERTY_PERMANENT)
    current.SetPermanent();
  else
    current.ResetPermanent();
  return PLG_RESULT_OK;
}

int32_t RegisterFilter(const char* Name, const char16_t* MenuPath, const char16_t* MenuCaption,
                       uint32_t ColorModes) {
  return Guarded("RegisterFilter", [&] {
    return AddEntry(PluginName(Name), TPluginKind::Filter, ColorModesFromFlags(ColorModes), TPluginFeatures{},
                    MakeFilterEntries(PluginText(MenuPath), PluginText(MenuCaption)));
  });
}

int32_t RegisterAbout(const char* Name, const char16_t* MenuCaption) {
  return Guarded("RegisterAbout", [&] {
    // Attaches to an item that already exists and never creates one.
    TPluginRegistryItem* item = Factory().Registry().Get(PluginName(Name));
    if (item == nullptr) return PLG_RESULT_FAILED;
    // Only the first caption is kept, so a later call leaves an existing caption unchanged.
    if (item->Entry(TPluginEntry::About).empty()) item->Entry(TPluginEntry::About) = PluginText(MenuCaption);
    return PLG_RESULT_OK;
  });
}

int32_t RegisterDummy(const char* Name) {
  // A dummy entry claims every color mode but has no features or entries.
  return Guarded("RegisterDummy", [&] {
    return AddEntry(PluginName(Name), TPluginKind::Dummy, AllPluginColorModes(), TPluginFeatures{},
                    TPluginEntries{});
  });
}

int32_t RegisterFileLoader(const char* Name, const char16_t* Description, const char16_t* FileExt) {
  return Guarded("RegisterFileLoader", [&] {
    return AddEntry(PluginName(Name), TPluginKind::FileOpen, AllPluginColorModes(), TPluginFeatures{},
                    MakeFileEntries(PluginText(Description), PluginText(FileExt)));
  });
}

int32_t RegisterFileSaver(const char* Name, const char16_t* Description, const char16_t* FileExt,
                          uint32_t FeatureSet) {
  return Guarded("RegisterFileSaver", [&] {
    // Unlike the loader, the saver declares features, masked to seven bits by FeaturesFromFlags.
    return AddEntry(PluginName(Name), TPluginKind::FileSave, AllPluginColorModes(), FeaturesFromFlags(FeatureSet),
                    MakeFileEntries(PluginText(Description), PluginText(FileExt)));
  });
}

int32_t RegisterToSelector(const char* Name, int32_t Selector) {
  return Guarded("RegisterToSelector", [&] {
    TPluginRegistryItem* item = Factory().Registry().Get(PluginName(Name));
    // Only items registered while Permanent was set may subscribe, so SetProperties with
    // PLG_PROPERTY_PERMANENT must come before the entry is added.
    if (item == nullptr || !item->Properties.Contains(TPluginProperty::Permanent)) return PLG_RESULT_FAILED;
    TPluginSelector selector;
    switch (Selector) {
      case PLG_SELECTOR_HOST_START: selector = TPluginSelector::HostStart; break;
      case PLG_SELECTOR_HOST_QUIT: selector = TPluginSelector::HostQuit; break;
      case PLG_SELECTOR_DOCUMENT_ACTIVATED: selector = TPluginSelector::DocumentActivated; break;
      case PLG_SELECTOR_DOCUMENT_ALL_CLOSED: selector = TPluginSelector::DocumentAllClosed; break;
      case PLG_SELECTOR_DOCUMENT_CHANGED: selector = TPluginSelector::DocumentChanged; break;
      case PLG_SELECTOR_HOST_SHOWN: selector = TPluginSelector::HostShow; break;
      // An unknown selector number leaves the item unchanged.
      default: return PLG_RESULT_UNSUPPORTED;
    }
    // The selectors are a set, so registering the same selector twice has no further effect.
    item->Selectors.Include(selector);
    return PLG_RESULT_OK;
  });
}

}  // namespace

TPluginRegisterBlockFactory::TPluginRegisterBlockFactory(TPluginBlocks& Blocks, TPluginRegistry& Registry,
                                                         TPluginLoader& Loader, TPluginMainBlockFactory& MainBlock)
    : FRegistry(Registry), FLoader(Loader) {
  // The factory is published before the block is filed, so the functions find it as soon as a
  // plug-in can reach them.
  RegisterBlockFactory.store(this);
  FBlock.BlockVersion = 3;
  FBlock.SetProperties = &SetProperties;
  FBlock.RegisterFilter = &RegisterFilter;
  FBlock.RegisterAbout = &RegisterAbout;
  FBlock.RegisterDummy = &RegisterDummy;
  FBlock.RegisterFileLoader = &RegisterFileLoader;
  FBlock.RegisterFileSaver = &RegisterFileSaver;
  FBlock.RegisterToSelector = &RegisterToSelector;
  Blocks.Add(PLG_BLOCK_REGISTER, &FBlock, false);
  MainBlock.Block().RegisterBlock = &FBlock;
}

TPluginRegisterBlockFactory::~TPluginRegisterBlockFactory() {
  TPluginRegisterBlockFactory* self = this;
  // Clears the pointer only if it still names this factory.
  RegisterBlockFactory.compare_exchange_strong(self, nullptr);
}

TPluginRegisterBlockFactory* TPluginRegisterBlockFactory::Instance() { return RegisterBlockFactory.load(); }

bool TPluginRegisterBlockFactory::IsBlacklisted(const std::string& Name) const {
  // Names compare exactly, byte for byte, by a linear scan.
  return std::find(FBlacklist.begin(), FBlacklist.end(), Name) != FBlacklist.end();
}

}  // namespace velvorin
