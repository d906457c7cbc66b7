/*
 * Registers the six build-up categories, each painting per pixel through one shared routine. Each
 * dab lays the stroke colour multiplied by the pixel underneath. Because that colour is computed
 * from the destination pixel, overlapping dabs keep multiplying and darken further.
 */
#include "paintcore/brushmethod/BuildUp.h"

#include "paintcore/Colors.h"
#include "paintcore/brushmethod/Coverage.h"
#include "tessel/EngineNames.h"

namespace velvorin {

using F = TPaintCoreFeature;

void TPaintCoreBrushMethodBuildUp::RegisterCategories() {
  constexpr TPaintCorePaintReach PerPixel = TPaintCorePaintReach::Pixel;
  using T = TPaintCoreBrushMethodBuildUp;
  AddCategory(0, Bind(&T::PaintFlat), PerPixel);
  AddCategory(1, Bind(&T::PaintSoft), PerPixel);
  AddCategory(2, Bind(&T::PaintGrainyFlat), PerPixel);
  AddCategory(3, Bind(&T::PaintGrainySoft), PerPixel);
  AddCategory(4, Bind(&T::PaintGrainyEdgeFlat), PerPixel);
  AddCategory(5, Bind(&T::PaintGrainyHard), PerPixel);
}

TPaintCoreFeatures TPaintCoreBrushMethodBuildUp::GetFeatures(TPaintCoreFeatures Default,
                                                              TPaintCoreCategory Category) const {
  TPaintCoreFeatures f = Default;
  // Stroke attributes are always on; grain is off unless the category is one of the grainy ones, 2
  // to 5.
  f.Include(F::StrokeAttribute).Include(F::StrokeAttributeExpression).Exclude(F::Grain).Exclude(F::GrainExpression);
  if (IsCategoryIn(Category, {2, 3, 4, 5})) f.Include(F::Grain).Include(F::GrainExpression);
  return f;
}

TColorRGB16 BuildUpColor(const TColorRGB16& Color, uint32_t B, uint32_t G, uint32_t R, uint32_t A) {
  const auto channel = [A](uint32_t S, uint32_t D) -> uint16_t {
    // u is the plain multiply on the scale where 32768 is 1.0; for example, S 32768 and D 16384
    // give 16384.
    const uint32_t u = (S * D) >> 15;
    // A of 0 (a fully transparent pixel) leaves the colour unchanged, and 32768 (opaque) gives the
    // full multiply without the fade arithmetic.
    if (A == 0) return static_cast<uint16_t>(S);
    if (A == 32768) return static_cast<uint16_t>(u);
    // Signed: the multiply may lie below the colour; the shift floors.
    return static_cast<uint16_t>(int32_t(S) + ((int32_t(A) * (int32_t(u) - int32_t(S))) >> 15));
  };
  return TColorRGB16{channel(Color.B, B), channel(Color.G, G), channel(Color.R, R)};
}

void TPaintCoreBrushMethodBuildUp::PaintBuildUp(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                                                TPaintCoreCategory Category) {
  const TColorRGB16 s = FColors->Color();
  const uint16_t* to16 = Channel8To16Table.data();
  const auto colorOf = [s, to16]<class TPixel>(const TPixel& D) {
    // Formats without alpha count as opaque (32768) and get the plain multiply; 8-bit channels are
    // first widened through Channel8To16Table.
    if constexpr (std::is_same_v<TPixel, TColorRGB8>) return BuildUpColor(s, to16[D.B], to16[D.G], to16[D.R], 32768);
    if constexpr (std::is_same_v<TPixel, TColorRGBA8>)
      return BuildUpColor(s, to16[D.B], to16[D.G], to16[D.R], to16[D.A]);
    if constexpr (std::is_same_v<TPixel, TColorRGB16>) return BuildUpColor(s, D.B, D.G, D.R, 32768);
    if constexpr (std::is_same_v<TPixel, TColorRGBA16>) return BuildUpColor(s, D.B, D.G, D.R, D.A);
  };
  // WithCoverCoverage supplies the coverage for the category and mask-value kind, and colorOf
  // makes the laid colour depend on each destination pixel.
  WithCoverCoverage(Category, FBrushMaskValue.Kind, *FPaintData, [&](auto Coverage, TPaintCoreMaskValueKind Kind) {
    PaintStrokeColors(Mask, Context, Kind, "BuildUpBlend", colorOf, Coverage);
  });
}

// Each wrapper passes the category number it is registered under in RegisterCategories, so the two
// lists must stay in step.
void TPaintCoreBrushMethodBuildUp::PaintFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintBuildUp(Mask, Context, 0);
}

void TPaintCoreBrushMethodBuildUp::PaintSoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintBuildUp(Mask, Context, 1);
}

void TPaintCoreBrushMethodBuildUp::PaintGrainyFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintBuildUp(Mask, Context, 2);
}

void TPaintCoreBrushMethodBuildUp::PaintGrainySoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintBuildUp(Mask, Context, 3);
}

void TPaintCoreBrushMethodBuildUp::PaintGrainyEdgeFlat(const TPaintCoreBuffer& Mask,
                                                       TPaintCoreRendererContext& Context) {
  PaintBuildUp(Mask, Context, 4);
}

void TPaintCoreBrushMethodBuildUp::PaintGrainyHard(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintBuildUp(Mask, Context, 5);
}

}  // namespace velvorin
