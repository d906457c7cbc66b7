/*
 * Brackets each painting stroke on the processing thread. An atomic exchange on the block flag
 * makes blocking and unblocking happen once across strokes that follow each other. FPointCount
 * says whether more points are queued, and decides when a Stop ends the painting. Main-thread work
 * goes through Synchronize.
 */
#include "tools/painting/HandOver.h"

#include "platform/Thread.h"
#include "tools/BaseTool.h"
#include "tools/painting/EventsExecutor.h"

namespace velvorin {

TPaintingToolHandOver::TPaintingToolHandOver(TToolName Tool, std::shared_ptr<IDocuments> Documents,
                                             std::shared_ptr<IUserInteraction> UserInteraction,
                                             std::shared_ptr<IFrames> Frames, std::shared_ptr<IMessenger> Messenger,
                                             TPointCount PointCount)
    : FTool(Tool),
      FDocuments(std::move(Documents)),
      FUserInteraction(std::move(UserInteraction)),
      FFrames(std::move(Frames)),
      FMessenger(std::move(Messenger)),
      FPointCount(std::move(PointCount)) {}

void TPaintingToolHandOver::OnStartPoint() {
  FIsPainting = true;
  // exchange returns the previous value, so only the first Start after an unblock blocks the
  // interface.
  if (FUserInterfaceBlocked.exchange(true)) return;
  Synchronize([this] {
    TBaseTool::SetMarchingAntsEnabled(FDocuments ? FDocuments->GetActive().get() : nullptr, false);
    if (FUserInteraction) FUserInteraction->Block(PaintingToolBlockedInteractions);
  });
}

void TPaintingToolHandOver::OnStopPoint() {
  bool unblock = false;
  // While points remain queued, the painting flag stays set and the block stays in place.
  if (FPointCount() == 0) {
    FIsPainting = false;
    unblock = FUserInterfaceBlocked.exchange(false);
  }
  Synchronize([this, unblock] {
    if (unblock) {
      if (FUserInteraction) FUserInteraction->Unblock(PaintingToolBlockedInteractions);
      TBaseTool::SetMarchingAntsEnabled(FDocuments ? FDocuments->GetActive().get() : nullptr, true);
    }
    // The palettes refresh after every Stop, whether or not the block is lifted.
    RefreshPaintingToolFrames(FFrames.get());
    // The idle message is sent only when the block is actually lifted.
    if (unblock && FMessenger) FMessenger->Send<TToolsIdleMessage>(this, FTool);
  });
}

}  // namespace velvorin
