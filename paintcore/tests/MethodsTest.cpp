// The Cover and Eraser methods: their categories, features and per-format rules.
#include "paintcore/BrushOperators.h"
#include "paintcore/tests/PaintTestSupport.h"

namespace velvorin::paint_testing {
namespace {

using MethodsTest = PaintCoreTest;
using F = TPaintCoreFeature;

// The lambda turns each category into "ID Name" in the order Categories() returns them, so one
// comparison checks both the numbering and the order.
TEST_F(MethodsTest, CategoriesInBrushFileOrder) {
  const auto names = [&](TPaintCoreMethod ID) {
    std::vector<std::string> result;
    for (const TPaintCoreBrushCategory* c : Engine->BrushOperators().GetMethod(ID)->Categories())
      result.push_back(std::to_string(c->ID()) + " " + c->Name());
    return result;
  };
  // Cover has six categories with IDs 0 to 5; only 0 and 1 lack the Grainy prefix.
  EXPECT_EQ(names(PaintCoreMethodID::Cover),
            (std::vector<std::string>{"0 Flat Cover", "1 Soft Cover", "2 Grainy Flat Cover", "3 Grainy Soft Cover",
                                      "4 Grainy Edge Flat Cover", "5 Grainy Hard Cover"}));
  EXPECT_EQ(names(PaintCoreMethodID::Eraser), (std::vector<std::string>{"0 Remove Soft Eraser",
                                                                        "1 Background Soft Eraser",
                                                                        "2 Grainy Soft Eraser"}));
}

// Each check asks which of the base features a category keeps. Cover 1 drops Grain and Cover 3
// keeps it. Eraser 0 drops both StrokeAttribute and Resat, while Eraser 1 keeps StrokeAttribute.
TEST_F(MethodsTest, FeaturesByCategory) {
  TPaintCoreBrushMethod* cover = Engine->BrushOperators().GetMethod(PaintCoreMethodID::Cover);
  TPaintCoreBrushMethod* eraser = Engine->BrushOperators().GetMethod(PaintCoreMethodID::Eraser);
  const TPaintCoreFeatures base{F::Grain, F::Resat, F::StrokeAttribute, F::Size};
  EXPECT_FALSE(cover->GetFeatures(base, 1).Contains(F::Grain));
  EXPECT_TRUE(cover->GetFeatures(base, 3).Contains(F::Grain));
  EXPECT_TRUE(cover->GetFeatures(base, 0).Contains(F::StrokeAttribute));
  EXPECT_FALSE(eraser->GetFeatures(base, 0).Contains(F::StrokeAttribute));
  EXPECT_FALSE(eraser->GetFeatures(base, 0).Contains(F::Resat));
  EXPECT_TRUE(eraser->GetFeatures(base, 1).Contains(F::StrokeAttribute));
  EXPECT_TRUE(eraser->GetFeatures(base, 2).Contains(F::Grain));
  EXPECT_TRUE(eraser->GetFeatures(base, 2).Contains(F::Size));
}

// The eraser's first category lays down plain white on a layer without alpha, whatever
// stroke attribute the brush names.
TEST_F(MethodsTest, RemovingOnABackgroundPaintsPlainWhite) {
  // RGB16 has no alpha channel, so the eraser cannot clear pixels here and has to paint over them
  // instead.
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGB16);
  TPaintCorePaintSettings cover = Settings(PaintCoreMethodID::Cover, 0, 30);
  // The cover stroke is laid first, so the eraser works over painted pixels and not over the fresh
  // layer.
  ASSERT_TRUE(Stroke(cover, {Sample(20, 50), Sample(140, 50)}));
  TPaintCorePaintSettings eraser = Settings(PaintCoreMethodID::Eraser, 0, 30);
  // Multiply is chosen only to show that the stroke attribute has no effect on Remove erasing.
  eraser.BrushSettings.Stroke_Attribute = TPaintCoreStrokeAttribute::Multiply;
  eraser.BrushSettings.General_Profile = TPaintCoreBrushProfile::Flat;
  ASSERT_TRUE(Stroke(eraser, {Sample(20, 50), Sample(140, 50)}));
  const TColorRGB16 p = PixelAt<TColorRGB16>(layer->Pixel(), 80, 50);
  // On the 16-bit scale 32768 is the full channel value, so all three channels at 32768 is white.
  EXPECT_EQ(p.B, 32768);
  EXPECT_EQ(p.G, 32768);
  EXPECT_EQ(p.R, 32768);
}

TEST_F(MethodsTest, BackgroundEraserPaintsTheBackgroundColour) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8);
  TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Eraser, 1, 30);
  // The initializer runs B, G, R, so B gets 10 and R gets 30, which is what the checks below read
  // back.
  s.BackgroundColor = TColorRGB8{10, 20, 30};
  s.BrushSettings.General_Profile = TPaintCoreBrushProfile::Flat;
  ASSERT_TRUE(Stroke(s, {Sample(20, 50), Sample(140, 50)}));
  const TColorRGBA8 p = PixelAt<TColorRGBA8>(layer->Pixel(), 80, 50);
  EXPECT_EQ(p.B, 10);
  EXPECT_EQ(p.R, 30);
  EXPECT_EQ(p.A, 255);
}

