/*
 * Passes a finished move gesture's refresh requests to the palettes, making only the calls whose
 * option sets are non-empty.
 */
#include "tools/move/UpdateInfo.h"

namespace velvorin {

void UpdateMoveToolFrames(IFrames& Frames, const TMoveToolEventHandlerUpdateInfo& Info) {
  if (Info.UpdateLayers()) {
    if (Info.UpdateLayersItems.empty())
      Frames.UpdateLayers(Info.UpdateLayersOptions);
    else
      for (const int32_t id : Info.UpdateLayersItems) Frames.UpdateLayers(id, Info.UpdateLayersOptions);
    // Whichever layer entries were refreshed, the layers palette also gets a Selected refresh.
    Frames.UpdateLayers({TFrameUpdateOption::Selected});
  }
  if (Info.UpdateHistory()) Frames.UpdateHistory(Info.UpdateHistoryOptions);
  if (Info.UpdateNavigator()) Frames.UpdateNavigator(Info.UpdateNavigatorOptions);
}

}  // namespace velvorin
