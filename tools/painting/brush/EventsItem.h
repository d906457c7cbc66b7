/*
 * The recorded item adds nothing to the painting tool's item. The brush types exist so that the
 * helper can attach the variant's presets when an item is created, and the executor can label
 * replays with the brush tool's undo caption using the services listed in TInject.
 */
#pragma once
// The brush's recorded stroke (events item 2014), the helper that collects it and the
// executor that replays it.
#include "platform/Container.h"
#include "tools/painting/EventsExecutor.h"
#include "tools/painting/EventsItem.h"
#include "tools/painting/EventsItemHelper.h"

namespace velvorin {

class TBrushToolBrushVariant;

class TBrushToolEventsItem : public TEventsItemOf<TBrushToolEventsItem, TPaintingToolEventsItem> {};

class TBrushToolEventsItemHelper : public TPaintingToolEventsItemHelper<TBrushToolEventsItem> {
 public:
  // The variant may be null; items then carry value-initialised preset ids.
  explicit TBrushToolEventsItemHelper(TBrushToolBrushVariant* BrushVariant) : FBrushVariant(BrushVariant) {}

 protected:
  std::unique_ptr<TBrushToolEventsItem> CreateEventsItem(const TPaintCorePaintSettings& Settings) override;

 private:
  TBrushToolBrushVariant* FBrushVariant;
};

class TBrushToolEventsExecutor : public TPaintingToolEventsExecutor<TBrushToolEventsItem> {
 public:
  using TInject = velvorin::TInject<IDocuments, IPaintCore, IPresets, ILocalization, IUserInteraction, IFrames,
                                    IPreferences>;
  using TPaintingToolEventsExecutor::TPaintingToolEventsExecutor;

 protected:
  void SetUndo(TPaintCorePaintSettings& Settings) override;
};

}  // namespace velvorin
