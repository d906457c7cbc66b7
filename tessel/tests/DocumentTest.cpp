/*
 * Unit tests for the document, its grid settings and its layer collection, built on the engine
 * test fixture that starts a memory manager before each test. DocumentTest gives every test a 200
 * x 100 RGB8 document, and AddLayer appends sized bitmap layers to it. Transformation setters only
 * take effect once ApplyTransformation is on; until then the matrix stays at identity and no
 * change event fires. LayerDrawTest draws one 8 x 8 layer, painted so each pixel encodes its own
 * position, into a zeroed 32 x 32 buffer. Its checks turn document coordinates into buffer and
 * source coordinates, so a misplaced pixel shows as a wrong code.
 */
#include "tessel/Document.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "tessel/BitmapLayer.h"
#include "tessel/Composite.h"
#include "tessel/Parallel.h"
#include "tessel/tests/EngineTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;
using F = TTesselColorFormat;
using CM = TTesselColorMode;

// A fresh grid starts with no elements set. Setting a perspective spacing of 5 reads back as 10.
// Colour index 3 addresses the vertical perspective colour, and its R reads 3, the last of the
// three values given.
TEST(GridTest, DefaultsAndStores) {
  TTesselGrid g;
  EXPECT_EQ(g.Elements(), 0);
  EXPECT_EQ(g.GridSize(), 15);
  EXPECT_EQ(g.GuidesColor().B, 255);
  EXPECT_EQ(g.GuidesColor().R, 0);
  EXPECT_EQ(g.PerspectiveHColor().G, 191);
  EXPECT_EQ(g.PerspectivePoint2(), (TPoint{255, 255}));
  EXPECT_EQ(g.PerspectiveSpacing(), 100);
  g.SetPerspectiveSpacing(5);
  EXPECT_EQ(g.PerspectiveSpacing(), 10);
  g.SetColor(3, TColorRGB8{1, 2, 3});
  EXPECT_EQ(g.PerspectiveVColor().R, 3);
  g.SetElements(GridElementBit(TTesselGridElement::Guides));
  EXPECT_TRUE(g.Has(TTesselGridElement::Guides));
  EXPECT_FALSE(g.Has(TTesselGridElement::Grid));
}

// Doc is reset before the base TearDown, so the document and its bitmaps are destroyed while the
// memory fixture set up in EngineTest is still in place.
class DocumentTest : public EngineTest {
 protected:
  void TearDown() override {
    Doc.reset();
    EngineTest::TearDown();
  }
  // The layer is created empty by the collection's Add and only gets pixels from SetSize.
  TTesselBitmapLayer* AddLayer(int W, int H, F Format) {
    auto* layer = Doc->Layers()->Add<TTesselBitmapLayer>();
    layer->SetSize(W, H, Format);
    return layer;
  }
  std::unique_ptr<TTesselDocument> Doc = std::make_unique<TTesselDocument>(nullptr, 200, 100, 72, CM::RGB8);
};

// A default-built document has no colour mode and no layers, and it is not valid. An Adjust with
// unchanged values raises no second OnAdjust. A resolution of 0 makes the document invalid again.
TEST_F(DocumentTest, CreationAdjustAndValidity) {
  TTesselDocument blank;
  EXPECT_FALSE(blank.Valid());
  EXPECT_TRUE(blank.Empty());
  EXPECT_EQ(blank.ColorMode(), CM::None);
  EXPECT_EQ(blank.Layers()->Document(), &blank);
  int adjusts = 0;
  blank.SetOnAdjust([&](TTesselPersistent* Sender) {
    EXPECT_EQ(Sender, &blank);
    ++adjusts;
  });
  blank.Adjust(10, 20, 300, CM::RGB16);
  blank.Adjust(10, 20, 300, CM::RGB16);
  EXPECT_EQ(adjusts, 1);
  EXPECT_TRUE(blank.Valid());
  EXPECT_TRUE(blank.Empty());
  blank.Adjust(10, 20, 0, CM::RGB16);
  EXPECT_FALSE(blank.Valid());

  EXPECT_TRUE(Doc->Valid());
  AddLayer(10, 10, F::RGBA8);
  EXPECT_FALSE(Doc->Empty());
}

