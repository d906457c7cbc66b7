#pragma once
// "Other": pixel filters under the brush instead of colour: darken, lighten, sharpen,
// blur, paper grain, subtract the foreground colour, desaturate and add contrast.
// Except for the grain, every filter reads the layer as it was before the stroke, so
// dabs over the same spot within one stroke do not compound; the filtered colour is
// then merged over the current pixel by the mask and the dab opacity.
#include <array>
#include <cstdint>

#include "paintcore/brushmethod/Base.h"

namespace velvorin {

class TPaintCoreBrushMethodOther : public TPaintCoreBrushMethodBase {
 public:
  using TPaintCoreBrushMethodBase::TPaintCoreBrushMethodBase;
  TPaintCoreMethod GetID() const override { return PaintCoreMethodID::Other; }
  TPaintCoreFeatures GetFeatures(TPaintCoreFeatures Default, TPaintCoreCategory Category) const override;

  void PaintDarken(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintLighten(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintSharpen(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintBlur(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintAddGrain(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintDifference(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintReduceSaturation(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintAddContrast(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);

  // 3 x 3 weights, rows top to bottom.
  using TKernel = std::array<int32_t, 9>;
  static constexpr TKernel SharpenKernel{-1, -1, -1, -1, 16, -1, -1, -1, -1};
  static constexpr int32_t SharpenDivisor = 8;
  static constexpr TKernel BlurKernel{2, 2, 2, 2, 0, 2, 2, 2, 2};
  static constexpr int32_t BlurDivisor = 16;

 protected:
  void RegisterCategories() override;

 private:
  // Filter(TColorRGBA16& T) turns the pre-stroke colour T (16-bit) into the target.
  template <class TFilter>
  void PaintFiltered(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, const char* Family,
                     TFilter Filter);
  void PaintConvolved(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, const TKernel& Kernel,
                      int32_t Divisor);
  void PaintPower(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, bool Darken, const char* Family);
};

// lerp(c, e, O): c at O = 0, e at O = 32768, the truncating 16-bit mix between.
inline uint32_t OtherLerp(uint32_t C, uint32_t E, uint32_t O) {
  if (O == 0) return C;
  if (O >= 32768) return E;
  return (C * 32768u + (E - C) * O) >> 15;
}

// The exponent of the darken (above 1) and lighten (below 1) curves for a dab opacity.
float OtherPowerExponent(uint32_t Opacity, bool Darken);
// Clamp(Round((c / 32768) ^ Exponent x 32768), 0, 32768) in single precision.
uint16_t OtherPowerChannel(uint32_t Channel, float Exponent);
// The grey of a 16-bit colour: red weighs 3277, green 19661, blue 9830.
inline uint32_t OtherGrey(uint32_t B, uint32_t G, uint32_t R) { return (3277u * R + 19661u * G + 9830u * B) >> 15; }

}  // namespace velvorin
