#pragma once
// The lasso's worker: a closed point path rendered into a mask (filled by the non-zero
// rule, optionally anti-aliased and feathered) and combined with the active selection
// in one undo step and one events item. Runs on the calling thread (a pool thread for
// the tool, the player's thread for a replay).
#include <memory>
#include <vector>

#include "files/events/Interfaces.h"
#include "files/events/Item.h"
#include "files/events/Types.h"
#include "platform/Container.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "tessel/Bitmap.h"
#include "tools/interfaces/LassoTool.h"
#include "tools/selection/Create.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// (|Bounds| + 2 x margin) in Format, the path moved into it and filled.
std::unique_ptr<TTesselBitmap> CreateLassoMask(const std::vector<TPoint>& Points, const TRect& Bounds,
                                               TTesselColorFormat Format, uint8_t Feather, bool AntiAlias);
// Bounds, or the mask centred on it when the margin made it larger.
TRect GetLassoMaskLocation(const TRect& Bounds, const TTesselBitmap& Mask);

class TLassoToolCreate : public TSelectionWorkerBase {
 public:
  using TSelectionWorkerBase::TSelectionWorkerBase;
  explicit TLassoToolCreate(const TSelectionWorkerBase& Services) : TSelectionWorkerBase(Services) {}

  static bool IsValid(const TRect& Bounds) { return Bounds.Right > Bounds.Left && Bounds.Bottom > Bounds.Top; }
  // Ok, Invalid (no document or empty bounds) or NotEnoughMemory; only Ok changes and
  // records anything.
  TToolResult Select(int32_t DocumentID, const std::vector<TPoint>& Points, const TRect& Bounds,
                     TTesselSelectionAddMode Mode, uint8_t Feather, bool AntiAlias);
};

class TLassoToolCreateEventsItem : public TEventsItemOf<TLassoToolCreateEventsItem, TEventsItem> {
 public:
  TEventsPointArray FPoints;
  TTesselSelectionAddMode FMode = TTesselSelectionAddMode::Normal;
  uint8_t FFeather = 0;
  bool FAntiAlias = false;

  TLassoToolCreateEventsItem() = default;
  TLassoToolCreateEventsItem(const std::vector<TPoint>& Points, TTesselSelectionAddMode Mode, uint8_t Feather,
                             bool AntiAlias);
  void Reset() override;
  static const TEventsPropertyTable& PublishedProperties();
};

class TLassoToolCreateEventsExecutor
    : public TSelectionCreateEventsExecutor<TLassoToolCreateEventsItem, TLassoToolCreateEventsExecutor> {
 public:
  using TSelectionCreateEventsExecutor::TSelectionCreateEventsExecutor;
  // The bounds are those of the recorded points, not clipped to the canvas.
  void Replay(TLassoToolCreateEventsItem& Item, int32_t DocumentID);
};

}  // namespace velvorin
