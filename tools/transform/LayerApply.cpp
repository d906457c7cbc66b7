/*
 * Bakes a pixel layer's transformation (position, pivot, scaling, skew, angle) into its bitmaps
 * and records the change. The free functions build an affine transform from the values without
 * Position and shift it so its output starts at (0, 0). They then resample the pixel bitmap, and
 * the impasto bitmap when there is one, into bitmaps of the transformed size, and move the layer
 * to Position plus the bounds' offset. TLayerTransformToolApply stores its arguments in fields and
 * checks them. It pushes the undo step and events item before transforming, then refreshes the
 * document and frames on the main thread. TLayerTransformToolEventsExecutor replays a recorded
 * item through a fresh apply at the recorded layer index.
 */
#include "tools/transform/LayerApply.h"

#include <cmath>

#include "document/fonts/VectorBuffer.h"
#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "document/operations/GeometryHelper.h"
#include "files/events/Events.h"
#include "files/events/Factory.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "tessel/ThreadPersistent.h"
#include "tools/BaseHelper.h"
#include "tools/ToolOperation.h"
#include "tools/ToolReplay.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;

// T of the values without the Position term, over the bitmap's pixels.
void BuildResampling(TTesselAffineTransformation& T, const TTransformValues& Values, int32_t Width, int32_t Height) {
  // Passing (0, 0) in place of Values.Position keeps the translation out of T; TransformLayer adds
  // Position to the layer's location instead.
  BuildTransformValues(T, Values, TFloatPoint{0, 0});
  // The source rectangle runs over pixel indices 0..Width-1 and 0..Height-1, e.g. 0..99 for a
  // bitmap 100 pixels wide.
  T.SetSrcRect(TFloatRect{0, 0, float(Width - 1), float(Height - 1)});
  T.PrepareTransform();
}

// Widened to int64_t before multiplying so a large frame cannot overflow 32 bits: 20000 x 20000 at
// 8 bytes per pixel is 3.2e9, above INT32_MAX.
int64_t PixelBytes(const TRect& Bounds, int32_t Bpp) { return int64_t(Bounds.Width()) * Bounds.Height() * Bpp; }

}  // namespace

// Picks the colour written where the transformed image does not cover the output. It is zero in
// every channel for the colour and gray formats and the per-format constants shown for impasto.
// Any other format throws, and because TransformBitmap calls this before SetSize, the bitmap is
// then left unresized.
TBitmapTransformColor CreateTransformFillColor(const TTesselBitmap& Bitmap) {
  switch (Bitmap.ColorFormat()) {
    case F::RGBA8: return TBitmapTransformColor(TColorRGBA8{0, 0, 0, 0});
    case F::Impasto8: return TBitmapTransformColor(TColorImp8{128, 128, 0});
    case F::RGBA16: return TBitmapTransformColor(TColorRGBA16{0, 0, 0, 0});
    case F::Impasto16: return TBitmapTransformColor(TColorImp16{16448, 16448, 0});
    case F::Gray8: return TBitmapTransformColor(TColorGray8{0});
    case F::Gray16: return TBitmapTransformColor(TColorGray16{0});
    default:
      throw ENotSupportedException(Format("Unsupported transformation format %s", ColorFormatName(Bitmap.ColorFormat())));
  }
}