// The callback fires even when the index does not change, so the first call reports (0, 0).
TEST_F(DocumentTest, ActiveLayerReportsEverySet) {
  std::vector<std::pair<int, int>> seen;
  Doc->SetOnActiveLayerChanged([&](TTesselPersistent*, int32_t O, int32_t N) { seen.emplace_back(O, N); });
  Doc->SetActiveLayer(0);
  Doc->SetActiveLayer(7);  // not checked against the layer count
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {0, 7}}));
  EXPECT_EQ(Doc->ActiveLayer(), 7);
}

// The format is moved to the depth of the mode while its kind is kept. For example, RGBA8 under
// RGB16 becomes RGBA16, and RGB16 under RGB8 becomes RGB8. Mode None, or format None, gives None.
TEST_F(DocumentTest, AdjustColorFormatTable) {
  EXPECT_EQ(TTesselDocument::AdjustColorFormat(CM::RGB16, F::Impasto8), F::Impasto16);
  EXPECT_EQ(TTesselDocument::AdjustColorFormat(CM::None, F::RGBA8), F::None);
  EXPECT_EQ(TTesselDocument::AdjustColorFormat(CM::RGB8, F::Gray16), F::Gray8);
  EXPECT_EQ(TTesselDocument::AdjustColorFormat(CM::RGB8, F::RGB16), F::RGB8);
  EXPECT_EQ(TTesselDocument::AdjustColorFormat(CM::RGB16, F::RGBA8), F::RGBA16);
  EXPECT_EQ(TTesselDocument::AdjustColorFormat(CM::RGB16, F::None), F::None);
}

// A new relief plane has the layer's width and a flat value in every pixel, shown here at the last
// pixel (69, 9). Under an 8-bit layer that value is X = Y = 128 and M = 0.
TEST_F(DocumentTest, ImpastoIsAddedFlatAndFoundByTheDocument) {
  auto* layer = AddLayer(70, 10, F::RGBA8);
  EXPECT_FALSE(Doc->HasImpasto());
  EXPECT_FALSE(layer->HasImpasto());
  EXPECT_EQ(layer->GetImpastoFormat(), F::Impasto8);
  layer->AddImpasto();
  EXPECT_TRUE(layer->HasImpasto());
  EXPECT_TRUE(Doc->HasImpasto());
  EXPECT_TRUE(Doc->Impasto()->Initialized());
  EXPECT_EQ(layer->Impasto()->Width(), 70);
  const auto flat = PixelAt<TColorImp8>(*layer->Impasto(), 69, 9);
  EXPECT_EQ(flat.X, 128);
  EXPECT_EQ(flat.Y, 128);
  EXPECT_EQ(flat.M, 0);
  auto* deep = AddLayer(5, 5, F::RGB16);
  // A resize with the Impasto option builds the relief at the layer's depth, and reading (5, 5)
  // shows the plane follows the new 6 x 6 size.
  deep->SetSize(6, 6, F::RGB16, BitmapLayerOptionBit(TTesselBitmapLayerOption::Impasto));
  EXPECT_EQ(deep->Impasto()->ColorFormat(), F::Impasto16);
  EXPECT_EQ(PixelAt<TColorImp16>(*deep->Impasto(), 5, 5).X, 16448);
}

// SetLocation puts the corners in order, so {30, 40, 5, 7} is stored as {5, 7, 30, 40}, and
// Position follows the top-left corner.
TEST_F(DocumentTest, SetSizePlacesTheLayerAtTheOrigin) {
  auto* layer = AddLayer(10, 10, F::RGBA8);
  layer->SetLocation(TFloatRect{30, 40, 5, 7});
  EXPECT_EQ(layer->Location(), (TFloatRect{5, 7, 30, 40}));
  EXPECT_EQ(layer->Position(), (TFloatPoint{5, 7}));
  // A resize moves the layer back to the origin with its native size as the location. A resize to
  // format None is ignored.
  layer->SetSize(64, 32, F::RGBA8);
  EXPECT_EQ(layer->Location(), (TFloatRect{0, 0, 64, 32}));
  EXPECT_EQ(layer->Position(), (TFloatPoint{0, 0}));
  EXPECT_EQ(layer->GetNativeSize(), (TSize{64, 32}));
  layer->SetSize(1, 1, F::None);  // refused
  EXPECT_EQ(layer->Pixel()->Width(), 64);
}

