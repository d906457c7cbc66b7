#include "pluginhost/blocks/PreferencesPageBlock.h"

#include <atomic>
#include <stdexcept>

#include "pluginhost/api/DialogManagerApi.h"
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

void* GetPagePtr(const char* Name) {
  return PluginBlockCall<TPluginPreferencesPageBlock>("GetPagePtr", static_cast<void*>(nullptr), [&] {
    return Factory().Page(PluginName(Name))->GetDlgMgrForm();
  });
}

uint64_t GetPageHandle(const char*) {
  TLog<TPluginPreferencesPageBlock>::Warning("GetPageHandle");
  return 0;
}

TPluginRect GetPageArea(const char* Name) {
  return PluginBlockCall<TPluginPreferencesPageBlock>("GetPageArea", TPluginRect{0, 0, 0, 0}, [&] {
    const TRect area = Factory().Page(PluginName(Name))->GetClientRect();
    return TPluginRect{area.Left, area.Top, area.Right, area.Bottom};
  });
}

int32_t SetRestartHint(const char* Name) {
  return PluginBlockCall<TPluginPreferencesPageBlock>("SetRestartHint", int32_t{PLG_RESULT_FAILED}, [&] {
    Factory().Page(PluginName(Name))->ShowRestartHint();
    return int32_t{PLG_RESULT_OK};
  });
}

// Control kinds 0 to 5: label, check box, combo box, edit, bevel, button, made on the
// page's form through the dialog manager's own sub-blocks and taken over by the page.
TPLGBool NewPageControl(const char* Name, void** ControlPtr, int32_t Control) {
  return PluginBlockCall<TPluginPreferencesPageBlock>("NewPageControl", TPLGBool{PLG_FALSE}, [&] {
    if (Control < 0 || Control > 5) return TPLGBool{PLG_FALSE};
    if (ControlPtr == nullptr) throw std::invalid_argument("No control variable");
    const auto page = Factory().Page(PluginName(Name));
    TPluginInterface* plugins = Factory().Session().GetInterface();
    auto* dialogs = plugins ? static_cast<TDMMainBlock*>(plugins->Blocks().GetBlockPtr(PLG_BLOCK_DIALOG_MANAGER)) : nullptr;
    if (dialogs == nullptr) throw std::logic_error("No dialog manager");
    void* form = page->GetDlgMgrForm();
    void* made = nullptr;
    switch (Control) {
      case 0: dialogs->LabelBlock->New(&made, form, u""); break;
      case 1: dialogs->CheckBoxBlock->New(&made, form, u""); break;
      case 2: dialogs->ComboBoxBlock->New(&made, form); break;
      case 3: dialogs->EditBlock->New(&made, form, u""); break;
      case 4: dialogs->BevelBlock->New(&made, form); break;
      default: dialogs->ButtonBlock->New(&made, form, u""); break;
    }
    *ControlPtr = made;
    if (made != nullptr) page->AddControl(made);
    return TPLGBool{PLG_TRUE};
  });
}

}  // namespace

TPluginPreferencesPageBlockFactory::TPluginPreferencesPageBlockFactory(
    std::shared_ptr<IPluginHostSession> Session, std::vector<std::shared_ptr<IPreferencesPlugin>> PreferencesPlugin)
    : FSession(std::move(Session)), FPreferencesPlugin(PreferencesPlugin.empty() ? nullptr : PreferencesPlugin.front()) {
  PageBlockFactory.store(this);
}

std::shared_ptr<IPreferencesPluginFrame> TPluginPreferencesPageBlockFactory::Page(const std::string& Name) {
  std::shared_ptr<IPreferencesPluginFrame> page = FPreferencesPlugin ? FPreferencesPlugin->GetFrame(Name) : nullptr;
  if (!page) throw std::invalid_argument("No preferences page " + Name + " is open");
  return page;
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
