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

class TSelectionToolCreateEventsExecutor : public IEventsExecutor {
 public:
  using TInject = TSelectionToolCreate::TInject;
  TSelectionToolCreateEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                     std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                                     std::shared_ptr<IFrames> Frames);
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override;
  // False without an active document; True once the worker ran, whatever it answered.
  bool Execute(TEventsItem* Item) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
};

}  // namespace velvorin