// SetApplyTransformation builds the matrix without raising OnChange. A 90 degree angle puts 1 at
// [1][0]. The source rectangle of a 10 x 10 layer runs to 9, its last pixel index.
TEST_F(DocumentTest, TransformationSettersWaitForApplyTransformation) {
  auto* layer = AddLayer(10, 10, F::RGBA8);
  int changes = 0, collectionChanges = 0;
  layer->SetOnChange([&](TTesselPersistent*) { ++changes; });
  Doc->Layers()->SetOnChange([&](TTesselPersistent*) { ++collectionChanges; });
  layer->SetAngle(90);
  EXPECT_EQ(layer->Transformation()->Matrix(), IdentityMatrix);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(collectionChanges, 0);
  layer->SetApplyTransformation(true);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(layer->Transformation()->TransformValid());
  EXPECT_NEAR(layer->Transformation()->Matrix()[1][0], 1, 1e-6);
  EXPECT_EQ(layer->Transformation()->SrcRect(), (TFloatRect{0, 0, 9, 9}));
  // Once transformation is applied, a setter notifies both the layer and its collection, once
  // each.
  layer->SetPosition(TFloatPoint{3, 4});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(collectionChanges, 1);
}

// The point is scaled about the pivot and then shifted by the position. For example, (6, 5)
// becomes 5 + 2 * (6 - 5) + 10 = 17 on x.
TEST_F(DocumentTest, TransformationIsBuiltAboutThePivot) {
  TTesselTransformationLayer plain(Doc->Layers());
  plain.SetPivotPoint(TFloatPoint{5, 5});
  plain.SetScaling(TFloatPoint{2, 2});
  plain.SetPosition(TFloatPoint{10, 0});
  plain.SetApplyTransformation(true);
  // (5, 5) stays at the pivot, moved by the position.
  const TFloatPoint p = plain.Transformation()->TransformPoint({5, 5});
  EXPECT_EQ(p, (TFloatPoint{15, 5}));
  EXPECT_EQ(plain.Transformation()->TransformPoint({6, 5}), (TFloatPoint{17, 5}));
  // A layer without a bitmap reports a native size of 1 x 1.
  EXPECT_EQ(plain.GetNativeSize(), (TSize{1, 1}));
  // The reset zeroes the pivot but keeps the position, so (6, 5) maps to (16, 5).
  plain.ResetTransformation();
  EXPECT_EQ(plain.PivotPoint(), (TFloatPoint{0, 0}));
  EXPECT_EQ(plain.Position(), (TFloatPoint{10, 0}));
  EXPECT_EQ(plain.Transformation()->TransformPoint({6, 5}), (TFloatPoint{16, 5}));
}

// For a bitmap layer, the reset keeps the pivot, clears scaling and angle, takes the position from
// the location's top-left corner (7, 8), and raises exactly one change.
TEST_F(DocumentTest, BitmapLayerResetKeepsThePivotAndTakesTheLocation) {
  auto* layer = AddLayer(10, 10, F::RGBA8);
  layer->SetLocation(TFloatRect{7, 8, 17, 18});
  layer->SetPivotPoint(TFloatPoint{2, 3});
  layer->SetScaling(TFloatPoint{3, 3});
  layer->SetAngle(10);
  layer->SetPosition(TFloatPoint{100, 100});
  int changes = 0;
  layer->SetOnChange([&](TTesselPersistent*) { ++changes; });
  layer->ResetTransformation();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(layer->PivotPoint(), (TFloatPoint{2, 3}));
  EXPECT_EQ(layer->Scaling(), (TFloatPoint{1, 1}));
  EXPECT_EQ(layer->Angle(), 0);
  EXPECT_EQ(layer->Position(), (TFloatPoint{7, 8}));
}

