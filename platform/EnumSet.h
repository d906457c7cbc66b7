/*
 * Stores a set of enumeration values as one 64-bit mask, bit n standing for the value with ordinal
 * n, so {0, 2} is 0b101 and union, intersection and difference are each a single bitwise
 * operation.
 */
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
  constexpr TEnumSet(std::initializer_list<E> Values) {
    for (E v : Values) FBits |= Bit(v);
  }
  // The bits are taken as given, including bits that no value of E names.
  static constexpr TEnumSet FromBits(uint64_t Bits) {
    TEnumSet s;
    s.FBits = Bits;
    return s;
  }

  constexpr bool Contains(E V) const { return (FBits & Bit(V)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint64_t Bits() const { return FBits; }
  constexpr TEnumSet& Include(E V) {
    FBits |= Bit(V);
    return *this;
  }
  constexpr TEnumSet& Exclude(E V) {
    FBits &= ~Bit(V);
    return *this;
  }

  constexpr TEnumSet operator|(TEnumSet O) const { return FromBits(FBits | O.FBits); }
  constexpr TEnumSet operator&(TEnumSet O) const { return FromBits(FBits & O.FBits); }
  constexpr TEnumSet operator-(TEnumSet O) const { return FromBits(FBits & ~O.FBits); }
  constexpr bool operator==(const TEnumSet&) const = default;

 private:
  // Precondition: the value's ordinal is 0 to 63, since shifting a 64-bit one by 64 or more is
  // undefined.
  static constexpr uint64_t Bit(E V) {
    return uint64_t{1} << static_cast<unsigned>(static_cast<std::underlying_type_t<E>>(V));
  }
  uint64_t FBits = 0;
};

}  // namespace velvorin
