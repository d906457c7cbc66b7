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
#include "ui/controls/MenuItem.h"
#include "ui/dialogs/interfaces/PresetSelector.h"
#include "ui/dialogs/presets/PresetManagerForm.h"
#include "ui/dialogs/presets/PresetManagerModel.h"

namespace velvorin {

class ICommandFactory;
class IPresetManagerImportExportHelper;
class TQDLPresetComboBox;

// What the menus reach; a missing service disables what needs it.
struct TPresetMenuServices {
  std::shared_ptr<IPresets> Presets;
  std::shared_ptr<TPresetManagerModel> Model;
  std::shared_ptr<ICommandFactory> Commands;
  std::shared_ptr<IPresetManagerImportExportHelper> ImportExport;
  std::shared_ptr<ILocalization> Localization;
  TPresetManagerForm::TQuestions Questions;
  std::function<bool(const std::string& Message)> Confirm;
  // True while the active tool is in use or painting: every item is then disabled.
  std::function<bool()> ToolInUse;
  // Capture needs a selection on a pixel layer, mapping only the pixel layer.
  std::function<bool()> CanCapture;
  std::function<bool()> CanMap;
  // The dialogs of the save and capture steps (null: the step asks for a name only).
  std::function<bool(std::string& Name, bool& UpdateBrush, bool& CreateBrush, std::string& BrushName)> SaveCaptured;
  std::function<bool(std::string& Name, int& SegmentWidth, int& SegmentHeight, int& SegmentCount)> SaveImagestamp;
  // CategoryId empty on return: a new category named CategoryName.
  std::function<bool(std::string& Name, TGUID& CategoryId, std::string& CategoryName)> SaveBrush;
  // A generated tip in Data (then the caller's) under Name.
  std::function<bool(std::string& Name, TPaintCoreBuffer& Data)> GenerateCaptured;
  std::function<void(const TGUID& Gradient)> MapGradient;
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

// The rows of one kind's menu; none for Category (the brush selector's category list).
std::vector<TPresetMenuRow> PresetMenuRows(TPresetManagerSelector Selector);

}  // namespace velvorin
