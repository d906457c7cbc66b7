/*
 * Tests TLayerIterator and TLayerFiller on pixel layers of a selection document. It checks how
 * layer rectangles map onto the selection mask and how many bitmap pieces a run visits. It then
 * checks solid and gradient fills, with and without kept transparency, relief flattening, the
 * refusal of group, text and grey layers, and clearing under a selection. Each test builds a layer
 * through the fixture helpers, may select a document rectangle, runs the iterator or filler, and
 * reads pixels back to compare with values worked out independently.
 */
#include "document/operations/Filler.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "document/fonts/VectorBuffer.h"
#include "document/operations/Iterator.h"
#include "document/operations/tests/OperationsTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;
using F = TTesselColorFormat;
using O = TLayerFillerOption;

using FillerTest = SelectionDocumentTest;

TEST_F(FillerTest, LayerAreasMapOntoTheMaskByRoundedLocationDifferences) {
  TPixelLayer* layer = AddPainted("L", 0, 0, 20, 20, [](int, int) { return Solid(0, 0, 0, 0); });
  // MaskOffset rounds each location edge before taking the difference. Here 10.5 becomes 10 and 3
  // stays 3, giving (10, 3).
  layer->SetLocation(TFloatRect{10.5f, 3, 30.5f, 23});
  EXPECT_EQ(TLayerIterator::MaskOffset(*layer, TFloatRect{0, 0, 50, 50}), (TPoint{10, 3}));
  // Both half values land on the even neighbour: 11.5 becomes 12 and 2.5 becomes 2, so the offset
  // is (12, 2) rather than a plain truncation of (11, 2).
  layer->SetLocation(TFloatRect{11.5f, 2.5f, 31.5f, 22.5f});
  EXPECT_EQ(TLayerIterator::MaskOffset(*layer, TFloatRect{0, 0, 50, 50}), (TPoint{12, 2}));
}

TEST_F(FillerTest, ClipsCountPiecesOfEachBitmapThatTakesPart) {
  TPixelLayer* layer = AddPixel(*Doc, "L", -1, 300, 130);
  TLayerIterator iterator(Doc.get(), IndexOf(layer));
  const TLayerIteratorSources both{TLayerIteratorSource::Pixel, TLayerIteratorSource::Impasto};
  // Without relief, only the pixel bitmap contributes pieces, so asking for both sources counts
  // just its 6.
  EXPECT_EQ(iterator.Clips(both, false), 6);
  layer->AddImpasto();
  // Adding relief doubles the count, because the relief bitmap is cut into as many pieces as the
  // pixel bitmap.
  EXPECT_EQ(iterator.Clips(both, false), 12);
  EXPECT_EQ(iterator.Clips({TLayerIteratorSource::Impasto}, false), 6);
  Select(TRect{0, 0, 100, 50});
  // With the selection flag set, only pieces touching the 100 x 50 selection count: one per
  // bitmap, so 2. The next call passes false, ignores the selection and is back to 12.
  EXPECT_EQ(iterator.Clips(both, true), 2);
  EXPECT_EQ(iterator.Clips(both, false), 12);
}

TEST_F(FillerTest, ClearMergeWithoutColourIsRefusedBeforeAnything) {
  TPixelLayer* layer = AddPixel(*Doc, "L");
  TLayerIterator iterator(Doc.get(), IndexOf(layer));
  int calls = 0;
  // The Clear merge mode needs a colour, and this overload takes none. Process throws
  // invalid_argument before visiting any piece, so the callback never runs.
  EXPECT_THROW(iterator.Process({TLayerIteratorSource::Pixel}, TTesselParallelMode::SingleThreaded,
                                {TBitmapIteratorProcessMode::Read}, TBitmapIteratorMergeMode::Clear,
                                [&](TRect, TTesselBuffer&) { ++calls; }),
               std::invalid_argument);
  EXPECT_EQ(calls, 0);
}

