#pragma once
// Conversions between pixels and physical units, and the display texts of file
// sizes and durations. All unit arithmetic is in single precision; conversions to
// pixels round to the nearest integer with ties to even.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velvorin {

class ILocalization;

// Dpi of 0 or below counts as 72.
float PixelsToInches(float Pixels, float Dpi);
float PixelsToCentimeters(float Pixels, float Dpi);
float PixelsToMillimeters(float Pixels, float Dpi);

int32_t InchesToPixels(float Value, float Dpi);
int32_t CentimetersToPixels(float Value, float Dpi);
int32_t MillimetersToPixels(float Value, float Dpi);

// "1023 KB", "1.5 MB": the unit word translated through Localization (left in
// English when Localization is null).
std::string FormatFileSize(int64_t Size, const std::shared_ptr<ILocalization>& Localization);
std::string FormatFileSizeEx(int64_t Size, std::string_view FloatFormat,
                             const std::shared_ptr<ILocalization>& Localization);
// "1 seconds" below one second, whole seconds below a minute, else minutes "0.##".
std::string FormatDuration(std::chrono::duration<double, std::milli> Span,
                           const std::shared_ptr<ILocalization>& Localization);

// A number formatted with a pattern of the form "0", "0.##", "0.00", "#,##0.0#":
// "0" digits always shown, "#" digits only when not zero, "," groups thousands.
// Uses the given separators.
std::string FormatFloat(double Value, std::string_view Pattern, char DecimalSeparator = '.',
                        char ThousandSeparator = ',');
// The same with the separators of the user's locale.
std::string FormatFloatLocal(double Value, std::string_view Pattern);

}  // namespace velvorin
