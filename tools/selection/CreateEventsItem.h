#pragma once
// The recorded rectangle or ellipse selection, and its replay on the player's thread
// through the tool's own worker, which records a fresh undo step and events item.
#include "files/events/Interfaces.h"
#include "files/events/Item.h"
#include "files/events/Types.h"
#include "tools/selection/Create.h"

namespace velvorin {

class TSelectionToolCreateEventsItem : public TEventsItemOf<TSelectionToolCreateEventsItem, TEventsItem> {
 public:
  TEventsPoint FPos;
  TEventsSize FSize;
  TSelectionToolShape FShape = TSelectionToolShape::Rectangle;
  TTesselSelectionAddMode FMode = TTesselSelectionAddMode::Normal;
  uint8_t FFeather = 0;
  bool FAntiAlias = false;

  TSelectionToolCreateEventsItem() = default;
  TSelectionToolCreateEventsItem(const TPoint& Pos, const TSize& Size, TSelectionToolShape Shape,
                                 TTesselSelectionAddMode Mode, uint8_t Feather, bool AntiAlias);
  void Reset() override;
  static const TEventsPropertyTable& PublishedProperties();
};

class TSelectionToolCreateEventsExecutor
    : public TSelectionCreateEventsExecutor<TSelectionToolCreateEventsItem, TSelectionToolCreateEventsExecutor> {
 public:
  using TSelectionCreateEventsExecutor::TSelectionCreateEventsExecutor;
  void Replay(TSelectionToolCreateEventsItem& Item, int32_t DocumentID);
};

}  // namespace velvorin
