#pragma once
// The magic wand's worker: the pixels whose colour lies within a tolerance of the
// colours around the clicked point (the active layer, or every visible layer merged
// over white), the connected region or all of them, combined with the active
// selection in one undo step and one events item. Runs on the calling thread (a pool
// thread for the tool, the player's thread for a replay).
#include <memory>
#include <vector>

#include "document/DocumentData.h"
#include "files/events/Interfaces.h"
#include "files/events/Item.h"
#include "files/events/Types.h"
#include "platform/Container.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "tools/interfaces/MagicWandTool.h"
#include "tools/selection/Create.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// One reference colour: the pixel's bytes (up to 8) as the source stores them.
struct TMagicWandSampleColor {
  uint8_t Data[8] = {};
};

// The image the wand samples, a new bitmap; Area is where it lies in the document.
// AllLayer: every visible layer merged over opaque white, the document's size.
// Otherwise a copy of the active layer's pixels, extended with transparent pixels to
// cover the document. Null without an active layer.
std::unique_ptr<TTesselBitmap> GetMagicWandSourceBitmap(TDocumentData& Data, bool AllLayer, TRect& Area);
// The readable pixels around P (rows outside, columns inside); a cleared colour when
// none can be read.
std::vector<TMagicWandSampleColor> GetMagicWandSampleColors(TTesselBitmap& Source, const TPoint& P,
                                                            TMagicWandToolSampleSize SampleSize);
// The tolerance mask and where it lies; null without an active layer, or for a group
// layer with AllLayer off.
std::unique_ptr<TTesselBitmap> CreateWandMask(TDocumentData& Data, const TPoint& Pos,
                                              TMagicWandToolSampleSize SampleSize, uint8_t Tolerance, bool AntiAlias,
                                              bool Contiguous, bool AllLayer, bool Trim, TRect& Area);

class TMagicWandToolCreate : public TSelectionWorkerBase {
 public:
  using TSelectionWorkerBase::TSelectionWorkerBase;
  explicit TMagicWandToolCreate(const TSelectionWorkerBase& Services) : TSelectionWorkerBase(Services) {}

  // The document exists and Pos lies on it (right and bottom edges excluded).
  bool IsPosValid(int32_t DocumentID, const TPoint& Pos);
  TToolResult Select(int32_t DocumentID, const TPoint& Pos, TTesselSelectionAddMode Mode,
                     TMagicWandToolSampleSize SampleSize, uint8_t Tolerance, bool AntiAlias, bool Contiguous,
                     bool AllLayer, bool Trim);

 private:
  int64_t EstimateMemory(TDocumentData& Data, bool AllLayer) const;
};

class TMagicWandToolCreateEventsItem : public TEventsItemOf<TMagicWandToolCreateEventsItem, TEventsItem> {
 public:
  TEventsPoint FPos;
  TTesselSelectionAddMode FMode = TTesselSelectionAddMode::Normal;
  TMagicWandToolSampleSize FSampleSize = TMagicWandToolSampleSize::One;
  uint8_t FTolerance = 0;
  bool FAntiAlias = false;
  bool FContiguous = false;
  bool FAllLayer = false;

  TMagicWandToolCreateEventsItem() = default;
  TMagicWandToolCreateEventsItem(const TPoint& Pos, TTesselSelectionAddMode Mode, TMagicWandToolSampleSize SampleSize,
                                 uint8_t Tolerance, bool AntiAlias, bool Contiguous, bool AllLayer);
  void Reset() override;
  static const TEventsPropertyTable& PublishedProperties();
};

class TMagicWandToolCreateEventsExecutor
    : public TSelectionCreateEventsExecutor<TMagicWandToolCreateEventsItem, TMagicWandToolCreateEventsExecutor> {
 public:
  using TSelectionCreateEventsExecutor::TSelectionCreateEventsExecutor;
  void Replay(TMagicWandToolCreateEventsItem& Item, int32_t DocumentID);
};

}  // namespace velvorin
