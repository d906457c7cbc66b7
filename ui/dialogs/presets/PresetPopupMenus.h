#pragma once
// The context menus of the preset boxes, one per kind of box: rows of a table (key,
// caption, action, enabled and checked rules) over one menu class. Every action works
// on the active preset of its kind's library and closes the box's drop-down first.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "presets/interfaces/Presets.h"
#include "services/interfaces/Localization.h"
#include "ui/controls/MenuItem.h"
#include "ui/dialogs/interfaces/PresetManagerHelpers.h"
#include "ui/dialogs/interfaces/PresetSelector.h"
#include "ui/palettes/interfaces/CustomPalettes.h"

namespace velvorin {

class ICommandFactory;
class IPresetManagerImportExportHelper;
class TQDLPresetComboBox;

// What the menus reach; a missing service disables what needs it. Every operation
// is the kind's preset operations service's.
struct TPresetMenuServices {
  std::shared_ptr<IPresets> Presets;
  std::shared_ptr<ICommandFactory> Commands;
  std::shared_ptr<IPresetManagerImportExportHelper> ImportExport;
  std::shared_ptr<ILocalization> Localization;
  std::shared_ptr<IPresetManagerBrushesHelper> Brushes;
  std::shared_ptr<IPresetManagerCapturedHelper> Captured;
  std::shared_ptr<IPresetManagerPaperHelper> Paper;
  std::shared_ptr<IPresetManagerImagestampHelper> Imagestamp;
  std::shared_ptr<IPresetManagerGradientHelper> Gradient;
  std::shared_ptr<IPresetManagerCustomShapeHelper> CustomShape;
  std::shared_ptr<IManageCustomPalettesHelper> CustomPalettes;
  // True while the active tool is in use or painting: every item is then disabled.
  std::function<bool()> ToolInUse;
};

class TPresetManagerBasePopupMenu;

struct TPresetMenuRow {
  std::string Key;
  std::string Caption;  // "-" for a separator
  std::function<void(TPresetManagerBasePopupMenu& Menu)> Click;
  std::function<bool(TPresetManagerBasePopupMenu& Menu)> Enabled;  // null: always
  std::function<bool(TPresetManagerBasePopupMenu& Menu)> Checked;  // null: not checkable
  std::string Submenu = {};  // key of the submenu row that holds this row; empty: the menu
};

class TPresetManagerBasePopupMenu : public TQDLPopupMenu {
  Q_OBJECT
 public:
  TPresetManagerBasePopupMenu(TPresetManagerSelector Selector, IPresetManagerSelectorHelper& SelectorHelper,
                              TPresetMenuServices Services);

  TPresetManagerSelector Selector() const { return FSelector; }
  IPresetManagerSelectorHelper& SelectorHelper() const { return FSelectorHelper; }
  const TPresetMenuServices& Services() const { return FServices; }
  // The item of that key, or null.
  TQDLMenuItem* Item(const std::string& Key) const;
  const std::vector<std::string>& Keys() const { return FKeys; }

  // The box the menu was opened for (a preset box or the brush selector).
  QWidget* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(QWidget* Value) { FPopupComponent = Value; }
  TQDLPresetComboBox* GetPresetComboBox() const;
  void CloseDropDown();
  // Closes the drop-down, then runs Action through the command factory (at once).
  void Execute(std::function<void()> Action);
  // Enabled and checked states as the menu opens.
  void UpdateItems();
  // Shows at the screen point; returns when the menu closed (the drop-down is closed then too).
  void Popup(int X, int Y);

  // The active preset of the menu's kind (the active variant for brushes).
  TGUID ActiveItem() const;
  TGUID ActiveCategory() const;
  // The operations service of the menu's item kind; null for brushes.
  IPresetManagerItemHelper* ItemHelper() const;

 private:
  void AddRow(const TPresetMenuRow& Row);

  TPresetManagerSelector FSelector;
  IPresetManagerSelectorHelper& FSelectorHelper;
  TPresetMenuServices FServices;
  std::vector<TPresetMenuRow> FRows;
  std::map<std::string, TQDLMenuItem*> FItems;
  std::map<std::string, QMenu*> FSubmenus;
  std::vector<std::string> FKeys;
  QWidget* FPopupComponent = nullptr;
};

// The custom-palette button that selects the active preset of the kind; None for
// custom shapes and categories.
TCustomPaletteAction PresetPaletteAction(TPresetManagerSelector Selector);

// The rows of one kind's menu; none for Category (the brush selector's category list).
std::vector<TPresetMenuRow> PresetMenuRows(TPresetManagerSelector Selector);

}  // namespace velvorin