// The collection's Assign copies each layer's pixels, its transformation settings and its location
// into another document's collection.
TEST_F(DocumentTest, AssignCopiesPixelsAndTransformation) {
  auto* source = AddLayer(70, 5, F::RGBA8);
  Paint<uint32_t>(*source->Pixel(), Code);
  source->SetAngle(30);
  source->SetApplyTransformation(true);
  source->SetLocation(TFloatRect{1, 2, 71, 7});
  TTesselDocument other(nullptr, 200, 100, 72, CM::RGB8);
  other.Layers()->Assign(Doc->Layers());
  ASSERT_EQ(other.Layers()->Count(), 1);
  auto* copy = dynamic_cast<TTesselBitmapLayer*>(other.Layers()->Items(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(PixelAt<uint32_t>(*copy->Pixel(), 69, 4), Code(69, 4));
  EXPECT_TRUE(copy->ApplyTransformation());
  EXPECT_EQ(copy->Angle(), 30);
  EXPECT_EQ(copy->Location(), (TFloatRect{1, 2, 71, 7}));
  // The location setter moved Position without rebuilding; the copy was prepared.
  source->PrepareTransformation();
  EXPECT_EQ(copy->Transformation()->Matrix(), source->Transformation()->Matrix());
  // Copy-on-write: painting the copy leaves the source.
  TTesselBitmapHelper::FillRect8(*copy->Pixel(), 0, 0, 70, 5, 0);
  EXPECT_EQ(PixelAt<uint32_t>(*source->Pixel(), 69, 4), Code(69, 4));
}

// Raw blending makes each drawn pixel equal to its source value, so a Code value read from Dst
// names the source pixel it came from.
class LayerDrawTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    Layer = AddLayer(8, 8, F::RGBA8);
    Paint<uint32_t>(*Layer->Pixel(), Code);
    Layer->Pixel()->SetBlendMode(TTesselBlendMode::Raw);
    Dst.SetSize(32, 32, F::RGBA8);
    std::memset(Dst.Bits(), 0, size_t(Dst.Size()));
  }
  uint32_t At(int X, int Y) { return BufferPixel<uint32_t>(Dst, X, Y); }

  TTesselBitmapLayer* Layer = nullptr;
  TTesselBuffer Dst;
};

// The location rounds to (10, 21). Because the clip starts at (5, 15), source (0, 0) lands at
// buffer (5, 6) and source (7, 7) at (12, 13).
TEST_F(LayerDrawTest, PlainDrawAtTheRoundedLocation) {
  Layer->SetLocation(TFloatRect{10.4f, 20.6f, 18.4f, 28.6f});
  // The destination covers document (5, 15) onwards.
  Layer->Draw(&Dst, nullptr, TRect{5, 15, 37, 47});
  EXPECT_EQ(At(5, 6), Code(0, 0));
  EXPECT_EQ(At(12, 13), Code(7, 7));
  EXPECT_EQ(At(4, 6), 0u);
  EXPECT_EQ(At(13, 13), 0u);
}

// At location (-3, -2), buffer (0, 0) shows source (3, 2). Buffer x = 5 lies past the layer's
// right edge and stays empty.
TEST_F(LayerDrawTest, PlainDrawOfAPartlyCoveredClip) {
  Layer->SetLocation(TFloatRect{-3, -2, 5, 6});
  // Reached as any layer of the collection, as the document's renderer reaches it.
  TTesselCustomLayer* any = Doc->Layers()->Items(0);
  any->Draw(&Dst, nullptr, TRect{0, 0, 32, 32});
  EXPECT_EQ(At(0, 0), Code(3, 2));
  EXPECT_EQ(At(4, 5), Code(7, 7));
  EXPECT_EQ(At(5, 0), 0u);
}

// A layer at the int32 limit, as a damaged file or a far drag can place it (floats
// there step by 256): drawn at its place, its distances from the corner taken without
// overflow.
TEST_F(LayerDrawTest, PlainDrawOfALayerAtTheIntegerLimit) {
  // The clip starts at (INT32_MIN + 2, INT32_MIN + 1), so buffer (0, 0) shows source (2, 1) and
  // buffer (31, 31) shows source (33, 32).
  auto* far = AddLayer(256, 256, F::RGBA8);
  Paint<uint32_t>(*far->Pixel(), Code);
  far->Pixel()->SetBlendMode(TTesselBlendMode::Raw);
  const float limit = float(INT32_MIN);
  far->SetLocation(TFloatRect{limit, limit, limit + 256, limit + 256});
  far->Draw(&Dst, nullptr, TRect{INT32_MIN + 2, INT32_MIN + 1, INT32_MIN + 34, INT32_MIN + 33});
  EXPECT_EQ(At(0, 0), Code(2, 1));
  EXPECT_EQ(At(31, 31), Code(33, 32));
  // Far away from it nothing is drawn.
  std::memset(Dst.Bits(), 0, size_t(Dst.Size()));
  far->Draw(&Dst, nullptr, TRect{0, 0, 32, 32});
  EXPECT_EQ(At(0, 0), 0u);
}

