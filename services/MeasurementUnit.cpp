/*
 * Converts values between the four units and pixels at a resolution in dots per inch, leaving the
 * physical units to the UnitConversion helpers. It also maps units to display names, decimal
 * counts and selector indices.
 */
#include "services/MeasurementUnit.h"

#include "services/FastMath.h"
#include "services/UnitConversion.h"

namespace velvorin {

int32_t MeasurementUnitToPixels(TMeasurementUnit Unit, float Value, float Dpi) {
  switch (Unit) {
    // Rounded up, so 2.1 pixels become 3.
    case TMeasurementUnit::Pixel: return FastMath.Ceil(Value);
    case TMeasurementUnit::Inch: return InchesToPixels(Value, Dpi);
    case TMeasurementUnit::Centimeter: return CentimetersToPixels(Value, Dpi);
    case TMeasurementUnit::Millimeter: return MillimetersToPixels(Value, Dpi);
  }
  return -1;
}

float MeasurementUnitToMillimeters(TMeasurementUnit Unit, float Value, float Dpi) {
  // Other units pass through whole pixels, so the millimeters returned are rounded to the pixel
  // grid at Dpi.
  if (Unit == TMeasurementUnit::Millimeter) return Value;
  return PixelsToMillimeters(static_cast<float>(MeasurementUnitToPixels(Unit, Value, Dpi)), Dpi);
}

float PixelsToMeasurementUnit(float Pixels, float Dpi, TMeasurementUnit Unit) {
  switch (Unit) {
    case TMeasurementUnit::Pixel: return Pixels;
    case TMeasurementUnit::Inch: return PixelsToInches(Pixels, Dpi);
    case TMeasurementUnit::Centimeter: return PixelsToCentimeters(Pixels, Dpi);
    case TMeasurementUnit::Millimeter: return PixelsToMillimeters(Pixels, Dpi);
  }
  return -1.0f;
}

int32_t GetMeasurementUnitDecimals(TMeasurementUnit Unit) {
  return Unit == TMeasurementUnit::Pixel ? 0 : 1;
}

std::string GetMeasurementUnitName(TMeasurementUnit Unit) {
  switch (Unit) {
    case TMeasurementUnit::Pixel: return "pixels";
    case TMeasurementUnit::Inch: return "inches";
    case TMeasurementUnit::Centimeter: return "cm";
    case TMeasurementUnit::Millimeter: return "mm";
  }
  return std::string();
}

// The index is the enumeration order: Pixel 0, Inch 1, Centimeter 2, Millimeter 3;
// IndexToMeasurementUnit is its inverse over that range.
int32_t MeasurementUnitToIndex(TMeasurementUnit Unit) { return static_cast<int32_t>(Unit); }

TMeasurementUnit IndexToMeasurementUnit(int32_t Index) { return static_cast<TMeasurementUnit>(Index); }

}  // namespace velvorin