TEST_F(FillerTest, SourceToLayerFormFillsOnlyTheSelectedPart) {
  TPixelLayer* layer = AddPainted("L", 0, 0, 40, 40, [](int, int) { return Solid(1, 2, 3); });
  TTesselBitmap source;
  source.SetSize(40, 40, F::RGBA8);
  Paint<TColorRGBA8>(source, [](int, int) { return Solid(200, 100, 50); });
  Select(TRect{10, 10, 20, 20});
  TLayerIterator iterator(Doc.get(), IndexOf(layer));
  // The source bitmap is copied into the layer under the selection only. Read and Write are both
  // asked for so the layer pixels are loaded and stored back.
  ASSERT_TRUE(iterator.Process(&source, TLayerIteratorSource::Pixel, TTesselParallelMode::MultiThreaded,
                               {TBitmapIteratorProcessMode::Read, TBitmapIteratorProcessMode::Write},
                               TBitmapIteratorMergeMode::Blend, [](TRect, TTesselBuffer&) {}));
  EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 15, 15), Solid(200, 100, 50));
  EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 5, 15), Solid(1, 2, 3));
  // The selection's right and bottom edges are exclusive, so (20, 20) keeps the original colour.
  EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 20, 20), Solid(1, 2, 3));
}

// Red at opacity 128 laid on by the compositor's blend: a transparent pixel takes it
// only when transparency is not kept; a kept alpha stays what it was.
TEST_F(FillerTest, SolidFillKeepsOrGivesTransparencyAsAsked) {
  const TColorRGBA8 befores[] = {Solid(0, 0, 0, 0), Solid(255, 255, 255, 100), Solid(255, 255, 255, 255)};
  const TPixelCombineEvent blend = CompositePixelProcs(F::RGBA8, F::RGBA8, TTesselBlendMode::Blend);
  for (bool preserve : {false, true})
    for (const TColorRGBA8& before : befores) {
      // The expected pixel is worked out with the compositor's own blend procedure, so the test
      // does not depend on rounding details of the fill.
      TColorRGBA8 expected = before;
      if (!preserve) {
        const TColorRGBA8 red = Solid(0, 0, 255, 255);
        // Without kept transparency, opaque red is blended at opacity 128, which also raises the
        // alpha of a transparent pixel.
        blend(&red, &expected, 128, nullptr);
      } else if (before.A != 0) {
        const TColorRGBA8 red = Solid(0, 0, 255, 128);
        // With kept transparency, the opacity rides in red's alpha and the blend runs at 255, then
        // the old alpha is restored. A fully transparent pixel is not blended at all and stays as
        // it was.
        blend(&red, &expected, 255, nullptr);
        expected.A = before.A;
      }
      TPixelLayer* layer = AddPainted("L", 0, 0, 30, 30, [&](int, int) { return before; });
      TLayerFiller filler(Doc.get(), IndexOf(layer));
      TLayerFillerOptions options{O::Pixel};
      if (preserve) options.Include(O::PreserveAlpha);
      // 16-bit channels use 32768 as full scale, in B, G, R, A order, so this is opaque red laid
      // on at opacity 128.
      ASSERT_TRUE(filler.Fill(TColorRGBA16{0, 0, 32768, 32768}, 128, options));
      EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 7, 7), expected) << preserve << " " << before;
      if (preserve) EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 7, 7).A, before.A);
      // A transparent pixel given red at half opacity ends with an alpha of about half, 127 or
      // more.
      if (!preserve && before.A == 0) EXPECT_GE(PixelAt<TColorRGBA8>(*layer->Pixel(), 7, 7).A, 127);
    }
}

