/*
 * Adds paint thickness to each dab. Setup decides once per stroke whether impasto is on and which
 * procedure builds the height source. The choice goes to the brush method's or brush type's
 * builder, else Uniform or Delete, else a plain copy of the mask. Paint then builds the source for
 * the dab's mask, derives a unit normal per covered pixel from gradient taps on that source, and
 * merges the encoded normal into the context's impasto pixels with strength from mask, opacity and
 * depth.
 */
#include "paintcore/Impasto.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/DocumentData.h"
#include "paintcore/BrushMethod.h"
#include "paintcore/BrushType.h"
#include "paintcore/MaskedRows.h"
#include "paintcore/PaintData.h"
#include "paintcore/Renderer.h"
#include "tessel/EngineNames.h"

namespace velvorin {

// Each kernel has six taps at offsets ±1 with weights 1, 2, 1. FKernelX differences the right
// column minus the left, and FKernelY differences row +1 minus row −1, so the centre pixel never
// contributes.
TPaintCoreImpasto::TPaintCoreImpasto()
    : FKernelX{{{-1, 1, -1.0f}, {-1, 0, -2.0f}, {-1, -1, -1.0f}, {1, 1, 1.0f}, {1, 0, 2.0f}, {1, -1, 1.0f}}},
      FKernelY{{{-1, 1, 1.0f}, {0, 1, 2.0f}, {1, 1, 1.0f}, {-1, -1, -1.0f}, {0, -1, -2.0f}, {1, -1, -1.0f}}} {}

TPaintCoreImpasto::~TPaintCoreImpasto() { FreePaintCoreBuffer(FNormalMapSource); }

void TPaintCoreImpasto::Clear() { FreePaintCoreBuffer(FNormalMapSource); }

void TPaintCoreImpasto::Setup(const TPaintCorePaintSession& PaintSession, const TPaintCorePaintPoint&) {
  FPaintData = PaintSession.PaintData;
  // The previous stroke's source is dropped here; Paint allocates a zeroed one sized to the first
  // mask it meets.
  FreePaintCoreBuffer(FNormalMapSource);
  const TPaintCoreBrushSettings& s = FPaintData->BrushSettings();
  FEnabled = FPaintData->Features().Contains(TPaintCoreFeature::Impasto) &&
             s.Impasto_DrawTo != TPaintCoreImpastoDrawTo::Color;
  if (!FEnabled) return;
  TPaintcoreImpastoMaskSetup builder;
  // The method's builder is used only when the Method feature is on and a method exists; otherwise
  // the brush type's builder is tried. Only a builder with no procedure falls through to the
  // impasto method settings.
  if (FPaintData->Features().Contains(TPaintCoreFeature::Method) && PaintSession.BrushMethod)
    builder = PaintSession.BrushMethod->GetImpastoMaskSetup();
  else if (PaintSession.BrushType)
    builder = PaintSession.BrushType->GetImpastoMaskSetup();
  if (!IsImpastoMaskSetupEmpty(builder)) {
    FSetupBrushMask = builder.Proc;
  } else if (FPaintData->Features().Contains(TPaintCoreFeature::ImpastoMethod) &&
             s.Impasto_Method == TPaintCoreImpastoMethod::Uniform) {
    FSetupBrushMask = &SetupMaskUniform;
  } else if (FPaintData->Features().Contains(TPaintCoreFeature::ImpastoMethod) &&
             s.Impasto_Method == TPaintCoreImpastoMethod::Delete) {
    FSetupBrushMask = &SetupMaskDelete;
  } else {
    FSetupBrushMask = &SetupMaskCopy;
  }
  TDocumentData* doc = FPaintData->Document();
  FBrushMaskValue.Initialize(doc->Mode(), doc->Selection()->IsPresent());
  // -1 flips the sign of both gradients, which turns raised paint into dents.
  FInvertValue = s.Impasto_Invert ? -1 : 1;
  FLayerOffset = TPoint{FPaintData->LayerLocation().Left, FPaintData->LayerLocation().Top};
}

TPaintCoreFloatPoint TPaintCoreImpasto::ImpastoNormalAt(int32_t X, int32_t Y,
                                                        const TPaintCoreRendererContext& Context) const {
  const TRect& b = Context.Bounds();
  const TPoint& o = Context.Offset();
  const auto sum = [&](const TPaintCoreImpastoKernel& Kernel) {
    float total = 0;
    for (const auto& tap : Kernel) {
      // Bounds coordinates become source coordinates through the bounds origin and the context
      // offset. Clamping repeats the edge Word for taps that fall outside the source.
      const int32_t px = std::clamp(X - b.Left + tap.X + o.X, 0, FNormalMapSource.Width - 1);
      const int32_t py = std::clamp(Y - b.Top + tap.Y + o.Y, 0, FNormalMapSource.Height - 1);
      const double word = FNormalMapSource.Row<uint16_t>(py)[px];
      // A Word of 32768 counts as 1.0. The running total is rounded to float after every tap.
      total = static_cast<float>(double(total) + double(static_cast<float>(word * (1.0 / 32768.0) * tap.W)));
    }
    return total;
  };
  const float gx = static_cast<float>(-double(sum(FKernelX)) * FInvertValue);
  const float gy = static_cast<float>(-double(sum(FKernelY)) * FInvertValue);
  // The normal is (−gx, −gy, 1) normalised, and only x and y are returned. On a flat source both
  // gradients are 0, so the result is (0, 0). A gradient of gx = 1 gives about (0.707, 0).
  const float len = static_cast<float>(std::sqrt(double(gx) * gx + double(gy) * gy + 1.0));
  if (len == 0) return {0, 0};
  return {static_cast<float>(gx / double(len)), static_cast<float>(gy / double(len))};
}

void TPaintCoreImpasto::Paint(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  if (!FEnabled || Context.Bounds().IsEmpty()) return;
  const TPaintCoreBrushSettings& s = FPaintData->BrushSettings();
  FSmoothValue = PercentTo16(s.Impasto_Smooth);
  const uint32_t depth = PercentTo16(s.Impasto_Depth);
  // The source is reallocated only when the mask's size changes, so dabs of one size reuse it.
  if (FNormalMapSource.Width != Mask.Width || FNormalMapSource.Height != Mask.Height) {
    FreePaintCoreBuffer(FNormalMapSource);
    FNormalMapSource = CreateZeroPaintCoreBuffer(Mask.Width, Mask.Height, Mask.Format);
  }
  // The builder runs before the impasto buffer is checked. A builder that returns false stops this
  // dab before any normal is merged.
  if (!FSetupBrushMask(Mask, FNormalMapSource, Context)) return;
  TPaintCoreBuffer& impasto = Context.Impasto();
  if (IsPaintCoreBufferEmpty(impasto)) return;
  const TPaintCoreMergeKernels& k = BaseMergeKernels();
  const uint32_t opacity = FPaintData->Opacity();
  const TTesselColorFormat format = impasto.Format;
  ForEachDabPixel(Mask, Context, impasto, FBrushMaskValue.Kind,
                  [&](uint8_t* Pixel, uint32_t V, int32_t Column, int32_t Row) {
                    // Mask coverage is scaled by opacity on the 32768 scale. Pixels left at 0 are
                    // skipped before the costly normal lookup. Depth then scales the merge
                    // strength again.
                    V = (V * opacity) >> 15;
                    if (V == 0) return;
                    const TPaintCoreFloatPoint n = ImpastoNormalAt(Column, Row, Context);
                    const uint32_t a = (V * depth) >> 15;
                    if (format == TTesselColorFormat::Impasto8) {
                      // (n + 1) x 127.5 maps −1..1 onto 0..255, so n = 0 gives 127.5, which is 128
                      // under the default rounding mode. The third channel is written at its full
                      // 8-bit value.
                      const TColorImp8 sample{static_cast<uint8_t>(std::nearbyint((n.X + 1.0) * 127.5)),
                                              static_cast<uint8_t>(std::nearbyint((n.Y + 1.0) * 127.5)), 255};
                      k.MergeImpasto8(&sample, Pixel, Channel16To8(static_cast<uint16_t>(a)), nullptr);
                    } else if (format == TTesselColorFormat::Impasto16) {
                      // In 16 bits, (n + 1) x 16384 maps −1..1 onto 0..32768, the same scale the
                      // third channel is written at.
                      const TColorImp16 sample{static_cast<uint16_t>(std::nearbyint((n.X + 1.0) * 16384)),
                                               static_cast<uint16_t>(std::nearbyint((n.Y + 1.0) * 16384)), 32768};
                      k.MergeImpasto16(&sample, Pixel, static_cast<uint16_t>(a), nullptr);
                    }
                  });
}

namespace {

// Walks the bounds with the mask Word, the source Word and the impasto depth channel
// of each pixel in step.
template <class TFn>
void ForEachSourcePixel(const TPaintCoreBuffer& Mask, TPaintCoreBuffer& Source, TPaintCoreRendererContext& Context,
                        TFn Fn) {
  const TRect& b = Context.Bounds();
  const TPoint& o = Context.Offset();
  TPaintCoreBuffer& impasto = Context.Impasto();
  uint8_t* imp = static_cast<uint8_t*>(impasto.Data);
  for (int32_t r = 0; r < b.Height(); ++r) {
    const uint16_t* m = Mask.Row<uint16_t>(o.Y + r) + o.X;
    uint16_t* src = Source.Row<uint16_t>(o.Y + r) + o.X;
    // Mask and source are read at the context offset row by row. The impasto pointer only advances
    // by Bpp per pixel, so it runs on across row ends in bounds order.
    for (int32_t c = 0; c < b.Width(); ++c, imp += impasto.Bpp) Fn(m[c], src[c], imp, impasto.Format);
  }
}

// The depth channel M of an impasto pixel on the 16-bit scale, and back.
uint32_t ReadDepth(const uint8_t* P, TTesselColorFormat F) {
  // In Impasto8 the depth is byte 2, widened through the table. In Impasto16 it is the 16-bit word
  // at byte 4, read by memcpy because it may be unaligned.
  if (F == TTesselColorFormat::Impasto8) return Channel8To16Table[P[2]];
  uint16_t m;
  std::memcpy(&m, P + 4, 2);
  return m;
}

void WriteDepth(uint8_t* P, TTesselColorFormat F, uint32_t V) {
  if (F == TTesselColorFormat::Impasto8) {
    P[2] = Channel16To8(static_cast<uint16_t>(V));
    return;
  }
  const uint16_t m = static_cast<uint16_t>(V);
  std::memcpy(P + 4, &m, 2);
}

bool IsImpastoFormat(TTesselColorFormat F) {
  return F == TTesselColorFormat::Impasto8 || F == TTesselColorFormat::Impasto16;
}

}  // namespace

bool TPaintCoreImpasto::SetupMaskCopy(const TPaintCoreBuffer& Mask, TPaintCoreBuffer& Source,
                                      TPaintCoreRendererContext&) {
  // Source was created with Mask's size and format, so a byte copy turns the mask itself into the
  // height field.
  std::memcpy(Source.Data, Mask.Data, size_t(PaintCoreBufferSize(Mask)));
  return true;
}

bool TPaintCoreImpasto::SetupMaskUniform(const TPaintCoreBuffer& Mask, TPaintCoreBuffer& Source,
                                         TPaintCoreRendererContext& Context) {
  if (IsPaintCoreBufferEmpty(Context.Impasto())) return true;
  ForEachSourcePixel(Mask, Source, Context, [](uint16_t M, uint16_t& Src, uint8_t* Imp, TTesselColorFormat F) {
    if (M == 0 || !IsImpastoFormat(F)) return;
    const uint32_t t = ReadDepth(Imp, F);
    // The depth moves from t toward M by a fraction M of the way: t(1 − m) + m² on the 32768
    // scale. For t = 0 and M = 16384 that gives 8192; for t = M it stays at M. Full coverage sets
    // the depth to 32768 directly.
    const uint32_t t2 = M == 32768 ? 32768u : (t * 32768u + (uint32_t(M) - t) * M) >> 15;
    WriteDepth(Imp, F, t2);
    Src = M;
  });
  return true;
}

bool TPaintCoreImpasto::SetupMaskDelete(const TPaintCoreBuffer& Mask, TPaintCoreBuffer& Source,
                                        TPaintCoreRendererContext& Context) {
  if (IsPaintCoreBufferEmpty(Context.Impasto())) return true;
  ForEachSourcePixel(Mask, Source, Context, [](uint16_t M, uint16_t& Src, uint8_t* Imp, TTesselColorFormat F) {
    if (M == 0 || !IsImpastoFormat(F)) return;
    const uint32_t t = ReadDepth(Imp, F);
    // The depth is scaled by 1 − m: t = 32768 with M = 16384 gives 16384, and full coverage clears
    // it to 0. The source takes the new depth rather than the mask.
    const uint32_t t2 = M == 32768 ? 0u : (t * 32768u - t * M) >> 15;
    WriteDepth(Imp, F, t2);
    Src = static_cast<uint16_t>(t2);
  });
  return true;
}

}  // namespace velvorin
