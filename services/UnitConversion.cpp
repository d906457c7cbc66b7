/*
 * Converts between pixels and inches, centimeters or millimeters at a given resolution, and builds
 * display texts. Numbers go through a small pattern formatter, file sizes are shown as bytes, KB,
 * MB or GB, and durations as seconds or minutes. Unit words are translated only when an
 * ILocalization is passed. The decimal and thousands separators of FormatFloatLocal come from the
 * user's locale, which is read once and then cached.
 */
#include "services/UnitConversion.h"

#include <cmath>
#include <cstdio>
#include <locale>

#include "platform/Format.h"
#include "services/interfaces/Localization.h"

namespace velvorin {

namespace {

float EffectiveDpi(float Dpi) { return Dpi <= 0.0f ? 72.0f : Dpi; }

// Saturates at the int32_t limits instead of converting an out-of-range float, and NaN gives 0.
// Example: 1e10f gives INT32_MAX. nearbyint in the default rounding mode sends ties to even, so
// 2.5 gives 2.
int32_t RoundToPixels(float Value) {
  if (std::isnan(Value)) return 0;
  if (Value >= 2147483647.0f) return INT32_MAX;
  if (Value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(std::nearbyint(Value));
}

std::string Translated(const std::shared_ptr<ILocalization>& Localization, const std::string& Text) {
  return Localization ? Localization->TranslateText(Text) : Text;
}

struct TNumberSeparators {
  char Decimal = '.';
  char Thousand = ',';
};

TNumberSeparators UserSeparators() {
  // Computed once, on the first call, through a function-local static; later changes to the locale
  // are not seen.
  static const TNumberSeparators separators = [] {
    TNumberSeparators s;
    try {
      // std::locale("") throws std::runtime_error when the environment names a locale the library
      // does not know.
      const std::locale user("");
      const auto& punct = std::use_facet<std::numpunct<char>>(user);
      s.Decimal = punct.decimal_point();
      s.Thousand = punct.thousands_sep();
    } catch (const std::exception&) {
      // An unknown locale in the environment: keep the plain separators.
    }
    return s;
  }();
  return separators;
}

}  // namespace

float PixelsToInches(float Pixels, float Dpi) { return Pixels / EffectiveDpi(Dpi); }

float PixelsToCentimeters(float Pixels, float Dpi) {
  return Pixels / EffectiveDpi(Dpi) * 2.54f;
}

float PixelsToMillimeters(float Pixels, float Dpi) {
  return Pixels / EffectiveDpi(Dpi) * 25.4f;
}

int32_t InchesToPixels(float Value, float Dpi) { return RoundToPixels(Value * Dpi); }

// Example: 2.54 cm at 300 dpi gives 300 pixels.
int32_t CentimetersToPixels(float Value, float Dpi) { return RoundToPixels(Value * Dpi / 2.54f); }

int32_t MillimetersToPixels(float Value, float Dpi) { return RoundToPixels(Value * Dpi / 25.4f); }

std::string FormatFloat(double Value, std::string_view Pattern, char DecimalSeparator,
                        char ThousandSeparator) {
  // Splits at the first '.': "#,##0.0#" gives the integer part "#,##0" and the fraction part "0#".
  const size_t point = Pattern.find('.');
  const std::string_view integerPart = Pattern.substr(0, point);
  const std::string_view fractionPart =
      point == std::string_view::npos ? std::string_view() : Pattern.substr(point + 1);
  int minDecimals = 0, maxDecimals = 0, minDigits = 0;
  for (const char c : fractionPart) {
    // Each '0' raises the minimum to the current maximum. "0#" gives minimum 1 and maximum 2,
    // while "#0" gives 2 and 2.
    if (c == '0') minDecimals = ++maxDecimals;
    if (c == '#') ++maxDecimals;
  }
  for (const char c : integerPart) minDigits += c == '0';
  const bool grouped = integerPart.find(',') != std::string_view::npos;

  // Infinity and NaN skip the pattern and print through %g.
  if (!std::isfinite(Value)) return Format("%g", Value);
  // Only the magnitude is formatted; the sign is added at the end, after the zero test.
  std::string text = Format("%.*f", maxDecimals, std::fabs(Value));
  const size_t dot = text.find('.');
  std::string digits = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0') fraction.pop_back();
  // With no '0' in the integer part, a lone leading zero goes: 0.5 with "#.##" gives ".5".
  if (digits == "0" && minDigits == 0 && !fraction.empty()) digits.clear();
  while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
  if (grouped) {
    // Groups from the right in threes: "1234567" becomes "1,234,567".
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
      digits.insert(digits.begin() + i, ThousandSeparator);
    }
  }
  std::string result = digits;
  if (!fraction.empty()) result += DecimalSeparator + fraction;
  // A result made only of zeros and separators gets no minus, so -0.001 with "0.##" gives "0", not
  // "-0".
  const bool zero = result.find_first_not_of(std::string("0") + DecimalSeparator + ThousandSeparator) ==
                    std::string::npos;
  if (Value < 0 && !zero) result.insert(result.begin(), '-');
  return result.empty() ? "0" : result;
}

std::string FormatFloatLocal(double Value, std::string_view Pattern) {
  const TNumberSeparators s = UserSeparators();
  return FormatFloat(Value, Pattern, s.Decimal, s.Thousand);
}

std::string FormatFileSize(int64_t Size, const std::shared_ptr<ILocalization>& Localization) {
  return FormatFileSizeEx(Size, "0.##", Localization);
}

std::string FormatFileSizeEx(int64_t Size, std::string_view FloatFormat,
                             const std::shared_ptr<ILocalization>& Localization) {
  // Bytes below 1024. Up to 0xFFFFF the size is shown in whole KB, truncated, so 1048575 gives
  // "1023 KB". Above 1073741823 it is shown in GB, otherwise in MB; for example, 1572864 with
  // "0.##" gives "1.5 MB".
  if (Size < 1024) {
    return Format("%s %s", std::to_string(Size), Translated(Localization, "bytes"));
  }
  if (Size <= 0xFFFFF) {
    return Format("%s %s", std::to_string(Size / 1024), Translated(Localization, "KB"));
  }
  if (Size > 1073741823) {
    return Format("%s %s", FormatFloatLocal(static_cast<double>(Size) / 1073741824.0, FloatFormat),
                  Translated(Localization, "GB"));
  }
  return Format("%s %s", FormatFloatLocal(static_cast<double>(Size) / 1048576.0, FloatFormat),
                Translated(Localization, "MB"));
}

std::string FormatDuration(std::chrono::duration<double, std::milli> Span,
                           const std::shared_ptr<ILocalization>& Localization) {
  const double ms = std::nearbyint(Span.count());
  // Anything below 1000 ms after rounding, negative spans included, reads "1 seconds".
  if (ms < 1000.0) return Format("1 %s", Translated(Localization, "seconds"));
  const double s = std::nearbyint(ms / 1000.0);
  // Example: 59400 ms rounds to 59 s, "59 seconds". 90000 ms is 90 s, shown as "1.5 minutes".
  if (s < 60.0) return Format("%.0f %s", s, Translated(Localization, "seconds"));
  return Format("%s %s", FormatFloatLocal(s / 60.0, "0.##"), Translated(Localization, "minutes"));
}

}  // namespace velvorin