TEST_F(FillerTest, ImpastoOnlyFlattensTheReliefAndLeavesColours) {
  for (TTesselColorMode mode : {TTesselColorMode::RGB8, TTesselColorMode::RGB16}) {
    Doc = NewDocument(100, 50, mode);
    TPixelLayer* layer = AddPixel(*Doc, "L", -1, 70, 20);
    layer->AddImpasto();
    TTesselBitmap& impasto = *layer->Impasto();
    const std::vector<uint8_t> before = ReadAll(*layer->Pixel());
    // Every relief byte is set to 7, so the flat values checked below can only come from the fill.
    std::vector<uint8_t> relief(size_t(70) * 20 * impasto.Bpp(), 7);
    TTesselBitmapHelper::WriteRect(impasto, 0, 0, 70, 20, relief.data());
    TLayerFiller filler(Doc.get(), IndexOf(layer));
    ASSERT_TRUE(filler.Fill(TColorRGBA16{0, 0, 32768, 32768}, 255, {O::Impasto}));
    // Filling only the relief leaves every colour byte unchanged.
    EXPECT_EQ(ReadAll(*layer->Pixel()), before);
    if (mode == TTesselColorMode::RGB8) {
      const auto p = PixelAt<TColorImp8>(impasto, 69, 19);
      EXPECT_EQ((std::array<int, 3>{p.X, p.Y, p.M}), (std::array<int, 3>{128, 128, 255}));
    } else {
      const auto p = PixelAt<TColorImp16>(impasto, 69, 19);
      // 16448 is the 8-bit 128 scaled to 32768 full scale and rounded, so both depths test the
      // same flat relief.
      EXPECT_EQ((std::array<int, 3>{p.X, p.Y, p.M}), (std::array<int, 3>{16448, 16448, 32768}));
    }
  }
}

TEST_F(FillerTest, FillUnderASelectionKeepsTheUnselectedPixelsExactly) {
  TPixelLayer* layer = AddPainted("L", 0, 0, 150, 90, [](int X, int Y) { return Solid(uint8_t(X), uint8_t(Y), 9, 200); });
  layer->SetLocation(TFloatRect{10.5f, 3, 160.5f, 93});
  // This is a 60 x 40 document rectangle. After the layer offset it covers layer columns 30 to 89
  // and rows 17 to 56.
  Select(TRect{40, 20, 100, 60});
  const std::vector<uint8_t> before = ReadAll(*layer->Pixel());
  TLayerFiller filler(Doc.get(), IndexOf(layer));
  int last = 0;
  filler.SetOnProgress([&](uint8_t P) { last = P; });
  ASSERT_TRUE(filler.Fill(TColorRGBA16{32768, 0, 0, 32768}, 255, {O::Pixel}));
  // The progress callback's last report must be 100 once the fill completes.
  EXPECT_EQ(last, 100);
  const std::vector<uint8_t> after = ReadAll(*layer->Pixel());
  // The layer starts at 10 (10.5 rounds to even): document (40, 20) is layer (30, 17).
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 150; ++x) {
      const bool inside = x >= 30 && x < 90 && y >= 17 && y < 57;
      const size_t i = (size_t(y) * 150 + x) * 4;
      if (inside)
        ASSERT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), x, y), Solid(255, 0, 0)) << x << ", " << y;
      else
        ASSERT_EQ(std::memcmp(&after[i], &before[i], 4), 0) << x << ", " << y;
    }
}

TEST_F(FillerTest, GradientFillRunsFromStartToStopAcrossTheLayer) {
  TPixelLayer* layer = AddPixel(*Doc, "L", -1, 256, 10);
  TLayerFiller filler(Doc.get(), IndexOf(layer));
  // The default gradient data runs the start colour, opaque black, to the stop colour, opaque
  // white, along the layer's width.
  ASSERT_TRUE(filler.Fill(TGradientData::Default(), TColorRGBA16{0, 0, 0, 32768}, TColorRGBA16{32768, 32768, 32768, 32768},
                          255, {O::Pixel}));
  const TColorRGBA8 first = PixelAt<TColorRGBA8>(*layer->Pixel(), 0, 5);
  const TColorRGBA8 last = PixelAt<TColorRGBA8>(*layer->Pixel(), 255, 5);
  EXPECT_EQ(first, Solid(0, 0, 0));
  EXPECT_EQ(last, Solid(255, 255, 255));
  int previous = -1;
  for (int x = 0; x < 256; ++x) {
    const TColorRGBA8 p = PixelAt<TColorRGBA8>(*layer->Pixel(), x, 5);
    // Red must never fall from one column to the next, so the run is monotonic from black to
    // white.
    EXPECT_GE(int(p.R), previous);
    EXPECT_EQ(p.A, 255);
    previous = p.R;
  }
}