bool TransformBitmap(TTesselBitmap& Bitmap, TTesselAffineTransformation& T, TBitmapTransformQuality Quality,
                     const TProcessProgressEvent& Progress) {
  // An empty bitmap is left untouched and reported as not transformed.
  if (Bitmap.Empty()) return false;
  bool result = false;
  InsideUpdate(Bitmap, [&] {
    const TBitmapTransformColor fill = CreateTransformFillColor(Bitmap);
    // The source copy must be taken before SetSize below, which gives Bitmap the output size and
    // so drops the pixels the resampler reads.
    const std::unique_ptr<TTesselBitmap> source = TemporaryCopy(Bitmap);
    // Prepares T only if the caller has not, before its transformed bounds are read.
    if (!T.TransformValid()) T.PrepareTransform();
    const TRect bounds = T.GetTransformedBounds();
    // The colour format is kept; only the size follows the transformed bounds, e.g. a 100 x 50
    // bitmap turned 90 degrees becomes about 50 x 100.
    Bitmap.SetSize(bounds.Width(), bounds.Height(), Bitmap.ColorFormat());
    // The resampler's answer becomes the function's result; the bitmap has already been resized
    // whatever it returns.
    result = TBitmapTransformation::Transform(*source, Bitmap, T, Quality, fill, Progress);
  });
  return result;
}

// Builds T from the values without Position and measures its transformed bounds. T is then
// translated by the negated top-left, so the output starts at (0, 0) while Bounds keeps the
// offset. Example: rotation puts the result at Left -20, Top -10, so T gains a shift of (20, 10)
// and Bounds keeps -20 and -10.
void BuildItemResampling(TTesselAffineTransformation& T, const TTransformValues& Values, int32_t Width, int32_t Height,
                         TRect& Bounds) {
  BuildResampling(T, Values, Width, Height);
  Bounds = T.GetTransformedBounds();
  T.Translate(float(-Bounds.Left), float(-Bounds.Top));
  // Prepared a second time because Translate changed the matrix after the first preparation.
  T.PrepareTransform();
}

bool TransformLayer(TPixelLayer* Layer, const TTransformValues& Values, TBitmapTransformQuality Quality,
                    const TProcessProgressEvent& Progress) {
  // With a null layer or empty pixels nothing changes, not even the location.
  if (!Layer || Layer->Pixel()->Empty()) return false;
  TTesselBitmap& pixel = *Layer->Pixel();
  TTesselAffineTransformation t;
  TRect b;
  BuildItemResampling(t, Values, pixel.Width(), pixel.Height(), b);
  bool result = TransformBitmap(pixel, t, Quality, Progress);
  // Impasto goes through the same T so relief stays aligned with the pixels; it is skipped once
  // the pixel pass has failed.
  if (result && Layer->HasImpasto()) result = TransformBitmap(*Layer->Impasto(), t, Quality, Progress);
  // The new top-left is Position plus the bounds' offset, summed in double. For example, Position
  // (100, 40) with bounds starting at (-20, -10) places the layer at (80, 30).
  const float left = float(double(Values.Position.X) + b.Left), top = float(double(Values.Position.Y) + b.Top);
  // The size comes from the pixel bitmap as TransformBitmap resized it, and the location is set
  // whether or not a pass reported failure.
  Layer->SetLocation(TFloatRect{left, top, left + float(pixel.Width()), top + float(pixel.Height())});
  // The pixels now hold the transform: the layer is untransformed again (the move
  // tool's frame reads its angle and scaling).
  Layer->ResetTransformation();
  return result;
}

// Field order Position, PivotPoint, Scaling, Skew, Angle matches the other TTransformValues built
// in these files.
TTransformValues LayerTransformValues(const TPixelLayer& Layer) {
  return TTransformValues{Layer.Position(), Layer.PivotPoint(), Layer.Scaling(), Layer.Skew(), Layer.Angle()};
}

// Unlike BuildItemResampling, Position is passed into the transform here, so the bounds are in
// document coordinates. An empty pixel bitmap gives an empty rect, which IsValid treats as nothing
// to apply.
TRect LayerTransformedBounds(const TPixelLayer& Layer) {
  const TTesselBitmap& pixel = *Layer.Pixel();
  if (pixel.Empty()) return TRect{};
  TTesselAffineTransformation t;
  const TTransformValues values = LayerTransformValues(Layer);
  BuildTransformValues(t, values, values.Position);
  t.SetSrcRect(TFloatRect{0, 0, float(pixel.Width() - 1), float(pixel.Height() - 1)});
  t.PrepareTransform();
  return t.GetTransformedBounds();
}

