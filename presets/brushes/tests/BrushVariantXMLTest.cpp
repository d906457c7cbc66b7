// Brush definition files: the written layout byte for byte, round trips of every
// item and of every name of the enumeration and id tables, the shipped definitions
// written back unchanged, clamps and fall-backs on reading, version defaults and kept
// unknown items.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "paintcore/BrushEnumerations.h"
#include "paintcore/BrushSettingFields.h"
#include "platform/tests/GermanLocale.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/brushes/BrushXMLMapping.h"
#include "presets/brushes/tests/BrushTestSupport.h"

namespace velvorin::brush_testing {
namespace {

// Serves as the written id and as the fallback id handed to each reader. A file whose uid is
// absent or not taken reports SomeId.
constexpr TGUID SomeId{0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

// The layout of a newly written definition with every value at its default.
std::string DefaultDefinitionBytes() {
  // Entries are listed in the order the writer emits them, and items in their order within each
  // entry. The name's '&' and '"' appear escaped as &amp; and &quot;, and variant-version is 10.
  const std::vector<std::pair<std::string, std::vector<std::string>>> entries = {
      {"variant-parameters",
       {"variant-uid=\"{12345678-9ABC-DEF0-0123-456789ABCDEF}\"", "variant-name=\"Pencil &amp; &quot;Ink&quot;\"",
        "variant-version=\"10\""}},
      {"spacing-parameters",
       {"spacing-continuousdraw=\"0\"", "spacing-continuousrate=\"100\"", "spacing-spacing=\"50\"",
        "spacing-minspacing=\"1\""}},
      {"jitter-parameters",
       {"jitter-drift=\"0\"", "jitter-rate=\"0\"", "jitter-controller=\"None\"", "jitter-invert=\"0\"",
        "jitter-scalewithsize=\"1\""}},
      {"stroke-parameters", {"stroke-smoothing=\"50\"", "stroke-mode=\"None\"", "stroke-opacity=\"100\""}},
      {"general-parameters",
       {"general-captureduid=\"{8A27FBBA-82D8-4DDD-8DE5-144E7B837B0C}\"", "general-brushtype=\"Circular\"",
        "general-method=\"Cover\"", "general-submethod=\"Flat Cover\"", "general-antialias=\"1\"",
        "general-pickupunderlaying=\"1\"", "general-opacity=\"100\"", "general-minopacity=\"0\"",
        "general-grain=\"100\"", "general-randomizegrain=\"0\""}},
      {"brush-parameters",
       {"brush-size=\"20\"", "brush-minsize=\"0\"", "brush-look=\"Circle\"", "brush-feature=\"1\"",
        "brush-quality=\"Medium Profile\""}},
      {"input-options",
       {"size-controller=\"Pressure\"", "size-invert=\"0\"", "angle-controller=\"None\"", "angle-invert=\"0\"",
        "flow-controller=\"None\"", "flow-invert=\"0\"", "depth-controller=\"None\"", "depth-invert=\"0\"",
        "smoothing-controller=\"None\"", "smoothing-invert=\"0\"", "color-controller=\"None\"",
        "color-invert=\"0\"", "feature-controller=\"None\"", "feature-invert=\"0\"",
        "imagestamp-controller=\"None\"", "imagestamp-invert=\"0\"", "opacity-controller=\"Pressure\"",
        "opacity-invert=\"0\"", "grain-controller=\"None\"", "grain-invert=\"0\"",
        "strokeopacity-controller=\"None\"", "strokeopacity-invert=\"0\"", "waterflow-controller=\"None\"",
        "waterflow-invert=\"0\"", "waterrate-controller=\"None\"", "waterrate-invert=\"0\""}},
      {"angle-parameters", {"angle-angle=\"0\"", "angle-range=\"360\"", "angle-ratio=\"100\""}},
      {"airbrush-parameters", {"airbrush-flow=\"50\"", "airbrush-minflow=\"0\"", "airbrush-pressure=\"50\""}},
      {"impasto-parameters",
       {"impasto-drawto=\"Color\"", "impasto-method=\"Uniform\"", "impasto-invert=\"0\"", "impasto-depth=\"50\"",
        "impasto-smoothing=\"0\""}},
      {"well-parameters",
       {"well-resaturation=\"100\"", "well-bleed=\"0\"", "well-dryout=\"3000\"", "resaturation-controller=\"None\"",
        "resaturation-invert=\"0\"", "bleed-controller=\"None\"", "bleed-invert=\"0\""}},
      {"cloning-parameters",
       {"clone-color=\"0\"", "clone-colormode=\"RepeatEdgePixels\"", "clone-colormethod=\"With Transparency\"",
        "clone-mode=\"SourceAreaOnly\""}},
      {"colorvariability-parameters",
       {"colorvariability-type=\"HSL\"", "colorvariability-range1=\"0\"", "colorvariability-range2=\"0\"",
        "colorvariability-range3=\"0\"", "colorvariability-legacy=\"0\""}},
      {"bristle-parameters", {"bristle-size=\"2\"", "bristle-clumpiness=\"0\"", "bristle-profile=\"Dull Profile\""}},
      {"coloring-parameters", {"coloring-tolerance=\"50\"", "coloring-border=\"Black Color\""}},
      {"water-parameters", {"water-flow=\"50\"", "water-rate=\"50\"", "water-fringe=\"25\""}},
  };
  // Unlike Definition, a written file starts with the UTF-8 byte order mark. Every line ends in
  // CRLF, items are indented by two tabs, and each closing tag sits on its own line.
  std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                     "<!-- Velvorin 8.0 Brush Definition -->\r\n<Velvorin-Brush-Definition>\r\n";
  for (const auto& [entry, items] : entries) {
    text += "\t<" + entry;
    for (const std::string& item : items) text += "\r\n\t\t" + item;
    text += ">\r\n\t</" + entry + ">\r\n";
  }
  return text + "</Velvorin-Brush-Definition>\r\n";
}

// Every field away from its default, each with a value of its own where the range
// allows, so a swapped mapping cannot go unnoticed.
TPaintCoreBrushSettings Unusual() {
  using C = TPaintCoreInputController;
  // Starting from the defaults keeps any field not set below at a known value. Each field set
  // below differs from its default, so a mapping that writes one field under another's name
  // changes a byte.
  TPaintCoreBrushSettings s = DefaultBrushSettings();
  s.Size_Size = 812;
  s.Size_MinSize = 11;
  s.Size_Controller = C::Speed;
  s.Size_ControllerInvert = 1;
  s.Angle_Angle = 275;
  s.Angle_Controller = C::Direction;
  s.Angle_ControllerInvert = 1;
  s.Shape_Ratio = 37;
  s.Shape_Shape = TPaintCoreBrushShape::Square;
  s.Spacing_Spacing = 201;
  s.Spacing_MinSpacing = 13;
  s.Jitter_Rate = 222;
  s.Jitter_Controller = C::Random;
  s.Jitter_ControllerInvert = 1;
  s.Airbrush_Flow = 17;
  s.AirBrush_MinFlow = 18;
  s.AirBrush_Controller = C::Sequential;
  s.AirBrush_ControllerInvert = 1;
  s.Impasto_DrawTo = TPaintCoreImpastoDrawTo::ColorAndDepth;
  s.Impasto_Method = TPaintCoreImpastoMethod::Delete;
  s.Impasto_Invert = 1;
  s.Impasto_Depth = 19;
  s.Impasto_Smooth = 21;
  s.Impasto_DepthController = C::Grow;
  s.Impasto_DepthControllerInvert = 1;
  s.Well_Resat = 22;
  s.Well_Bleed = 23;
  s.Color_Clone = 1;
  s.Color_CloneMode = TPaintCoreCloneMode::RepeatSourcePixels;
  s.Color_Variation = TPaintCoreColorVariation::Gradient;
  s.Color_VariationA = 24;
  s.Color_VariationB = 25;
  s.Color_VariationC = 26;
  s.Color_Controller = C::Shrink;
  s.Color_ControllerInvert = 1;
  s.Clone_Mode = TPaintCoreCloneMode::RepeatEdgePixels;
  s.General_Feature = 14;
  s.General_FeatureController = C::Pressure;
  s.General_FeatureControllerInvert = 1;
  s.General_BrushType = PaintCoreTypeID::Watercolor;
  s.General_BrushMethod = PaintCoreMethodID::Other;
  s.General_BrushCategory = 7;
  s.General_Profile = TPaintCoreBrushProfile::PixelEdge;
  s.ImageStamp_Controller = C::Random;
  s.ImageStamp_ControllerInvert = 1;
  s.Opacity_Opacity = 27;
  s.Opacity_MinOpacity = 28;
  s.Opacity_Controller = C::Speed;
  s.Opacity_ControllerInvert = 1;
  s.Grain_Grain = 29;
  s.Grain_Controller = C::Direction;
  s.Grain_ControllerInvert = 1;
  s.General_AntiAlias = 0;
  s.HairyBrush_BristleSize = 31;
  s.HairyBrush_Clumpiness = 32;
  s.HairyBrush_BristleProfile = TPaintCoreBrushProfile::Flat;
  s.Well_Dryout = 2345;
  s.Coloring_Tolerance = 33;
  s.Coloring_BorderColor = TPaintCoreColoringBorderColor::Background;
  s.Impasto_SmoothController = C::Sequential;
  s.Impasto_SmoothControllerInvert = 1;
  s.Stroke_Attribute = TPaintCoreStrokeAttribute::ColorDodge;
  s.Stroke_Opacity = 34;
  s.Airbrush_Pressure = 35;
  s.Color_VariationLegacy = 1;
  s.Stroke_OpacityController = C::Grow;
  s.Stroke_OpacityControllerInvert = 1;
  s.General_PickupUnderlaying = 0;
  s.Angle_Range = 123;
  s.Color_CloneMethod = TPaintCoreCloneColorMethod::ColorsOnly;
  s.Grain_Randomize = 1;
  s.Water_Flow = 36;
  s.Water_FlowController = C::Shrink;
  s.Water_FlowControllerInvert = 1;
  s.Water_Rate = 71;
  s.Water_RateController = C::Random;
  s.Water_RateControllerInvert = 1;
  s.Water_Fringe = 38;
  s.Well_ResatController = C::Pressure;
  s.Well_ResatControllerInvert = 1;
  s.Well_BleedController = C::Direction;
  s.Well_BleedControllerInvert = 1;
  s.Jitter_ScaleWithSize = 0;
  return s;
}

class BrushVariantXMLTest : public BrushTest {
 protected:
  // SomeId is the fallback id. ReadFile's result is checked against Expected, and the reader is
  // returned so the test can inspect what was parsed.
  TBrushVariantXMLReader Read(const std::string& Text, bool Expected = true) {
    std::istringstream stream(Text);
    TBrushVariantXMLReader reader(stream, SomeId);
    EXPECT_EQ(reader.ReadFile(), Expected);
    return reader;
  }
  TPaintCoreBrushSettings ReadSettings(const std::vector<std::string>& Lines) {
    // Wraps the given lines in a minimal definition named "V" and returns only the parsed
    // settings.
    return Read(Definition("V", Lines)).Settings();
  }
};

TEST_F(BrushVariantXMLTest, NewFileHasTheLineLayoutByteForByte) {
  TBrushVariantXMLWriter writer(Path("Pencil.xml"));
  writer.WriteFile(SomeId, "Pencil & \"Ink\"", DefaultBrushVariantInput(), DefaultBrushVariantPresets(),
                   DefaultBrushSettings());
  // All defaults are written, so every item appears with its default value and the exact bytes can
  // be compared.
  EXPECT_EQ(ReadText(Path("Pencil.xml")), DefaultDefinitionBytes());
}

TEST_F(BrushVariantXMLTest, WriterIsLocaleIndependent) {
  // The writer runs while a German locale is active and must still produce the same bytes as under
  // the default locale.
  testing_locale::TGermanLocale german;
  TBrushVariantXMLWriter writer(Path("Pencil.xml"));
  writer.WriteFile(SomeId, "Pencil & \"Ink\"", DefaultBrushVariantInput(), DefaultBrushVariantPresets(),
                   DefaultBrushSettings());
  EXPECT_EQ(ReadText(Path("Pencil.xml")), DefaultDefinitionBytes());
}

TEST_F(BrushVariantXMLTest, EveryItemSurvivesARoundTrip) {
  const TPaintCoreBrushSettings settings = Unusual();
  const TBrushVariantInput input{1, 177, 1, 99};
  const TBrushVariantPresets presets{MakeBrushID(99), "Bristles <wide>"};
  TBrushVariantXMLWriter(Path("V.xml")).WriteFile(SomeId, "Wet Oil", input, presets, settings);

  const TBrushVariantXMLReader reader = Read(ReadText(Path("V.xml")));
  EXPECT_EQ(reader.Id(), SomeId);
  EXPECT_EQ(reader.Name(), "Wet Oil");
  EXPECT_EQ(reader.Version(), 10);
  EXPECT_EQ(std::memcmp(&reader.Input(), &input, sizeof(input)), 0);
  EXPECT_EQ(reader.Presets(), presets);
  // Compares byte by byte so a failure names the first differing offset within the settings.
  for (size_t i = 0; i < sizeof(settings); ++i)
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&reader.Settings())[i], reinterpret_cast<const uint8_t*>(&settings)[i])
        << "byte " << i;
  // A round trip of valid values must log nothing.
  EXPECT_TRUE(Lines().empty());
}

TEST_F(BrushVariantXMLTest, OutOfRangeValuesReadAsTheirClamps) {
  struct TCase {
    std::string Line;
    int (*Field)(const TPaintCoreBrushSettings&);
    int Expected;
  };
  const auto size = [](const TPaintCoreBrushSettings& S) { return int(S.Size_Size); };
  const auto spacing = [](const TPaintCoreBrushSettings& S) { return int(S.Spacing_Spacing); };
  // 4294967297 is 2^32 + 1, so a 32-bit wrap would give 1; reading must clamp it to 999 instead.
  // The 20-digit value does not fit in 64 bits and is treated like "not a number", keeping the
  // default 20.
  const TCase cases[] = {
      {"brush-parameters brush-size=5000", size, 999},
      {"brush-parameters brush-size=0", size, 1},
      {"brush-parameters brush-size=-7", size, 1},
      // Clamped as the number it is, never wrapped into the range.
      {"brush-parameters brush-size=4294967297", size, 999},
      {"brush-parameters brush-size=not a number", size, 20},
      {"brush-parameters brush-size=99999999999999999999", size, 20},
      {"brush-parameters brush-minsize=101", [](const auto& S) { return int(S.Size_MinSize); }, 100},
      // The hairy brush defines Feature up to 100, the watercolour Rate from 0 to 100.
      {"brush-parameters brush-feature=21", [](const auto& S) { return int(S.General_Feature); }, 21},
      {"brush-parameters brush-feature=101", [](const auto& S) { return int(S.General_Feature); }, 100},
      {"spacing-parameters spacing-spacing=0", spacing, 1},
      {"spacing-parameters spacing-spacing=251", spacing, 250},
      {"spacing-parameters spacing-minspacing=21", [](const auto& S) { return int(S.Spacing_MinSpacing); }, 20},
      {"jitter-parameters jitter-rate=300", [](const auto& S) { return int(S.Jitter_Rate); }, 250},
      {"stroke-parameters stroke-opacity=0", [](const auto& S) { return int(S.Stroke_Opacity); }, 1},
      {"general-parameters general-opacity=0", [](const auto& S) { return int(S.Opacity_Opacity); }, 1},
      {"general-parameters general-grain=101", [](const auto& S) { return int(S.Grain_Grain); }, 100},
      {"angle-parameters angle-angle=361", [](const auto& S) { return int(S.Angle_Angle); }, 360},
      {"angle-parameters angle-range=-1", [](const auto& S) { return int(S.Angle_Range); }, 0},
      {"angle-parameters angle-ratio=0", [](const auto& S) { return int(S.Shape_Ratio); }, 1},
      {"airbrush-parameters airbrush-flow=0", [](const auto& S) { return int(S.Airbrush_Flow); }, 1},
      {"airbrush-parameters airbrush-pressure=500", [](const auto& S) { return int(S.Airbrush_Pressure); }, 100},
      {"impasto-parameters impasto-depth=101", [](const auto& S) { return int(S.Impasto_Depth); }, 100},
      {"well-parameters well-dryout=0", [](const auto& S) { return int(S.Well_Dryout); }, 1},
      {"well-parameters well-dryout=70000", [](const auto& S) { return int(S.Well_Dryout); }, 3000},
      {"colorvariability-parameters colorvariability-range3=255",
       [](const auto& S) { return int(S.Color_VariationC); }, 100},
      {"bristle-parameters bristle-size=1", [](const auto& S) { return int(S.HairyBrush_BristleSize); }, 2},
      {"bristle-parameters bristle-clumpiness=51", [](const auto& S) { return int(S.HairyBrush_Clumpiness); }, 50},
      {"coloring-parameters coloring-tolerance=101", [](const auto& S) { return int(S.Coloring_Tolerance); }, 100},
      {"water-parameters water-rate=0", [](const auto& S) { return int(S.Water_Rate); }, 0},
      {"water-parameters water-rate=76", [](const auto& S) { return int(S.Water_Rate); }, 76},
      {"water-parameters water-rate=101", [](const auto& S) { return int(S.Water_Rate); }, 100},
      {"water-parameters water-fringe=51", [](const auto& S) { return int(S.Water_Fringe); }, 50},
  };
  // Each case reads a one-item definition, and the message names the line that failed.
  for (const TCase& c : cases) EXPECT_EQ(c.Field(ReadSettings({c.Line})), c.Expected) << c.Line;

  // The continuous rate is kept within 20 to 180 and smoothing at most 100. These three values
  // belong to the input, not the settings.
  EXPECT_EQ(Read(Definition("V", {"spacing-parameters spacing-continuousrate=5"})).Input().ContinousRate, 20);
  EXPECT_EQ(Read(Definition("V", {"spacing-parameters spacing-continuousrate=181"})).Input().ContinousRate, 180);
  EXPECT_EQ(Read(Definition("V", {"stroke-parameters stroke-smoothing=101"})).Input().Smoothing, 100);
}

// Definition files and the engine's sanitising read one range per number: whatever a
// file holds, reading gives the value the engine would keep.
TEST_F(BrushVariantXMLTest, NumbersReadAsTheEngineSanitisesThem) {
  // For each integer field this reads one below Min, Min, Max, one above Max, and 70000. The
  // 64-bit arithmetic keeps Max + 1 from overflowing.
  for (const TBrushSettingField& f : BrushSettingFields()) {
    if (f.Kind != TBrushSettingKind::Integer) continue;
    for (const int64_t stored : {int64_t(f.Min) - 1, int64_t(f.Min), int64_t(f.Max), int64_t(f.Max) + 1, int64_t(70000)}) {
      const std::string line = std::string(f.Entry) + " " + std::string(f.Item) + "=" + std::to_string(stored);
      const TPaintCoreBrushSettings read = ReadSettings({line});
      TPaintCoreBrushSettings sanitised = read;
      SanitizeBrushSettings(sanitised);
      // The value read must equal both the sanitiser's result and the clamp. For example,
      // well-dryout=70000 reads as 3000.
      EXPECT_EQ(f.Get(read), f.Get(sanitised)) << line;
      EXPECT_EQ(f.Get(read), std::clamp<int64_t>(stored, f.Min, f.Max)) << line;
    }
  }
}

TEST_F(BrushVariantXMLTest, WritingBoundsOnlyTheSize) {
  TPaintCoreBrushSettings s = DefaultBrushSettings();
  s.Size_Size = 5000;
  s.Size_MinSize = 200;
  TBrushVariantXMLWriter(Path("V.xml")).WriteFile(SomeId, "V", DefaultBrushVariantInput(),
                                                  DefaultBrushVariantPresets(), s);
  const std::string text = ReadText(Path("V.xml"));
  // On writing, the size is clamped to 999 while the minimum size keeps its out-of-range 200.
  EXPECT_NE(text.find("brush-size=\"999\""), std::string::npos);
  EXPECT_NE(text.find("brush-minsize=\"200\""), std::string::npos);
}

TEST_F(BrushVariantXMLTest, AFileWithOnlyANameReadsAsDefaultsOfVersionFive) {
  // A definition without variant-version reads as version 5. Its id is the fallback, and every
  // missing item takes its default.
  const TBrushVariantXMLReader reader = Read(Definition("Only"));
  EXPECT_EQ(reader.Id(), SomeId);
  EXPECT_EQ(reader.Version(), 5);
  TPaintCoreBrushSettings expected = DefaultBrushSettings();
  // Version 5 changes two defaults: scale with size becomes 0 and legacy colour variation becomes
  // 1.
  expected.Jitter_ScaleWithSize = 0;
  expected.Color_VariationLegacy = 1;
  EXPECT_EQ(std::memcmp(&reader.Settings(), &expected, sizeof(expected)), 0);
  EXPECT_EQ(reader.Presets(), DefaultBrushVariantPresets());
  EXPECT_EQ(reader.Input().ContinousRate, 100);
  EXPECT_EQ(reader.Input().Smoothing, 50);
}

TEST_F(BrushVariantXMLTest, VersionDecidesTwoDefaults) {
  struct TCase {
    int Version;
    int ScaleWithSize, Legacy;
  };
  // At these versions, legacy is 1 only at 5, and scale with size is 1 only at 10.
  for (const TCase c : {TCase{5, 0, 1}, TCase{6, 0, 0}, TCase{9, 0, 0}, TCase{10, 1, 0}}) {
    std::string text = Definition("V");
    // Inserts the version attribute into the first variant-parameters entry, just before
    // variant-name.
    text.replace(text.find("variant-name"), 0, "variant-version=\"" + std::to_string(c.Version) + "\"\r\n\t\t");
    const TBrushVariantXMLReader reader = Read(text);
    EXPECT_EQ(reader.Version(), c.Version);
    EXPECT_EQ(reader.Settings().Jitter_ScaleWithSize, c.ScaleWithSize) << c.Version;
    EXPECT_EQ(reader.Settings().Color_VariationLegacy, c.Legacy) << c.Version;
  }
}

TEST_F(BrushVariantXMLTest, AFileWithoutANameIsNotRead) {
  // The name is empty, so reading fails. The size of 77 is not taken, and the id stays the
  // fallback.
  std::istringstream stream(Definition("", {"brush-parameters brush-size=77"}));
  TBrushVariantXMLReader reader(stream, SomeId);
  EXPECT_FALSE(reader.ReadFile());
  EXPECT_EQ(reader.Settings().Size_Size, 20);
  EXPECT_EQ(reader.Id(), SomeId);
}

TEST_F(BrushVariantXMLTest, NamesAndTextsReadByTheirRules) {
  // A number as captured id goes through MakeBrushID, so 7 gives the GUID pinned in the variant
  // tests. A non-number gives DefaultCapturedBrushId.
  EXPECT_EQ(Read(Definition("V", {"general-parameters general-captureduid=7"})).Presets().CapturedId,
            (TGUID{0x67B4E7EB, 0x62A3, 0x47F9, {0x98, 0xC5, 0x31, 0xB2, 0x07, 0, 0, 0}}));
  EXPECT_EQ(Read(Definition("V", {"general-parameters general-captureduid=brush"})).Presets().CapturedId,
            DefaultCapturedBrushId);
  // Definition puts this uid into a second variant-parameters entry, which is not taken, so the
  // fallback id remains.
  EXPECT_EQ(Read(Definition("V", {"variant-parameters variant-uid=7"})).Id(), SomeId);
  // An enumeration value is matched without regard to case, either by its stored name
  // ("Color-Depth") or by its enumerator's name ("ColorAndDepth").
  for (const char* text : {"Color-Depth", "colorandDEPTH", "color-depth"})
    EXPECT_EQ(ReadSettings({std::string("impasto-parameters impasto-drawto=") + text}).Impasto_DrawTo,
              TPaintCoreImpastoDrawTo::ColorAndDepth)
        << text;
  // A profile reads by its stored name or by its enumerator name. An unknown name such as "Wavy
  // Profile" gives Medium.
  EXPECT_EQ(ReadSettings({"brush-parameters brush-quality=1-Pixel Edge"}).General_Profile,
            TPaintCoreBrushProfile::PixelEdge);
  EXPECT_EQ(ReadSettings({"brush-parameters brush-quality=Soft"}).General_Profile, TPaintCoreBrushProfile::Soft);
  EXPECT_EQ(ReadSettings({"brush-parameters brush-quality=Wavy Profile"}).General_Profile,
            TPaintCoreBrushProfile::Medium);
  EXPECT_EQ(ReadSettings({"coloring-parameters coloring-border=gray color"}).Coloring_BorderColor,
            TPaintCoreColoringBorderColor::Gray);
  EXPECT_EQ(ReadSettings({"cloning-parameters clone-colormethod=Colors Only"}).Color_CloneMethod,
            TPaintCoreCloneColorMethod::ColorsOnly);
  EXPECT_EQ(ReadSettings({"stroke-parameters stroke-mode=soft light"}).Stroke_Attribute,
            TPaintCoreStrokeAttribute::SoftLight);
  // An empty or unknown controller falls back to Pressure, the size controller's default.
  EXPECT_EQ(ReadSettings({"input-options size-controller="}).Size_Controller, TPaintCoreInputController::Pressure);
  EXPECT_EQ(ReadSettings({"input-options size-controller=TILT"}).Size_Controller,
            TPaintCoreInputController::Pressure);
  EXPECT_EQ(ReadSettings({"input-options size-controller=speed"}).Size_Controller,
            TPaintCoreInputController::Speed);
  // Only "0" is false.
  EXPECT_EQ(ReadSettings({"general-parameters general-antialias=false"}).General_AntiAlias, 1);
  EXPECT_EQ(ReadSettings({"general-parameters general-antialias="}).General_AntiAlias, 1);
  EXPECT_EQ(ReadSettings({"general-parameters general-antialias=0"}).General_AntiAlias, 0);
  // Unknown or empty enumeration values fall back without logging anything.
  EXPECT_TRUE(Lines().empty());
}

TEST_F(BrushVariantXMLTest, EnumerationsAreWrittenByTheirStoredNames) {
  TPaintCoreBrushSettings s = DefaultBrushSettings();
  // Each value chosen here has a stored name that differs from its enumerator's name, so the check
  // shows the stored name is what gets written.
  s.Impasto_DrawTo = TPaintCoreImpastoDrawTo::ColorAndDepth;
  s.General_Profile = TPaintCoreBrushProfile::Soft;
  s.HairyBrush_BristleProfile = TPaintCoreBrushProfile::PixelEdge;
  s.Stroke_Attribute = TPaintCoreStrokeAttribute::HardLight;
  s.Coloring_BorderColor = TPaintCoreColoringBorderColor::Background;
  s.Color_CloneMethod = TPaintCoreCloneColorMethod::ColorsOnly;
  TBrushVariantXMLWriter(Path("V.xml")).WriteFile(SomeId, "V", DefaultBrushVariantInput(),
                                                  DefaultBrushVariantPresets(), s);
  const std::string text = ReadText(Path("V.xml"));
  for (const char* item :
       {"impasto-drawto=\"Color-Depth\"", "brush-quality=\"Soft Profile\"", "bristle-profile=\"1-Pixel Edge\"",
        "stroke-mode=\"Hard Light\"", "coloring-border=\"Background Color\"", "clone-colormethod=\"Colors Only\""})
    EXPECT_NE(text.find(item), std::string::npos) << item;
}

TEST_F(BrushVariantXMLTest, TypesMethodsAndCategoriesByName) {
  // Definition makes three separate general-parameters entries. Only the brush type, in the first
  // entry, is taken; the method stays at its default, Cover.
  const TPaintCoreBrushSettings s = ReadSettings({"general-parameters general-brushtype=hairy brush",
                                                  "general-parameters general-method=Smear",
                                                  "general-parameters general-submethod=grainy soft smear"});
  // The entry appears three times; the first one of each name is the one read.
  EXPECT_EQ(int(s.General_BrushType), PaintCoreTypeID::HairyBrush);
  EXPECT_EQ(int(s.General_BrushMethod), PaintCoreMethodID::Cover);

  std::string text = Definition("V");
  // All three items go into one entry placed right after variant-parameters, so each is read.
  text.replace(text.find("</variant-parameters>"), 0,
               "</variant-parameters>\r\n\t<general-parameters\r\n\t\tgeneral-brushtype=\"Hairy Brush\"\r\n"
               "\t\tgeneral-method=\"Smear\"\r\n\t\tgeneral-submethod=\"Smear\">\r\n\t");
  const TPaintCoreBrushSettings read = Read(text).Settings();
  EXPECT_EQ(int(read.General_BrushType), PaintCoreTypeID::HairyBrush);
  EXPECT_EQ(int(read.General_BrushMethod), PaintCoreMethodID::Smear);
  // "Smear" is not among the Smear method's category names, so the category falls back to 0 and a
  // line is logged naming method 4, which is Smear's index.
  EXPECT_EQ(int(read.General_BrushCategory), 0);
  EXPECT_TRUE(Logged("{TBrushCategoryXMLMapping} Unknown category Smear for method 4"));
}

TEST_F(BrushVariantXMLTest, NameMappingsCoverTheTables) {
  // Index 4 is "Pixel Airbrush" in the type table. Names read without regard to case, so
  // "WATERCOLOR" gives 7.
  EXPECT_EQ(TBrushTypeXMLMapping::BrushTypeToName(4), "Pixel Airbrush");
  EXPECT_EQ(TBrushTypeXMLMapping::BrushTypeFromName("WATERCOLOR", 0), 7);
  // An unknown name returns the caller's default of 3 and logs it. Index 8 is one past the eight
  // types, so its name is empty and it is logged.
  EXPECT_EQ(TBrushTypeXMLMapping::BrushTypeFromName("Foo", 3), 3);
  EXPECT_TRUE(Logged("{TBrushTypeXMLMapping} Unknown type Foo"));
  EXPECT_EQ(TBrushTypeXMLMapping::BrushTypeToName(8), "");
  EXPECT_TRUE(Logged("{TBrushTypeXMLMapping} Unknown type 8"));
  EXPECT_EQ(TBrushMethodXMLMapping::BrushMethodToName(1), "Mild-Cover");
  EXPECT_EQ(TBrushMethodXMLMapping::BrushMethodFromName("warping", 0), 7);
  EXPECT_EQ(TBrushMethodXMLMapping::BrushMethodToName(-1), "");
  EXPECT_TRUE(Logged("{TBrushMethodXMLMapping} Unknown method -1"));
  // These counts match the category rows checked further down, one count per method 0 to 8.
  const std::vector<size_t> counts = {6, 6, 6, 3, 4, 4, 4, 5, 8};
  for (int m = 0; m < 9; ++m) EXPECT_EQ(TBrushCategoryXMLMapping::BrushCategoryNames(m).size(), counts[m]);
  // Method 9 is past the table, so it has no names and a line is logged.
  EXPECT_TRUE(TBrushCategoryXMLMapping::BrushCategoryNames(9).empty());
  EXPECT_TRUE(Logged("Unknown values for method 9"));
  EXPECT_EQ(TBrushCategoryXMLMapping::BrushCategoryToName(8, 7), "Add Contrast Other");
  EXPECT_EQ(TBrushCategoryXMLMapping::BrushCategoryToName(3, 0), "Remove Soft Eraser");
  EXPECT_EQ(TBrushCategoryXMLMapping::BrushCategoryFromName(7, "twirl ccw warping", 0), 4);
  // The Eraser method has three categories, 0 to 2, so category 3 has no name and is logged.
  EXPECT_EQ(TBrushCategoryXMLMapping::BrushCategoryToName(3, 3), "");
  EXPECT_TRUE(Logged("Unknown category 3 for method 3"));
}

// The names definition files have always carried, which files of earlier versions and
// of other programs hold: a table may gain rows at its end, never rename one.
TEST_F(BrushVariantXMLTest, StoredNamesStayAsFilesHaveAlwaysCarriedThem) {
  using K = TBrushEnumKind;
  // Each row lists an enumeration's stored names joined by '|' in value order, starting at 0.
  const std::pair<K, std::string> enumerations[] = {
      {K::Controller, "None|Pressure|Random|Direction|Sequential|Speed|Grow|Shrink"},
      {K::BrushShape, "Circle|Square"},
      {K::ImpastoDrawTo, "Color|Depth|Color-Depth"},
      {K::ImpastoMethod, "Uniform|Delete"},
      {K::CloneMode, "SourceAreaOnly|RepeatEdgePixels|RepeatSourcePixels"},
      {K::ColorVariation, "HSL|RGB|ColorSet|Gradient"},
      {K::CloneColorMethod, "Colors Only|With Transparency"},
      {K::BrushProfile,
       "Medium Profile|Dull Profile|Linear Profile|WaterColor Profile|1-Pixel Edge|Soft Profile|Flat Profile"},
      {K::ColoringBorderColor, "Black Color|Gray Color|Background Color"},
      {K::StrokeAttribute,
       "None|Darken|Multiply|Lighten|Screen|Difference|Exclusion|Color Burn|Substractive|"
       "Color Dodge|Hard Light|Soft Light|Average|Overlay"},
  };
  const auto joined = [](const std::vector<std::string>& Names) {
    std::string text;
    for (const std::string& name : Names) text += (text.empty() ? "" : "|") + name;
    return text;
  };
  for (const auto& [kind, names] : enumerations) {
    std::vector<std::string> written;
    // Collects the stored name of each value from 0 up to the enumeration's count, so an added or
    // renamed value changes the joined text.
    for (int32_t value = 0; value < BrushEnumValueCount(kind); ++value)
      written.push_back(TBrushVariantXMLParser::EnumerationName(kind, value));
    EXPECT_EQ(joined(written), names);
  }
  std::vector<std::string> types, methods;
  for (int32_t id = 0; id < BrushTypeCount; ++id) types.push_back(TBrushTypeXMLMapping::BrushTypeToName(id));
  for (int32_t id = 0; id < BrushMethodCount; ++id) methods.push_back(TBrushMethodXMLMapping::BrushMethodToName(id));
  EXPECT_EQ(joined(types), "Circular|Imagestamp|Captured|Airbrush|Pixel Airbrush|Pixel|Hairy Brush|Watercolor");
  EXPECT_EQ(joined(methods), "Cover|Mild-Cover|Buildup|Eraser|Smear|Clone|Coloring|Warping|Other");
  const std::string categories[] = {
      "Flat Cover|Soft Cover|Grainy Flat Cover|Grainy Soft Cover|Grainy Edge Flat Cover|Grainy Hard Cover",
      "Flat Mild-Cover|Soft Mild-Cover|Grainy Flat Mild-Cover|Grainy Soft Mild-Cover|Grainy Edge Flat Mild-Cover|"
      "Grainy Hard Mild-Cover",
      "Flat Buildup|Soft Buildup|Grainy Flat Buildup|Grainy Soft Buildup|Grainy Edge Flat Buildup|Grainy Hard Buildup",
      "Remove Soft Eraser|Background Soft Eraser|Grainy Soft Eraser",
      "Flat Smear|Soft Smear|Grainy Flat Smear|Grainy Soft Smear",
      "Flat Clone|Soft Clone|Grainy Flat Clone|Grainy Soft Clone",
      "Flat Coloring|Soft Coloring|Grainy Flat Coloring|Grainy Soft Coloring",
      "Warp Warping|Zoom In Warping|Zoom Out Warping|Twirl CW Warping|Twirl CCW Warping",
      "Darken Other|Lighten Other|Sharpen Other|Blur Other|Add Grain Other|Difference Other|Reduce Saturation Other|"
      "Add Contrast Other",
  };
  // There must be one category row for each method.
  ASSERT_EQ(std::size(categories), size_t(BrushMethodCount));
  for (int32_t method = 0; method < BrushMethodCount; ++method)
    EXPECT_EQ(joined(TBrushCategoryXMLMapping::BrushCategoryNames(method)), categories[method]);
}

// Every value of every enumeration field, and every brush type, method and category,
// goes to the file under the name its table gives and reads back to itself; an
// enumeration value reads from its enumerator's name too.
TEST_F(BrushVariantXMLTest, EveryTableNameIsWrittenAndReadBack) {
  // The old file is removed first because the writer keeps what it finds in an existing file; a
  // stale file could otherwise let an earlier item satisfy the search.
  const auto written = [this](const TPaintCoreBrushSettings& Settings) {
    std::filesystem::remove(Path("V.xml"));
    TBrushVariantXMLWriter(Path("V.xml"))
        .WriteFile(SomeId, "V", DefaultBrushVariantInput(), DefaultBrushVariantPresets(), Settings);
    return ReadText(Path("V.xml"));
  };
  // The line break and tab indent anchor the match to the start of an item line, and the closing
  // quote anchors its end.
  const auto item = [](std::string_view Item, std::string_view Value) {
    return "\r\n\t\t" + std::string(Item) + "=\"" + std::string(Value) + "\"";
  };
  for (const TBrushSettingField& field : BrushSettingFields()) {
    if (field.Kind != TBrushSettingKind::Enumeration) continue;
    for (const TBrushEnumValue& value : BrushEnumValues(field.Enumeration)) {
      SCOPED_TRACE(std::string(field.Field) + " " + std::string(value.Name));
      TPaintCoreBrushSettings s = DefaultBrushSettings();
      field.Set(s, value.Value);
      const std::string text = written(s);
      EXPECT_NE(text.find(item(field.Item, value.Written)), std::string::npos);
      // The value must read back from its stored name, and the next check reads it from its
      // enumerator's name.
      EXPECT_EQ(field.Get(Read(text).Settings()), value.Value);
      const std::string line = std::string(field.Entry) + " " + std::string(field.Item) + "=" + std::string(value.Name);
      EXPECT_EQ(field.Get(ReadSettings({line})), value.Value);
    }
  }
  // Each type id is written under its table name and read back to the same id.
  for (const TBrushIdName& type : BrushTypeNames) {
    TPaintCoreBrushSettings s = DefaultBrushSettings();
    s.General_BrushType = type.Id;
    const std::string text = written(s);
    EXPECT_NE(text.find(item("general-brushtype", type.Written)), std::string::npos) << type.Written;
    EXPECT_EQ(Read(text).Settings().General_BrushType, type.Id) << type.Written;
  }
  for (const TBrushIdName& method : BrushMethodNames) {
    // Sets each category together with its own method, since a category name is only defined
    // within its method.
    for (const TBrushIdName& category : method.Categories) {
      SCOPED_TRACE(std::string(category.Written));
      TPaintCoreBrushSettings s = DefaultBrushSettings();
      s.General_BrushMethod = method.Id;
      s.General_BrushCategory = category.Id;
      const std::string text = written(s);
      EXPECT_NE(text.find(item("general-method", method.Written)), std::string::npos);
      EXPECT_NE(text.find(item("general-submethod", category.Written)), std::string::npos);
      const TPaintCoreBrushSettings read = Read(text).Settings();
      EXPECT_EQ(read.General_BrushMethod, method.Id);
      EXPECT_EQ(read.General_BrushCategory, category.Id);
    }
  }
  // Every table name must read back without any logged line.
  EXPECT_TRUE(Lines().empty());
}

// The shipped definitions read and write back to the very bytes the build shipped.
TEST_F(BrushVariantXMLTest, EveryShippedDefinitionWritesBackByteForByte) {
  int definitions = 0;
  // Walks the standard folder's Brushes tree, including subfolders, and takes every .xml file
  // there as a shipped definition.
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(VELVORIN_STANDARD_FOLDER) + "/Brushes")) {
    if (entry.path().extension() != ".xml") continue;
    ++definitions;
    const std::string shipped = ReadText(entry.path().string());
    const TBrushVariantXMLReader reader = Read(shipped);
    // Removing the copy first makes each definition be written fresh, instead of on top of the
    // previous definition's items.
    std::filesystem::remove(Path("Copy.xml"));
    TBrushVariantXMLWriter(Path("Copy.xml"))
        .WriteFile(reader.Id(), reader.Name(), reader.Input(), reader.Presets(), reader.Settings());
    EXPECT_EQ(ReadText(Path("Copy.xml")), shipped) << entry.path();
  }
  // At least one definition must exist, or the loop above would prove nothing.
  EXPECT_GT(definitions, 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(BrushVariantXMLTest, InvalidIndexesAreWrittenEmptyAndReadAsDefaults) {
  TPaintCoreBrushSettings s = DefaultBrushSettings();
  // Type 42 is past the type table, and category 9 is past the Eraser's three categories.
  // Controller 99 is not an enumerator.
  s.General_BrushType = 42;
  s.General_BrushMethod = PaintCoreMethodID::Eraser;
  s.General_BrushCategory = 9;
  s.Size_Controller = static_cast<TPaintCoreInputController>(99);
  TBrushVariantXMLWriter(Path("V.xml")).WriteFile(SomeId, "V", DefaultBrushVariantInput(),
                                                  DefaultBrushVariantPresets(), s);
  const std::string text = ReadText(Path("V.xml"));
  // Names that cannot be found are written as empty values.
  EXPECT_NE(text.find("general-brushtype=\"\""), std::string::npos);
  EXPECT_NE(text.find("general-submethod=\"\""), std::string::npos);
  EXPECT_NE(text.find("size-controller=\"\""), std::string::npos);
  const TPaintCoreBrushSettings read = Read(text).Settings();
  // The empty values read back as defaults: type 0, category 0 and controller Pressure. The valid
  // method, Eraser, is kept.
  EXPECT_EQ(int(read.General_BrushType), 0);
  EXPECT_EQ(int(read.General_BrushMethod), PaintCoreMethodID::Eraser);
  EXPECT_EQ(int(read.General_BrushCategory), 0);
  EXPECT_EQ(read.Size_Controller, TPaintCoreInputController::Pressure);
}

TEST_F(BrushVariantXMLTest, RewritingKeepsWhatThisVersionDoesNotKnow) {
  std::string text = Definition("Old", {"future-parameters future-item=42", "brush-parameters brush-size=33"});
  // Inserts an unknown item, brush-sparkle, ahead of brush-size in the existing brush-parameters
  // entry.
  text.replace(text.find("brush-size"), 0, "brush-sparkle=\"yes\"\r\n\t\t");
  WriteText(Path("V.xml"), text);
  TBrushVariantXMLWriter(Path("V.xml")).WriteFile(SomeId, "New", DefaultBrushVariantInput(),
                                                  DefaultBrushVariantPresets(), DefaultBrushSettings());
  const std::string written = ReadText(Path("V.xml"));
  EXPECT_NE(written.find("\t<future-parameters\r\n\t\tfuture-item=\"42\">"), std::string::npos);
  // Known items keep their places, new ones follow at the end of their entry.
  EXPECT_NE(written.find("\t<brush-parameters\r\n\t\tbrush-sparkle=\"yes\"\r\n\t\tbrush-size=\"20\"\r\n\t\tbrush-minsize"),
            std::string::npos);
  // The unknown entry keeps its old place, right after variant-parameters and ahead of the first
  // entry the writer knows.
  EXPECT_LT(written.find("future-parameters"), written.find("spacing-parameters"));
  const TBrushVariantXMLReader reader = Read(written);
  EXPECT_EQ(reader.Name(), "New");
  // Known values are replaced by the new ones: the name becomes "New" and size 33 becomes 20.
  EXPECT_EQ(reader.Settings().Size_Size, 20);
}

TEST_F(BrushVariantXMLTest, CapturedNameIsWrittenOnlyWhenThereIsOne) {
  WriteText(Path("V.xml"), Definition("V", {"general-parameters general-captured=Old Bristles"}));
  // The default presets carry no captured name, and no general-captured item appears in a fresh
  // default file. Here the existing item is therefore left in place and reads back.
  TBrushVariantXMLWriter(Path("V.xml")).WriteFile(SomeId, "V", DefaultBrushVariantInput(),
                                                  DefaultBrushVariantPresets(), DefaultBrushSettings());
  EXPECT_EQ(Read(ReadText(Path("V.xml"))).Presets().CapturedName, "Old Bristles");
}

TEST_F(BrushVariantXMLTest, UpdaterChangesSingleItems) {
  WriteText(Path("V.xml"), Definition("Before", {"brush-parameters brush-size=33"}));
  {
    // Only the items set here change; brush-size=33 from the original file is expected to stay.
    TBrushVariantXMLUpdater updater(Path("V.xml"));
    updater.SetName("After");
    updater.SetId(SomeId);
    updater.SetCapturedId(MakeBrushID(5));
    updater.SetCaptured("Sponge");
  }
  const TBrushVariantXMLReader reader = Read(ReadText(Path("V.xml")));
  EXPECT_EQ(reader.Name(), "After");
  EXPECT_EQ(reader.Id(), SomeId);
  EXPECT_EQ(reader.Presets().CapturedId, MakeBrushID(5));
  EXPECT_EQ(reader.Presets().CapturedName, "Sponge");
  EXPECT_EQ(reader.Settings().Size_Size, 33);

  const std::string before = ReadText(Path("V.xml"));
  { TBrushVariantXMLUpdater untouched(Path("V.xml")); }
  EXPECT_EQ(ReadText(Path("V.xml")), before);
}

TEST_F(BrushVariantXMLTest, IdAndNameOfAFile) {
  WriteText(Path("A.xml"), Definition("Alpha", {"variant-parameters variant-uid={12345678-9ABC-DEF0-0123-456789ABCDEF}"}));
  // The extra entry of the same name is not the first one: the id is not seen.
  EXPECT_EQ(TBrushVariantXMLReader::ReadIdAndName(Path("A.xml")), std::make_pair(TGUID{}, std::string("Alpha")));
  std::string text = Definition("Beta");
  // Put into the first variant-parameters entry, the uid is read together with the name.
  text.replace(text.find("variant-name"), 0, "variant-uid=\"{12345678-9ABC-DEF0-0123-456789ABCDEF}\"\r\n\t\t");
  WriteText(Path("B.xml"), text);
  EXPECT_EQ(TBrushVariantXMLReader::ReadIdAndName(Path("B.xml")), std::make_pair(SomeId, std::string("Beta")));
  // A missing file gives the empty GUID and an empty name instead of throwing.
  EXPECT_EQ(TBrushVariantXMLReader::ReadIdAndName(Path("missing.xml")), std::make_pair(TGUID{}, std::string()));
}

}  // namespace
}  // namespace velvorin::brush_testing