TEST_F(FillerTest, GradientKeepingTransparencyLaysItsOwnAlphaAtTheOpacity) {
  // The left 32 columns are fully transparent and the right 32 are green at alpha 90.
  TPixelLayer* layer = AddPainted("L", 0, 0, 64, 4, [](int X, int) { return X < 32 ? Solid(0, 0, 0, 0) : Solid(0, 255, 0, 90); });
  TLayerFiller filler(Doc.get(), IndexOf(layer));
  // Start and stop are the same red, so every position gives the same colour and only the alpha
  // handling is tested.
  ASSERT_TRUE(filler.Fill(TGradientData::Default(), TColorRGBA16{0, 0, 32768, 32768}, TColorRGBA16{0, 0, 32768, 32768}, 255,
                          {O::Pixel, O::PreserveAlpha}));
  EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 10, 1), Solid(0, 0, 0, 0));
  // With kept transparency, transparent pixels stay untouched and the others take red while
  // keeping their alpha of 90.
  EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 40, 1), Solid(0, 0, 255, 90));
}

TEST_F(FillerTest, TextAndGroupLayersAreNotFilled) {
  ASSERT_TRUE(Doc->Layer()->NewGroup("G", TLayerColor::Default(), false, -1));
  TLayerFiller group(Doc.get(), Doc->Layer()->ActiveIndex());
  // Fill returns false for a group layer instead of throwing.
  EXPECT_FALSE(group.Fill(TColorRGBA16{0, 0, 0, 32768}, 255, {O::Pixel}));
  ASSERT_TRUE(Doc->Layer()->NewText("T", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1));
  TLayerFiller text(Doc.get(), Doc->Layer()->ActiveIndex());
  EXPECT_FALSE(text.Fill(TColorRGBA16{0, 0, 0, 32768}, 255, {O::Pixel}));
  Select(TRect{0, 0, 10, 10});
  // Clear is refused on a text layer even when a selection exists.
  EXPECT_FALSE(text.Clear(TColorRGB16{0, 0, 0}, {O::Pixel}));
}

TEST_F(FillerTest, GreyBitmapsRaiseNamingTheirFormat) {
  TPixelLayer* layer = AddPixel(*Doc, "L", -1, 20, 20);
  // The layer's pixel bitmap is remade as 8-bit grey, a format the fill does not handle.
  layer->Pixel()->SetSize(20, 20, F::Gray8);
  TLayerFiller filler(Doc.get(), IndexOf(layer));
  try {
    filler.Fill(TColorRGBA16{0, 0, 0, 32768}, 255, {O::Pixel});
    FAIL() << "no exception";
  } catch (const ENotSupportedException& e) {
    EXPECT_STREQ(e.what(), "Fill format Gray8 is not supported");
  }
  try {
    filler.Fill(TColorRGBA16{0, 0, 0, 32768}, 255, {O::Pixel, O::PreserveAlpha});
    FAIL() << "no exception";
  } catch (const ENotSupportedException& e) {
    // The message differs when transparency is kept, naming the kept-alpha path.
    EXPECT_STREQ(e.what(), "Fill keep format Gray8 is not supported");
  }
  // Neither failed fill recorded an update on the document data.
  EXPECT_EQ(Doc->Data()->UpdateCount(), 0);
}

TEST_F(FillerTest, ClearNeedsASelectionAndLowersAlphaUnderTheMask) {
  TPixelLayer* layer = AddPainted("L", 0, 0, 50, 50, [](int, int) { return Solid(10, 20, 30, 200); });
  TLayerFiller filler(Doc.get(), IndexOf(layer));
  const std::vector<uint8_t> before = ReadAll(*layer->Pixel());
  // Without a selection, Clear returns false and leaves every byte as it was.
  EXPECT_FALSE(filler.Clear(TColorRGB16{0, 0, 0}, {O::Pixel}));
  EXPECT_EQ(ReadAll(*layer->Pixel()), before);
  Select(TRect{0, 0, 25, 50});
  ASSERT_TRUE(filler.Clear(TColorRGB16{0, 0, 0}, {O::Pixel}));
  // Under the selected left half, the pixel becomes the clear colour at alpha 0. The right half
  // keeps colour and alpha.
  EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 10, 10), Solid(0, 0, 0, 0));
  EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 30, 10), Solid(10, 20, 30, 200));
}

}  // namespace
}  // namespace velvorin
