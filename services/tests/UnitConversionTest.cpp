/*
 * Unit tests for the conversions between pixels and physical units, for number formatting with
 * fixed separators, and for the localized file size and duration texts. The localization fake
 * wraps every translated word in brackets, so each expected text also shows which words went
 * through translation. Decimal builds expected texts with the decimal separator of the
 * environment's locale, because file sizes and durations follow that locale while FormatFloat uses
 * only the separators it is given.
 */
#include "services/UnitConversion.h"

#include <gtest/gtest.h>

#include <locale>

#include "platform/tests/GermanLocale.h"
#include "services/MeasurementUnit.h"
#include "services/interfaces/Localization.h"

namespace velvorin {
namespace {

using namespace std::chrono_literals;

// Marks translated words so the tests see that every unit word went through it.
class TBracketLocalization : public ILocalization {
 public:
  void Initialize() override {}
  int32_t LanguageCode() override { return 1031; }
  std::string LanguageFile() override { return {}; }
  // Brackets around the input make a translated word visible in the expected text, for example
  // "bytes" becomes "[bytes]"; presets pass through unchanged.
  std::string Translate(const std::string& Input, uint32_t) override { return "[" + Input + "]"; }
  std::string TranslateText(const std::string& Input) override { return Translate(Input, 0); }
  std::string TranslatePreset(const std::string& Input) override { return Input; }
};

// Sizes and durations use the decimal separator of the user's locale.
std::string Decimal(const std::string& Whole, const std::string& Fraction) {
  char point = '.';
  try {
    // std::locale("") throws when the environment names a locale that is not installed, and the
    // catch then keeps '.' as the separator.
    point = std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
  } catch (const std::exception&) {
  }
  return Whole + point + Fraction;
}

TEST(UnitConversionTest, PixelsAndPhysicalUnits) {
  // A non-positive dpi falls back to 72 here, so 144 pixels give 144 / 72 = 2 inches.
  EXPECT_FLOAT_EQ(PixelsToInches(144, 0), 2.0f);  // Dpi 0 counts as 72
  EXPECT_FLOAT_EQ(PixelsToInches(144, -5), 2.0f);
  EXPECT_FLOAT_EQ(PixelsToInches(300, 300), 1.0f);
  EXPECT_FLOAT_EQ(PixelsToCentimeters(300, 300), 2.54f);
  EXPECT_FLOAT_EQ(PixelsToMillimeters(150, 300), 12.7f);
  // The result rounds half to even: 1.25 × 2 = 2.5 gives 2, and 1.75 × 2 = 3.5 gives 4.
  EXPECT_EQ(InchesToPixels(1.25f, 2), 2);  // 2.5 to even
  EXPECT_EQ(InchesToPixels(1.75f, 2), 4);  // 3.5 to even
  EXPECT_EQ(InchesToPixels(1, 0), 0);      // no 72 rule here
  EXPECT_EQ(CentimetersToPixels(2.54f, 300), 300);
  EXPECT_EQ(MillimetersToPixels(25.4f, 96), 96);
}

TEST(UnitConversionTest, MeasurementUnits) {
  // Pixel values round upward, not to the nearest value: 10.2 gives 11.
  EXPECT_EQ(MeasurementUnitToPixels(TMeasurementUnit::Pixel, 10.2f, 300), 11);
  EXPECT_EQ(MeasurementUnitToPixels(TMeasurementUnit::Inch, 1.25f, 2), 2);
  EXPECT_EQ(MeasurementUnitToPixels(TMeasurementUnit::Centimeter, 2.54f, 100), 100);
  EXPECT_EQ(MeasurementUnitToPixels(TMeasurementUnit::Millimeter, 25.4f, 100), 100);
  // A value outside the enumeration gives -1 instead of a pixel count.
  EXPECT_EQ(MeasurementUnitToPixels(static_cast<TMeasurementUnit>(7), 1, 100), -1);
  EXPECT_FLOAT_EQ(MeasurementUnitToMillimeters(TMeasurementUnit::Millimeter, 3.3f, 100), 3.3f);
  EXPECT_FLOAT_EQ(MeasurementUnitToMillimeters(TMeasurementUnit::Inch, 1, 100), 25.4f);
  EXPECT_FLOAT_EQ(PixelsToMeasurementUnit(300, 300, TMeasurementUnit::Pixel), 300);
  EXPECT_FLOAT_EQ(PixelsToMeasurementUnit(300, 300, TMeasurementUnit::Centimeter), 2.54f);
  EXPECT_EQ(PixelsToMeasurementUnit(1, 1, static_cast<TMeasurementUnit>(9)), -1);
  EXPECT_EQ(GetMeasurementUnitDecimals(TMeasurementUnit::Pixel), 0);
  EXPECT_EQ(GetMeasurementUnitDecimals(TMeasurementUnit::Millimeter), 1);
  EXPECT_EQ(GetMeasurementUnitName(TMeasurementUnit::Pixel), "pixels");
  EXPECT_EQ(GetMeasurementUnitName(TMeasurementUnit::Inch), "inches");
  EXPECT_EQ(GetMeasurementUnitName(TMeasurementUnit::Centimeter), "cm");
  EXPECT_EQ(GetMeasurementUnitName(TMeasurementUnit::Millimeter), "mm");
  // Indices 0 to 3 map to units and back unchanged, so the four units and their indices correspond
  // one to one.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(MeasurementUnitToIndex(IndexToMeasurementUnit(i)), i);
}

TEST(UnitConversionTest, FormatFloatPatterns) {
  // "#" marks a digit that is left out when it is zero, so 1.0 prints without a fraction and 1.256
  // rounds to two places.
  EXPECT_EQ(FormatFloat(1.0, "0.##"), "1");
  EXPECT_EQ(FormatFloat(1.5, "0.##"), "1.5");
  EXPECT_EQ(FormatFloat(1.256, "0.##"), "1.26");
  EXPECT_EQ(FormatFloat(1.5, "0.00", ','), "1,50");
  // Values that round to zero print as "0" without a sign, as -0.001 shows.
  EXPECT_EQ(FormatFloat(0.004, "0.##"), "0");
  EXPECT_EQ(FormatFloat(-0.001, "0.##"), "0");
  EXPECT_EQ(FormatFloat(-2.5, "0.#"), "-2.5");
  // The third argument is the decimal separator and the fourth the thousands separator placed by
  // the "#,##0" pattern.
  EXPECT_EQ(FormatFloat(1234567.5, "#,##0.0", '.', ','), "1,234,567.5");
}

// The separators are the ones asked for, whatever the process locale.
TEST(UnitConversionTest, FormatFloatUnderAGermanLocale) {
  testing_locale::TGermanLocale german;
  // The test stops here if the German locale could not be switched on, because the checks below
  // would then prove nothing.
  ASSERT_TRUE(german.Active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup";
  EXPECT_EQ(FormatFloat(1.5, "0.##"), "1.5");
  EXPECT_EQ(FormatFloat(1.5, "0.00", ','), "1,50");
  EXPECT_EQ(FormatFloat(1234567.5, "#,##0.0", '.', ','), "1,234,567.5");
}

TEST(UnitConversionTest, FileSizes) {
  const auto loc = std::make_shared<TBracketLocalization>();
  struct Case {
    int64_t size;
    const char* text;
  } cases[] = {
      {0, "0 [bytes]"},          {1023, "1023 [bytes]"},     {1024, "1 [KB]"},
      {1048575, "1023 [KB]"},    {1048576, "1 [MB]"},        {1572864, "1.5 [MB]"},
      {1073741824 + 268435456, "1.25 [GB]"},
      {1073741823, "1024 [MB]"}, {1073741824, "1 [GB]"},     {5497558138880, "5120 [GB]"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    // Expected texts are written with '.', which is swapped for the locale's separator before
    // comparing.
    if (const size_t dot = text.find('.'); dot != std::string::npos) {
      text = Decimal(text.substr(0, dot), text.substr(dot + 1));
    }
    EXPECT_EQ(FormatFileSizeEx(c.size, "0.##", loc), text) << c.size;
  }
  // With "0.000" the trailing zeros stay: 1.5 MB prints with three decimals.
  EXPECT_EQ(FormatFileSizeEx(1572864, "0.000", loc), Decimal("1", "500") + " [MB]");
  // Without a localization the unit words come out untranslated and without brackets.
  EXPECT_EQ(FormatFileSize(1023, nullptr), "1023 bytes");
}

TEST(UnitConversionTest, Durations) {
  const auto loc = std::make_shared<TBracketLocalization>();
  // Durations under one second, zero included, show as 1 second.
  EXPECT_EQ(FormatDuration(999ms, loc), "1 [seconds]");
  EXPECT_EQ(FormatDuration(0ms, loc), "1 [seconds]");
  EXPECT_EQ(FormatDuration(2500ms, loc), "2 [seconds]");  // ties to even
  EXPECT_EQ(FormatDuration(3500ms, loc), "4 [seconds]");
  EXPECT_EQ(FormatDuration(59s, loc), "59 [seconds]");
  // From 60 seconds on, the duration is given in minutes, so 90 seconds is 1.5 minutes with the
  // locale's separator.
  EXPECT_EQ(FormatDuration(90s, loc), Decimal("1", "5") + " [minutes]");
  EXPECT_EQ(FormatDuration(3600s, nullptr), "60 minutes");
}

}  // namespace
}  // namespace velvorin