// With master alpha 0, neither the pixel buffer nor the relief buffer is written.
TEST_F(LayerDrawTest, ZeroMasterAlphaDrawsNothingNotEvenRelief) {
  Layer->AddImpasto();
  TTesselBuffer relief;
  relief.SetSize(32, 32, F::Impasto8);
  std::memset(relief.Bits(), 0, size_t(relief.Size()));
  Layer->Pixel()->SetMasterAlpha(0);
  Layer->Draw(&Dst, &relief, TRect{0, 0, 32, 32});
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(relief.Bits()[0], 0);
  Layer->Pixel()->SetMasterAlpha(255);
  Layer->Impasto()->SetBlendMode(TTesselBlendMode::Raw);
  // With a null pixel target only the relief is drawn, and Raw blending copies the flat value into
  // it.
  Layer->Draw(nullptr, &relief, TRect{0, 0, 32, 32});
  EXPECT_EQ(relief.Bits()[0], 128);  // flat relief X
  EXPECT_EQ(At(0, 0), 0u);
}

// The target here is a bitmap rather than a plain buffer. Because the clip is its whole extent,
// document and bitmap coordinates are the same.
TEST_F(LayerDrawTest, PlainDrawIntoATiledBitmap) {
  TTesselBitmap tiled;
  tiled.SetSize(100, 100, F::RGBA8);
  Layer->SetLocation(TFloatRect{60, 61, 68, 69});
  Layer->Draw(&tiled, nullptr, TRect{0, 0, 100, 100});
  EXPECT_EQ(PixelAt<uint32_t>(tiled, 60, 61), Code(0, 0));
  EXPECT_EQ(PixelAt<uint32_t>(tiled, 67, 68), Code(7, 7));
  EXPECT_EQ(PixelAt<uint32_t>(tiled, 68, 68), 0u);
}

// The default pivot is (0, 0), so source pixel s covers document 4 + 2s to 5 + 2s. For example,
// buffer (17, 17) maps back to (17 - 4) / 2 = 6.
TEST_F(LayerDrawTest, TransformedDrawScalesAboutThePivot) {
  Layer->SetPosition(TFloatPoint{4, 4});
  Layer->SetScaling(TFloatPoint{2, 2});
  Layer->SetApplyTransformation(true);
  Layer->Draw(&Dst, nullptr, TRect{0, 0, 32, 32});
  EXPECT_EQ(At(4, 4), Code(0, 0));
  EXPECT_EQ(At(5, 5), Code(0, 0));
  EXPECT_EQ(At(6, 5), Code(1, 0));
  EXPECT_EQ(At(17, 17), Code(6, 6));
  EXPECT_EQ(At(3, 4), 0u);
  // Drawing a clip that starts inside the layer: pixel (0, 0) is document (10, 12).
  std::memset(Dst.Bits(), 0, size_t(Dst.Size()));
  // Buffer (0, 0) is document (10, 12), which maps back to source ((10 - 4) / 2, (12 - 4) / 2) =
  // (3, 4).
  Layer->Draw(&Dst, nullptr, TRect{10, 12, 42, 44});
  EXPECT_EQ(At(0, 0), Code(3, 4));
}

TEST_F(LayerDrawTest, TransformedDrawOfAStronglyReducedLayerFarAway) {
  // 400 x 1 source columns reduced a hundredfold at x = 600000: the inverse mapping
  // multiplies destination coordinates of 600000 by 409600 (20.12 fixed point).
  auto* wide = AddLayer(400, 1, F::RGBA8);
  // Each source pixel's low byte is its column, so a drawn value tells which column was sampled.
  Paint<uint32_t>(*wide->Pixel(), [](int X, int) { return 0xFF000000u | uint32_t(X); });
  wide->Pixel()->SetBlendMode(TTesselBlendMode::Raw);
  wide->SetScaling(TFloatPoint{0.01f, 1});
  wide->SetPosition(TFloatPoint{600000, 0});
  wide->SetApplyTransformation(true);
  TTesselBuffer strip;
  strip.SetSize(8, 1, F::RGBA8);
  std::memset(strip.Bits(), 0, size_t(strip.Size()));
  // Buffer column 2 is x = 600000, the layer's start. Each later column steps 100 source columns,
  // and column 1 falls before the layer.
  wide->Draw(&strip, nullptr, TRect{599998, 0, 600006, 1});
  EXPECT_EQ(BufferPixel<uint32_t>(strip, 2, 0), 0xFF000000u);        // source column 0
  EXPECT_EQ(BufferPixel<uint32_t>(strip, 3, 0), 0xFF000000u | 100);  // source column 100
  EXPECT_EQ(BufferPixel<uint32_t>(strip, 5, 0), 0xFF000000u | 300);
  EXPECT_EQ(BufferPixel<uint32_t>(strip, 1, 0), 0u);
}

