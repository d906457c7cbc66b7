/*
 * Tests the whole-document turns, flips and deskew, and the single-layer flip, on small documents.
 * The checks cover canvas size, layer locations against their bitmap sizes, where a marked pixel
 * lands, saved selections and guides. Each case builds its own document, through the
 * WholeDocumentTest helpers or NewDocument, before the operation runs. Refused or no-op operations
 * are checked by comparing the State() string before and after. The last test runs each operation
 * through ExpectUndoAndRedo with the TRecording kind that matches what its command records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "document/fonts/VectorBuffer.h"
#include "document/operations/Deskewer.h"
#include "document/operations/FreeRotator.h"
#include "document/operations/LayerMirror.h"
#include "document/operations/Mirror.h"
#include "document/operations/Rotator.h"
#include "document/operations/tests/WholeDocumentSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

class RotationTest : public WholeDocumentTest {
 protected:
  // Location extents are truncated to integers, so a layer's placement can be compared with its
  // bitmap size.
  static TSize SizeOf(TTesselBitmap& B) { return TSize{B.Width(), B.Height()}; }
  static TSize SizeOf(const TFloatRect& R) { return TSize{int32_t(R.Right - R.Left), int32_t(R.Bottom - R.Top)}; }
};

TEST_F(RotationTest, FillColoursByFormat) {
  struct Case {
    TTesselColorFormat Format;
    std::vector<uint8_t> Bytes;
  };
  const TColorRGB8 color{10, 20, 30};
  // The RGB16 fill is the colour widened through Channel8To16Table and stored low byte first.
  // Formats with alpha expect all zeros, so their fill is transparent.
  const uint16_t b16 = Channel8To16Table[10], g16 = Channel8To16Table[20], r16 = Channel8To16Table[30];
  const Case cases[] = {
      {TTesselColorFormat::Gray8, {0}},
      {TTesselColorFormat::RGB8, {10, 20, 30}},
      {TTesselColorFormat::RGBA8, {0, 0, 0, 0}},
      {TTesselColorFormat::Impasto8, {128, 128, 0}},
      {TTesselColorFormat::Gray16, {0, 0}},
      {TTesselColorFormat::RGB16,
       {uint8_t(b16), uint8_t(b16 >> 8), uint8_t(g16), uint8_t(g16 >> 8), uint8_t(r16), uint8_t(r16 >> 8)}},
      {TTesselColorFormat::RGBA16, {0, 0, 0, 0, 0, 0, 0, 0}},
      {TTesselColorFormat::Impasto16, {0x40, 0x40, 0x40, 0x40, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ColorFormatName(c.Format));
    const TBitmapTransformColor fill = RotationFillColor(c.Format, color);
    EXPECT_EQ(std::vector<uint8_t>(fill.Value(), fill.Value() + fill.Bpp()), c.Bytes);
  }
  // A format without pixels is rejected with ENotSupportedException instead of yielding a fill.
  try {
    RotationFillColor(TTesselColorFormat::None, color);
    FAIL() << "no exception";
  } catch (const ENotSupportedException& e) {
    EXPECT_STREQ(e.what(), "Unsupported clear format None");
  }
}

TEST_F(RotationTest, FreeRotateGrowsTheCanvasAndTurnsEveryLayer) {
  struct Case {
    int16_t Angle;
    TBitmapTransformQuality Quality;
  };
  const Case cases[] = {{30, TBitmapTransformQuality::Linear}, {-90, TBitmapTransformQuality::Nearest},
                        {0, TBitmapTransformQuality::Nearest}};
  const TColorRGB8 fill{1, 2, 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Angle);
    BuildDocument();
    ASSERT_TRUE(TDocumentDataFreeRotator(Doc.get()).FreeRotate(c.Angle, c.Quality, fill));
    EXPECT_FALSE(Doc->Selection()->IsPresent());
    const TSize canvas{Doc->Width(), Doc->Height()};
    // The expected canvas is the bounding box of the turned 120 x 90 page. At 30 degrees, 120 x
    // 0.866 + 90 x 0.5 gives about 149 wide and 90 x 0.866 + 120 x 0.5 about 138 high. At -90 the
    // absolute angle gives 90 x 120. The 2.01 tolerance allows for rounding.
    const double r = std::abs(c.Angle) * std::numbers::pi / 180;
    EXPECT_NEAR(canvas.Width, 120 * std::cos(r) + 90 * std::sin(r), 2.01);
    EXPECT_NEAR(canvas.Height, 90 * std::cos(r) + 120 * std::sin(r), 2.01);
    // The background covers the new canvas; other layers have their turned size.
    EXPECT_EQ(Background->Location(), (TFloatRect{0, 0, float(canvas.Width), float(canvas.Height)}));
    EXPECT_EQ(SizeOf(*Background->Pixel()), canvas);
    EXPECT_EQ(SizeOf(*Background->Impasto()), canvas);
    // Layers other than the background keep their own turned size instead of the canvas size. The
    // text layer is among them and is a pixel layer afterwards.
    for (TPixelLayer* layer : {Layer, Far, static_cast<TPixelLayer*>(Text)})
      EXPECT_EQ(SizeOf(layer->Location()), SizeOf(*layer->Pixel()));
    EXPECT_EQ(SizeOf(*Layer->Impasto()), SizeOf(*Layer->Pixel()));
    EXPECT_EQ(Text->Style(), TLayerStyle::Pixel);
    TSelectionItem* s1 = Doc->Selections()->Get(0);
    const TRect& l = s1->Location();
    EXPECT_EQ((TSize{l.Width(), l.Height()}), SizeOf(*s1->Mask()));
    EXPECT_EQ(Guides(), (std::vector<TTesselGuideItem>{V(30), H(20), V(100)}));
    if (c.Angle == 30) {
      // Corners no pixel covers: the fill colour, transparent, flat relief.
      const TColorRGB8 corner = PixelAt<TColorRGB8>(*Background->Pixel(), 0, 0);
      EXPECT_EQ(corner.B, 1);
      EXPECT_EQ(corner.R, 3);
      EXPECT_EQ(PixelAt<TColorRGBA8>(*Layer->Pixel(), 0, 0).A, 0);
      EXPECT_EQ(PixelAt<TColorImp8>(*Layer->Impasto(), 0, 0).X, 128);
    }
    if (c.Angle == 0) {
      // A zero angle leaves the canvas and the layer placement as built.
      EXPECT_EQ(canvas, (TSize{120, 90}));
      EXPECT_EQ(Layer->Location(), (TFloatRect{10, 5, 50, 35}));
      EXPECT_EQ(PixelAt<TColorRGBA8>(*Layer->Pixel(), 3, 4).B, 18);
    }
  }
}

// A layer painted as the background under it still lies over the same background
// pixels after the turn.
TEST_F(RotationTest, FreeRotatePlacesLayersWithTheCanvas) {
  Doc = NewDocument(200, 150);
  // Each background pixel holds its own coordinates (blue X, green Y), and the copy layer repeats
  // the values beneath it. After any turn, the layer's centre should therefore match the
  // background pixel under it.
  auto value = [](int X, int Y) { return TColorRGB8{uint8_t(X), uint8_t(Y), 0}; };
  ASSERT_TRUE(Doc->Layer()->NewBackground("Background", TColorRGB8{}, TLayerColor::Default()));
  TPixelLayer* background = Doc->Layer()->GetLayer(0);
  Paint<TColorRGB8>(*background->Pixel(), value);
  TPixelLayer* layer = AddPainted("copy", 120, 30, 50, 60, [&](int X, int Y) {
    const TColorRGB8 c = value(X + 120, Y + 30);
    return Solid(c.B, c.G, c.R);
  });
  // The three turns accumulate on one document, each starting from the result of the last.
  for (int16_t angle : {17, -40, 90}) {
    SCOPED_TRACE(angle);
    ASSERT_TRUE(TDocumentDataFreeRotator(Doc.get()).FreeRotate(angle, TBitmapTransformQuality::Nearest, TColorRGB8{}));
    const int32_t cx = layer->Pixel()->Width() / 2, cy = layer->Pixel()->Height() / 2;
    const TColorRGBA8 mine = PixelAt<TColorRGBA8>(*layer->Pixel(), cx, cy);
    const TColorRGB8 under = PixelAt<TColorRGB8>(*background->Pixel(), int32_t(layer->Location().Left) + cx,
                                                 int32_t(layer->Location().Top) + cy);
    EXPECT_EQ(mine.A, 255);
    // A difference of up to 2 per channel is allowed between the layer and the background beneath
    // it.
    EXPECT_NEAR(mine.B, under.B, 2);
    EXPECT_NEAR(mine.G, under.G, 2);
  }
}

TEST_F(RotationTest, QuarterTurns) {
  struct Case {
    TBitmapRotateAngle Angle;
    TSize Canvas;
    TFloatRect Location;          // of the 50 x 40 layer at (10, 20)
    TRect Saved;                  // of the 20 x 10 saved selection at (200, 100)
    std::vector<TTesselGuideItem> Guides;  // from V 30, H 50
    TPoint Moved;                 // where the layer's pixel (0, 0) went in its bitmap
  };
  // Worked for CW90: the 300 x 200 canvas becomes 200 x 300. The layer spanning y 20..60 gets left
  // 200 - 60 = 140 and top 10, its 50 x 40 bitmap becomes 40 x 50, and its pixel (0, 0) lands at
  // (39, 0). The saved selection spanning y 100..110 moves to x 200 - 110 = 90.
  const Case cases[] = {
      {TBitmapRotateAngle::CW90, {200, 300}, {140, 10, 180, 60}, {90, 200, 100, 220}, {H(30), V(150)}, {39, 0}},
      {TBitmapRotateAngle::CW180, {300, 200}, {240, 140, 290, 180}, {80, 90, 100, 100}, {V(270), H(150)}, {49, 39}},
      {TBitmapRotateAngle::CW270, {200, 300}, {20, 240, 60, 290}, {100, 80, 110, 100}, {H(270), V(50)}, {0, 49}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Angle));
    Doc = NewDocument(300, 200);
    TPixelLayer* layer = AddPainted("a", 10, 20, 50, 40, [](int X, int Y) {
      return X == 0 && Y == 0 ? Solid(1, 2, 3) : Solid(200, 200, 200);
    });
    Doc->Selections()->Add("s", TRect{200, 100, 220, 110});
    Doc->Grid()->AddGuide(30, TTesselGuideOrientation::Vertical);
    Doc->Grid()->AddGuide(50, TTesselGuideOrientation::Horizontal);
    // A live selection is set up so the test can check that the turn drops it.
    Doc->Selection()->CreateMask(TColorGray16{32768});
    ASSERT_TRUE(TDocumentDataRotator(Doc.get()).Rotate(c.Angle));
    EXPECT_FALSE(Doc->Selection()->IsPresent());
    EXPECT_EQ((TSize{Doc->Width(), Doc->Height()}), c.Canvas);
    EXPECT_EQ(layer->Location(), c.Location);
    EXPECT_EQ(SizeOf(layer->Location()), SizeOf(*layer->Pixel()));
    EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), c.Moved.X, c.Moved.Y).B, 1);
    EXPECT_EQ(Doc->Selections()->Get(0)->Location(), c.Saved);
    EXPECT_EQ(Guides(), c.Guides);
  }
}

TEST_F(RotationTest, Flips) {
  struct Case {
    TBitmapMirrorKind Kind;
    TFloatRect Location;  // of the 50 x 40 layer at (10, 20) on 300 x 200
    TRect Saved;          // of the 20 x 10 saved selection at (200, 100)
    std::vector<TTesselGuideItem> Guides;
    TPoint Moved;
  };
  // A vertical flip mirrors y within 200: the layer spanning 20..60 moves to 140..180, and its
  // pixel (0, 0) moves to row 39. A horizontal flip mirrors x within 300 and puts the layer at
  // 240..290.
  const Case cases[] = {
      {TBitmapMirrorKind::Vertical, {10, 140, 60, 180}, {200, 90, 220, 100}, {V(30), H(150)}, {0, 39}},
      {TBitmapMirrorKind::Horizontal, {240, 20, 290, 60}, {80, 100, 100, 110}, {V(270), H(50)}, {49, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Kind));
    Doc = NewDocument(300, 200);
    ASSERT_TRUE(Doc->Layer()->NewBackground("Background", TColorRGB8{1, 1, 1}, TLayerColor::Default()));
    TPixelLayer* layer = AddPainted("a", 10, 20, 50, 40, [](int X, int Y) {
      return X == 0 && Y == 0 ? Solid(1, 2, 3) : Solid(200, 200, 200);
    });
    Doc->Selections()->Add("s", TRect{200, 100, 220, 110});
    Doc->Grid()->AddGuide(30, TTesselGuideOrientation::Vertical);
    Doc->Grid()->AddGuide(50, TTesselGuideOrientation::Horizontal);
    ASSERT_TRUE(TDocumentDataMirror(Doc.get()).Mirror(c.Kind));
    EXPECT_EQ(layer->Location(), c.Location);
    // The background still covers the whole canvas.
    EXPECT_EQ(Doc->Layer()->GetLayer(0)->Location(), (TFloatRect{0, 0, 300, 200}));
    EXPECT_EQ(PixelAt<TColorRGBA8>(*layer->Pixel(), c.Moved.X, c.Moved.Y).B, 1);
    EXPECT_EQ(Doc->Selections()->Get(0)->Location(), c.Saved);
    EXPECT_EQ(Guides(), c.Guides);
  }
}

TEST_F(RotationTest, LayerFlip) {
  BuildDocument();
  struct Case {
    const char* Name;
    int32_t Index;
    bool Result;
  };
  // The group at 4 and the missing index 9 are refused, while the text layer and the background
  // flip. Later cases run on the results of earlier ones.
  const Case cases[] = {{"group", 4, false}, {"no layer", 9, false}, {"text", 3, true}, {"background", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Set before each snapshot so that State() includes a live selection.
    Doc->Selection()->CreateMask(TColorGray16{32768});
    const std::string before = State();
    const bool result = TLayerMirror(Doc.get(), c.Index).Mirror(TBitmapMirrorKind::Horizontal);
    EXPECT_EQ(result, c.Result);
    // A refused flip must leave the document exactly as it was.
    if (!result) EXPECT_EQ(State(), before);
  }
  EXPECT_EQ(Text->Style(), TLayerStyle::Pixel);
  EXPECT_EQ(Text->Location(), (TFloatRect{60, 60, 90, 70}));  // 30 x 10 at (30, 60) of 120
  EXPECT_EQ(Background->Location(), (TFloatRect{0, 0, 120, 90}));
  EXPECT_EQ(PixelAt<TColorRGB8>(*Background->Pixel(), 119, 0).B, 0);  // x = 0 went right
}

TEST_F(RotationTest, DeskewTurnsAPageStraight) {
  NewPage(360, 260, 3);
  TDocumentDataDeskewer deskewer(Doc.get());
  std::vector<uint8_t> percents;
  deskewer.SetOnProgress([&](uint8_t P) { percents.push_back(P); });
  // Manual mode with up to 5 degrees and threshold 128, filling uncovered corners with white.
  // Afterwards the canvas is wider, a fresh detection finds under half a degree, the corner shows
  // the fill, and the progress percents never go backwards.
  ASSERT_TRUE(deskewer.Deskew(TBitmapTransformQuality::Nearest, false, 5, 128, TColorRGB8{255, 255, 255}));
  EXPECT_GT(Doc->Width(), 360);
  EXPECT_NEAR(TDocumentDataDeskewer(Doc.get()).DetectSkew(false, 5, 128), 0.0, 0.5);
  EXPECT_EQ(PixelAt<TColorRGB8>(*Doc->Layer()->GetLayer(0)->Pixel(), 0, 0).G, 255);  // the fill colour
  ASSERT_FALSE(percents.empty());
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
}

// Nothing to straighten: no turn, no change (the command's defaults find no dark
// pixel at all).
TEST_F(RotationTest, DeskewWithoutSkewChangesNothing) {
  struct Case {
    const char* Name;
    double Degrees;
    int32_t MaxAngle, Threshold;
    bool Auto;
  };
  // In every case Deskew returns false and leaves State() unchanged: the default settings, a
  // straight page, a 0.3-degree tilt, a zero angle range, and an automatic run on a page painted
  // in one colour.
  const Case cases[] = {{"defaults", 3, 1, 0, false},
                        {"straight page", 0, 5, 128, false},
                        {"under half a degree", 0.3, 5, 128, false},
                        {"no angle range", 3, 0, 128, false},
                        {"uniform page", 0, 5, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    NewPage(300, 200, c.Degrees);
    // Paints the whole page in one dark colour for the uniform case.
    if (c.Auto) Paint<TColorRGB8>(*Doc->Layer()->GetLayer(0)->Pixel(), [](int, int) { return TColorRGB8{9, 9, 9}; });
    const std::string before = State();
    EXPECT_FALSE(TDocumentDataDeskewer(Doc.get()).Deskew(TBitmapTransformQuality::Nearest, c.Auto, c.MaxAngle,
                                                         c.Threshold, TColorRGB8{255, 255, 255}));
    EXPECT_EQ(State(), before);
  }
}

TEST_F(RotationTest, UndoAndRedoRestoreEverything) {
  struct Case {
    const char* Name;
    std::function<bool(TDocumentData*)> Operation;
    TRecording Kind;
  };
  // Operations that change the size use the Canvas recording. The flips use Mirror, which leaves
  // the document snapshot out of the recorded entries.
  const Case cases[] = {
      {"free rotate", [](TDocumentData* D) {
         return TDocumentDataFreeRotator(D).FreeRotate(25, TBitmapTransformQuality::Linear, TColorRGB8{9, 8, 7});
       }, TRecording::Canvas},
      {"quarter turn", [](TDocumentData* D) { return TDocumentDataRotator(D).Rotate(TBitmapRotateAngle::CW90); },
       TRecording::Canvas},
      {"half turn", [](TDocumentData* D) { return TDocumentDataRotator(D).Rotate(TBitmapRotateAngle::CW180); },
       TRecording::Canvas},
      {"flip", [](TDocumentData* D) { return TDocumentDataMirror(D).Mirror(TBitmapMirrorKind::Vertical); },
       TRecording::Mirror},
      {"flip layer", [](TDocumentData* D) { return TLayerMirror(D, 1).Mirror(TBitmapMirrorKind::Horizontal); },
       TRecording::Mirror},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BuildDocument();
    // Each operation runs on a freshly built document, and ExpectUndoAndRedo receives the
    // recording kind that belongs to it.
    ExpectUndoAndRedo([&] { return c.Operation(Doc.get()); }, c.Kind);
  }
  // Deskew gets its own tilted page with a saved selection. It runs in automatic mode with
  // threshold 0 and is recorded like the canvas commands.
  NewPage(300, 200, -3);
  Doc->Selections()->Add("s", TRect{10, 10, 50, 40});
  ExpectUndoAndRedo(
      [&] {
        return TDocumentDataDeskewer(Doc.get()).Deskew(TBitmapTransformQuality::Linear, true, 5, 0, TColorRGB8{});
      },
      TRecording::Canvas);
}

}  // namespace
}  // namespace velvorin
