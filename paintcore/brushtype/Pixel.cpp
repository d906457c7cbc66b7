/*
 * Implements the pixel-art brush type. It builds a pixel mask from the brush size alone, sets up
 * mask gating at stroke start and the opacity ceiling when the stroke is ready, and, for each dab,
 * paints every mirror copy through the renderer with PaintPixels as the pixel procedure and the
 * impasto painter alongside. PaintStart sets the mask value kind and PaintReady binds the undo
 * store and the ceiling; PaintPixels relies on both and paints nothing without an undo store.
 * Colours are mixed from the pixels the undo store returns for the dab bounds, which hold the
 * layer as it was before the stroke.
 */
#include "paintcore/brushtype/Pixel.h"

#include <cmath>

#include "document/DocumentData.h"
#include "paintcore/BufferTransformation.h"
#include "paintcore/Colors.h"
#include "paintcore/Impasto.h"
#include "paintcore/MaskedRows.h"
#include "paintcore/Mirror.h"
#include "paintcore/PaintData.h"
#include "paintcore/PixelMask.h"
#include "paintcore/Registry.h"
#include "paintcore/Undo.h"
#include "paintcore/brushmethod/StrokeMerge.h"
#include "tessel/ChannelConversation.h"

namespace velvorin {

// The list has no AntiAlias entry.
TPaintCoreFeatures TPaintCoreBrushTypePixel::GetFeatures() const {
  using F = TPaintCoreFeature;
  return TPaintCoreFeatures{F::Size,           F::MinSize,           F::Opacity,         F::Jitter,
                            F::Spacing,        F::SizeExpression,    F::OpacityExpression, F::JitterExpression};
}

std::unique_ptr<TPaintCoreBrushData> TPaintCoreBrushTypePixel::BuildBrushData(const TPaintCorePaintSettings& Settings,
                                                                              bool) {
  // The preview flag is not used: the mask depends only on the brush size.
  return std::make_unique<TPaintCoreBrushData>(CreatePixelMask(Settings.BrushSettings.Size_Size));
}

void TPaintCoreBrushTypePixel::PaintStart(TPaintCorePaintData* PaintData, const TPaintCorePaintInput& StartPoint) {
  TPaintCoreBrushTypeStroke::PaintStart(PaintData, StartPoint);
  const TDocumentData* doc = PaintData->Document();
  // The mask value kind depends on the document mode and on whether a selection exists, and it
  // decides how ForEachDabPixel reads the mask in PaintPixels.
  FBrushMaskValue.Initialize(doc->Mode(), doc->Selection()->IsPresent());
}

void TPaintCoreBrushTypePixel::PaintReady() {
  TPaintCoreBrushTypeStroke::PaintReady();
  FUndo = FRegistry->Get<TPaintCoreUndo>();
  // The ceiling comes from the original settings, so an opacity expression that changes the
  // working opacity does not move it. The division table is rebuilt for the ceiling before any dab
  // is painted.
  FMaxOpacity = PercentTo16(FPaintData->OriginalBrushSettings().Opacity_Opacity);
  FPaintData->DivisionTable().Update(FMaxOpacity);
}

void TPaintCoreBrushTypePixel::RenderPoint() {
  TPaintCoreBrushTypeStroke::RenderPoint();
  const TPaintCoreBrushData* data = FPaintData->BrushData();
  // With no brush data or an empty mask the dab is skipped, but the base has already recorded the
  // brush size.
  if (!data || IsPaintCoreBufferEmpty(data->Mask())) return;
  for (int axis = 1; axis <= FMirror->Axes(); ++axis) {
    // Each mirror axis gets its own copy, because the mirror pass and ResizePixelMask alter the
    // mask and the brush data's mask must stay as it was built.
    TPaintCoreBuffer mask = CopyPaintCoreBuffer(data->Mask());
    const TPaintCoreMirrorPass pass(FMirror, axis, FCurrentPaintPoint, &mask);
    ResizePixelMask(mask, *FPaintData);
    FRenderer->RenderMask(
        static_cast<TPaintCorePaintSettingsRepaintAxis>(axis), mask, FCurrentPaintPoint,
        [this](const TPaintCoreBuffer& M, TPaintCoreRendererContext& C) { PaintPixels(M, C); },
        [this](const TPaintCoreBuffer& M, TPaintCoreRendererContext& C) { FImpasto->Paint(M, C); });
  }
}

namespace {

// The brush colour mixed into a pre-stroke colour channel by Max.
inline uint16_t TowardBrush(uint32_t Prior, uint32_t Brush, uint32_t Max) {
  // Max is a weight out of 32768: 0 keeps the prior channel and 32768 or more gives the brush
  // channel. Example: Prior 0, Brush 65535 and Max 16384 give (16384 x 65535) >> 15 = 32767.
  if (Max == 0) return static_cast<uint16_t>(Prior);
  if (Max >= 32768) return static_cast<uint16_t>(Brush);
  return static_cast<uint16_t>((Max * Brush + (32768 - Max) * Prior) >> 15);
}

}  // namespace

void TPaintCoreBrushTypePixel::PaintPixels(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  TPaintCoreBuffer& pixel = Context.Pixel();
  const TTesselColorFormat format = pixel.Format;
  if (format != TTesselColorFormat::RGB8 && format != TTesselColorFormat::RGBA8 &&
      format != TTesselColorFormat::RGB16 && format != TTesselColorFormat::RGBA16)
    RaiseUnsupportedFormat("MildBlend", format);
  // e is the per-dab merge strength, looked up from the current opacity in the table that
  // PaintReady built. If e is zero, or there is no undo store, the layer is left untouched.
  const uint32_t e = FPaintData->DivisionTable()[FPaintData->Opacity()];
  if (e == 0 || !FUndo) return;
  // The undo store's copy of the dab bounds is the layer before the stroke, and every crossing
  // within the stroke mixes from it.
  TPaintCoreBuffer prior = FUndo->ReadPixelData(Context.Bounds());
  TPaintCoreBufferHolder holder(prior);
  if (IsPaintCoreBufferEmpty(prior)) return;
  const TRect& b = Context.Bounds();
  const TPaintCoreMergeKernels& k = FPaintData->Kernels();
  const TPaintCoreMergeKernels& base = BaseMergeKernels();
  const TColorRGB16 brush = FColors->Color();
  const uint32_t max = FMaxOpacity;
  const uint16_t* to16 = Channel8To16Table.data();
  const int32_t bpp = pixel.Bpp;
  // Inside the mask every pixel is painted alike: the mask value only gates.
  ForEachDabPixel(Mask, Context, pixel, FBrushMaskValue.Kind, [&](uint8_t* P, uint32_t, int32_t Column, int32_t Row) {
    // q addresses the same pixel in the prior copy, whose rows start at the top-left corner of the
    // bounds.
    const uint8_t* q = prior.Row(Row - b.Top) + (Column - b.Left) * bpp;
    switch (format) {
      case TTesselColorFormat::RGB8: {
        // The 8-bit prior channels are widened through the 8-to-16 table, each one is mixed toward
        // the brush, and the result is merged back at strength e.
        const TColorRGB16 target{TowardBrush(to16[q[0]], brush.B, max), TowardBrush(to16[q[1]], brush.G, max),
                                 TowardBrush(to16[q[2]], brush.R, max)};
        return k.MergeRGB16ToRGB8(&target, P, static_cast<uint16_t>(e), nullptr);
      }
      case TTesselColorFormat::RGB16: {
        const auto* s = reinterpret_cast<const TColorRGB16*>(q);
        const TColorRGB16 target{TowardBrush(s->B, brush.B, max), TowardBrush(s->G, brush.G, max),
                                 TowardBrush(s->R, brush.R, max)};
        return k.MergeRGB16ToRGB16(&target, P, static_cast<uint16_t>(e), nullptr);
      }
      case TTesselColorFormat::RGBA8: {
        // For alpha formats, the brush colour is first merged into the widened prior at the
        // ceiling opacity. The result is then mixed into the layer pixel at strength e by the base
        // kernels.
        TColorRGBA16 target{to16[q[0]], to16[q[1]], to16[q[2]], to16[q[3]]};
        k.MergeRGB16ToRGBA16(&brush, &target, static_cast<uint16_t>(max), nullptr);
        return base.MixRGBA16ToRGBA8(&target, P, static_cast<uint16_t>(e), nullptr);
      }
      // Only RGBA16 reaches this case, after the format check at the top.
      default: {
        TColorRGBA16 target = *reinterpret_cast<const TColorRGBA16*>(q);
        k.MergeRGB16ToRGBA16(&brush, &target, static_cast<uint16_t>(max), nullptr);
        return base.MixRGBA16ToRGBA16(&target, P, static_cast<uint16_t>(e), nullptr);
      }
    }
  });
}

}  // namespace velvorin
