#include "tessel/CompositeHelper.h"

namespace velvorin {

namespace {

constexpr std::array<uint8_t, 65536> BuildUnpremultiplyTable() {
  std::array<uint8_t, 65536> t{};
  for (uint32_t c = 0; c < 256; ++c)
    for (uint32_t a = 0; a < 256; ++a) t[c * 256 + a] = static_cast<uint8_t>((c * 256) / (a + 1));
  return t;
}

}  // namespace

constinit const std::array<uint8_t, 65536> UnpremultiplyTable = BuildUnpremultiplyTable();

void CombineHSLRGBA8(const TColorRGBA8& F, TColorRGBA8& B, uint8_t M, TTesselBlendMode Mode) {
  switch (Mode) {
    case TTesselBlendMode::Color: return CombineHSLRGBA8<TTesselBlendMode::Color>(F, B, M);
    case TTesselBlendMode::Hue: return CombineHSLRGBA8<TTesselBlendMode::Hue>(F, B, M);
    case TTesselBlendMode::Saturation:
      return CombineHSLRGBA8<TTesselBlendMode::Saturation>(F, B, M);
    case TTesselBlendMode::Luminance:
      return CombineHSLRGBA8<TTesselBlendMode::Luminance>(F, B, M);
    default: return;
  }
}

void CombineHSLRGB8(const TColorRGBA8& F, TColorRGB8& B, uint8_t M, TTesselBlendMode Mode) {
  switch (Mode) {
    case TTesselBlendMode::Color: return CombineHSLRGB8<TTesselBlendMode::Color>(F, B, M);
    case TTesselBlendMode::Hue: return CombineHSLRGB8<TTesselBlendMode::Hue>(F, B, M);
    case TTesselBlendMode::Saturation:
      return CombineHSLRGB8<TTesselBlendMode::Saturation>(F, B, M);
    case TTesselBlendMode::Luminance:
      return CombineHSLRGB8<TTesselBlendMode::Luminance>(F, B, M);
    default: return;
  }
}

}  // namespace velvorin
