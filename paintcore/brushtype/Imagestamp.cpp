/*
 * Brush type that stamps one segment of an image-stamp preset at each dab. At stroke start every
 * usable segment is scaled to the brush size once, within a memory budget, and the work is skipped
 * when the build cache reports the same size, stamp and preset generation. Each render point
 * copies the chosen segment, rotates, scales and flips it for every mirror axis, then hands it to
 * the renderer together with a pixel callback and an impasto callback. PaintStamp picks a row loop
 * for the selection kind; for each pixel, mask value times opacity sets the strength, grain tints
 * the colour toward the brush colour, and the result is merged in the layer's format.
 */
#include "paintcore/brushtype/Imagestamp.h"

#include <algorithm>

#include "document/DocumentData.h"
#include "paintcore/BrushMask.h"
#include "paintcore/BufferTransformation.h"
#include "paintcore/Colors.h"
#include "paintcore/Impasto.h"
#include "paintcore/Mirror.h"
#include "paintcore/PaintData.h"
#include "paintcore/brushmethod/StrokeMerge.h"
#include "tessel/ChannelConversation.h"

namespace velvorin {

// The mask value is only created here; PaintStart sets it up for each stroke.
TPaintCoreBrushTypeImagestamp::TPaintCoreBrushTypeImagestamp(TPaintCoreRegistry* Registry)
    : TPaintCoreBrushTypeStroke(Registry), FBrushMaskValue(TPaintCoreBrushMaskValue::Create()) {}

TPaintCoreBrushTypeImagestamp::~TPaintCoreBrushTypeImagestamp() {
  FBuildCache.Clear();
  ClearStamps();
}

TPaintCoreFeatures TPaintCoreBrushTypeImagestamp::GetFeatures() const {
  using F = TPaintCoreFeature;
  return TPaintCoreFeatures{F::Size,           F::MinSize,           F::Opacity,         F::Grain,
                            F::Jitter,         F::Angle,             F::Spacing,         F::ColorVariation,
                            F::Dryout,         F::Imagestamp,        F::SizeExpression,  F::OpacityExpression,
                            F::AngleExpression, F::GrainExpression,  F::ImagestampExpression, F::CloneColor};
}

std::unique_ptr<TPaintCoreBrushData> TPaintCoreBrushTypeImagestamp::BuildBrushData(
    const TPaintCorePaintSettings& Settings, bool) {
  // Preview is ignored; the brush data is always a circle at the brush size with a pixel-edge
  // profile.
  return std::make_unique<TPaintCoreBrushData>(CreateBrushMask(TPaintCoreBrushShape::Circle,
                                                               Settings.BrushSettings.Size_Size, 0, 100, 0,
                                                               TPaintCoreBrushProfile::PixelEdge));
}

void TPaintCoreBrushTypeImagestamp::PaintStart(TPaintCorePaintData* PaintData,
                                               const TPaintCorePaintInput& StartPoint) {
  TPaintCoreBrushTypeStroke::PaintStart(PaintData, StartPoint);
  const TDocumentData* doc = PaintData->Document();
  // The mask value kind follows the document mode and whether a selection exists, and it stays
  // fixed for the stroke.
  FBrushMaskValue.Initialize(doc->Mode(), doc->Selection()->IsPresent());
  BuildStamps(PaintData);
}

void TPaintCoreBrushTypeImagestamp::ClearStamps() {
  for (TPaintCoreBuffer& stamp : FStamps) FreePaintCoreBuffer(stamp);
  FStamps.clear();
}

int32_t TPaintCoreBrushTypeImagestamp::ScaledStampCount(int32_t Usable, uint16_t Size) {
  // Each scaled copy is Size x Size RGBA8, e.g. size 512 costs 512 * 512 * 4 = 1,048,576 bytes;
  // the budget divided by that is clamped to at least 1 and at most Usable. A Usable of zero
  // yields no stamps, and the max with 1 keeps a size of zero from dividing by zero.
  const int64_t perStamp = std::max<int64_t>(1, int64_t(Size) * Size * 4);
  return static_cast<int32_t>(std::min<int64_t>(Usable, std::max<int64_t>(1, StampMemoryBudget / perStamp)));
}

void TPaintCoreBrushTypeImagestamp::BuildStamps(TPaintCorePaintData* PaintData) {
  TPaintCorePreset<TPaintCoreImagestamp>& preset = PaintData->Settings().ImagestampData;
  const TPaintCoreImagestamp& stamp = preset.Data();
  const uint16_t size = PaintData->OriginalBrushSettings().Size_Size;
  if (FBuildCache.IsEqual(size, stamp, preset.Generation())) return;
  FBuildCache.Setup(size, stamp, preset.Generation());
  ClearStamps();
  ++FBuildCount;
  // Only segments that lie in the stamp's grid are cut: a count beyond it would
  // address pixels outside the strip. Scaled copies are held within a memory budget
  // (tiny segments at a huge size would need gigabytes); dabs of segments beyond it
  // fall back to the first.
  const int32_t count = ScaledStampCount(PaintCoreImagestampUsableCount(stamp), size);
  FStamps.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    // The buffer is zero-filled, so an empty segment still occupies slot i as a transparent stamp
    // and indices stay aligned with segment numbers.
    TPaintCoreBuffer dst = CreateZeroPaintCoreBuffer(size, size, TTesselColorFormat::RGBA8);
    TPaintCoreBuffer src = GetPaintCoreImagestampSegment(stamp, i);
    TPaintCoreBufferHolder holder(src);
    if (!IsPaintCoreBufferEmpty(src)) TPaintCoreBufferTransformation::Scale(src, dst, TPaintCoreQuality::Linear);
    FStamps.push_back(dst);
  }
}

