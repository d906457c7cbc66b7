#pragma once
// The one service every preset box of the program shares: per kind of box, the view
// style and drop-down size kept for the session, the context menu of the box's menu
// button, the custom-palette command of a double-clicked preview and the box's hint.
#include <cstdint>
#include <string>

#include "platform/EnumNames.h"
#include "platform/GUID.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/SessionStore.h"
#include "tessel/Types.h"
#include "tools/interfaces/Tools.h"
#include "ui/controls/PresetViewTypes.h"

class QWidget;

namespace velvorin {

// Category and Variant are the brush selector's two lists.
enum class TPresetManagerSelector : uint8_t { Captured, Paper, Imagestamp, Gradient, CustomShape, Category, Variant };
VELVORIN_ENUM_NAMES(TPresetManagerSelector, "Captured", "Paper", "Imagestamp", "Gradient", "CustomShape", "Category",
                    "Variant");

// A drop-down's size, as the session keeps it.
struct TPresetSelectorSize {
  float Width = 0;
  float Height = 0;
  friend bool operator==(const TPresetSelectorSize&, const TPresetSelectorSize&) = default;
};

class IPresetManagerSelectorHelper {
 public:
  virtual ~IPresetManagerSelectorHelper() = default;
  virtual bool LoadSession(const TSessionValues* Values) = 0;
  virtual bool SaveSession(TSessionValues* Values) = 0;
  // The selector's context menu at the mouse, for the box Owner (a TQDLPresetComboBox
  // or the brush selector); nothing while the active tool is in use.
  virtual void ShowPopupMenu(QWidget* Owner, TPresetManagerSelector Selector) = 0;
  // A stored Detailed reads as List for every selector but Variant.
  virtual TQDLPresetViewStyle GetStyle(TPresetManagerSelector Selector) = 0;
  virtual void SetStyle(TPresetManagerSelector Selector, TQDLPresetViewStyle Value) = 0;
  // At least the minimum size on each side.
  virtual TPresetSelectorSize GetSize(TPresetManagerSelector Selector) = 0;
  virtual void SetSize(TPresetManagerSelector Selector, TPresetSelectorSize Value) = 0;
  virtual TSize GetMinSize(TPresetManagerSelector Selector) = 0;
  // Adds a command selecting the selector's active preset to a custom palette.
  virtual void AsCommand(TPresetManagerSelector Selector) = 0;
  virtual std::string GetHint(TPresetManagerSelector Selector) = 0;
};

// The preset kinds in the order the preset manager shows them.
enum class TPresetSelectorPreset : uint8_t { Brushes, Paper, Imagestamp, Captured, Gradient, CustomShape };
VELVORIN_ENUM_NAMES(TPresetSelectorPreset, "Brushes", "Paper", "Imagestamp", "Captured", "Gradient", "CustomShape");

// A selector frame's new choice: the preset (preset frames), or category then variant.
class TPresetSelectorChangedMessage : public TValueMessage<TGUID> {
 public:
  using TValueMessage::TValueMessage;
};
class TBrushesSelectorChangedMessage : public TPairMessage<TGUID, TGUID> {
 public:
  using TPairMessage::TPairMessage;
};

// What a selector frame (a QWidget) offers besides its widget; the frames never change
// a library or its active item.
class IPresetSelector {
 public:
  virtual ~IPresetSelector() = default;
  virtual TPresetSelectorPreset GetContent() = 0;
  virtual TGUID GetValue() = 0;
  virtual TQDLPresetViewStyle GetViewStyle() = 0;
  virtual void SetViewStyle(TQDLPresetViewStyle Value) = 0;
};

class IBrushesSelector {
 public:
  virtual ~IBrushesSelector() = default;
  virtual TGUID GetCategory() = 0;
  virtual TGUID GetVariant() = 0;
  virtual TQDLPresetViewStyle GetCategoryViewStyle() = 0;
  // Detailed is ignored for categories.
  virtual void SetCategoryViewStyle(TQDLPresetViewStyle Value) = 0;
  virtual TQDLPresetViewStyle GetVariantViewStyle() = 0;
  virtual void SetVariantViewStyle(TQDLPresetViewStyle Value) = 0;
};

// The main window's menu as a tree: the shortcut identifier of the chosen command.
class IMenuSelector {
 public:
  virtual ~IMenuSelector() = default;
  // 0 with nothing chosen (or a top-level menu).
  virtual uint32_t GetValue() = 0;
};

// A list of the tools that may have a shortcut: the chosen tool.
class IToolSelector {
 public:
  virtual ~IToolSelector() = default;
  // Starts as the active tool; Unknown with nothing chosen.
  virtual TToolName GetValue() = 0;
};

// Makes the selector frames for windows outside the dialogs folder. Messaging: follow
// the libraries' change messages so the lists stay current.
class IPresetSelectorFrameFactory {
 public:
  virtual ~IPresetSelectorFrameFactory() = default;
  // A QWidget that is also an IPresetSelector (and, for Brushes, an IBrushesSelector).
  virtual QWidget* CreatePresetSelector(QWidget* Parent, TPresetSelectorPreset Preset, bool Messaging) = 0;
  // A QWidget that is also an IMenuSelector; empty while no main window exists.
  virtual QWidget* CreateMenuSelector(QWidget* Parent) = 0;
  // A QWidget that is also an IToolSelector.
  virtual QWidget* CreateToolSelector(QWidget* Parent) = 0;
};

}  // namespace velvorin
