#pragma once
// Transforming the selection: its transform values (a selection has no transformation
// of its own), the mask resampled through them into a mask of the transformed size
// with the selection moved to the transformed place, as one undo step and one events
// item. Runs on the command factory's pool thread (the tool) or the events player's
// (replay); refreshes go to the main thread.
#include <cstdint>
#include <memory>

#include "document/DocumentData.h"
#include "document/bitmap/Transformation.h"
#include "files/events/Interfaces.h"
#include "files/events/Item.h"
#include "files/events/Properties.h"
#include "files/events/Types.h"
#include "platform/Container.h"
#include "services/ProcessProgress.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "tools/interfaces/Tools.h"
#include "tools/transform/Frame.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// The selection's transform values and the bounds the mask covers through them.
struct TSelectionTransformToolSelection {
  TTransformValues Values;
  TRect TransformedBounds{};
  void Reset() { *this = TSelectionTransformToolSelection{}; }
};

// The mask through the values; Location becomes the transformed place whatever the
// result. False for a missing or empty mask (Location unchanged).
bool TransformSelectionMask(TTesselBitmap* Mask, TFloatRect& Location, const TTransformValues& Values,
                            TBitmapTransformQuality Quality, const TProcessProgressEvent& Progress);

class TSelectionTransformToolApply {
 public:
  TSelectionTransformToolApply(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                               std::shared_ptr<ILocalization> Localization, std::shared_ptr<IProgress> Progress,
                               std::shared_ptr<IFrames> Frames);

  static bool IsValid(const TSelectionTransformToolSelection& Selection);
  TToolResult Transform(int32_t DocumentID, const TSelectionTransformToolSelection& Selection,
                        TBitmapTransformQuality Quality);
  TToolResult Transform(int32_t DocumentID, const TTransformValues& Values, const TRect& Bounds,
                        TBitmapTransformQuality Quality);

 private:
  TToolResult Check() const;
  bool Run();
  void AddHistory();
  void UpdateFrames(const std::shared_ptr<IDocument>& Document);

  int32_t FDocumentID = InvalidDocumentID;
  TTransformValues FValues;
  TRect FBounds{};
  TBitmapTransformQuality FQuality = TBitmapTransformQuality::Nearest;
  TDocumentData* FDocumentData = nullptr;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IFrames> FFrames;
};

// The recorded form of an applied selection transform.
class TSelectionTransformToolEventsItem : public TEventsItemOf<TSelectionTransformToolEventsItem> {
 public:
  TEventsPointF FSkew, FScaling, FPivot, FPosition;
  float FAngle = 0;
  TEventsRect FBounds;
  TBitmapTransformQuality FQuality = TBitmapTransformQuality::Nearest;

  TSelectionTransformToolEventsItem() { Reset(); }
  TSelectionTransformToolEventsItem(const TTransformValues& Values, const TRect& Bounds,
                                    TBitmapTransformQuality Quality);
  void Reset() override;
  TTransformValues Values() const;
  static const TEventsPropertyTable& PublishedProperties();
};

class TSelectionTransformToolEventsExecutor : public IEventsExecutor {
 public:
  using TInject = velvorin::TInject<IDocuments, ICheck, IProgress, ILocalization, IFrames>;
  TSelectionTransformToolEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                        std::shared_ptr<IProgress> Progress,
                                        std::shared_ptr<ILocalization> Localization,
                                        std::shared_ptr<IFrames> Frames);
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override {
    return dynamic_cast<TSelectionTransformToolEventsItem*>(Item) != nullptr;
  }
  // False for an unknown item or without an active document; else True.
  bool Execute(TEventsItem* Item) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
};

}  // namespace velvorin
