/*
 * Fills the preferences page block's function table for plug-ins and backs each entry with a free
 * function that reaches the live factory through an atomic pointer the constructor publishes.
 * Every entry runs its body through PluginBlockCall together with the value it reports when the
 * call fails. A throw, such as Factory() finding no factory or Frame() finding no page, is one
 * such failure. RegisterPage adds a registry item for the plug-in being loaded. The other calls
 * work on the page frame that the preferences plug-in hands out while its dialog shows the page.
 */
#include "pluginhost/blocks/PreferencesPageBlock.h"

#include <atomic>
#include <stdexcept>

#include "pluginhost/api/DialogManagerApi.h"
#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/core/PluginText.h"

namespace velvorin {

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that same
// factory.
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
    // A missing interface, an empty name or a name already in the registry fails, so a second
    // registration of the same page never replaces the first.
    if (plugins == nullptr || name.empty() || plugins->Registry().Contains(name)) return int32_t{PLG_RESULT_FAILED};
    // The item belongs to the module the loader is handling at this moment and takes that module's
    // properties.
    const TPluginLoaderCurrent& current = plugins->Loader().Current();
    TPluginEntries entries{};
    // The caption becomes the entry's menu item text, and the fixed menu path is what marks the
    // entry as a preferences page.
    entries[static_cast<size_t>(TPluginEntry::MenuItem)] = PluginText(Caption);
    entries[static_cast<size_t>(TPluginEntry::MenuPath)] = PluginPreferencesPagePath;
    TPluginColorModes modes;
    // Includes every color mode from value 0 up to and including RGBAImpasto16.
    for (int mode = 0; mode <= static_cast<int>(TPluginColorMode::RGBAImpasto16); ++mode)
      modes.Include(static_cast<TPluginColorMode>(mode));
    auto item = std::make_unique<TPluginRegistryItem>(name, current.Module, TPluginKind::Dummy,
                                                      PropertiesFromFlags(current.Properties), TPluginSelectors{},
                                                      modes, TPluginFeatures{}, entries);
    return plugins->Registry().Add(item) ? int32_t{PLG_RESULT_OK} : int32_t{PLG_RESULT_FAILED};
  });
}

void* PagePtr(const std::string& Name) {
  // The form id travels as an integer cast to a pointer through intptr_t; it is not an address to
  // dereference.
  return reinterpret_cast<void*>(static_cast<intptr_t>(Factory().Frame(Name).GetDlgMgrForm()));
}

// The dialog-manager form id of the page, all bits set while the page is not made.
void* GetPagePtr(const char* Name) {
  return PluginBlockCall<TPluginPreferencesPageBlock>("GetPagePtr", static_cast<void*>(nullptr),
                                                      [&] { return PagePtr(PluginName(Name)); });
}

uint64_t GetPageHandle(const char*) {
  TLog<TPluginPreferencesPageBlock>::Warning("GetPageHandle");
  return 0;
}

TPluginRect GetPageArea(const char* Name) {
  return PluginBlockCall<TPluginPreferencesPageBlock>("GetPageArea", TPluginRect{0, 0, 0, 0}, [&] {
    // Without a shown page Frame throws, and the call then reports the all-zero rectangle.
    const TPreferencesPageArea area = Factory().Frame(PluginName(Name)).GetClientRect();
    return TPluginRect{area.X1, area.Y1, area.X2, area.Y2};
  });
}

int32_t SetRestartHint(const char* Name) {
  return PluginBlockCall<TPluginPreferencesPageBlock>("SetRestartHint", int32_t{PLG_RESULT_FAILED}, [&] {
    Factory().Frame(PluginName(Name)).ShowRestartHint();
    return int32_t{PLG_RESULT_OK};
  });
}

// Page control kinds: label, check box, combo box, edit, bevel, button.
TPLGBool NewPageControl(const char* Name, void** ControlPtr, int32_t Control) {
  return PluginBlockCall<TPluginPreferencesPageBlock>("NewPageControl", TPLGBool{PLG_FALSE}, [&]() -> TPLGBool {
    // A kind outside 0 to 5 returns false without throwing, while a null out pointer throws
    // instead.
    if (Control < 0 || Control > 5) return PLG_FALSE;
    if (ControlPtr == nullptr) throw std::invalid_argument("No control pointer");
    const std::string name = PluginName(Name);
    IPreferencesPluginFrame& frame = Factory().Frame(name);
    TPluginInterface* plugins = Factory().Session().GetInterface();
    const auto* dialogs = plugins ? static_cast<const TDMMainBlock*>(plugins->Blocks().GetBlockPtr(PLG_BLOCK_DIALOG_MANAGER))
                                  : nullptr;
    if (dialogs == nullptr) throw std::logic_error("No dialog manager");
    // Each control is parented to the page's dialog-manager form.
    TDMHandle form = PagePtr(name);
    TDMHandle made = nullptr;
    switch (Control) {
      case 0: dialogs->LabelBlock->New(&made, form, u""); break;
      case 1: dialogs->CheckBoxBlock->New(&made, form, u""); break;
      case 2: dialogs->ComboBoxBlock->New(&made, form); break;
      case 3: dialogs->EditBlock->New(&made, form, u""); break;
      case 4: dialogs->BevelBlock->New(&made, form); break;
      // Only kind 5 reaches here, since the range was checked above.
      default: dialogs->ButtonBlock->New(&made, form, u""); break;
    }
    *ControlPtr = made;
    if (made != nullptr) frame.AddControl(made);
    return PLG_TRUE;
  });
}

}  // namespace

// Only the first preferences plug-in is kept; with none, every Frame call throws.
TPluginPreferencesPageBlockFactory::TPluginPreferencesPageBlockFactory(
    std::shared_ptr<IPluginHostSession> Session, std::vector<std::shared_ptr<IPreferencesPlugin>> PreferencesPlugin)
    : FSession(std::move(Session)),
      FPreferencesPlugin(PreferencesPlugin.empty() ? nullptr : std::move(PreferencesPlugin.front())) {
  PageBlockFactory.store(this);
}

TPluginPreferencesPageBlockFactory::~TPluginPreferencesPageBlockFactory() {
  TPluginPreferencesPageBlockFactory* self = this;
  // Clearing by compare-exchange leaves the pointer of a newer factory in place.
  PageBlockFactory.compare_exchange_strong(self, nullptr);
}

IPreferencesPluginFrame& TPluginPreferencesPageBlockFactory::Frame(const std::string& Name) {
  IPreferencesPluginFrame* frame = FPreferencesPlugin ? FPreferencesPlugin->GetFrame(Name) : nullptr;
  if (frame == nullptr) throw std::invalid_argument("No preferences page " + Name);
  return *frame;
}

void TPluginPreferencesPageBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  // Each table slot points at the matching free function above, and BlockVersion is set to 1.
  FBlock.RegisterPage = RegisterPage;
  FBlock.GetPagePtr = GetPagePtr;
  FBlock.GetPageHandle = GetPageHandle;
  FBlock.GetPageArea = GetPageArea;
  FBlock.SetRestartHint = SetRestartHint;
  FBlock.NewPageControl = NewPageControl;
}

}  // namespace velvorin
