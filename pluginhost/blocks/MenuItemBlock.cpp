/*
 * Lets plug-ins register a placeholder plug-in under an existing filter's menu, and enable,
 * disable, caption or read main-window menu actions. The factory publishes itself in an atomic
 * global so the free callbacks in the table can reach its menu items, string buffer and session. A
 * plug-in's menu name maps to a filter name through ToFilterName, then to a QAction through
 * GetMenuItem. Every QAction access runs on the main thread through Synchronize, and captions go
 * back to plug-ins as copies in the string buffer.
 */
#include "pluginhost/blocks/MenuItemBlock.h"

#include <QAction>

#include <atomic>
#include <optional>
#include <stdexcept>

#include "platform/Thread.h"
#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/core/PluginText.h"
#include "pluginhost/host/PluginMenuItems.h"

namespace velvorin {

namespace {

std::atomic<TPluginMenuItemBlockFactory*> MenuItemBlockFactory{nullptr};

TPluginMenuItemBlockFactory& Factory() {
  TPluginMenuItemBlockFactory* factory = MenuItemBlockFactory.load();
  // Throws instead of dereferencing null when no factory is alive.
  if (factory == nullptr) throw std::logic_error("No menu item block");
  return *factory;
}

constexpr int32_t Ok = PLG_RESULT_OK;
constexpr int32_t Failed = PLG_RESULT_FAILED;
constexpr int32_t Exception = PLG_RESULT_EXCEPTION;

template <class TResult, class TBody>
TResult Call(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginMenuItemBlock>(Name, Failure, std::forward<TBody>(Body));
}

// The main window's item of the filter a menu name stands for; null when there is none.
QAction* ItemOf(const char* Name) {
  TPluginMenuItems& items = Factory().MenuItems();
  const std::string filter = items.ToFilterName(PluginName(Name));
  return filter.empty() ? nullptr : static_cast<QAction*>(items.GetMenuItem(filter));
}

// Menu items are the main window's: they change on its thread.
template <class TWork>
auto OnMainThread(TWork&& Work) {
  // The result is default-constructed and read after Synchronize returns, so this relies on Work
  // having run by then.
  decltype(Work()) result{};
  Synchronize([&] { result = Work(); });
  return result;
}

int32_t RegisterToFilter(const char* Name, const char* FilterName) {
  return Call("RegisterToFilter", Exception, [&] {
    TPluginInterface* plugins = Factory().Session().GetInterface();
    if (plugins == nullptr) return Failed;
    const std::string name = PluginName(Name), filter = PluginName(FilterName);
    TPluginRegistry& registry = plugins->Registry();
    // Fails on an empty name, a filter the registry lacks, or a name already registered.
    if (name.empty() || !registry.Contains(filter) || registry.Contains(name)) return Failed;
    const TPluginLoaderCurrent& current = plugins->Loader().Current();
    TPluginColorModes modes;
    // Includes every colour mode from code 0 up to RGBAImpasto16, inclusive.
    for (int mode = 0; mode <= static_cast<int>(TPluginColorMode::RGBAImpasto16); ++mode)
      modes.Include(static_cast<TPluginColorMode>(mode));
    // A Dummy entry takes the module and properties of the plug-in currently loading, with empty
    // selectors, features and entries.
    auto item = std::make_unique<TPluginRegistryItem>(name, current.Module, TPluginKind::Dummy,
                                                      PropertiesFromFlags(current.Properties), TPluginSelectors{},
                                                      modes, TPluginFeatures{}, TPluginEntries{});
    if (!registry.Add(item)) return Failed;
    // The menu hookup happens only after the registry has accepted the new name.
    Factory().MenuItems().RegisterForFilter(filter, name);
    return Ok;
  });
}

int32_t SetEnabled(const char* Name, TPLGBool Enabled) {
  return Call("SetEnabled", Exception, [&] {
    return OnMainThread([&] {
      QAction* item = ItemOf(Name);
      if (item == nullptr) return Failed;
      item->setEnabled(Enabled != 0);
      return Ok;
    });
  });
}

TPLGBool GetEnabled(const char* Name) {
  return Call("GetEnabled", TPLGBool{PLG_FALSE}, [&] {
    return OnMainThread([&] {
      QAction* item = ItemOf(Name);
      return item && item->isEnabled() ? TPLGBool{PLG_TRUE} : TPLGBool{PLG_FALSE};
    });
  });
}

int32_t SetCaption(const char* Name, const char16_t* Caption) {
  return Call("SetCaption", Exception, [&] {
    if (Caption == nullptr) return Failed;
    // The caption is converted before the thread switch, so only the QAction call runs on the main
    // thread.
    const std::string caption = PluginText(Caption);
    return OnMainThread([&] {
      QAction* item = ItemOf(Name);
      if (item == nullptr) return Failed;
      item->setText(QString::fromStdString(caption));
      return Ok;
    });
  });
}

const char16_t* GetCaption(const char* Name) {
  return Call("GetCaption", static_cast<const char16_t*>(nullptr), [&]() -> const char16_t* {
    // The optional separates a missing item, which gives a null result, from an empty caption. The
    // copy into the string buffer happens back on the calling thread.
    const std::optional<std::string> caption = OnMainThread([&]() -> std::optional<std::string> {
      QAction* item = ItemOf(Name);
      if (item == nullptr) return std::nullopt;
      return item->text().toStdString();
    });
    return caption ? Factory().StringBuffer().New(*caption) : nullptr;
  });
}

}  // namespace

TPluginMenuItemBlockFactory::TPluginMenuItemBlockFactory(std::shared_ptr<TPluginMenuItems> MenuItems,
                                                         std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                                                         std::shared_ptr<IPluginHostSession> Session)
    : FMenuItems(std::move(MenuItems)), FStringBuffer(std::move(StringBuffer)), FSession(std::move(Session)) {
  MenuItemBlockFactory.store(this);
}

TPluginMenuItemBlockFactory::~TPluginMenuItemBlockFactory() {
  TPluginMenuItemBlockFactory* self = this;
  // Clears the global only if it still points here, so a newer factory stays published.
  MenuItemBlockFactory.compare_exchange_strong(self, nullptr);
}

// The session argument is ignored; callbacks use the session given to the constructor.
void TPluginMenuItemBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  FBlock.RegisterToFilter = RegisterToFilter;
  FBlock.SetEnabled = SetEnabled;
  FBlock.GetEnabled = GetEnabled;
  FBlock.SetCaption = SetCaption;
  FBlock.GetCaption = GetCaption;
}

}  // namespace velvorin
