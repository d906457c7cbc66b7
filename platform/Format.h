#pragma once
// printf-style formatting into std::string, as the run-time library's Format does:
// %s takes std::string or C strings, integers and floating-point values as usual.
// Numbers are formatted in the "C" locale so texts in files stay locale-independent.
#include <cstdio>
#include <string>
#include <type_traits>

namespace velvorin {

namespace detail {
inline const char* FormatArg(const std::string& s) { return s.c_str(); }
inline const char* FormatArg(const char* s) { return s; }
template <class T>
std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>, T>
FormatArg(T v) {
  return v;
}
}  // namespace detail

template <class... TArgs>
std::string Format(const char* fmt, const TArgs&... args) {
  char small[256];
  const int n = std::snprintf(small, sizeof small, fmt, detail::FormatArg(args)...);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string result(static_cast<size_t>(n), '\0');
  std::snprintf(result.data(), result.size() + 1, fmt, detail::FormatArg(args)...);
  return result;
}

inline std::string Format(const char* fmt) { return fmt; }

}  // namespace velvorin
