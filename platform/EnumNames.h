#pragma once
// Value names of enumerations, as the run-time type information of the original
// platform gives them: settings and session files store enumeration values by name.
// An enumeration takes part by specialising TEnumNames<T> with a `Names` array in
// ordinal order (see VELVORIN_ENUM_NAMES below).
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace velvorin {

template <class T>
struct TEnumNames;  // specialise: static constexpr std::array<std::string_view, N> Names

template <class T>
constexpr size_t EnumCount() {
  return TEnumNames<T>::Names.size();
}

// The value's name; empty for a value outside the enumeration.
template <class T>
std::string EnumName(T Value) {
  const auto index = static_cast<size_t>(static_cast<std::underlying_type_t<T>>(Value));
  return index < TEnumNames<T>::Names.size() ? std::string(TEnumNames<T>::Names[index])
                                             : std::string();
}

namespace detail {
inline bool SameTextAscii(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    char x = A[i], y = B[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
}  // namespace detail

// The value whose name equals text, letter case ignored; nothing for an empty text
// or a text that names no value.
template <class T>
std::optional<T> EnumFromName(std::string_view Text) {
  if (Text.empty()) return std::nullopt;
  const auto& names = TEnumNames<T>::Names;
  for (size_t i = 0; i < names.size(); ++i)
    if (detail::SameTextAscii(names[i], Text))
      return static_cast<T>(static_cast<std::underlying_type_t<T>>(i));
  return std::nullopt;
}

// As EnumFromName, with the caller's default for a text that names no value.
template <class T>
T EnumFromNameDef(std::string_view Text, T Def) {
  return EnumFromName<T>(Text).value_or(Def);
}

}  // namespace velvorin

// Declares the value names of an enumeration, in ordinal order:
//   VELVORIN_ENUM_NAMES(TColorScheme, "System", "Light", "Dark")
// Used at namespace velvorin scope.
#define VELVORIN_ENUM_NAMES(TEnum, ...)                                        \
  template <>                                                                  \
  struct TEnumNames<TEnum> {                                                   \
    static constexpr auto Names = std::to_array<std::string_view>({__VA_ARGS__}); \
  }
