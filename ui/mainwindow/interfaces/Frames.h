#pragma once
// The main window's frames (documents, layers, history, info, navigator, selections):
// the one door through which tools and commands ask the palettes to refresh, without
// knowing whether those palettes exist. Until the palettes exist the refreshes do
// nothing.
#include <cstdint>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"

namespace velvorin {

enum class TFrameUpdateOption : uint8_t { AllItems, SelectedItem, AllPreviews, SelectedPreview, Selected };
VELVORIN_ENUM_NAMES(TFrameUpdateOption, "AllItems", "SelectedItem", "AllPreviews", "SelectedPreview", "Selected");
using TFrameUpdateOptions = TEnumSet<TFrameUpdateOption>;
enum class TFrameInfoUpdateOption : uint8_t { Show, Position, Color, Selection, Size };
VELVORIN_ENUM_NAMES(TFrameInfoUpdateOption, "Show", "Position", "Color", "Selection", "Size");
using TFrameInfoUpdateOptions = TEnumSet<TFrameInfoUpdateOption>;
enum class TFrameNavigatorUpdateOption : uint8_t { ViewBox, Preview, Reset, Enable, Disable };
VELVORIN_ENUM_NAMES(TFrameNavigatorUpdateOption, "ViewBox", "Preview", "Reset", "Enable", "Disable");
using TFrameNavigatorUpdateOptions = TEnumSet<TFrameNavigatorUpdateOption>;

class IFrames {
 public:
  virtual ~IFrames() = default;
  virtual void Initialize() = 0;
  // With the active document's active layer as the selected item.
  virtual void UpdateLayers(TFrameUpdateOptions /*Options*/) {}
  virtual void UpdateHistory(TFrameUpdateOptions /*Options*/) {}
  virtual void UpdateInfo(TFrameInfoUpdateOptions /*Options*/, int32_t /*X*/, int32_t /*Y*/) {}
  virtual void UpdateNavigator(TFrameNavigatorUpdateOptions /*Options*/) {}
  virtual void UpdateNavigator(int32_t /*DocumentID*/, TFrameNavigatorUpdateOptions /*Options*/) {}
  virtual void UpdateSelections(TFrameUpdateOptions /*Options*/) {}
};

}  // namespace velvorin
