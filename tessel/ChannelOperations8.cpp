/*
 * Builds at compile time the 8-bit lookup tables, the separable operator table and the HSL
 * operator table, and returns operators by mode with nullptr outside each range.
 */
#include "tessel/ChannelOperations8.h"

#include <utility>

namespace velvorin {

namespace {

constexpr std::array<uint8_t, 65537> BuildSqrtTable() {
  std::array<uint8_t, 65537> t{};
  // Round(sqrt(i)) never meets a tie for whole i ((r + 0.5)^2 is not whole), so the
  // integer root rounded up past r * r + r is exact.
  uint32_t r = 0;
  for (uint32_t i = 0; i <= 65536; ++i) {
    while ((r + 1) * (r + 1) <= i) ++r;
    // Rounds up once i passes r * r + r: i = 6 keeps 2 (root 2.45), i = 7 gives 3 (root 2.65).
    const uint32_t rounded = i > r * r + r ? r + 1 : r;
    // From i = 65281 the rounded root is 256, which the clamp holds at 255.
    t[i] = static_cast<uint8_t>(rounded > 255 ? 255 : rounded);
  }
  return t;
}

constexpr std::array<uint8_t, 65026> BuildMulDiv255Table() {
  std::array<uint8_t, 65026> t{};
  // The largest product of two channels, 255 * 255, is the last index.
  for (uint32_t i = 0; i <= 65025; ++i) t[i] = static_cast<uint8_t>(i / 255);
  return t;
}

template <std::size_t... I>
constexpr std::array<TChannelOperator8, sizeof...(I)> SeparableOperators(
    std::index_sequence<I...>) {
  return {&ChannelOperator8<TTesselBlendMode(I + std::size_t(TTesselBlendMode::Multiply))>...};
}

constexpr auto Operators8 = SeparableOperators(std::make_index_sequence<26>());

// HSLOperatorFor indexes this by Mode minus Color, so the entries must follow the enum order
// starting at Color.
constexpr std::array<THSLOperator, 4> HSLOperators = {
    &HSLOperator<TTesselBlendMode::Color>, &HSLOperator<TTesselBlendMode::Hue>,
    &HSLOperator<TTesselBlendMode::Saturation>, &HSLOperator<TTesselBlendMode::Luminance>};

}  // namespace

constinit const std::array<uint8_t, 65537> SqrtTable = BuildSqrtTable();
constinit const std::array<uint8_t, 65026> MulDiv255Table = BuildMulDiv255Table();

TChannelOperator8 ChannelOperator8For(TTesselBlendMode Mode) {
  if (!IsSeparableBlendMode(Mode)) return nullptr;
  return Operators8[std::size_t(Mode) - std::size_t(TTesselBlendMode::Multiply)];
}

THSLOperator HSLOperatorFor(TTesselBlendMode Mode) {
  if (!IsHSLBlendMode(Mode)) return nullptr;
  return HSLOperators[std::size_t(Mode) - std::size_t(TTesselBlendMode::Color)];
}

}  // namespace velvorin
