#pragma once
// What a finished move gesture asks the palettes to refresh, and the refresher.
#include <cstdint>
#include <vector>

#include "workspace/interfaces/Frames.h"

namespace velvorin {

struct TMoveToolEventHandlerUpdateInfo {
  // Layer ids whose entries refresh; empty: the palette refreshes around the active layer.
  std::vector<int32_t> UpdateLayersItems;
  TFrameUpdateOptions UpdateLayersOptions;
  TFrameUpdateOptions UpdateHistoryOptions;
  TFrameNavigatorUpdateOptions UpdateNavigatorOptions;

  bool UpdateLayers() const { return !UpdateLayersOptions.Empty(); }
  bool UpdateHistory() const { return !UpdateHistoryOptions.Empty(); }
  bool UpdateNavigator() const { return !UpdateNavigatorOptions.Empty(); }
};

// Main thread.
void UpdateMoveToolFrames(IFrames& Frames, const TMoveToolEventHandlerUpdateInfo& Info);

}  // namespace velvorin
