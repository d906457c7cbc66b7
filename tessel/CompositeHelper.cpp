/*
 * Fills the two 8-bit lookup tables at compile time and provides HSL-mode compositing with an
 * operator chosen at run time, handing the alpha steps and the mix to the header's With helpers.
 */
#include "tessel/CompositeHelper.h"

namespace velvorin {

namespace {

constexpr std::array<uint8_t, 65536> BuildUnpremultiplyTable() {
  std::array<uint8_t, 65536> t{};
  // Example: c = 64, a = 127 stores 16384 / 128 = 128.
  for (uint32_t c = 0; c < 256; ++c)
    for (uint32_t a = 0; a < 256; ++a) t[c * 256 + a] = static_cast<uint8_t>((c * 256) / (a + 1));
  return t;
}

constexpr std::array<uint16_t, 65536> BuildOverWeightTable() {
  std::array<uint16_t, 65536> t{};
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t da = 0; da < 256; ++da) {
      // Example: a = 128, da = 128 gives divisor 128 + 64 = 192 and weight 32768 / 192 = 170.
      const uint32_t divisor = a + (((256 - a) * da) >> 8);
      t[a * 256 + da] = static_cast<uint16_t>(divisor ? (a * 256) / divisor : 0);
    }
  return t;
}

}  // namespace

// constinit requires constant initialisation, so both tables are filled before any code can read
// them.
constinit const std::array<uint8_t, 65536> UnpremultiplyTable = BuildUnpremultiplyTable();
constinit const std::array<uint16_t, 65536> OverWeightTable = BuildOverWeightTable();

namespace {

TColorRGB8 HSLBlendColor(const TColorRGB8& Source, const TColorRGB8& Backdrop, THSLOperator Operator) {
  TColorHSL s = RGB8ToHSL(Source);
  Operator(RGB8ToHSL(Backdrop), s);
  return HSLToRGB8(s.H, s.S, s.L);
}

}  // namespace

void CombineHSLRGBA8(const TColorRGBA8& F, TColorRGBA8& B, uint8_t M, THSLOperator Operator) {
  if (!Operator) return;
  CombineHSLRGBA8With(F, B, M, [&] { return HSLBlendColor(ColorOf(F), ColorOf(B), Operator); });
}

void CombineHSLRGB8(const TColorRGBA8& F, TColorRGB8& B, uint8_t M, THSLOperator Operator) {
  if (!Operator) return;
  // B is already RGB8, so it serves directly as the backdrop colour.
  CombineHSLRGB8With(F, B, M, [&] { return HSLBlendColor(ColorOf(F), B, Operator); });
}

}  // namespace velvorin
