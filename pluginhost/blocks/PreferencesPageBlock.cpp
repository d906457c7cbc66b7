#include "pluginhost/blocks/PreferencesPageBlock.h"

#include <atomic>
#include <stdexcept>

#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/core/PluginText.h"

namespace velvorin {

namespace {

std::atomic<TPluginPreferencesPageBlockFactory*> PageBlockFactory{nullptr};

TPluginPreferencesPageBlockFactory& Factory() {
  TPluginPreferencesPageBlockFactory* factory = PageBlockFactory.load();
  if (factory == nullptr) throw std::logic_error("No preferences page block");
  return *factory;
}

int32_t RegisterPage(const char* Name, const char16_t* Caption) {
  return PluginBlockCall<TPluginPreferencesPageBlock>("RegisterPage", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    TPluginInterface* plugins = Factory().Session().GetInterface();
    const std::string name = PluginName(Name);
    if (plugins == nullptr || name.empty() || plugins->Registry().Contains(name)) return int32_t{PLG_RESULT_FAILED};
    const TPluginLoaderCurrent& current = plugins->Loader().Current();
    TPluginEntries entries{};
    entries[static_cast<size_t>(TPluginEntry::MenuItem)] = PluginText(Caption);
    entries[static_cast<size_t>(TPluginEntry::MenuPath)] = PluginPreferencesPagePath;
    TPluginColorModes modes;
    for (int mode = 0; mode <= static_cast<int>(TPluginColorMode::RGBAImpasto16); ++mode)
      modes.Include(static_cast<TPluginColorMode>(mode));
    auto item = std::make_unique<TPluginRegistryItem>(name, current.Module, TPluginKind::Dummy,
                                                      PropertiesFromFlags(current.Properties), TPluginSelectors{},
                                                      modes, TPluginFeatures{}, entries);
    return plugins->Registry().Add(item) ? int32_t{PLG_RESULT_OK} : int32_t{PLG_RESULT_FAILED};
  });
}

// No page exists before the preferences dialog makes it: the answers of a page not
// yet made.
void* GetPagePtr(const char*) { return reinterpret_cast<void*>(intptr_t{-1}); }

uint64_t GetPageHandle(const char*) {
  TLog<TPluginPreferencesPageBlock>::Warning("GetPageHandle");
  return 0;
}

TPluginRect GetPageArea(const char*) { return TPluginRect{0, 0, 0, 0}; }
int32_t SetRestartHint(const char*) { return PLG_RESULT_FAILED; }
TPLGBool NewPageControl(const char*, void**, int32_t) { return PLG_FALSE; }

}  // namespace

TPluginPreferencesPageBlockFactory::TPluginPreferencesPageBlockFactory(std::shared_ptr<IPluginHostSession> Session)
    : FSession(std::move(Session)) {
  PageBlockFactory.store(this);
}

TPluginPreferencesPageBlockFactory::~TPluginPreferencesPageBlockFactory() {
  TPluginPreferencesPageBlockFactory* self = this;
  PageBlockFactory.compare_exchange_strong(self, nullptr);
}

void TPluginPreferencesPageBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  FBlock.RegisterPage = RegisterPage;
  FBlock.GetPagePtr = GetPagePtr;
  FBlock.GetPageHandle = GetPageHandle;
  FBlock.GetPageArea = GetPageArea;
  FBlock.SetRestartHint = SetRestartHint;
  FBlock.NewPageControl = NewPageControl;
}

}  // namespace velvorin