// Only the exact text "Nearest" selects nearest-neighbour; any other value falls back to Linear.
TBitmapTransformQuality TransformQualityPreference(const std::string& Value) {
  return Value == "Nearest" ? TBitmapTransformQuality::Nearest : TBitmapTransformQuality::Linear;
}

// --- apply ---

TLayerTransformToolApply::TLayerTransformToolApply(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                                   std::shared_ptr<ILocalization> Localization,
                                                   std::shared_ptr<IProgress> Progress,
                                                   std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FLocalization(std::move(Localization)),
      FProgress(std::move(Progress)),
      FFrames(std::move(Frames)) {}

bool TLayerTransformToolApply::IsValid(const TPixelLayer* Layer) {
  // A null layer is invalid; otherwise the layer's current values and document bounds decide.
  return Layer && IsValid(LayerTransformValues(*Layer), LayerTransformedBounds(*Layer));
}

bool TLayerTransformToolApply::IsValid(const TTransformValues& Values, const TRect& Bounds) {
  // Identity values (no skew, scale 1, no move, no turn) leave nothing to bake; PivotPoint is not
  // part of this test.
  if (Values.Skew == TFloatPoint{0, 0} && Values.Scaling == TFloatPoint{1, 1} && Values.Position == TFloatPoint{0, 0} &&
      Values.Angle == 0)
    return false;
  // Past the identity test, only non-empty transformed bounds are accepted.
  return !Bounds.IsEmpty();
}

TToolResult TLayerTransformToolApply::Transform(int32_t DocumentID, TPixelLayer* Layer, TBitmapTransformQuality Quality) {
  if (!Layer) return TToolResult::Invalid;
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  // The recorded event refers to the layer by index. Without a document the index is -1, which the
  // other overload turns into a null FLayer and Check reports as Invalid.
  const int32_t index = data ? data->Layer()->IndexOf(Layer->ID()) : -1;
  return Transform(DocumentID, index, LayerTransformValues(*Layer), LayerTransformedBounds(*Layer), Quality);
}

TToolResult TLayerTransformToolApply::Transform(int32_t DocumentID, int32_t LayerIndex, const TTransformValues& Values,
                                                const TRect& Bounds, TBitmapTransformQuality Quality) {
  std::shared_ptr<IDocument> document;
  // Every argument goes into a field because Check, Run, AddHistory and UpdateFrames read the
  // fields, not parameters.
  FDocumentData = GetDocumentAndData(*FDocuments, DocumentID, document);
  FDocumentID = DocumentID;
  FLayerIndex = LayerIndex;
  FValues = Values;
  FBounds = Bounds;
  FQuality = Quality;
  // Reset first so a layer pointer left from an earlier call cannot survive a bad index.
  FLayer = nullptr;
  if (FDocumentData && LayerIndex >= 0 && LayerIndex < FDocumentData->Layer()->Count())
    FLayer = FDocumentData->Layer()->GetLayer(LayerIndex);
  // Nothing is recorded or changed unless Check passes.
  const TToolResult result = Check();
  if (result != TToolResult::Ok) return result;
  // Frames are refreshed only when the layer was transformed; after a passing Check the answer is
  // Ok even if Run failed.
  if (Run()) UpdateFrames(document);
  return result;
}

// Size is checked before memory. The memory estimate covers the new pixel bitmap plus the impasto
// bitmap at its own bytes per pixel. Example: bounds of 4000 x 3000 at 4 Bpp need 48,000,000
// bytes, and a 2 Bpp impasto adds 24,000,000.
TToolResult TLayerTransformToolApply::Check() const {
  if (!FDocumentData || !FLayer || !IsValid(FValues, FBounds)) return TToolResult::Invalid;
  if (!FCheck->IsSizeOk(FBounds.Width(), FBounds.Height())) return TToolResult::SizeUnsupported;
  int64_t bytes = PixelBytes(FBounds, FLayer->Pixel()->Bpp());
  if (FLayer->HasImpasto()) bytes += PixelBytes(FBounds, FLayer->Impasto()->Bpp());
  if (!FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes)) return TToolResult::NotEnoughMemory;
  return TToolResult::Ok;
}

