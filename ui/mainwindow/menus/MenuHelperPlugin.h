#pragma once
// Main-menu entries of the plug-ins in the plug-in registry: the entries of each
// fixed menu path, the default and custom filter groups of the Filter menu and the
// About Plugins entries. Enables them from the document and the filter's colour
// modes, runs a plug-in when its entry is clicked, and repeats the last filter run
// from the Filter menu without its dialog.
#include <QPointer>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "commands/ApplyFilterCommand.h"
#include "platform/Container.h"
#include "platform/EnumNames.h"
#include "platform/EnumSet.h"
#include "pluginhost/core/PluginRegistry.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"
#include "workspace/interfaces/Documents.h"
#include "ui/mainwindow/menus/MenuCommandStatus.h"

class QAction;
class QMenu;

namespace velvorin {

class TPixelLayer;
class TPluginMenuItems;

enum class TPluginMenuPath : uint8_t {
  Files,
  Import,
  Export,
  Edit,
  Document,
  Adjustments,
  Layer,
  Select,
  Filter,
  View,
  Help
};
VELVORIN_ENUM_NAMES(TPluginMenuPath, "Files", "Import", "Export", "Edit", "Document", "Adjustments", "Layer", "Select",
                    "Filter", "View", "Help");

enum class TPluginMenuDefaultFilterPath : uint8_t { Render, Sharpen, Stylize, Noise, Texture, Distort, Blur, Other };
VELVORIN_ENUM_NAMES(TPluginMenuDefaultFilterPath, "Render", "Sharpen", "Stylize", "Noise", "Texture", "Distort", "Blur",
                    "Other");

enum class TPluginMenuBuildOption : uint8_t { Append, HideEmpty };
using TPluginMenuBuildOptions = TEnumSet<TPluginMenuBuildOption>;
enum class TPluginMenuUpdateOption : uint8_t { ColorFormatPixel, ColorFormatText };
using TPluginMenuUpdateOptions = TEnumSet<TPluginMenuUpdateOption>;

// The registry's text of a menu path ("MENUPATH_FILTER"), compared exactly.
std::string PluginMenuPathText(TPluginMenuPath Path);
std::string PluginMenuPathText(TPluginMenuDefaultFilterPath Path);
// The options a filter of that path text runs with (those of Adjustments for a path
// text of no fixed path).
TApplyFilterCommandOptions PluginMenuFilterOptions(const std::string& PathText);
// The decimal XXH64 of the text's UTF-16 code units: names that stay the same in
// every run, so entries keep their user shortcuts.
std::string PluginNameKey(const std::string& Text);
// Whether a filter of those colour modes accepts the layer's pixels.
bool PluginSupportsLayer(const TPixelLayer& Layer, TPluginColorModes Modes);

class TMenuHelperPlugin {
 public:
  using TInject = velvorin::TInject<ICommandFactory, IPluginHost, TPluginMenuItems, IDocuments, ILocalization, IDialogs,
                                    IMenuCommandStatus>;
  TMenuHelperPlugin(std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<IPluginHost> PluginHost,
                    std::shared_ptr<TPluginMenuItems> PluginMenuItems, std::shared_ptr<IDocuments> Documents,
                    std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDialogs> Dialogs,
                    std::shared_ptr<IMenuCommandStatus> MenuStatus);

  // Each true when it created at least one entry.
  bool BuildEntries(QAction* RootMenu, TPluginMenuPath MenuPath, TPluginMenuBuildOptions Options);
  bool BuildDefaultFilterEntries(QAction* RootMenu);
  bool BuildCustomFilterEntries(QAction* RootMenu);
  bool BuildAboutEntries(QAction* RootMenu);

  void UpdateEntries(TPluginMenuPath MenuPath, bool InterfaceBlocked, bool DefaultState,
                     TPluginMenuUpdateOptions Options);
  void UpdateEntries(const std::vector<QAction*>& MenuItems, bool InterfaceBlocked, bool DefaultState,
                     TPluginMenuUpdateOptions Options);
  void UpdateFilterEntries(bool InterfaceBlocked, bool DefaultState, TPluginMenuUpdateOptions Options);

  // The last filter run from the Filter menu that succeeded; null for none.
  const TPluginRegistryItem* LastFilter() const { return FLastFilterExecuted.load(); }
  void ExecuteLastFilter();
  void MenuFilterClick(QAction* Sender);
  void MenuImportClick(QAction* Sender);
  void MenuAboutClick(QAction* Sender);

  // The registry item an entry shows; null for none.
  TPluginRegistryItem* ItemOf(const QAction* Entry) const;

 private:
  std::vector<TPluginRegistryItem*> RegistryItems() const;
  std::vector<TPluginRegistryItem*> FilterItems(const std::string& PathText) const;
  void AddEntries(QAction* RootMenu, TPluginMenuPath MenuPath, std::vector<TPluginRegistryItem*> Items,
                  TPluginMenuBuildOptions Options);
  QAction* NewPathEntry(QMenu* Owner, TPluginMenuPath MenuPath, const TPluginRegistryItem& Item);
  // Sorts the group sub-menus by text and places them after RootMenu in that order.
  void PlaceGroups(QAction* RootMenu, std::vector<QAction*> Groups);
  bool CanRunPlugin(const TPluginRegistryItem* Item);
  void ExecuteFilter(const TPluginRegistryItem* Item, bool Silent, TCommandResult OnResult);
  bool IsBelowFilterMenu(const QAction* Entry) const;
  std::string Translate(const std::string& Text);

  uint32_t FTranslateSource;
  std::vector<QPointer<QAction>> FFilterGroupMenuItems;
  std::atomic<const TPluginRegistryItem*> FLastFilterExecuted{nullptr};
  QPointer<QMenu> FFilterMenu;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<IPluginHost> FPluginHost;
  std::shared_ptr<TPluginMenuItems> FPluginMenuItems;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IMenuCommandStatus> FMenuStatus;
};

}  // namespace velvorin
