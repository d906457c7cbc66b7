#pragma once
// printf-style formatting into std::string, as the run-time library's Format does:
// %s takes std::string or C strings, integers and floating-point values as usual.
// Numbers are formatted in the "C" locale so texts in files stay locale-independent,
// whatever locale the process runs in (Qt sets the user's one when the application
// object is built, which would make 1.5 read "1,5").
#include <locale.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace velvorin {

namespace detail {
inline const char* FormatArg(const std::string& S) { return S.c_str(); }
inline const char* FormatArg(const char* S) { return S; }
template <class T>
std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>, T>
FormatArg(T V) {
  return V;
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
std::string Format(const char* Fmt, const TArgs&... Args) {
  const detail::TCLocaleScope cLocale;
  char small[256];
  const int n = std::snprintf(small, sizeof small, Fmt, detail::FormatArg(Args)...);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string result(static_cast<size_t>(n), '\0');
  std::snprintf(result.data(), result.size() + 1, Fmt, detail::FormatArg(Args)...);
  return result;
}

inline std::string Format(const char* Fmt) { return Fmt; }

// The conversions of a printf format in order, reduced to what decides how arguments
// are read: "%-5ld %s %*d" gives "%ld%s%*d". "%%" is left out.
inline std::string FormatConversions(const char* Text) {
  std::string conversions;
  for (const char* p = Text; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    conversions += '%';
    for (++p; *p && !std::isalpha(static_cast<unsigned char>(*p)); ++p)
      if (*p == '*') conversions += '*';
    for (; *p && std::strchr("hljztL", *p); ++p) conversions += *p;
    if (!*p) return conversions + "!";  // cut off: never the same as a sound format
    conversions += *p;
  }
  return conversions;
}

// Formats a translated text with the arguments of its source text. A translation
// comes from a language file, so it is used only when it asks for exactly the
// conversions of the source; otherwise the source stands.
template <class... TArgs>
std::string FormatTranslated(const std::string& Translated, const char* Source, const TArgs&... Args) {
  const bool sameConversions = FormatConversions(Translated.c_str()) == FormatConversions(Source);
  return Format(sameConversions ? Translated.c_str() : Source, Args...);
}

// A floating-point value with Precision digits after the point ("42.000000"), never
// touched by any locale.
inline std::string FixedText(double Value, int Precision = 6) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, Value, std::chars_format::fixed, Precision);
  return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace velvorin