bool TLayerTransformToolApply::Run() {
  TToolProgressScope progress(FProgress.get(), FLocalization.get(), 100);
  // The undo step and events item are added before any pixel changes, so history is taken from the
  // untransformed layer.
  AddHistory();
  if (FDocumentData->Events())
    FDocumentData->Events()->Add(
        std::make_unique<TLayerTransformToolEventsItem>(FLayerIndex, FValues, FBounds, FQuality));
  // The selection mask is released after AddHistory has pushed the selection state.
  FDocumentData->Selection()->ReleaseMask();
  // Each pass's percent is multiplied by this factor and rounded, e.g. with impasto 75 becomes 38.
  FProgressFactor = FLayer->HasImpasto() ? 0.5f : 1.0f;
  IProgress* bar = FProgress.get();
  // Copied into locals so the progress lambda captures no reference to this object.
  const float factor = FProgressFactor;
  const bool done = TransformLayer(FLayer, FValues, FQuality, [bar, factor](uint8_t Percent) {
    if (bar) bar->Update(uint8_t(std::nearbyint(Percent * factor)));
  });
  // Only success marks the document modified; the history step was added before the transform
  // either way.
  if (done) FDocumentData->SetModified(true);
  return done;
}

void TLayerTransformToolApply::AddHistory() {
  THistory* history = FDocumentData->History();
  // Without history, or when BeginAdd refuses, nothing is recorded, but Run still transforms.
  if (!history) return;
  // Falls back to the untranslated caption when no localization service is given.
  const std::string caption = FLocalization ? FLocalization->TranslateText("Free transform") : "Free transform";
  THistoryAdd step = history->BeginAdd(caption, THistoryEntryKind::TransformTool);
  if (!step) return;
  THistoryItem& item = *step.Item();
  ActiveLayer(item).Push(FDocumentData);
  SelectionDeletion(item).Push(FDocumentData);
  // The selection data item is set to restore only in the Back direction before it captures the
  // document's selection.
  SelectionData(item).SetPopDirections(TRestoreDirections{TRestoreDirection::Back});
  SelectionData(item).Push(FDocumentData);
  LayerProperties(item).Push(FLayer);
  PixelLayerData(item).Push(FLayer);
}

void TLayerTransformToolApply::UpdateFrames(const std::shared_ptr<IDocument>& Document) {
  // Bounds and ID are copied on the calling thread; the main-thread lambda reads those copies.
  const TRect bounds = FLayer->Bounds();
  const int32_t id = FLayer->ID();
  Synchronize([&] {
    // Rebuilds the layer's new bounds; a null document skips this but the frames still update.
    if (Document) Document->Update(bounds, TDocumentUpdateOption::Rebuild);
    if (!FFrames) return;
    FFrames->UpdateLayers(id, {TFrameUpdateOption::SelectedPreview});
    FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  });
}

// --- events item ---

TLayerTransformToolEventsItem::TLayerTransformToolEventsItem(int32_t LayerIndex, const TTransformValues& Values,
                                                             const TRect& Bounds, TBitmapTransformQuality Quality) {
  // Points and the rect are held in the events' own property forms and converted back by Values
  // and ToRect on replay.
  FLayerIndex = LayerIndex;
  FSkew = TEventsPointFHelper::Create(Values.Skew);
  FScaling = TEventsPointFHelper::Create(Values.Scaling);
  FPivot = TEventsPointFHelper::Create(Values.PivotPoint);
  FPosition = TEventsPointFHelper::Create(Values.Position);
  FAngle = Values.Angle;
  FBounds = TEventsRectHelper::Create(Bounds);
  FQuality = Quality;
}

