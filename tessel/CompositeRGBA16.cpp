#include "tessel/CompositeRGBA16.h"

namespace velvorin {

void RegisterCompositeRGBA16(TCompositeTables& Tables) {
  using F = TTesselColorFormat;
  using M = TTesselBlendMode;
  using namespace rgba16;
  using S = TColorRGBA16;
  constexpr F src = F::RGBA16;

  SetCompositeCell<S, TColorRGBA16, TRawToRGBA16>(Tables, src, F::RGBA16, M::Raw);
  SetCompositeCell<S, TColorRGBA16, TBlendToRGBA16>(Tables, src, F::RGBA16, M::Blend);
  SetCompositeModes<S, TColorRGBA16, TSeparableToRGBA16, M::Multiply, M::Substractive>(
      Tables, src, F::RGBA16);
  SetCompositeModes<S, TColorRGBA16, THSLToRGBA16, M::Color, M::Luminance>(Tables, src,
                                                                          F::RGBA16);

  SetCompositeCell<S, TColorRGB16, TBlendToRGB16>(Tables, src, F::RGB16, M::Blend);
  SetCompositeModes<S, TColorRGB16, TSeparableToRGB16, M::Multiply, M::Substractive>(
      Tables, src, F::RGB16, true);
  SetCompositeModes<S, TColorRGB16, THSLToRGB16, M::Color, M::Luminance>(Tables, src, F::RGB16,
                                                                        true);

  SetCompositeCell<S, TColorRGBA8, TNarrowed<rgba8::TRawToRGBA8>>(Tables, src, F::RGBA8, M::Raw);
  SetCompositeCell<S, TColorRGBA8, TNarrowed<rgba8::TBlendToRGBA8>>(Tables, src, F::RGBA8,
                                                                     M::Blend);
  SetCompositeModes<S, TColorRGBA8, TNarrowedSeparableToRGBA8, M::Multiply, M::Substractive>(
      Tables, src, F::RGBA8);
  SetCompositeModes<S, TColorRGBA8, TNarrowedHSLToRGBA8, M::Color, M::Luminance>(Tables, src,
                                                                                F::RGBA8);

  SetCompositeCell<S, TColorRGB8, TNarrowed<rgba8::TBlendToRGB8>>(Tables, src, F::RGB8, M::Blend);
  SetCompositeModes<S, TColorRGB8, TNarrowedSeparableToRGB8, M::Multiply, M::Substractive>(
      Tables, src, F::RGB8, true);
  SetCompositeModes<S, TColorRGB8, TNarrowedHSLToRGB8, M::Color, M::Luminance>(Tables, src,
                                                                              F::RGB8, true);

  SetCompositeCell<S, TColorGray8, TRawToGray8>(Tables, src, F::Gray8, M::Raw);
  SetCompositeCell<S, TColorGray8, TNarrowed<rgba8::TBlendToGray8>>(Tables, src, F::Gray8,
                                                                     M::Blend);
}

}  // namespace velvorin
