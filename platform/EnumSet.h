#pragma once
// A set of values of an enumeration with at most 64 values (the run-time library's
// `set of T`): TEnumSet<TInteraction>{TInteraction::MainMenu, TInteraction::Palettes}.
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace velvorin {

template <class E>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> values) {
    for (E v : values) FBits |= Bit(v);
  }
  static constexpr TEnumSet FromBits(uint64_t bits) {
    TEnumSet s;
    s.FBits = bits;
    return s;
  }

  constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint64_t Bits() const { return FBits; }
  constexpr TEnumSet& Include(E v) {
    FBits |= Bit(v);
    return *this;
  }
  constexpr TEnumSet& Exclude(E v) {
    FBits &= ~Bit(v);
    return *this;
  }

  constexpr TEnumSet operator|(TEnumSet o) const { return FromBits(FBits | o.FBits); }
  constexpr TEnumSet operator&(TEnumSet o) const { return FromBits(FBits & o.FBits); }
  constexpr TEnumSet operator-(TEnumSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr bool operator==(const TEnumSet&) const = default;

 private:
  static constexpr uint64_t Bit(E v) {
    return uint64_t{1} << static_cast<unsigned>(static_cast<std::underlying_type_t<E>>(v));
  }
  uint64_t FBits = 0;
};

}  // namespace velvorin
