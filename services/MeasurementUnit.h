#pragma once
// The physical units offered in unit selectors, and conversions of values in them.
#include <cstdint>
#include <string>

#include "platform/EnumNames.h"

namespace velvorin {

enum class TMeasurementUnit { Pixel, Inch, Centimeter, Millimeter };

VELVORIN_ENUM_NAMES(TMeasurementUnit, "Pixel", "Inch", "Centimeter", "Millimeter");

// Pixel: the value rounded up; the others rounded to nearest (ties to even); -1 for
// a value outside the enumeration.
int32_t MeasurementUnitToPixels(TMeasurementUnit Unit, float Value, float Dpi);
float MeasurementUnitToMillimeters(TMeasurementUnit Unit, float Value, float Dpi);
float PixelsToMeasurementUnit(float Pixels, float Dpi, TMeasurementUnit Unit);
// Decimals shown: 0 for pixels, 1 for the others.
int32_t GetMeasurementUnitDecimals(TMeasurementUnit Unit);
// "pixels", "inches", "cm", "mm" (not translated).
std::string GetMeasurementUnitName(TMeasurementUnit Unit);
int32_t MeasurementUnitToIndex(TMeasurementUnit Unit);
TMeasurementUnit IndexToMeasurementUnit(int32_t Index);

}  // namespace velvorin
