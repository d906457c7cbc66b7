#pragma once
// The main window's frames (documents, layers, history, info, navigator, selections).
//
// The refresh operations do nothing while their palette does not exist; the defaults
// here stand for that.
#include <cstdint>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

enum class TFrameUpdateOption : uint8_t { AllItems, SelectedItem, AllPreviews, SelectedPreview, Selected };
VELVORIN_ENUM_NAMES(TFrameUpdateOption, "AllItems", "SelectedItem", "AllPreviews", "SelectedPreview", "Selected");
using TFrameUpdateOptions = TEnumSet<TFrameUpdateOption>;
enum class TFrameNavigatorUpdateOption : uint8_t { ViewBox, Preview, Reset, Enable, Disable };
VELVORIN_ENUM_NAMES(TFrameNavigatorUpdateOption, "ViewBox", "Preview", "Reset", "Enable", "Disable");
using TFrameNavigatorUpdateOptions = TEnumSet<TFrameNavigatorUpdateOption>;
enum class TFrameInfoUpdateOption : uint8_t { Show, Position, Color, Selection, Size };
VELVORIN_ENUM_NAMES(TFrameInfoUpdateOption, "Show", "Position", "Color", "Selection", "Size");
using TFrameInfoUpdateOptions = TEnumSet<TFrameInfoUpdateOption>;

class IFrames {
 public:
  virtual ~IFrames() = default;
  virtual void Initialize() = 0;
  // The layers palette of the active document, its active layer selected.
  virtual void UpdateLayers(TFrameUpdateOptions Options) {}
  // The same with the layer of that ID as the selected item.
  virtual void UpdateLayers(int32_t SelectedItem, TFrameUpdateOptions Options) {}
  virtual void UpdateHistory(TFrameUpdateOptions Options) {}
  virtual void UpdateSelections(TFrameUpdateOptions Options) {}
  virtual void UpdateSelections(int32_t SelectedItem, TFrameUpdateOptions Options) {}
  virtual void UpdateNavigator(TFrameNavigatorUpdateOptions Options) {}
  // The navigator of one document (Reset: it forgets that document).
  virtual void UpdateNavigator(int32_t DocumentID, TFrameNavigatorUpdateOptions Options) {}
  // With Selection, X x Y is the selection's size (shown only with Show).
  virtual void UpdateInfo(TFrameInfoUpdateOptions Options, int32_t X, int32_t Y) {}
  // With Color, the colour read-out shows Color (a swatch or picker colour under the
  // pointer) instead of the document's; without Show it is cleared.
  virtual void UpdateInfo(TFrameInfoUpdateOptions Options, const TColorRGB8& Color) {}
};

}  // namespace velvorin
