/*
 * Checks the whole-document geometry and depth operations: crop, canvas resize with its anchor
 * offsets, scale and colour-mode conversion. Most cases start from the fixture's BuildDocument
 * page. That page is 120 by 90, with layer "a" at (10, 5, 50, 35), saved selection 0 at (5, 5, 45,
 * 35) and guides V(30), H(20) and V(100). Each case then checks how layers, impasto bitmaps, saved
 * and active selections and guides follow the new canvas. Each operation returns false when it
 * would change nothing. The last test runs every operation through ExpectUndoAndRedo with the
 * recording kind it must leave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "document/operations/Converter.h"
#include "document/operations/Cropper.h"
#include "document/operations/Resizer.h"
#include "document/operations/Scaler.h"
#include "document/operations/tests/WholeDocumentSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

class DocumentGeometryTest : public WholeDocumentTest {
 protected:
  // Packs a pixel with B in the low byte and A in the high byte, so a fill word such as 0xFF203040
  // can be compared with what is read back.
  static uint32_t Bits(TColorRGBA8 C) { return uint32_t(C.B) | uint32_t(C.G) << 8 | uint32_t(C.R) << 16 | uint32_t(C.A) << 24; }
};

TEST_F(DocumentGeometryTest, CropClipsTheAreaToTheCanvas) {
  struct Case {
    const char* Name;
    TRect Area;
    bool Result;
    TSize Size;
  };
  // Only an area that still leaves a smaller canvas after clipping crops. For example, (-10, -10,
  // 50, 50) clips to 50 by 50. An area covering the whole canvas, one that clips back to it, one
  // wholly outside and one of zero width all return false and leave the size at 100 by 100.
  const Case cases[] = {{"part outside", {-10, -10, 50, 50}, true, {50, 50}},
                        {"the whole canvas", {0, 0, 100, 100}, false, {100, 100}},
                        {"more than the canvas", {-5, -5, 105, 100}, false, {100, 100}},
                        {"outside", {200, 200, 300, 300}, false, {100, 100}},
                        {"empty", {10, 10, 10, 40}, false, {100, 100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Doc = NewDocument(100, 100);
    AddPainted("a", 0, 0, 100, 100, [](int X, int Y) { return Solid(uint8_t(X), uint8_t(Y), 0); });
    EXPECT_EQ(TDocumentDataCropper(Doc.get()).Crop(c.Area), c.Result);
    EXPECT_EQ(Doc->Width(), c.Size.Width);
    EXPECT_EQ(Doc->Height(), c.Size.Height);
  }
}

// Layers and saved selections are cut by the area asked for, whatever the active
// selection covers.
TEST_F(DocumentGeometryTest, CropCutsByTheAreaAndMovesEverythingToTheNewOrigin) {
  BuildDocument();
  const TRect area{20, 10, 80, 50};
  ASSERT_TRUE(TDocumentDataCropper(Doc.get()).Crop(area));
  EXPECT_EQ(Doc->Width(), 60);
  EXPECT_EQ(Doc->Height(), 40);
  // Layer "a" (10, 5, 50, 35) keeps its part from (20, 10): bitmap from (10, 5).
  EXPECT_EQ(Layer->Location(), (TFloatRect{0, 0, 30, 25}));
  EXPECT_EQ(Layer->Pixel()->Width(), 30);
  EXPECT_EQ(Layer->Pixel()->Height(), 25);
  EXPECT_EQ(Layer->Impasto()->Width(), 30);
  // Pixel (0, 0) of the cropped layer was bitmap pixel (10, 5), because the area starts 10 and 5
  // pixels inside the layer's old corner. The fixture paints B and G from x and y, so the expected
  // values are 10 * 6 and 5 * 8.
  EXPECT_EQ(PixelAt<TColorRGBA8>(*Layer->Pixel(), 0, 0).B, 10 * 6);
  EXPECT_EQ(PixelAt<TColorRGBA8>(*Layer->Pixel(), 0, 0).G, 5 * 8);
  // Impasto pixel (2, 1) was bitmap x 12, which is the 10 cut off plus 2.
  EXPECT_EQ(PixelAt<TColorImp8>(*Layer->Impasto(), 2, 1).X, 12 * 3);
  EXPECT_EQ(Background->Pixel()->Width(), 60);
  EXPECT_EQ(PixelAt<TColorRGB8>(*Background->Pixel(), 0, 0).B, 40);
  // Entirely outside: an empty bitmap.
  EXPECT_EQ(Far->Pixel()->Width(), 0);
  EXPECT_EQ(Far->Pixel()->Height(), 0);
  // Saved selections: s1 (5, 5, 45, 35) keeps (15, 5) to (40, 30) of its mask.
  TSelectionItem* s1 = Doc->Selections()->Get(0);
  EXPECT_EQ(s1->Location(), (TRect{0, 0, 25, 25}));
  EXPECT_EQ(s1->Mask()->Width(), 25);
  EXPECT_EQ(PixelAt<uint8_t>(*s1->Mask(), 0, 0), (15 + 5) * 3);
  EXPECT_EQ(Doc->Selections()->Get(1)->Location(), (TRect{40, 30, 60, 40}));
  // The guides V(30), H(20) and V(100) shift by the crop origin (20, 10).
  EXPECT_EQ(Guides(), (std::vector<TTesselGuideItem>{V(10), H(10), V(80)}));
  ASSERT_TRUE(Doc->Selection()->IsPresent());
  // The active selection is not cut. It is only moved by (-20, -10), so it can end up wholly off
  // the new canvas.
  EXPECT_EQ(Doc->Selection()->Location(), (TFloatRect{-20, -10, -10, 0}));
}

// A large layer with one small painted spot costs a few tiles after the crop too.
TEST_F(DocumentGeometryTest, CropKeepsSparseLayersSparse) {
  Doc = NewDocument(4000, 4000);
  TPixelLayer* layer = AddPixel(*Doc, "sparse", -1, 1, 1);
  layer->Pixel()->SetSize(4000, 4000, TTesselColorFormat::RGBA8);  // nothing written
  layer->SetLocation(TFloatRect{0, 0, 4000, 4000});
  // A 10 by 10 spot at (2000, 2000) touches at most four tiles, which is what the checks before
  // and after the crop allow.
  TTesselBitmapHelper::FillRect8(*layer->Pixel(), 2000, 2000, 2010, 2010, 0xFF203040u);
  auto written = [&] {
    TTesselTileManager& tiles = *layer->Pixel()->TileManager();
    int32_t n = 0;
    for (int32_t i = 0; i < tiles.NrTiles(); ++i) n += tiles.GetTile(i, 0)->Has(TTesselTileFlag::Valid);
    return n;
  };
  ASSERT_LE(written(), 4);
  ASSERT_TRUE(TDocumentDataCropper(Doc.get()).Crop(TRect{100, 130, 3900, 3950}));
  EXPECT_LE(written(), 4);
  // After a crop at origin (100, 130), old pixel (2000, 2000) sits at (1900, 1870). Pixels (1899,
  // 1870) and (1910, 1879) lie just outside the old spot, because its right edge at 2010 is
  // exclusive.
  EXPECT_EQ(Bits(PixelAt<TColorRGBA8>(*layer->Pixel(), 1900, 1870)), 0xFF203040u);
  EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 1899, 1870).A, 0);
  EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), 1910, 1879).A, 0);
}

TEST_F(DocumentGeometryTest, AnchorOffsets) {
  struct Case {
    TSize From, To;
    TResizeAnchor Anchor;
    TPoint Offset;
  };
  // Growing 100 by 50 to 131 by 61 leaves 31 and 11 to spread. Centre anchors take half, rounded
  // down: 15 and 5. Growing 101 to 200 gives 49. Shrinking 200 to 101 gives -49, not -50, so the
  // halving rounds toward zero. The out-of-range anchor 9 gives no offset.
  const Case cases[] = {{{101, 101}, {200, 200}, TResizeAnchor::Center, {49, 49}},
                        {{200, 200}, {101, 101}, TResizeAnchor::Center, {-49, -49}},
                        {{100, 50}, {131, 61}, TResizeAnchor::TopLeft, {0, 0}},
                        {{100, 50}, {131, 61}, TResizeAnchor::Top, {15, 0}},
                        {{100, 50}, {131, 61}, TResizeAnchor::TopRight, {31, 0}},
                        {{100, 50}, {131, 61}, TResizeAnchor::Left, {0, 5}},
                        {{100, 50}, {131, 61}, TResizeAnchor::Right, {31, 5}},
                        {{100, 50}, {131, 61}, TResizeAnchor::BottomLeft, {0, 11}},
                        {{100, 50}, {131, 61}, TResizeAnchor::Bottom, {15, 11}},
                        {{100, 50}, {131, 61}, TResizeAnchor::BottomRight, {31, 11}},
                        {{100, 50}, {131, 61}, TResizeAnchor(9), {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "anchor " << int(c.Anchor) << " to " << c.To.Width);
    Doc = NewDocument(c.From.Width, c.From.Height);
    EXPECT_EQ(TDocumentDataResizer(Doc.get()).AnchorOffset(c.To.Width, c.To.Height, c.Anchor), c.Offset);
  }
}

TEST_F(DocumentGeometryTest, ResizeMovesLayersAndRebuildsOnlyTheBackground) {
  struct Case {
    const char* Name;
    TTesselColorMode Mode;
    TSize Size;
    TPoint Offset;
  };
  // Offset (-30, -20) on a shrink moves the page content up and left, off the new 60 by 40 canvas.
  const Case cases[] = {{"grow", TTesselColorMode::RGB8, {150, 100}, {10, 4}},
                        {"shrink", TTesselColorMode::RGB8, {60, 40}, {-30, -20}},
                        {"grow 16-bit", TTesselColorMode::RGB16, {130, 95}, {3, 2}}};
  const TColorRGB8 fill{11, 22, 33};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BuildDocument(c.Mode);
    const std::vector<uint8_t> layerPixels = ReadAll(*Layer->Pixel());
    // Read only where the background holds 8-bit pixels (the 16-bit case checks the fill).
    const TColorRGB8 corner =
        c.Mode == TTesselColorMode::RGB8 ? PixelAt<TColorRGB8>(*Background->Pixel(), 0, 0) : TColorRGB8{};
    // Only the background is rebuilt to the canvas size. Other layers keep their bitmaps unchanged
    // and are only moved by Offset.
    ASSERT_TRUE(TDocumentDataResizer(Doc.get()).Resize(c.Size.Width, c.Size.Height, c.Offset, fill));
    EXPECT_FALSE(Doc->Selection()->IsPresent());
    EXPECT_EQ(Doc->Width(), c.Size.Width);
    // Other layers move and keep every pixel, also those now off the canvas.
    EXPECT_EQ(Layer->Location(), (TFloatRect{float(10 + c.Offset.X), float(5 + c.Offset.Y), float(50 + c.Offset.X),
                                             float(35 + c.Offset.Y)}));
    EXPECT_EQ(ReadAll(*Layer->Pixel()), layerPixels);
    // The background has the canvas size, its pixels moved, the rest in the fill colour.
    EXPECT_EQ(Background->Location(), (TFloatRect{0, 0, float(c.Size.Width), float(c.Size.Height)}));
    EXPECT_EQ(Background->Pixel()->Width(), c.Size.Width);
    EXPECT_EQ(Background->Impasto()->Width(), c.Size.Width);
    if (c.Mode == TTesselColorMode::RGB16) {
      const TColorRGB16 f = PixelAt<TColorRGB16>(*Background->Pixel(), 0, 0);
      // In 16-bit mode the 8-bit fill colour reaches the new background through Channel8To16Table.
      EXPECT_EQ(f.B, Channel8To16Table[11]);
      EXPECT_EQ(f.R, Channel8To16Table[33]);
    } else if (c.Offset.X > 0) {
      EXPECT_EQ(PixelAt<TColorRGB8>(*Background->Pixel(), 0, 0).G, 22);
      // When growing, old background pixel (0, 0) reappears at the offset, and the newly exposed
      // corner holds the fill.
      const TColorRGB8 moved = PixelAt<TColorRGB8>(*Background->Pixel(), c.Offset.X, c.Offset.Y);
      EXPECT_EQ(moved.B, corner.B);
      EXPECT_EQ(moved.G, corner.G);
    } else {
      // When shrinking by 30, new pixel (0, 0) is old x 30, whose B is 30 * 2 = 60.
      EXPECT_EQ(PixelAt<TColorRGB8>(*Background->Pixel(), 0, 0).B, uint8_t(-c.Offset.X * 2));
    }
    EXPECT_EQ(Doc->Selections()->Get(0)->Location(),
              (TRect{5 + c.Offset.X, 5 + c.Offset.Y, 45 + c.Offset.X, 35 + c.Offset.Y}));
    EXPECT_EQ(Doc->Selections()->Get(0)->Mask()->Width(), 40);
    // The guides move by the same offset as the layers.
    EXPECT_EQ(Guides(), (std::vector<TTesselGuideItem>{V(30 + c.Offset.X), H(20 + c.Offset.Y), V(100 + c.Offset.X)}));
  }
}

TEST_F(DocumentGeometryTest, ResizeToTheSameSizeChangesNothing) {
  BuildDocument();
  const std::string before = State();
  // The fixture canvas is already 120 by 90, so even a nonzero offset changes nothing and returns
  // false.
  EXPECT_FALSE(TDocumentDataResizer(Doc.get()).Resize(120, 90, TPoint{5, 5}, TColorRGB8{}));
  EXPECT_EQ(State(), before);
}

TEST_F(DocumentGeometryTest, ScaleResamplesLayersSelectionsTextAndGuides) {
  BuildDocument();
  std::vector<uint8_t> percents;
  TDocumentDataScaler scaler(Doc.get());
  std::mutex percentsLock;  // reported from the scaling threads
  scaler.SetOnProgress([&](uint8_t P) {
    std::lock_guard lock(percentsLock);
    percents.push_back(P);
  });
  // Scaling 120 by 90 to 150 by 45 maps layer "a" at (10, 5, 50, 35) with its 40 by 30 bitmap to
  // (12.5, 2.5, 62.5, 17.5) with a 50 by 15 bitmap. Layer locations keep their fractions.
  ASSERT_TRUE(scaler.Scale(150, 45, TBitmapScaleQuality::Linear));  // 1.25 x 0.5
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  EXPECT_EQ(Doc->Width(), 150);
  EXPECT_EQ(Doc->Height(), 45);
  EXPECT_EQ(Doc->Dpi(), 72);
  EXPECT_EQ(Layer->Location(), (TFloatRect{12.5f, 2.5f, 62.5f, 17.5f}));
  EXPECT_EQ(Layer->Pixel()->Width(), 50);
  EXPECT_EQ(Layer->Pixel()->Height(), 15);
  EXPECT_EQ(Layer->Impasto()->Width(), 50);
  EXPECT_EQ(Background->Pixel()->Width(), 150);
  EXPECT_EQ(Text->FontSize(), 12);  // 12.5 to even
  EXPECT_EQ(Text->Pixel()->Width(), 36);
  // Saved selection rectangles are rounded half to even (2.5 to 2, 17.5 to 18), while their masks
  // scale like the layers to 50 by 15.
  EXPECT_EQ(Doc->Selections()->Get(0)->Location(), (TRect{6, 2, 56, 18}));  // 6.25, 2.5, 56.25, 17.5
  EXPECT_EQ(Doc->Selections()->Get(0)->Mask()->Width(), 50);
  EXPECT_EQ(Doc->Selections()->Get(0)->Mask()->Height(), 15);
  EXPECT_EQ(Guides(), (std::vector<TTesselGuideItem>{V(38), H(10), V(125)}));  // 37.5 to even
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(*std::max_element(percents.begin(), percents.end()), 100);
  // Scaling again to the size the document already has returns false.
  EXPECT_FALSE(TDocumentDataScaler(Doc.get()).Scale(150, 45, TBitmapScaleQuality::Linear));
}

TEST_F(DocumentGeometryTest, ScaledBitmapsKeepAtLeastOnePixel) {
  Doc = NewDocument(2000, 10);
  TPixelLayer* layer = AddPainted("a", 0, 0, 500, 10, [](int, int) { return Solid(1, 2, 3); });
  // A 500-wide layer scaled by 1/2000 would be 0.25 pixels wide; it keeps a width of 1.
  ASSERT_TRUE(TDocumentDataScaler(Doc.get()).Scale(1, 10, TBitmapScaleQuality::Nearest));
  EXPECT_EQ(layer->Pixel()->Width(), 1);
  EXPECT_EQ(layer->Pixel()->Height(), 10);
}

TEST_F(DocumentGeometryTest, ConvertChangesTheDepthOfLayersAndSavedSelections) {
  BuildDocument();
  TTesselBitmap* emptyMask = Doc->Selections()->Add()->Mask();
  ASSERT_TRUE(emptyMask->Empty());
  const TTesselColorFormat emptyFormat = emptyMask->ColorFormat();
  const TColorRGBA8 before = PixelAt<TColorRGBA8>(*Layer->Pixel(), 3, 4);
  // Converting to the mode the document already has returns false and keeps the active selection,
  // which a real conversion drops.
  EXPECT_FALSE(TDocumentDataConverter(Doc.get()).Convert(TTesselColorMode::RGB8));
  EXPECT_TRUE(Doc->Selection()->IsPresent());
  ASSERT_TRUE(TDocumentDataConverter(Doc.get()).Convert(TTesselColorMode::RGB16));
  EXPECT_EQ(Doc->Mode(), TTesselColorMode::RGB16);
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  EXPECT_EQ(Background->Pixel()->ColorFormat(), TTesselColorFormat::RGB16);
  EXPECT_EQ(Background->Impasto()->ColorFormat(), TTesselColorFormat::Impasto16);
  EXPECT_EQ(Layer->Pixel()->ColorFormat(), TTesselColorFormat::RGBA16);
  EXPECT_EQ(Text->Pixel()->ColorFormat(), TTesselColorFormat::RGBA16);
  EXPECT_EQ(PixelAt<TColorRGBA16>(*Layer->Pixel(), 3, 4).A, Channel8To16Table[before.A]);
  EXPECT_EQ(Doc->Selections()->Count(), 3);
  EXPECT_EQ(Doc->Selections()->Get(0)->Mask()->ColorFormat(), TTesselColorFormat::Gray16);
  // A saved selection with an empty mask gains the 16-bit gray format only if it already had a
  // format; a mask with format None stays None.
  EXPECT_EQ(emptyMask->ColorFormat(), emptyFormat == TTesselColorFormat::None ? TTesselColorFormat::None
                                                                             : TTesselColorFormat::Gray16);
  EXPECT_TRUE(TDocumentDataConverter(Doc.get()).Convert(TTesselColorMode::RGB8));
  EXPECT_EQ(Layer->Pixel()->ColorFormat(), TTesselColorFormat::RGBA8);
  // Going to 16 bits and back restores the 8-bit pixel exactly.
  EXPECT_EQ(Bits(PixelAt<TColorRGBA8>(*Layer->Pixel(), 3, 4)), Bits(before));
}

TEST_F(DocumentGeometryTest, UndoAndRedoRestoreEverything) {
  struct Case {
    const char* Name;
    std::function<bool(TDocumentData*)> Operation;
    TRecording Kind;
  };
  // Crop, grow, shrink and mode each leave their own recording kind. Scale leaves the same Canvas
  // kind as a resize.
  const Case cases[] = {
      {"crop", [](TDocumentData* D) { return TDocumentDataCropper(D).Crop(TRect{20, 10, 80, 50}); }, TRecording::Crop},
      {"canvas grow", [](TDocumentData* D) {
         return TDocumentDataResizer(D).Resize(150, 100, TResizeAnchor::Center, TColorRGB8{1, 2, 3});
       }, TRecording::Canvas},
      {"canvas shrink", [](TDocumentData* D) {
         return TDocumentDataResizer(D).Resize(70, 50, TResizeAnchor::BottomRight, TColorRGB8{1, 2, 3});
       }, TRecording::Canvas},
      {"scale", [](TDocumentData* D) { return TDocumentDataScaler(D).Scale(150, 45, TBitmapScaleQuality::Lanczos); },
       TRecording::Canvas},
      {"mode", [](TDocumentData* D) { return TDocumentDataConverter(D).Convert(TTesselColorMode::RGB16); }, TRecording::Mode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BuildDocument();
    // ExpectUndoAndRedo runs the operation and checks it against the given recording kind, so each
    // case starts from a freshly built document.
    ExpectUndoAndRedo([&] { return c.Operation(Doc.get()); }, c.Kind);
  }
}

}  // namespace
}  // namespace velvorin