// A rotated, scaled layer with a centred pivot is drawn once whole and once in 64 x 64 pieces, and
// the two results must match byte for byte.
TEST_F(LayerDrawTest, TransformedDrawInParallelPiecesMatchesOneDraw) {
  auto* big = AddLayer(150, 120, F::RGBA8);
  Paint<uint32_t>(*big->Pixel(), Code);
  big->Pixel()->SetBlendMode(TTesselBlendMode::Raw);
  big->SetPivotPoint(TFloatPoint{75, 60});
  big->SetAngle(33);
  big->SetScaling(TFloatPoint{1.3f, 0.8f});
  big->SetPosition(TFloatPoint{20, 10});
  big->SetApplyTransformation(true);
  TTesselBitmap whole, pieces;
  whole.SetSize(200, 180, F::RGBA8);
  pieces.SetSize(200, 180, F::RGBA8);
  big->Draw(&whole, nullptr, whole.BoundsRect());
  // Each piece is a map of its own covering a document rectangle, as pyramid tiles are.
  TTesselParallel::ForEachClip(pieces.BoundsRect(), TSize{64, 64}, TTesselParallelMode::MultiThreaded,
                               [&](const TRect& Clip) {
                                 TTesselBuffer piece;
                                 piece.SetSize(Clip.Width(), Clip.Height(), F::RGBA8);
                                 std::memset(piece.Bits(), 0, size_t(piece.Size()));
                                 big->Draw(&piece, nullptr, Clip);
                                 // Each piece is written back only into its own clip rectangle of
                                 // the shared bitmap.
                                 TTesselBitmapHelper::WriteRect(pieces, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom,
                                                                piece.Bits());
                               });
  EXPECT_EQ(ReadAll(whole), ReadAll(pieces));
  // This pixel lies inside the drawn area, so the comparison above is not between two empty
  // bitmaps.
  EXPECT_NE(PixelAt<uint32_t>(whole, 95, 70), 0u);
}

TEST_F(LayerDrawTest, TransformedDrawOfSixteenBitPixelsAndRelief) {
  // The document is RGB16, so the layer and its relief use 16-bit formats.
  TTesselDocument deep(nullptr, 64, 64, 72, CM::RGB16);
  auto* layer = deep.Layers()->Add<TTesselBitmapLayer>();
  layer->SetSize(4, 4, F::RGBA16, BitmapLayerOptionBit(TTesselBitmapLayerOption::Impasto));
  Paint<TColorRGBA16>(*layer->Pixel(), [](int X, int Y) { return TColorRGBA16{uint16_t(X), uint16_t(Y), 0, 32768}; });
  layer->Pixel()->SetBlendMode(TTesselBlendMode::Raw);
  layer->Impasto()->SetBlendMode(TTesselBlendMode::Raw);
  layer->SetPosition(TFloatPoint{2, 3});
  layer->SetApplyTransformation(true);
  TTesselBuffer out, relief;
  out.SetSize(10, 10, F::RGBA16);
  relief.SetSize(10, 10, F::Impasto16);
  std::memset(out.Bits(), 0, size_t(out.Size()));
  std::memset(relief.Bits(), 0, size_t(relief.Size()));
  // At position (2, 3), buffer (5, 6) shows source (3, 3), whose two position channels both read
  // 3. Relief (2, 3) is the layer's first flat pixel, while x = 1 lies outside the layer and stays
  // 0.
  layer->Draw(&out, &relief, TRect{0, 0, 10, 10});
  const auto p = BufferPixel<TColorRGBA16>(out, 5, 6);
  EXPECT_EQ(p.B, 3);
  EXPECT_EQ(p.G, 3);
  EXPECT_EQ(BufferPixel<TColorImp16>(relief, 2, 3).X, 16448);
  EXPECT_EQ(BufferPixel<TColorImp16>(relief, 1, 3).X, 0);
}

}  // namespace
}  // namespace velvorin
