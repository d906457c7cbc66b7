#pragma once
// printf-style formatting into std::string, as the run-time library's Format does:
// %s takes std::string or C strings, integers and floating-point values as usual.
// Numbers are formatted in the "C" locale so texts in files stay locale-independent,
// whatever locale the process runs in (Qt sets the user's one when the application
// object is built, which would make 1.5 read "1,5").
#include <locale.h>

#include <charconv>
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

// The "C" locale for the calling thread while it lives.
class TCLocaleScope {
 public:
  TCLocaleScope() : FOld(uselocale(CLocale())) {}
  ~TCLocaleScope() {
    if (FOld) uselocale(FOld);
  }
  TCLocaleScope(const TCLocaleScope&) = delete;
  TCLocaleScope& operator=(const TCLocaleScope&) = delete;

 private:
  static locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
  }
  locale_t FOld;
};
}  // namespace detail

template <class... TArgs>
std::string Format(const char* fmt, const TArgs&... args) {
  const detail::TCLocaleScope cLocale;
  char small[256];
  const int n = std::snprintf(small, sizeof small, fmt, detail::FormatArg(args)...);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string result(static_cast<size_t>(n), '\0');
  std::snprintf(result.data(), result.size() + 1, fmt, detail::FormatArg(args)...);
  return result;
}

inline std::string Format(const char* fmt) { return fmt; }

// A floating-point value with Precision digits after the point ("42.000000"), never
// touched by any locale.
inline std::string FixedText(double Value, int Precision = 6) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, Value, std::chars_format::fixed, Precision);
  return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace velvorin
