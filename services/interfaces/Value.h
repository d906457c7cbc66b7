#pragma once
// A typed value that holds nothing, a string, a Boolean or a 32-bit integer: the
// values of preferences and of typed format arguments.
#include <cstdint>
#include <string>
#include <variant>

namespace velvorin {

using TValue = std::variant<std::monostate, std::string, bool, int32_t>;

inline bool IsEmpty(const TValue& V) { return std::holds_alternative<std::monostate>(V); }
inline bool IsString(const TValue& V) { return std::holds_alternative<std::string>(V); }
inline bool IsBoolean(const TValue& V) { return std::holds_alternative<bool>(V); }
inline bool IsInteger(const TValue& V) { return std::holds_alternative<int32_t>(V); }

}  // namespace velvorin