void TPaintCoreBrushTypeImagestamp::RenderPoint() {
  TPaintCoreBrushTypeStroke::RenderPoint();
  // Axes are counted from 1 up to Axes inclusive, one dab per mirror pass.
  for (int axis = 1; axis <= FMirror->Axes(); ++axis) {
    const TPaintCoreMirrorPass pass(FMirror, axis, FCurrentPaintPoint);
    const size_t index = FPaintData->ImageStampIndex();
    // An index outside the list falls back to the first segment; no segment, no dab.
    if (FStamps.empty()) continue;
    const TPaintCoreBuffer& source = index < FStamps.size() ? FStamps[index] : FStamps.front();
    TPaintCoreScratch& scratch = TPaintCoreScratch::OfThread();
    // Transforming a scratch copy leaves the cached stamp untouched for later dabs.
    TPaintCoreBuffer mask = scratch.CopyOf(source);
    TPaintCoreBufferTransformation::RotateScale(mask, *FPaintData, scratch);
    TPaintCoreBufferTransformation::Flip(mask, FMirror->FlipDirection());
    // The renderer receives both callbacks: PaintStamp for layer pixels and FImpasto->Paint for
    // relief.
    FRenderer->RenderMask(
        static_cast<TPaintCorePaintSettingsRepaintAxis>(axis), mask, FCurrentPaintPoint,
        [this](const TPaintCoreBuffer& M, TPaintCoreRendererContext& C) { PaintStamp(M, C); },
        [this](const TPaintCoreBuffer& M, TPaintCoreRendererContext& C) { FImpasto->Paint(M, C); });
  }
}

namespace {

// Only the four RGB formats have a tint merge; any other format yields null, which PaintStamp
// reports.
TPixelCombineEvent TintMergeFor(TTesselColorFormat Format) {
  const TPaintCoreMergeKernels& k = BaseMergeKernels();
  switch (Format) {
    case TTesselColorFormat::RGB8: return k.MergeRGBA16ToRGB8;
    case TTesselColorFormat::RGBA8: return k.MergeRGBA16ToRGBA8;
    case TTesselColorFormat::RGB16: return k.MergeRGBA16ToRGB16;
    case TTesselColorFormat::RGBA16: return k.MergeRGBA16ToRGBA16;
    default: return nullptr;
  }
}

}  // namespace

