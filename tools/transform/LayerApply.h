#pragma once
// Applying a layer transform: the layer's pixels (and relief) resampled through the
// transform values into bitmaps of the transformed size and the layer moved to the
// transformed place, as one undo step and one events item, with the progress window
// and the refresh of the window and palettes. Runs on the command factory's pool
// thread (the tool) or the events player's (replay); refreshes go to the main thread.
#include <cstdint>
#include <memory>

#include "document/DocumentData.h"
#include "document/bitmap/Color.h"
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

// Uncovered pixels: transparent colour, flat relief, unselected mask. Raises
// ENotSupportedException "Unsupported transformation format %s" for other formats.
TBitmapTransformColor CreateTransformFillColor(const TTesselBitmap& Bitmap);

// T (its source rectangle set) maps Bitmap into a bitmap of T's transformed size, which
// then replaces it. False for an empty bitmap.
bool TransformBitmap(TTesselBitmap& Bitmap, TTesselAffineTransformation& T, TBitmapTransformQuality Quality,
                     const TProcessProgressEvent& Progress);

// T maps a Width x Height bitmap through the values without their Position term, its
// result starting at (0, 0); Bounds is where that result lies relative to Position.
void BuildItemResampling(TTesselAffineTransformation& T, const TTransformValues& Values, int32_t Width, int32_t Height,
                         TRect& Bounds);

// The layer's pixels and relief through the values (Position moves the result); the
// layer's place becomes the transformed bounds whatever the result. False without a
// layer or pixels, or when a bitmap failed.
bool TransformLayer(TPixelLayer* Layer, const TTransformValues& Values, TBitmapTransformQuality Quality,
                    const TProcessProgressEvent& Progress);

// The values of a layer's transformation properties.
TTransformValues LayerTransformValues(const TPixelLayer& Layer);
// The document bounds the layer covers when drawn through its values.
TRect LayerTransformedBounds(const TPixelLayer& Layer);

// How resampling quality is read from the preference ResampleQuality.
TBitmapTransformQuality TransformQualityPreference(const std::string& Value);

class TLayerTransformToolApply {
 public:
  TLayerTransformToolApply(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                           std::shared_ptr<ILocalization> Localization, std::shared_ptr<IProgress> Progress,
                           std::shared_ptr<IFrames> Frames);

  // Something to apply: changed values (or a layer away from the origin) with bounds.
  static bool IsValid(const TPixelLayer* Layer);
  static bool IsValid(const TTransformValues& Values, const TRect& Bounds);

  TToolResult Transform(int32_t DocumentID, TPixelLayer* Layer, TBitmapTransformQuality Quality);
  // The apply step: Invalid, SizeUnsupported, NotEnoughMemory or Ok (then recorded).
  TToolResult Transform(int32_t DocumentID, int32_t LayerIndex, const TTransformValues& Values, const TRect& Bounds,
                        TBitmapTransformQuality Quality);

 private:
  TToolResult Check() const;
  bool Run();
  void AddHistory();
  void UpdateFrames(const std::shared_ptr<IDocument>& Document);

  int32_t FDocumentID = InvalidDocumentID;
  int32_t FLayerIndex = -1;
  TTransformValues FValues;
  TRect FBounds{};
  TBitmapTransformQuality FQuality = TBitmapTransformQuality::Nearest;
  TDocumentData* FDocumentData = nullptr;
  TPixelLayer* FLayer = nullptr;
  float FProgressFactor = 1.0f;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IFrames> FFrames;
};

// The recorded form of an applied layer transform.
class TLayerTransformToolEventsItem : public TEventsItemOf<TLayerTransformToolEventsItem> {
 public:
  int32_t FLayerIndex = -1;
  TEventsPointF FSkew, FScaling, FPivot, FPosition;
  float FAngle = 0;
  TEventsRect FBounds;
  TBitmapTransformQuality FQuality = TBitmapTransformQuality::Nearest;

  TLayerTransformToolEventsItem() { Reset(); }
  TLayerTransformToolEventsItem(int32_t LayerIndex, const TTransformValues& Values, const TRect& Bounds,
                                TBitmapTransformQuality Quality);
  void Reset() override;
  TTransformValues Values() const;
  static const TEventsPropertyTable& PublishedProperties();
};

class TLayerTransformToolEventsExecutor : public IEventsExecutor {
 public:
  using TInject = velvorin::TInject<IDocuments, ICheck, IProgress, ILocalization, IFrames>;
  TLayerTransformToolEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                    std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                                    std::shared_ptr<IFrames> Frames);
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override {
    return dynamic_cast<TLayerTransformToolEventsItem*>(Item) != nullptr;
  }
  // False for an unknown item, without an active document or for a layer index the
  // document does not have; else True whatever the apply answered.
  bool Execute(TEventsItem* Item) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
};

}  // namespace velvorin
