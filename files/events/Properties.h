#pragma once
// Published properties of events items. Each item class declares its properties once,
// in a table whose order is the stored form (record i carries property index i);
// serialising, the event log and playback all read that table.
//
//   static const TEventsPropertyTable& PublishedProperties() {
//     static const TEventsPropertyTable table(Inherited::PublishedProperties(), {
//         Published<TEventsPropertyKind::UnicodeString>("Name", &TMyItem::FName),
//         Published<TEventsPropertyKind::Integer, int32_t, TMyItem>(
//             "Width", &TMyItem::GetWidth, &TMyItem::SetWidth),
//     });
//     return table;
//   }
//
// The kind is written beside each value and checked against the value type when the
// table is compiled, so a table cannot declare a kind its value cannot be stored in.
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "files/events/Types.h"
#include "platform/EnumNames.h"
#include "platform/EnumSet.h"

namespace velvorin {

class TEventsItem;

// Stored as one byte beside each value.
enum class TEventsPropertyKind : uint8_t {
  Integer = 1,        // signed 32-bit; any integer up to 32 bits
  Enumeration = 3,    // signed 32-bit ordinal; Booleans too
  Float = 4,          // 32-bit float; doubles are narrowed when written
  Set = 6,            // 32-bit mask, bit n = element n
  AnsiString = 10,    // 16-bit byte count, Windows-1252 bytes
  WideString = 11,    // as UnicodeString
  Int64 = 16,         // signed 64-bit
  DynArray = 17,      // signed 32-bit length, then the bytes
  UnicodeString = 18  // 16-bit count, UTF-16LE code units
};

bool IsEventsPropertyKind(uint8_t Code);

// A value between a property and the stream: an ordinal (kinds 1, 3, 6, 16), a float,
// a UTF-8 text, a UTF-16 text or bytes.
using TEventsPropertyValue =
    std::variant<int64_t, double, std::string, std::u16string, std::vector<uint8_t>>;

// What a setter made of a value read from a stream.
enum class TEventsAssignResult { Done, WrongKind, OutOfRange };

struct TEventsProperty {
  std::string Name;
  TEventsPropertyKind Kind = TEventsPropertyKind::Integer;
  std::type_index ValueType = typeid(void);
  // Empty: the property cannot be written to a stream.
  std::function<TEventsPropertyValue(const TEventsItem&)> Getter;
  // Empty: the property cannot be read from a stream.
  std::function<TEventsAssignResult(TEventsItem&, TEventsPropertyValue&&)> Setter;
};

class TEventsPropertyTable {
 public:
  TEventsPropertyTable() = default;
  // The inherited properties first, then the class's own in declaration order.
  // Raises std::logic_error for a name used twice.
  TEventsPropertyTable(const TEventsPropertyTable& Inherited,
                       std::initializer_list<TEventsProperty> Own);

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TEventsProperty& operator[](int32_t Index) const { return FItems[static_cast<size_t>(Index)]; }
  // -1 when no property has this name.
  int32_t IndexOf(std::string_view Name) const;
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<TEventsProperty> FItems;
};

namespace detail {

template <class T>
struct IsEnumSet : std::false_type {};
template <class E>
struct IsEnumSet<TEnumSet<E>> : std::true_type {
  using Element = E;
};

template <class E>
concept HasEnumNames = requires { TEnumNames<E>::Names.size(); };

// Which value types each kind can carry.
template <TEventsPropertyKind Kind, class V>
constexpr bool KindFits() {
  using K = TEventsPropertyKind;
  if constexpr (Kind == K::Integer) {
    return std::is_integral_v<V> && !std::is_same_v<V, bool> && sizeof(V) <= 4;
  } else if constexpr (Kind == K::Enumeration) {
    return std::is_enum_v<V> || std::is_same_v<V, bool>;
  } else if constexpr (Kind == K::Float) {
    return std::is_floating_point_v<V>;
  } else if constexpr (Kind == K::Set) {
    return IsEnumSet<V>::value;
  } else if constexpr (Kind == K::AnsiString) {
    return std::is_same_v<V, std::string>;
  } else if constexpr (Kind == K::WideString || Kind == K::UnicodeString) {
    return std::is_same_v<V, std::string> || std::is_same_v<V, std::u16string>;
  } else if constexpr (Kind == K::Int64) {
    return std::is_same_v<V, int64_t> || std::is_same_v<V, uint64_t>;
  } else if constexpr (Kind == K::DynArray) {
    return IsEventsByteArray<V>::value || std::is_same_v<V, std::vector<uint8_t>>;
  } else {
    return false;
  }
}

template <class V>
TEventsPropertyValue ToPropertyValue(const V& Value) {
  if constexpr (std::is_same_v<V, bool>) {
    return int64_t{Value ? 1 : 0};
  } else if constexpr (std::is_enum_v<V>) {
    return static_cast<int64_t>(static_cast<std::underlying_type_t<V>>(Value));
  } else if constexpr (IsEnumSet<V>::value) {
    return static_cast<int64_t>(Value.Bits());
  } else if constexpr (std::is_same_v<V, uint64_t>) {
    return static_cast<int64_t>(Value);
  } else if constexpr (std::is_integral_v<V>) {
    return static_cast<int64_t>(Value);
  } else if constexpr (std::is_floating_point_v<V>) {
    return static_cast<double>(Value);
  } else if constexpr (IsEventsByteArray<V>::value) {
    return Value.Bytes();
  } else {
    return Value;  // texts and plain byte vectors
  }
}

template <class E>
constexpr bool OrdinalInRange(int64_t Ordinal) {
  if constexpr (HasEnumNames<E>) {
    return Ordinal >= 0 && Ordinal < static_cast<int64_t>(EnumCount<E>());
  } else {
    using U = std::underlying_type_t<E>;
    return Ordinal >= static_cast<int64_t>(std::numeric_limits<U>::min()) &&
           Ordinal <= static_cast<int64_t>(std::numeric_limits<U>::max());
  }
}

// Converts what the stream held (whatever its stored kind) to the property's type.
template <class V>
TEventsAssignResult FromPropertyValue(TEventsPropertyValue&& In, V& Out) {
  using R = TEventsAssignResult;
  if constexpr (std::is_same_v<V, std::string>) {
    if (auto* s = std::get_if<std::string>(&In)) return Out = std::move(*s), R::Done;
    if (auto* w = std::get_if<std::u16string>(&In)) return Out = Utf16ToUtf8(*w), R::Done;
    return R::WrongKind;
  } else if constexpr (std::is_same_v<V, std::u16string>) {
    if (auto* w = std::get_if<std::u16string>(&In)) return Out = std::move(*w), R::Done;
    if (auto* s = std::get_if<std::string>(&In)) return Out = Utf8ToUtf16(*s), R::Done;
    return R::WrongKind;
  } else if constexpr (std::is_same_v<V, std::vector<uint8_t>>) {
    auto* b = std::get_if<std::vector<uint8_t>>(&In);
    if (!b) return R::WrongKind;
    Out = std::move(*b);
    return R::Done;
  } else if constexpr (IsEventsByteArray<V>::value) {
    auto* b = std::get_if<std::vector<uint8_t>>(&In);
    if (!b) return R::WrongKind;
    Out = V(std::move(*b));
    return R::Done;
  } else if constexpr (std::is_floating_point_v<V>) {
    auto* d = std::get_if<double>(&In);
    if (!d) return R::WrongKind;
    Out = static_cast<V>(*d);
    return R::Done;
  } else {
    // Ordinal types.
    auto* o = std::get_if<int64_t>(&In);
    if (!o) return R::WrongKind;
    int64_t ordinal = *o;
    if constexpr (std::is_enum_v<V>) {
      // 32-bit values were written by their bit pattern and read back signed.
      using U = std::underlying_type_t<V>;
      if (std::is_unsigned_v<U> && sizeof(U) == 4 && ordinal < 0 &&
          ordinal >= std::numeric_limits<int32_t>::min()) {
        ordinal = static_cast<uint32_t>(ordinal);
      }
    }
    if constexpr (std::is_same_v<V, bool>) {
      Out = ordinal != 0;
    } else if constexpr (std::is_enum_v<V>) {
      // Enumerations index tables; a value outside one is refused, not stored.
      if (!OrdinalInRange<V>(ordinal)) return R::OutOfRange;
      Out = static_cast<V>(static_cast<std::underlying_type_t<V>>(ordinal));
    } else if constexpr (IsEnumSet<V>::value) {
      using E = typename IsEnumSet<V>::Element;
      const uint64_t bits = static_cast<uint32_t>(ordinal);
      if constexpr (HasEnumNames<E>) {
        constexpr size_t count = EnumCount<E>();
        if (count < 32 && (bits >> count) != 0) return R::OutOfRange;
      }
      Out = V::FromBits(bits);
    } else {
      // Integers keep the low bits of what was stored, as a narrower field does.
      Out = static_cast<V>(ordinal);
    }
    return R::Done;
  }
}

template <class TOwner>
const TOwner& OwnerOf(const TEventsItem& Item) {
  return static_cast<const TOwner&>(Item);
}
template <class TOwner>
TOwner& OwnerOf(TEventsItem& Item) {
  return static_cast<TOwner&>(Item);
}

// The entry without its accessors, after checking that the kind fits the value.
template <TEventsPropertyKind Kind, class V, class TOwner>
TEventsProperty Declared(std::string Name) {
  static_assert(std::is_base_of_v<TEventsItem, TOwner>);
  static_assert(KindFits<Kind, V>(), "the kind cannot carry this value type");
  TEventsProperty p;
  p.Name = std::move(Name);
  p.Kind = Kind;
  p.ValueType = typeid(V);
  return p;
}

}  // namespace detail

// A property backed by a field: read and written directly.
template <TEventsPropertyKind Kind, class TOwner, class V>
TEventsProperty Published(std::string Name, V TOwner::*Field) {
  TEventsProperty p = detail::Declared<Kind, V, TOwner>(std::move(Name));
  p.Getter = [Field](const TEventsItem& Item) {
    return detail::ToPropertyValue(detail::OwnerOf<TOwner>(Item).*Field);
  };
  p.Setter = [Field](TEventsItem& Item, TEventsPropertyValue&& Value) {
    return detail::FromPropertyValue(std::move(Value), detail::OwnerOf<TOwner>(Item).*Field);
  };
  return p;
}

// A property with accessors; either may be null (a getter-less property cannot be
// saved, a setter-less one cannot be loaded).
template <TEventsPropertyKind Kind, class V, class TOwner>
TEventsProperty Published(std::string Name, std::function<V(const TOwner&)> Getter,
                          std::function<void(TOwner&, const V&)> Setter) {
  TEventsProperty p = detail::Declared<Kind, V, TOwner>(std::move(Name));
  if (Getter) {
    p.Getter = [getter = std::move(Getter)](const TEventsItem& Item) {
      return detail::ToPropertyValue<V>(getter(detail::OwnerOf<TOwner>(Item)));
    };
  }
  if (Setter) {
    p.Setter = [setter = std::move(Setter)](TEventsItem& Item, TEventsPropertyValue&& Value) {
      V converted{};
      const TEventsAssignResult result = detail::FromPropertyValue(std::move(Value), converted);
      if (result == TEventsAssignResult::Done) setter(detail::OwnerOf<TOwner>(Item), converted);
      return result;
    };
  }
  return p;
}

}  // namespace velvorin
