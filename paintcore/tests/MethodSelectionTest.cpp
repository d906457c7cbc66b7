// The filter and warp methods change nothing outside the selection, in any category.
#include "paintcore/tests/CheckerboardLayer.h"

namespace velvorin::paint_testing {
namespace {

using MethodSelectionTest = PaintCoreTest;

// Each method and category is tried on an 8-bit RGBA layer and on a 16-bit RGB layer, each time on
// a fresh document.
TEST_F(MethodSelectionTest, EveryCategoryStaysInsideTheSelection) {
  const std::pair<TPaintCoreMethod, int> methods[] = {{PaintCoreMethodID::Other, 8}, {PaintCoreMethodID::Warp, 5}};
  for (const auto& [method, categories] : methods)
    for (TPaintCoreCategory category = 0; category < categories; ++category)
      for (TTesselColorFormat format : {TTesselColorFormat::RGBA8, TTesselColorFormat::RGB16}) {
        TPixelLayer* layer = NewPaintDocument(format);
        FillCheckerboard(layer->Pixel());
        // A full-strength (32768) selection covers x from 40 to 100 over the whole height.
        Doc->Selection()->CreateMask(TRect{40, 0, 100, 100}, 32768);
        const std::vector<uint8_t> board = Bytes(layer->Pixel());
        // The stroke runs from x 10 to 150 and crosses both sides of the selection, so any change
        // outside it would show.
        ASSERT_TRUE(Stroke(Settings(method, category, 24), {Sample(10, 50), Sample(80, 45), Sample(150, 50)}));
        const TRect changed = ChangedArea(board, Bytes(layer->Pixel()), 160, layer->Pixel()->Bpp());
        // A non-empty change shows that the method painted at all, so the containment check cannot
        // pass by doing nothing.
        EXPECT_FALSE(changed.IsEmpty()) << method << "/" << category;
        EXPECT_TRUE(Contains(TRect{40, 0, 100, 100}, changed))
            << method << "/" << category << ": " << changed.Left << " .. " << changed.Right;
      }
}

}  // namespace
}  // namespace velvorin::paint_testing