void TPaintCoreBrushTypeImagestamp::PaintStamp(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  // The format check comes before the mask check, so an unsupported layer is reported whatever
  // mask arrives.
  if (!TintMergeFor(Context.Pixel().Format)) RaiseUnsupportedFormat("TintBlend", Context.Pixel().Format);
  // Masks that are not 4-byte RGBA8 draw nothing.
  if (Mask.Format != TTesselColorFormat::RGBA8 || Mask.Bpp != 4) return;
  TPaintCoreMaskValueKind kind = FBrushMaskValue.Kind;
  // Without selection data the plain reader is used, since the selection readers would read
  // through a null pointer.
  if (Context.Selection().Data == nullptr) kind = TPaintCoreMaskValueKind::Plain;
  switch (kind) {
    case TPaintCoreMaskValueKind::Plain: return PaintStampRows<TPaintCoreMaskValueKind::Plain>(Mask, Context);
    case TPaintCoreMaskValueKind::Selection8:
      return PaintStampRows<TPaintCoreMaskValueKind::Selection8>(Mask, Context);
    case TPaintCoreMaskValueKind::Selection16:
      return PaintStampRows<TPaintCoreMaskValueKind::Selection16>(Mask, Context);
    default:
      break;
  }
}

template <TPaintCoreMaskValueKind Kind>
void TPaintCoreBrushTypeImagestamp::PaintStampRows(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  TPaintCoreBuffer& pixel = Context.Pixel();
  const TPixelCombineEvent merge = TintMergeFor(pixel.Format);
  const TPixelCombineEvent tint = BaseMergeKernels().MergeRGBA16ToRGBA16;
  const uint16_t* to16 = Channel8To16Table.data();
  const uint32_t opacity = FPaintData->Opacity();
  const uint16_t grain = FPaintData->Grain();
  const TColorRGB16 brush = FColors->Color();
  const TRect& b = Context.Bounds();
  const TPoint& o = Context.Offset();
  const uint8_t* selection = static_cast<const uint8_t*>(Context.Selection().Data);
  uint8_t* target = static_cast<uint8_t*>(pixel.Data);
  for (int32_t row = b.Top; row < b.Bottom; ++row) {
    // The mask row is the row's distance from the bounds top plus the offset, and it starts o.X
    // pixels (4 bytes each) in.
    const uint8_t* s = Mask.Row(o.Y + row - b.Top) + o.X * 4;
    for (int32_t column = b.Left; column < b.Right; ++column, s += 4, target += pixel.Bpp) {
      // The 8-bit mask channels are widened through the table, and the mask's own alpha serves as
      // the coverage.
      TColorRGBA16 color{to16[s[0]], to16[s[1]], to16[s[2]], to16[s[3]]};
      uint16_t alpha = color.A, v;
      // GetMaskValue combines that alpha with the selection and may skip the pixel outright.
      if (!GetMaskValue<Kind>(selection, &alpha, v)) continue;
      // For example, v = 32768 with opacity 16384 gives (32768 * 16384) >> 15 = 16384.
      const uint32_t value = (uint32_t(v) * opacity) >> 15;
      if (value == 0) continue;
      // At a grain of 32768 the stamp colour is used as is.
      if (grain != 32768) {
        // Lower grain pulls the stamp's colours toward the brush colour, alpha kept.
        TColorRGBA16 toned{brush.B, brush.G, brush.R, color.A};
        // The stamp colour is merged into the brush-coloured pixel with weight grain, and that
        // result replaces the stamp colour.
        tint(&color, &toned, grain, nullptr);
        color = toned;
      }
      // The final merge writes into the layer pixel with the computed strength.
      merge(&color, target, static_cast<uint16_t>(value), nullptr);
    }
  }
}

}  // namespace velvorin
