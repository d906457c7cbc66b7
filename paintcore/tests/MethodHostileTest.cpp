// The filter and warp methods under hostile settings: the smallest and largest tips,
// extreme opacity and grain, strokes far outside, layers one pixel across. Nothing may
// raise, and undo must give every layer back bit for bit.
#include "paintcore/tests/CheckerboardLayer.h"

namespace velvorin::paint_testing {
namespace {

struct TMethodCase {
  TPaintCoreMethod Method;
  int Categories;
};
const TMethodCase Methods[] = {{PaintCoreMethodID::Other, 8}, {PaintCoreMethodID::Warp, 5}};

class WarpOtherHostileTest : public PaintCoreTest {
 protected:
  // Paints, checks that nothing was reported and that undo restores the layer.
  void PaintAndUndo(TTesselColorFormat Format, int32_t Width, int32_t Height, const TPaintCorePaintSettings& S,
                    const std::vector<TPaintCorePaintInput>& Points, const std::string& What) {
    TPixelLayer* layer = NewPaintDocument(Format, Width, Height);
    FillCheckerboard(layer->Pixel(), 2);
    const std::vector<uint8_t> before = Bytes(layer->Pixel());
    Errors.clear();
    TPaintCorePaintSettings s = S;
    s.Document = Doc.get();
    const bool painted = Stroke(s, Points);
    EXPECT_TRUE(painted) << What;
    EXPECT_TRUE(Errors.empty()) << What << ": " << (Errors.empty() ? "" : Errors.front());
    EXPECT_FALSE(Engine->IsPainting()) << What;
    if (Bytes(layer->Pixel()) != before) {
      ASSERT_TRUE(Undo()) << What;
      EXPECT_EQ(Bytes(layer->Pixel()), before) << What;
    }
  }
};

TEST_F(WarpOtherHostileTest, ExtremeTipsOpacitiesAndGrain) {
  const std::vector<TPaintCorePaintInput> wild = {Sample(-30, 10, 0), Sample(20, 16, 2.0), Sample(70, -40, 0.5),
                                                  Sample(5000, 3000, 1), Sample(24, 16, 1)};
  // The largest tips cover the layer at every dab: a short path is enough.
  const std::vector<TPaintCorePaintInput> across = {Sample(10, 10), Sample(40, 25)};
  struct TTip {
    uint16_t Size;
    std::vector<uint8_t> Percents;
    const std::vector<TPaintCorePaintInput>& Path;
  };
  const TTip tips[] = {
      {0, {0, 1, 100, 255}, wild}, {12, {0, 1, 100, 255}, wild}, {999, {1, 255}, across}, {60000, {100}, across}};
  for (const TMethodCase& m : Methods)
    for (TPaintCoreCategory category = 0; category < m.Categories; ++category)
      for (const TTip& tip : tips)
        for (uint8_t percent : tip.Percents) {
          TPaintCorePaintSettings s = Settings(m.Method, category, tip.Size);
          s.BrushSettings.Opacity_Opacity = percent;
          s.BrushSettings.Grain_Grain = uint8_t(255 - percent);
          s.BrushSettings.Spacing_Spacing = 250;
          const std::string what = std::to_string(m.Method) + "/" + std::to_string(category) + " size " +
                                   std::to_string(tip.Size) + " at " + std::to_string(percent) + "%";
          PaintAndUndo(percent % 2 ? TTesselColorFormat::RGBA16 : TTesselColorFormat::RGB8, 48, 32, s, tip.Path, what);
        }
}

TEST_F(WarpOtherHostileTest, LayersOnePixelAcross) {
  for (const TMethodCase& m : Methods)
    for (TPaintCoreCategory category = 0; category < m.Categories; ++category)
      for (const auto& [w, h] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 2}})
        for (TTesselColorFormat format : {TTesselColorFormat::RGBA8, TTesselColorFormat::RGB16}) {
          const std::string what = std::to_string(m.Method) + "/" + std::to_string(category) + " on " +
                                   std::to_string(w) + "x" + std::to_string(h);
          PaintAndUndo(format, w, h, Settings(m.Method, category, 12), {Sample(0, 0), Sample(w, h), Sample(0, h)},
                       what);
        }
}

// Categories no brush file names fall back to the plain merge instead of failing.
TEST_F(WarpOtherHostileTest, UnknownCategories) {
  for (const TMethodCase& m : Methods)
    for (TPaintCoreCategory category : {-1, m.Categories, 1000})
      PaintAndUndo(TTesselColorFormat::RGBA8, 48, 32, Settings(m.Method, category, 10), {Sample(5, 5), Sample(40, 20)},
                   std::to_string(m.Method) + "/" + std::to_string(category));
}

}  // namespace
}  // namespace velvorin::paint_testing
