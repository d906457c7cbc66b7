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
#include "ui/dialogs/interfaces/Progress.h"
#include "ui/mainwindow/interfaces/Documents.h"
#include "ui/mainwindow/interfaces/Frames.h"

namespace velvorin {

// (|Bounds| + 2 x margin) in Format, the path moved into it and filled.
std::unique_ptr<TTesselBitmap> CreateLassoMask(const std::vector<TPoint>& Points, const TRect& Bounds,
                                               TTesselColorFormat Format, uint8_t Feather, bool AntiAlias);
// Bounds, or the mask centred on it when the margin made it larger.
TRect GetLassoMaskLocation(const TRect& Bounds, const TTesselBitmap& Mask);

class TLassoToolCreate {
 public:
  using TInject = velvorin::TInject<IDocuments, ICheck, IProgress, ILocalization, IFrames>;
  TLassoToolCreate(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                   std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                   std::shared_ptr<IFrames> Frames);

  static bool IsValid(const TRect& Bounds) { return Bounds.Right > Bounds.Left && Bounds.Bottom > Bounds.Top; }
  // Ok, Invalid (no document or empty bounds) or NotEnoughMemory; only Ok changes and
  // records anything.
  TToolResult Select(int32_t DocumentID, const std::vector<TPoint>& Points, const TRect& Bounds,
                     TTesselSelectionAddMode Mode, uint8_t Feather, bool AntiAlias);

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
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

class TLassoToolCreateEventsExecutor : public IEventsExecutor {
 public:
  using TInject = TLassoToolCreate::TInject;
  TLassoToolCreateEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                 std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                                 std::shared_ptr<IFrames> Frames);
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override;
  // False without an active document; True once the worker ran.
  bool Execute(TEventsItem* Item) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
};

}  // namespace velvorin
