/*
 * Tests TLayerImpastoRemover, which drops a pixel layer's relief bitmap and, when asked, first
 * merges the relief's shading into the colours. It also tests TBitmapApply's refusal of bitmaps or
 * settings that do not fit. The fixture's Layer paints 150 x 90 colour stripes whose first 20
 * columns are transparent, and it can add a varied relief. The merge result is compared byte for
 * byte with one pass of the compositor's merge line procedure over all pixels.
 */
#include "document/operations/ImpastoRemover.h"

#include <gtest/gtest.h>

#include <atomic>

#include "document/bitmap/Apply.h"
#include "document/operations/tests/OperationsTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;
using F = TTesselColorFormat;

class ImpastoRemoverTest : public SelectionDocumentTest {
 protected:
  // A 150 x 90 layer of colour stripes, with a relief of ridges when Relief.
  TPixelLayer* Layer(bool Relief, uint8_t Alpha = 255) {
    TPixelLayer* layer = AddPainted("L", 0, 0, 150, 90, [&](int X, int Y) {
      // Columns below 20 get alpha 0, so the tests can check that transparent pixels stay
      // unshaded.
      return Solid(uint8_t(X * 3), uint8_t(Y * 2), 120, X < 20 ? 0 : Alpha);
    });
    if (Relief) {
      layer->AddImpasto();
      // Each relief pixel varies with x and y, with M at 200, so shading is visible across the
      // whole layer.
      Paint<TColorImp8>(*layer->Impasto(),
                        [](int X, int Y) { return TColorImp8{uint8_t(X * 17 % 256), uint8_t(Y * 29 % 256), 200}; });
    }
    return layer;
  }
};

TEST_F(ImpastoRemoverTest, OnlyPixelLayersWithReliefAreTouched) {
  TPixelLayer* plain = Layer(false);
  TLayerImpastoRemover flat(Doc.get(), IndexOf(plain));
  // A layer without relief is refused.
  EXPECT_FALSE(flat.RemoveImpasto(true));
  ASSERT_TRUE(Doc->Layer()->NewGroup("G", TLayerColor::Default(), false, -1));
  TLayerImpastoRemover group(Doc.get(), Doc->Layer()->ActiveIndex());
  EXPECT_FALSE(group.RemoveImpasto(false));
  ASSERT_TRUE(Doc->Layer()->NewText("T", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1));
  TLayerImpastoRemover text(Doc.get(), Doc->Layer()->ActiveIndex());
  EXPECT_FALSE(text.RemoveImpasto(true));
  // Index 42 names no layer; the remover returns false for it.
  TLayerImpastoRemover none(Doc.get(), 42);
  EXPECT_FALSE(none.RemoveImpasto(true));
}

TEST_F(ImpastoRemoverTest, RemovingWithoutMergeKeepsTheColours) {
  TPixelLayer* layer = Layer(true);
  const std::vector<uint8_t> before = ReadAll(*layer->Pixel());
  TLayerImpastoRemover remover(Doc.get(), IndexOf(layer));
  bool initCalled = false;
  remover.SetOnInitProgress([&](int32_t) { initCalled = true; });
  ASSERT_TRUE(remover.RemoveImpasto(false));
  EXPECT_FALSE(layer->HasImpasto());
  EXPECT_EQ(ReadAll(*layer->Pixel()), before);
  // Without merging there is nothing to shade, so the init progress callback is never called.
  EXPECT_FALSE(initCalled);
}

// Every tile of the colours shaded by the relief tile at the same place, exactly as
// one pass of the merge routine over all pixels would shade them.
TEST_F(ImpastoRemoverTest, MergingBakesTheShadingIntoEveryTile) {
  TPixelLayer* layer = Layer(true);
  std::vector<uint8_t> expected = ReadAll(*layer->Pixel());
  const std::vector<uint8_t> relief = ReadAll(*layer->Impasto());
  // One call shades all 150 * 90 pixels with the document's impasto settings, giving the reference
  // that the remover's piecewise merge must match.
  CompositeLineProcs(F::Impasto8, F::RGBA8, TTesselBlendMode::Merge)(relief.data(), expected.data(), 150 * 90, 0,
                                                                     Doc->Data()->Impasto());
  TLayerImpastoRemover remover(Doc.get(), IndexOf(layer));
  int32_t steps = 0;
  std::atomic<int32_t> last{0};  // updated from the merging threads
  remover.SetOnInitProgress([&](int32_t Steps) { steps = Steps; });
  remover.SetOnUpdateProgress([&](int32_t Step) {
    // Reports may arrive out of order from several threads; the compare-exchange loop keeps only
    // the highest step seen.
    for (int32_t seen = last; seen < Step && !last.compare_exchange_weak(seen, Step);) {
    }
  });
  ASSERT_TRUE(remover.RemoveImpasto(true));
  EXPECT_FALSE(layer->HasImpasto());
  // The merge announces 100 steps and reports up to the last one.
  EXPECT_EQ(steps, 100);
  EXPECT_EQ(last.load(), 100);
  const std::vector<uint8_t> after = ReadAll(*layer->Pixel());
  EXPECT_EQ(after, expected);
  // Shading changed something, and left transparent pixels alone.
  EXPECT_NE(PixelAt<TColorRGBA8>(*layer->Pixel(), 70, 40), Solid(uint8_t(210), 80, 120));
  // At (5, 5) the pixel is transparent, and its colour (15, 10, 120) is left unshaded.
  EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 5, 5), Solid(15, 10, 120, 0));
}

TEST_F(ImpastoRemoverTest, ApplyRefusesMismatchedBitmapsAndLeavesBoth) {
  TPixelLayer* layer = Layer(true);
  TTesselBitmap smaller;
  smaller.SetSize(149, 90, F::Impasto8);
  const std::vector<uint8_t> before = ReadAll(*layer->Pixel());
  // A relief one column narrower than the colours is refused.
  EXPECT_FALSE(TBitmapApply::ApplyImpastoNoProgress(*layer->Pixel(), smaller, Doc->Data()->Impasto()));
  // Null impasto settings are refused.
  EXPECT_FALSE(TBitmapApply::ApplyImpastoNoProgress(*layer->Pixel(), *layer->Impasto(), nullptr));
  TTesselBitmap empty;
  EXPECT_FALSE(TBitmapApply::ApplyImpastoNoProgress(*layer->Pixel(), empty, Doc->Data()->Impasto()));
  EXPECT_EQ(ReadAll(*layer->Pixel()), before);
  // After all three refusals, the colours are unchanged and the relief is still there.
  EXPECT_TRUE(layer->HasImpasto());
}

}  // namespace
}  // namespace velvorin
