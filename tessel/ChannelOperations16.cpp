/*
 * Builds at compile time a table of pointers to the 16-bit separable operators, slot 0 for
 * Multiply, and returns one by mode.
 */
#include "tessel/ChannelOperations16.h"

#include <array>
#include <utility>

namespace velvorin {

namespace {

template <std::size_t... I>
constexpr std::array<TChannelOperator16, sizeof...(I)> SeparableOperators(
    std::index_sequence<I...>) {
  return {&ChannelOperator16<TTesselBlendMode(I + std::size_t(TTesselBlendMode::Multiply))>...};
}

constexpr auto Operators16 = SeparableOperators(std::make_index_sequence<26>());

}  // namespace

TChannelOperator16 ChannelOperator16For(TTesselBlendMode Mode) {
  if (!IsSeparableBlendMode(Mode)) return nullptr;
  // The check above keeps this subtraction from wrapping for modes below Multiply.
  return Operators16[std::size_t(Mode) - std::size_t(TTesselBlendMode::Multiply)];
}

}  // namespace velvorin
