#pragma once
// The stroke hand-overs every painting tool installs on its processing thread: before
// the first Start point the marching ants of the active document pause and the main
// menu, the palettes and document switching are blocked; after every Stop point the
// palettes refresh; when no further point is queued the block is lifted and the ants
// resume. Strokes that follow each other without a pause block the interface once.
// The painting flag and the block flag are written on the processing thread and read
// on the main thread.
#include <atomic>
#include <functional>
#include <memory>

#include "services/interfaces/Messenger.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

class TPaintingToolHandOver {
 public:
  using TPointCount = std::function<int32_t()>;
  TPaintingToolHandOver(TToolName Tool, std::shared_ptr<IDocuments> Documents,
                        std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IFrames> Frames,
                        std::shared_ptr<IMessenger> Messenger, TPointCount PointCount);

  // Processing thread.
  void OnStartPoint();
  void OnStopPoint();
  // Any thread.
  bool IsPainting() const { return FIsPainting.load(); }
  bool IsUserInterfaceBlocked() const { return FUserInterfaceBlocked.load(); }

 private:
  TToolName FTool;
  std::atomic<bool> FIsPainting{false};
  std::atomic<bool> FUserInterfaceBlocked{false};
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IMessenger> FMessenger;
  TPointCount FPointCount;
};

}  // namespace velvorin