void TLayerTransformToolEventsItem::Reset() {
  FLayerIndex = -1;
  // The default item has no layer (-1), zero points (scaling 0 included), zero angle, empty bounds
  // and Nearest quality.
  FSkew = FScaling = FPivot = FPosition = TEventsPointFHelper::Create(TFloatPoint{0, 0});
  FAngle = 0;
  FBounds = TEventsRectHelper::Create(TRect{0, 0, 0, 0});
  FQuality = TBitmapTransformQuality::Nearest;
}

TTransformValues TLayerTransformToolEventsItem::Values() const {
  // Same field order as LayerTransformValues, so a replay gets the values that were recorded.
  return TTransformValues{TEventsPointFHelper::ToPointF(FPosition), TEventsPointFHelper::ToPointF(FPivot),
                          TEventsPointFHelper::ToPointF(FScaling), TEventsPointFHelper::ToPointF(FSkew), FAngle};
}

const TEventsPropertyTable& TLayerTransformToolEventsItem::PublishedProperties() {
  using T = TLayerTransformToolEventsItem;
  using K = TEventsPropertyKind;
  // Built once on first call on top of the base item's table; these string names identify each
  // published field.
  static const TEventsPropertyTable table(
      TEventsItem::PublishedProperties(),
      {Published<K::Integer>("LayerIndex", &T::FLayerIndex), Published<K::DynArray>("Skew", &T::FSkew),
       Published<K::DynArray>("Scaling", &T::FScaling), Published<K::DynArray>("Pivot", &T::FPivot),
       Published<K::DynArray>("Position", &T::FPosition), Published<K::Float>("Angle", &T::FAngle),
       Published<K::DynArray>("Bounds", &T::FBounds), Published<K::Enumeration>("Quality", &T::FQuality)});
  return table;
}

// --- executor ---

TLayerTransformToolEventsExecutor::TLayerTransformToolEventsExecutor(std::shared_ptr<IDocuments> Documents,
                                                                     std::shared_ptr<ICheck> Check,
                                                                     std::shared_ptr<IProgress> Progress,
                                                                     std::shared_ptr<ILocalization> Localization,
                                                                     std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)) {}

bool TLayerTransformToolEventsExecutor::Execute(TEventsItem* Item) {
  // Replays one recorded apply: the index is checked against the target document, the old layer
  // area is invalidated, a fresh apply runs with the recorded values and bounds, and the old area
  // is rebuilt.
  std::shared_ptr<IDocument> window = ToolReplayTarget<TLayerTransformToolEventsExecutor>(FDocuments.get(), Item);
  auto* item = dynamic_cast<TLayerTransformToolEventsItem*>(Item);
  if (!window || !item) return false;
  TLayerAccess& layers = *window->Data()->Layer();
  // A recorded index the document no longer has fails the replay before anything changes.
  if (item->FLayerIndex < 0 || item->FLayerIndex >= layers.Count()) return false;
  const TRect before = layers.GetLayer(item->FLayerIndex)->Bounds();
  // The old area is invalidated before the apply; UpdateFrames inside the apply rebuilds the new
  // bounds.
  Synchronize([&] { window->Update(before, TDocumentUpdateOption::Invalidate); });
  TLayerTransformToolApply apply(FDocuments, FCheck, FLocalization, FProgress, FFrames);
  apply.Transform(window->ID(), item->FLayerIndex, item->Values(), TEventsRectHelper::ToRect(item->FBounds),
                  item->FQuality);
  Synchronize([&] { window->Update(before, TDocumentUpdateOption::Rebuild); });
  // The apply's answer is not looked at, so a failed Check still counts as executed.
  return true;
}

}  // namespace velvorin
