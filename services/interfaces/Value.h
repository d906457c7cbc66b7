#pragma once
// A typed value that holds nothing, a string, a Boolean or a 32-bit integer: the
// values of preferences and of typed format arguments.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/EnumNames.h"

namespace velvorin {

using TValue = std::variant<std::monostate, std::string, bool, int32_t>;

inline bool IsEmpty(const TValue& V) { return std::holds_alternative<std::monostate>(V); }
inline bool IsString(const TValue& V) { return std::holds_alternative<std::string>(V); }
inline bool IsBoolean(const TValue& V) { return std::holds_alternative<bool>(V); }
inline bool IsInteger(const TValue& V) { return std::holds_alternative<int32_t>(V); }

// The one typed read of a value: the T it holds (T is std::string, bool or int32_t),
// else Def. An enumeration with a name table is read from the text that names one of
// its values; any other text or value gives Def.
template <class T>
T ValueAs(const TValue& Value, const std::type_identity_t<T>& Def) {
  if constexpr (std::is_enum_v<T>) {
    const auto* text = std::get_if<std::string>(&Value);
    return text ? EnumFromNameDef<T>(*text, Def) : Def;
  } else {
    const auto* held = std::get_if<T>(&Value);
    return held ? *held : Def;
  }
}

// An integer value held within [Min, Max] (a value beyond them gives the nearer
// bound: a hand-edited preferences file may hold any number); Def for any other kind.
inline int32_t ValueInRange(const TValue& Value, int32_t Min, int32_t Max, int32_t Def) {
  const auto* held = std::get_if<int32_t>(&Value);
  if (!held) return Def;
  return *held < Min ? Min : *held > Max ? Max : *held;
}

// The value as text: strings as they are, integers in decimal, Booleans as
// "True"/"False", the empty value as the empty text.
inline std::string ValueText(const TValue& Value) {
  if (const auto* text = std::get_if<std::string>(&Value)) return *text;
  if (const auto* flag = std::get_if<bool>(&Value)) return *flag ? "True" : "False";
  if (const auto* number = std::get_if<int32_t>(&Value)) return std::to_string(*number);
  return {};
}

}  // namespace velvorin
