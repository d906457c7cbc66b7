#pragma once
// A typed value that holds nothing, a string, a Boolean or a 32-bit integer: the
// values of preferences and of typed format arguments.
#include <cstdint>
#include <string>
#include <variant>

namespace velvorin {

using TValue = std::variant<std::monostate, std::string, bool, int32_t>;

inline bool IsEmpty(const TValue& v) { return std::holds_alternative<std::monostate>(v); }
inline bool IsString(const TValue& v) { return std::holds_alternative<std::string>(v); }
inline bool IsBoolean(const TValue& v) { return std::holds_alternative<bool>(v); }
inline bool IsInteger(const TValue& v) { return std::holds_alternative<int32_t>(v); }

}  // namespace velvorin
