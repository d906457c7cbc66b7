#include "tessel/CompositeRGBA8.h"

namespace velvorin {

void RegisterCompositeRGBA8(TCompositeTables& Tables) {
  using F = TTesselColorFormat;
  using M = TTesselBlendMode;
  using namespace rgba8;
  constexpr F src = F::RGBA8;

  SetCompositeCell<TColorRGBA8, TColorRGBA8, TRawToRGBA8>(Tables, src, F::RGBA8, M::Raw);
  SetCompositeCell<TColorRGBA8, TColorRGBA8, TBlendToRGBA8>(Tables, src, F::RGBA8, M::Blend);
  SetCompositeCell<TColorRGBA8, TColorRGBA8, TPreMult<TBlendToRGBA8>>(Tables, src, F::RGBA8,
                                                                       M::BlendPreMult);
  SetCompositeModes<TColorRGBA8, TColorRGBA8, TSeparableToRGBA8, M::Multiply, M::Substractive>(
      Tables, src, F::RGBA8);
  SetCompositeModes<TColorRGBA8, TColorRGBA8, THSLToRGBA8, M::Color, M::Luminance>(Tables, src,
                                                                                  F::RGBA8);

  SetCompositeCell<TColorRGBA8, TColorRGB8, TRawToRGB8>(Tables, src, F::RGB8, M::Raw);
  SetCompositeCell<TColorRGBA8, TColorRGB8, TBlendToRGB8>(Tables, src, F::RGB8, M::Blend);
  SetCompositeCell<TColorRGBA8, TColorRGB8, TPreMult<TBlendToRGB8>>(Tables, src, F::RGB8,
                                                                     M::BlendPreMult);
  SetCompositeModes<TColorRGBA8, TColorRGB8, TSeparableToRGB8, M::Multiply, M::Substractive>(
      Tables, src, F::RGB8, true);
  SetCompositeModes<TColorRGBA8, TColorRGB8, THSLToRGB8, M::Color, M::Luminance>(Tables, src,
                                                                                F::RGB8, true);

  SetCompositeCell<TColorRGBA8, TColorGray8, TRawToGray8>(Tables, src, F::Gray8, M::Raw);
  SetCompositeCell<TColorRGBA8, TColorGray8, TBlendToGray8>(Tables, src, F::Gray8, M::Blend);
  SetCompositeCell<TColorRGBA8, TColorGray8, TPreMult<TBlendToGray8>>(Tables, src, F::Gray8,
                                                                       M::BlendPreMult);

  SetCompositeCell<TColorRGBA8, TColorRGB16, TBlendToRGB16>(Tables, src, F::RGB16, M::Blend);
  SetCompositeCell<TColorRGBA8, TColorRGBA16, TRawToRGBA16>(Tables, src, F::RGBA16, M::Raw);
  SetCompositeCell<TColorRGBA8, TColorRGBA16, TBlendToRGBA16>(Tables, src, F::RGBA16, M::Blend);
}

}  // namespace velvorin