// A locked layer keeps its transparency: the Remove eraser lays down the background
// colour over painted pixels and leaves transparent ones transparent, in both alpha
// formats; without the lock the same stroke clears the pixels.
TEST_F(MethodsTest, RemovingOnATransparencyLockedLayerErasesToTheBackgroundColour) {
  // Every combination of the two alpha formats and of locked or unlocked gets its own fresh
  // document.
  for (const TTesselColorFormat format : {TTesselColorFormat::RGBA8, TTesselColorFormat::RGBA16}) {
    for (const bool locked : {true, false}) {
      TPixelLayer* layer = NewPaintDocument(format);
      TPaintCorePaintSettings cover = Settings(PaintCoreMethodID::Cover, 0, 30);
      // The cover stroke runs along y 30 and the size-30 eraser along y 50, so (80, 35) gets both
      // strokes and (80, 60) only the eraser.
      ASSERT_TRUE(Stroke(cover, {Sample(20, 30), Sample(140, 30)}));
      if (locked) layer->SetLocking(TLayerLocking{TLayerLock::Transparency});
      TPaintCorePaintSettings eraser = Settings(PaintCoreMethodID::Eraser, 0, 30);
      eraser.BackgroundColor = TColorRGB8{10, 20, 30};
      eraser.BrushSettings.General_Profile = TPaintCoreBrushProfile::Flat;
      ASSERT_TRUE(Stroke(eraser, {Sample(20, 50), Sample(140, 50)}));
      ASSERT_TRUE(Errors.empty());
      // (80, 35) was painted and is erased; (80, 60) was transparent.
      if (format == TTesselColorFormat::RGBA8) {
        const TColorRGBA8 painted = PixelAt<TColorRGBA8>(layer->Pixel(), 80, 35);
        EXPECT_EQ(painted.A, locked ? 255 : 0) << locked;
        if (locked) {
          EXPECT_EQ((std::array<int, 3>{painted.B, painted.G, painted.R}), (std::array<int, 3>{10, 20, 30}));
        }
        EXPECT_EQ(PixelAt<TColorRGBA8>(layer->Pixel(), 80, 60).A, 0) << locked;
      } else {
        const TColorRGBA16 painted = PixelAt<TColorRGBA16>(layer->Pixel(), 80, 35);
        // In 16-bit formats full alpha is 32768, not 65535.
        EXPECT_EQ(painted.A, locked ? 32768 : 0) << locked;
        if (locked) {
          // The 8-bit background red of 30 is expected after widening through the same table used
          // to fill 16-bit layers.
          EXPECT_EQ(painted.R, Channel8To16Table[30]);
        }
        EXPECT_EQ(PixelAt<TColorRGBA16>(layer->Pixel(), 80, 60).A, 0) << locked;
      }
    }
  }
}

TEST_F(MethodsTest, UnsupportedFormatsNameTheirKernelFamily) {
  struct TCase {
    TPaintCoreMethod Method;
    TPaintCoreCategory Category;
    const char* Message;
  };
  // Eraser 0 goes through EraseBlend, while Eraser 2 and Cover 4 both go through MergeBlendEx.
  for (const TCase c : {TCase{PaintCoreMethodID::Eraser, 0, "Unsupported EraseBlend: 5"},
                        TCase{PaintCoreMethodID::Eraser, 2, "Unsupported MergeBlendEx: 5"},
                        TCase{PaintCoreMethodID::Cover, 4, "Unsupported MergeBlendEx: 5"}}) {
    // The Gray16 layer is created after the paint document, and the stroke then runs into the
    // unsupported-format path.
    NewPaintDocument(TTesselColorFormat::RGBA16);
    Doc->Layer()->NewPixel("Grey", 160, 100, TTesselColorFormat::Gray16, Transparent, 100, TLayerColor::Default(),
                           TTesselBlendMode::Blend, false, -1);
    Errors.clear();
    TPaintCorePaintSettings s = Settings(c.Method, c.Category);
    // Grain_Grain is set to 0 for every case.
    s.BrushSettings.Grain_Grain = 0;
    // Starting the stroke succeeds and only the first PaintTo fails. StopPainting is still called
    // so the stroke is closed before the next case.
    ASSERT_TRUE(Engine->StartPainting(s, Sample(50, 50)));
    EXPECT_FALSE(Engine->PaintTo(Sample(60, 50)));
    Engine->StopPainting(Sample(60, 50));
    ASSERT_FALSE(Errors.empty());
    // Only the first error is compared, so any messages that follow it do not affect the result.
    EXPECT_EQ(Errors.front(), c.Message);
  }
}

}  // namespace
}  // namespace velvorin::paint_testing
