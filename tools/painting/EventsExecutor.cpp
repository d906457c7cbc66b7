/*
 * Updates the layers palette's selected item and preview, every history item and the navigator
 * preview after a stroke, and does nothing when there are no frames.
 */
#include "tools/painting/EventsExecutor.h"

namespace velvorin {

void RefreshPaintingToolFrames(IFrames* Frames) {
  if (!Frames) return;
  Frames->UpdateLayers(TFrameUpdateOptions{TFrameUpdateOption::SelectedItem, TFrameUpdateOption::SelectedPreview});
  Frames->UpdateHistory(TFrameUpdateOptions{TFrameUpdateOption::AllItems});
  Frames->UpdateNavigator(TFrameNavigatorUpdateOptions{TFrameNavigatorUpdateOption::Preview});
}

}  // namespace velvorin
