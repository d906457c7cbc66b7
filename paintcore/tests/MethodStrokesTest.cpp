// Every category of the mild cover, build-up, smear, clone and coloring methods on
// every pixel format: a stroke over a patterned layer changes pixels only inside its
// band, undo gives the layer back bit for bit, and fixed hashes pin the arithmetic.
#include <functional>

#include "paintcore/BrushOperators.h"
#include "paintcore/tests/MethodTestSupport.h"

namespace velvorin::paint_testing {
namespace {

// Name becomes the suffix of each parameterised test's name.
struct TMethodCase {
  TPaintCoreMethod Method;
  TPaintCoreCategory Category;
  const char* Name;
};

// MildCover and BuildUp have six categories each, and Smear, Clone and Coloring four each, the
// same IDs that CategoriesInBrushFileOrder lists.
const TMethodCase MethodCases[] = {
    {PaintCoreMethodID::MildCover, 0, "FlatMildCover"},   {PaintCoreMethodID::MildCover, 1, "SoftMildCover"},
    {PaintCoreMethodID::MildCover, 2, "GrainyFlatMildCover"}, {PaintCoreMethodID::MildCover, 3, "GrainySoftMildCover"},
    {PaintCoreMethodID::MildCover, 4, "GrainyEdgeMildCover"}, {PaintCoreMethodID::MildCover, 5, "GrainyHardMildCover"},
    {PaintCoreMethodID::BuildUp, 0, "FlatBuildup"},       {PaintCoreMethodID::BuildUp, 1, "SoftBuildup"},
    {PaintCoreMethodID::BuildUp, 2, "GrainyFlatBuildup"}, {PaintCoreMethodID::BuildUp, 3, "GrainySoftBuildup"},
    {PaintCoreMethodID::BuildUp, 4, "GrainyEdgeBuildup"}, {PaintCoreMethodID::BuildUp, 5, "GrainyHardBuildup"},
    {PaintCoreMethodID::Smear, 0, "FlatSmear"},           {PaintCoreMethodID::Smear, 1, "SoftSmear"},
    {PaintCoreMethodID::Smear, 2, "GrainyFlatSmear"},     {PaintCoreMethodID::Smear, 3, "GrainySoftSmear"},
    {PaintCoreMethodID::Clone, 0, "FlatClone"},           {PaintCoreMethodID::Clone, 1, "SoftClone"},
    {PaintCoreMethodID::Clone, 2, "GrainyFlatClone"},     {PaintCoreMethodID::Clone, 3, "GrainySoftClone"},
    {PaintCoreMethodID::Coloring, 0, "FlatColoring"},     {PaintCoreMethodID::Coloring, 1, "SoftColoring"},
    {PaintCoreMethodID::Coloring, 2, "GrainyFlatColoring"}, {PaintCoreMethodID::Coloring, 3, "GrainySoftColoring"},
};

const TTesselColorFormat Formats[] = {TTesselColorFormat::RGB8, TTesselColorFormat::RGBA8, TTesselColorFormat::RGB16,
                                      TTesselColorFormat::RGBA16};

// Any format other than the first three is named RGBA16.
const char* FormatName(TTesselColorFormat F) {
  switch (F) {
    case TTesselColorFormat::RGB8: return "RGB8";
    case TTesselColorFormat::RGBA8: return "RGBA8";
    case TTesselColorFormat::RGB16: return "RGB16";
    default: return "RGBA16";
  }
}

// A paper of uneven tooth, so the grainy categories differ from the plain ones.
TPaintCorePreset<TPaintCoreBuffer> TestPaper() {
  // The preset wraps a lambda that builds the paper. Since 97 is odd and i stays below 256, all 64
  // bytes differ.
  return TPaintCorePreset<TPaintCoreBuffer>([] {
    TPaintCoreBuffer paper = CreatePaintCoreBuffer(8, 8, TTesselColorFormat::Gray8);
    for (int i = 0; i < 64; ++i) static_cast<uint8_t*>(paper.Data)[i] = static_cast<uint8_t>((i * 97 + 13) % 256);
    return paper;
  });
}

// Fixture shared by the parameterised, hash, category and hostile tests: Prepare builds the layers
// and MethodSettings the settings for one method and category.
class MethodStrokeFixture : public MethodTest {
 protected:
  // A checkerboard layer, and for the clone method a column ramp to clone from.
  TPixelLayer* Prepare(TTesselColorFormat Format, TPaintCoreMethod Method) {
    TPixelLayer* layer = NewPatternDocument(Format, Checkerboard());
    // Only the clone method gets a 160 x 100 source document; for the others Source stays empty.
    if (Method == PaintCoreMethodID::Clone) NewSource(Format, 160, 100, ColumnRamp());
    return layer;
  }
  TPaintCorePaintSettings MethodSettings(TPaintCoreMethod Method, TPaintCoreCategory Category) {
    // Size 20 is the tip the band limits below are based on.
    TPaintCorePaintSettings s = Settings(Method, Category, 20);
    s.BrushSettings.Opacity_Opacity = 80;
    s.BrushSettings.Grain_Grain = 60;
    s.PaperData = TestPaper();
    s.Options.Include(TPaintCorePaintSettingsOption::ReleasePaperData);
    // Clone fields are set only when Prepare made a source, pairing source point (10, 3) with
    // destination (0, 0).
    if (Source) {
      s.CloneDocument = Source.get();
      s.CloneSource = TPoint{10, 3};
      s.CloneDestination = TPoint{0, 0};
    }
    return s;
  }
};

class MethodStrokeTest : public MethodStrokeFixture, public ::testing::WithParamInterface<TMethodCase> {
 protected:
  const TMethodCase& Case() const { return GetParam(); }
};

// The band runs from x 30 to 130, with y between 50 and 52.
const std::vector<TPaintCorePaintInput> Band = {Sample(30, 50), Sample(80, 52), Sample(130, 50)};

TEST_P(MethodStrokeTest, ChangesPixelsOnlyInsideTheStrokeBand) {
  for (const TTesselColorFormat format : Formats) {
    // Clearing Source first keeps one format's clone source from reaching the next, and
    // MethodSettings adds clone fields only when Prepare makes a new one.
    Source.reset();
    TPixelLayer* layer = Prepare(format, Case().Method);
    const std::vector<uint8_t> before = Bytes(layer->Pixel());
    ASSERT_TRUE(Stroke(MethodSettings(Case().Method, Case().Category), Band)) << FormatName(format);
    // gtest builds the streamed message only when the expectation fails, so Errors.front() is
    // reached only when there is an error.
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    const TRect box = ChangedBox(before, Bytes(layer->Pixel()), layer->Pixel());
    ASSERT_FALSE(box.IsEmpty()) << FormatName(format);
    // A 20-pixel tip reaches at most 11 pixels from the path.
    EXPECT_GE(box.Left, 30 - 11) << FormatName(format);
    // The right and bottom limits allow one more pixel than the left and top ones.
    EXPECT_LE(box.Right, 130 + 12) << FormatName(format);
    EXPECT_GE(box.Top, 50 - 11) << FormatName(format);
    EXPECT_LE(box.Bottom, 52 + 12) << FormatName(format);
  }
}

TEST_P(MethodStrokeTest, UndoRestoresTheLayerBitForBit) {
  for (const TTesselColorFormat format : Formats) {
    Source.reset();
    TPixelLayer* layer = Prepare(format, Case().Method);
    const std::vector<uint8_t> before = Bytes(layer->Pixel());
    ASSERT_TRUE(Stroke(MethodSettings(Case().Method, Case().Category), Band)) << FormatName(format);
    // Without a visible change, the restore check below would pass without undo doing anything.
    ASSERT_NE(Bytes(layer->Pixel()), before) << FormatName(format);
    ASSERT_TRUE(Undo()) << FormatName(format);
    EXPECT_EQ(Bytes(layer->Pixel()), before) << FormatName(format);
  }
}

// The lambda names each instance after its case's Name.
INSTANTIATE_TEST_SUITE_P(Methods, MethodStrokeTest, ::testing::ValuesIn(MethodCases),
                         [](const auto& info) { return std::string(info.param.Name); });

using MethodHashTest = MethodStrokeFixture;

// Fixed layer hashes: a change to the arithmetic of any of these paths shows here.
TEST_F(MethodHashTest, StrokesAreDeterministic) {
  struct THashCase {
    TTesselColorFormat Format;
    TPaintCoreMethod Method;
    TPaintCoreCategory Category;
    uint64_t Expected;
  };
  // The RGB8 MildCover 1 and RGB8 Coloring 1 rows expect the same hash.
  const THashCase cases[] = {
      {TTesselColorFormat::RGB8, PaintCoreMethodID::MildCover, 1, 4331032057553957595ull},
      {TTesselColorFormat::RGBA16, PaintCoreMethodID::MildCover, 3, 1684983609257076780ull},
      {TTesselColorFormat::RGBA8, PaintCoreMethodID::MildCover, 4, 18417354632045630420ull},
      {TTesselColorFormat::RGB16, PaintCoreMethodID::MildCover, 5, 15066610019393573869ull},
      {TTesselColorFormat::RGB16, PaintCoreMethodID::BuildUp, 0, 18303230043034695614ull},
      {TTesselColorFormat::RGBA8, PaintCoreMethodID::BuildUp, 2, 1341525001761452664ull},
      {TTesselColorFormat::RGBA16, PaintCoreMethodID::BuildUp, 5, 17367413726569700952ull},
      {TTesselColorFormat::RGB8, PaintCoreMethodID::Smear, 0, 5533223281586998555ull},
      {TTesselColorFormat::RGBA16, PaintCoreMethodID::Smear, 1, 11115452380250133112ull},
      {TTesselColorFormat::RGBA8, PaintCoreMethodID::Smear, 3, 13793775719698812988ull},
      {TTesselColorFormat::RGB16, PaintCoreMethodID::Clone, 1, 17429619061378989823ull},
      {TTesselColorFormat::RGBA8, PaintCoreMethodID::Clone, 2, 2482842557674964431ull},
      {TTesselColorFormat::RGBA16, PaintCoreMethodID::Clone, 3, 13679260716066223945ull},
      {TTesselColorFormat::RGB8, PaintCoreMethodID::Coloring, 1, 4331032057553957595ull},
      {TTesselColorFormat::RGBA16, PaintCoreMethodID::Coloring, 2, 5945103831115054621ull},
  };
  for (const THashCase& c : cases) {
    Source.reset();
    TPixelLayer* layer = Prepare(c.Format, c.Method);
    // Prepare runs before MethodSettings so that Source already exists when the clone fields are
    // chosen.
    TPaintCorePaintSettings s = MethodSettings(c.Method, c.Category);
    // The samples use fractional coordinates and differing third arguments, so sub-pixel positions
    // enter the hash.
    ASSERT_TRUE(Stroke(s, {Sample(10.3, 70.6, 0.7), Sample(90.25, 30.5, 0.9), Sample(150, 60, 0.5)}));
    EXPECT_EQ(Hash(layer->Pixel()), c.Expected) << int(c.Format) << " " << c.Method << " " << c.Category;
  }
}

using MethodCategoriesTest = MethodStrokeFixture;

TEST_F(MethodCategoriesTest, CategoriesInBrushFileOrder) {
  using TNames = std::vector<std::string>;
  // Builds "ID Name" strings in the order Categories() returns them, so the expected lists also
  // fix that order.
  const auto names = [&](TPaintCoreMethod ID) {
    TNames result;
    for (const TPaintCoreBrushCategory* c : Engine->BrushOperators().GetMethod(ID)->Categories())
      result.push_back(std::to_string(c->ID()) + " " + c->Name());
    return result;
  };
  EXPECT_EQ(names(PaintCoreMethodID::MildCover),
            (TNames{"0 Flat Mild-Cover", "1 Soft Mild-Cover", "2 Grainy Flat Mild-Cover", "3 Grainy Soft Mild-Cover",
                    "4 Grainy Edge Flat Mild-Cover", "5 Grainy Hard Mild-Cover"}));
  EXPECT_EQ(names(PaintCoreMethodID::BuildUp),
            (TNames{"0 Flat Buildup", "1 Soft Buildup", "2 Grainy Flat Buildup", "3 Grainy Soft Buildup",
                    "4 Grainy Edge Flat Buildup", "5 Grainy Hard Buildup"}));
  EXPECT_EQ(names(PaintCoreMethodID::Smear),
            (TNames{"0 Flat Smear", "1 Soft Smear", "2 Grainy Flat Smear", "3 Grainy Soft Smear"}));
  EXPECT_EQ(names(PaintCoreMethodID::Clone),
            (TNames{"0 Flat Clone", "1 Soft Clone", "2 Grainy Flat Clone", "3 Grainy Soft Clone"}));
  EXPECT_EQ(names(PaintCoreMethodID::Coloring),
            (TNames{"0 Flat Coloring", "1 Soft Coloring", "2 Grainy Flat Coloring", "3 Grainy Soft Coloring"}));
}

TEST_F(MethodCategoriesTest, FeaturesByCategory) {
  using F = TPaintCoreFeature;
  // Every feature index is included, so the expected result is all features minus each case's
  // removals.
  const TPaintCoreFeatures all = [] {
    TPaintCoreFeatures f;
    for (int i = 0; i < PaintCoreFeatureCount; ++i) f.Include(F(i));
    return f;
  }();
  struct TCase {
    TPaintCoreMethod Method;
    TPaintCoreCategory Category;
    TPaintCoreFeatures Removed;
  };
  // Smear drops most painting controls, among them Spacing, Flow and the impasto ones; Clone drops
  // only the resaturation, bleed, colour variation and pickup controls.
  const TPaintCoreFeatures smearRemoved{F::Resat, F::Bleed, F::Jitter, F::Flow, F::Feature, F::Spacing,
                                        F::ColorVariation, F::StrokeAttribute, F::PickupUnderlaying,
                                        F::JitterExpression, F::ImpastoExpression, F::FeatureExpression,
                                        F::StrokeAttributeExpression, F::BleedExpression, F::ResatExpression,
                                        F::CloneColor, F::Smooth, F::ImpastoMethod, F::ImpastoDepth};
  const TPaintCoreFeatures cloneRemoved{F::Resat, F::Bleed, F::ColorVariation, F::PickupUnderlaying,
                                        F::BleedExpression, F::ResatExpression};
  const TPaintCoreFeatures grain{F::Grain, F::GrainExpression};
  // Per the table, categories 0 and 1 lose Grain and GrainExpression while the grainy ones keep
  // them, and Smear and Clone also lose their own fixed sets in every category tested.
  const TCase cases[] = {
      {PaintCoreMethodID::MildCover, 1, grain},  {PaintCoreMethodID::MildCover, 4, {}},
      {PaintCoreMethodID::BuildUp, 0, grain},    {PaintCoreMethodID::BuildUp, 5, {}},
      {PaintCoreMethodID::Smear, 1, smearRemoved | grain}, {PaintCoreMethodID::Smear, 3, smearRemoved},
      {PaintCoreMethodID::Clone, 0, cloneRemoved | grain}, {PaintCoreMethodID::Clone, 2, cloneRemoved},
      {PaintCoreMethodID::Coloring, 1, grain},   {PaintCoreMethodID::Coloring, 3, {}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Engine->BrushOperators().GetMethod(c.Method)->GetFeatures(all, c.Category), all - c.Removed)
        << c.Method << " " << c.Category;
  // Stroke attributes and coloring are added even where the brush type lacks them.
  const TPaintCoreFeatures none;
  // Given no features at all, BuildUp category 1 still reports StrokeAttribute while MildCover
  // does not, and Coloring reports Coloring.
  EXPECT_TRUE(Engine->BrushOperators().GetMethod(PaintCoreMethodID::BuildUp)->GetFeatures(none, 1).Contains(
      F::StrokeAttribute));
  EXPECT_FALSE(Engine->BrushOperators().GetMethod(PaintCoreMethodID::MildCover)->GetFeatures(none, 1).Contains(
      F::StrokeAttribute));
  EXPECT_TRUE(Engine->BrushOperators().GetMethod(PaintCoreMethodID::Coloring)->GetFeatures(none, 1).Contains(
      F::Coloring));
}

using HostileMethodSettingsTest = MethodStrokeFixture;

// Extreme settings from damaged brush files: every method paints or refuses cleanly,
// never crashes, and small tips stay inside their band.
TEST_F(HostileMethodSettingsTest, ExtremeSettingsPaintNothingWrong) {
  using TChange = std::function<void(TPaintCorePaintSettings&)>;
  // SmallTip marks the cases whose changes must stay inside the band.
  struct TCase {
    const char* Name;
    bool SmallTip;
    TChange Change;
  };
  const TCase cases[] = {
      {"size 0", true, [](TPaintCorePaintSettings& S) { S.BrushSettings.Size_Size = 0; }},
      {"size 999", false, [](TPaintCorePaintSettings& S) { S.BrushSettings.Size_Size = 999; }},
      {"size 65535", false, [](TPaintCorePaintSettings& S) { S.BrushSettings.Size_Size = 65535; }},
      {"opacity 0", true, [](TPaintCorePaintSettings& S) { S.BrushSettings.Opacity_Opacity = 0; }},
      {"opacity 255", true, [](TPaintCorePaintSettings& S) { S.BrushSettings.Opacity_Opacity = 255; }},
      {"grain 255", true, [](TPaintCorePaintSettings& S) { S.BrushSettings.Grain_Grain = 255; }},
      {"grain 0", true, [](TPaintCorePaintSettings& S) { S.BrushSettings.Grain_Grain = 0; }},
      {"category 200", true, [](TPaintCorePaintSettings& S) { S.BrushSettings.General_BrushCategory = 200; }},
      {"category -1", true, [](TPaintCorePaintSettings& S) { S.BrushSettings.General_BrushCategory = -1; }},
      {"spacing 0", true, [](TPaintCorePaintSettings& S) { S.BrushSettings.Spacing_Spacing = 0; }},
      {"tolerance 255", true, [](TPaintCorePaintSettings& S) { S.BrushSettings.Coloring_Tolerance = 255; }},
      {"border 77", true,
       [](TPaintCorePaintSettings& S) { S.BrushSettings.Coloring_BorderColor = TPaintCoreColoringBorderColor(77); }},
      {"clone modes 9", true,
       [](TPaintCorePaintSettings& S) {
         // The out-of-range value 9 is given to both clone modes.
         S.BrushSettings.Clone_Mode = TPaintCoreCloneMode(9);
         S.BrushSettings.Color_CloneMode = TPaintCoreCloneMode(9);
       }},
      {"clone far away", true,
       [](TPaintCorePaintSettings& S) {
         // Source and destination sit at opposite ends of the 32-bit range, so their difference
         // does not fit in 32 bits.
         S.CloneSource = TPoint{INT32_MAX - 1, INT32_MIN};
         S.CloneDestination = TPoint{INT32_MIN, INT32_MAX - 1};
         S.BrushSettings.Clone_Mode = TPaintCoreCloneMode::RepeatSourcePixels;
         S.BrushSettings.Color_CloneMode = TPaintCoreCloneMode::RepeatSourcePixels;
       }},
      {"clone unset destination", true,
       [](TPaintCorePaintSettings& S) {
         // Here the source holds both limits and the destination sits near the top of the range.
         S.CloneSource = TPoint{INT32_MIN, INT32_MAX};
         S.CloneDestination = TPoint{2147483647, 2147483647};
       }},
  };
  // Each of the five methods meets every case on a fresh RGBA8 layer.
  for (const TPaintCoreMethod method : {PaintCoreMethodID::MildCover, PaintCoreMethodID::BuildUp,
                                        PaintCoreMethodID::Smear, PaintCoreMethodID::Clone,
                                        PaintCoreMethodID::Coloring}) {
    for (const TCase& c : cases) {
      Source.reset();
      TPixelLayer* layer = Prepare(TTesselColorFormat::RGBA8, method);
      const std::vector<uint8_t> before = Bytes(layer->Pixel());
      // Category 1 is the base, and a case may then override it.
      TPaintCorePaintSettings s = MethodSettings(method, 1);
      c.Change(s);
      Errors.clear();
      // The result is not checked, so refusing to paint is allowed; the stroke must still end, and
      // no error may be reported.
      Stroke(s, {Sample(30, 50), Sample(80, 52), Sample(130, 50)});
      EXPECT_FALSE(Engine->IsPainting());
      EXPECT_TRUE(Errors.empty()) << method << " " << c.Name << ": " << Errors.front();
      const TRect box = ChangedBox(before, Bytes(layer->Pixel()), layer->Pixel());
      // The band limits are checked only for small tips, and only when something changed.
      if (c.SmallTip && !box.IsEmpty()) {
        EXPECT_GE(box.Left, 30 - 11) << method << " " << c.Name;
        EXPECT_LE(box.Right, 130 + 12) << method << " " << c.Name;
        EXPECT_GE(box.Top, 50 - 11) << method << " " << c.Name;
        EXPECT_LE(box.Bottom, 52 + 12) << method << " " << c.Name;
      }
    }
  }
}

}  // namespace
}  // namespace velvorin::paint_testing
