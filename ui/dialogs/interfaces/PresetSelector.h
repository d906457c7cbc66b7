#pragma once
// The one service every preset box of the program shares: per kind of box, the view
// style and drop-down size kept for the session, the context menu of the box's menu
// button, the custom-palette command of a double-clicked preview and the box's hint.
#include <QSize>
#include <QSizeF>
#include <cstdint>
#include <string>

#include "platform/EnumNames.h"
#include "services/interfaces/SessionStore.h"
#include "ui/controls/PresetViewTypes.h"

class QWidget;

namespace velvorin {

// Category and Variant are the brush selector's two lists.
enum class TPresetManagerSelector : uint8_t { Captured, Paper, Imagestamp, Gradient, CustomShape, Category, Variant };
VELVORIN_ENUM_NAMES(TPresetManagerSelector, "Captured", "Paper", "Imagestamp", "Gradient", "CustomShape", "Category",
                    "Variant");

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
  virtual QSizeF GetSize(TPresetManagerSelector Selector) = 0;
  virtual void SetSize(TPresetManagerSelector Selector, QSizeF Value) = 0;
  virtual QSize GetMinSize(TPresetManagerSelector Selector) = 0;
  // Adds a command selecting the selector's active preset to a custom palette.
  virtual void AsCommand(TPresetManagerSelector Selector) = 0;
  virtual std::string GetHint(TPresetManagerSelector Selector) = 0;
};

}  // namespace velvorin
