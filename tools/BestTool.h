#pragma once
// Which tool takes a pointer press in a document window: a temporary hand, zoom,
// rotate-view, dropper or move tool called up by the button, the modifier keys and the
// key held down, or else the active tool. Each temporary tool needs the active tool to
// allow it (its Supports... options); while the active tool is busy only the view tools
// the tool allows while in use may act. Main thread and the command factory's threads.
#include <memory>

#include "platform/Container.h"
#include "services/interfaces/Preferences.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

enum class TBestToolName : uint8_t { Hand, Zoom, RotateView };
VELVORIN_ENUM_NAMES(TBestToolName, "Hand", "Zoom", "RotateView");

class TToolsHelperBestTool {
 public:
  using TInject = velvorin::TInject<ITools, IPreferences>;
  TToolsHelperBestTool(std::shared_ptr<ITools> Tools, std::shared_ptr<IPreferences> Preferences);

  // The temporary tool for this press; Unknown when the active tool keeps it.
  TToolName GetTool(const TToolMouseEventData& Data);
  // The active tool, while in use, lets that view tool act.
  bool ActiveToolInUseSupportsBestTool(TBestToolName ToolName);
  // In use, or (a painting tool) still painting queued points.
  bool IsActiveToolBusy();
  bool ActiveToolHasOption(TToolOption Option);

 private:
  bool UseThirdMouseButton();

  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IPreferences> FPreferences;
};

}  // namespace velvorin
