/*
 * Compares TDocumentDataRenderer output with ReferenceComposite, which composes each visible layer
 * pixel by pixel. The fixture builds a 150 x 90 document with an opaque background, a
 * half-transparent layer at (20, 10) and a Multiply layer at opacity 60. The tests cover a full
 * 1:1 render, an area render, a half-size target, the last RenderTo argument acting as master
 * alpha, and the impasto-only relief.
 */
#include "document/operations/Renderer.h"

#include <gtest/gtest.h>

#include "document/operations/tests/OperationsTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

class RendererTest : public OperationsTest {
 protected:
  void SetUp() override {
    OperationsTest::SetUp();
    Doc = NewDocument(150, 90);
    ASSERT_TRUE(Doc->Layer()->NewBackground("Background", TColorRGB8{250, 240, 230}, TLayerColor::Default()));
    AddPainted("Half", 20, 10, 70, 50, [](int X, int Y) { return Solid(uint8_t(X * 3), 90, uint8_t(Y * 4), 128); });
    TPixelLayer* top = AddPainted("Top", 60, 30, 80, 55,
                                  [](int X, int) { return Solid(10, uint8_t(200 - X), 40, uint8_t(X * 3)); });
    top->SetOpacity(60);
    top->SetBlendMode(TTesselBlendMode::Multiply);
  }
};

TEST_F(RendererTest, TheWholeDocumentOneToOneEqualsTheReferenceComposite) {
  TTesselBitmap target;
  target.SetSize(150, 90, TTesselColorFormat::RGBA8);
  // The last argument is the master alpha; 255 draws at full strength.
  TDocumentDataRenderer(Doc.get()).RenderTo(target, TRenderOptions::AutoImpasto, 255);
  EXPECT_TRUE(SamePixels(ReadRGBA(target), ReferenceComposite(*Doc->Data())));
  // Without relief NoImpasto renders the same.
  TTesselBitmap second;
  second.SetSize(150, 90, TTesselColorFormat::RGBA8);
  TDocumentDataRenderer(Doc.get()).RenderTo(second, TRenderOptions::NoImpasto, 255);
  EXPECT_TRUE(SamePixels(ReadRGBA(second), ReadRGBA(target)));
}

TEST_F(RendererTest, AnAreaAndASmallerTargetScaleTheImage) {
  const std::vector<TColorRGBA8> full = ReferenceComposite(*Doc->Data());
  TTesselBitmap part;
  part.SetSize(40, 30, TTesselColorFormat::RGBA8);
  // The 40 x 30 area matches the 40 x 30 target, so the render is 1:1. For example, part pixel
  // (13, 7) equals document pixel (63, 27).
  TDocumentDataRenderer(Doc.get()).RenderTo(TRect{50, 20, 90, 50}, part, TRenderOptions::AutoImpasto, 255);
  const std::vector<TColorRGBA8> got = ReadRGBA(part);
  for (auto [x, y] : {std::pair{0, 0}, {13, 7}, {39, 29}})
    EXPECT_EQ(std::memcmp(&got[size_t(y) * 40 + x], &full[size_t(y + 20) * 150 + x + 50], 4), 0) << x << "," << y;
  TTesselBitmap half;
  half.SetSize(75, 45, TTesselColorFormat::RGBA8);
  // Half the size on each axis. Both corners lie on the background alone, so (0, 0) keeps its red
  // and (74, 44) stays opaque.
  TDocumentDataRenderer(Doc.get()).RenderTo(half, TRenderOptions::AutoImpasto, 255);
  EXPECT_EQ(PixelAt<TColorRGBA8>(half, 0, 0).R, full[0].R);
  EXPECT_EQ(PixelAt<TColorRGBA8>(half, 74, 44).A, 255);
}

TEST_F(RendererTest, OpacityBecomesTheMasterAlphaOverTheTarget) {
  TTesselBackBuffer buffer;
  buffer.SetSize(150, 90, TTesselColorFormat::RGBA8);
  std::memset(buffer.Bits(), 0, size_t(buffer.Size()));
  TDocumentDataRenderer(Doc.get()).RenderTo(buffer, TRenderOptions::AutoImpasto, 100);
  const TColorRGBA8 p = BufferPixel<TColorRGBA8>(buffer, 0, 0);
  // Pixel (0, 0) shows only the background, whose red is 230 because TColorRGB8 lists blue first.
  // The colour is kept while the alpha takes the master alpha of 100.
  EXPECT_EQ(p.R, 230);
  EXPECT_NEAR(p.A, 100, 1);
}

TEST_F(RendererTest, ImpastoOnlyRendersTheReliefNotTheColours) {
  TPixelLayer* half = Doc->Layer()->GetLayer(1);
  half->AddImpasto();
  // The Half layer starts at x 20, so its raised column 10 lands on document column 30. Everything
  // else has flat relief.
  Paint<TColorImp8>(*half->Impasto(), [](int X, int) { return X == 10 ? TColorImp8{200, 60, 255} : TColorImp8{128, 128, 0}; });
  EXPECT_EQ(TDocumentDataRenderer(Doc.get()).FormatFor(TRenderOptions::ImpastoOnly), TTesselColorFormat::Impasto8);
  EXPECT_EQ(TDocumentDataRenderer(Doc.get()).ModeFor(TRenderOptions::NoImpasto),
            TTesselImageProjectionMode::PixelDataOnly);
  TTesselBitmap relief;
  relief.SetSize(150, 90, TTesselColorFormat::Impasto8);
  // Cleared to the flat value first, so pixels that no impasto layer covers also read flat.
  TTesselBitmapHelper::Clear(relief, TColorImp8{128, 128, 0});
  TDocumentDataRenderer(Doc.get()).RenderTo(relief, TRenderOptions::ImpastoOnly, 255);
  const TColorImp8 flat = PixelAt<TColorImp8>(relief, 31, 20);
  EXPECT_EQ(flat.X, 128);
  EXPECT_EQ(flat.Y, 128);
  // Layer pixel (10, 10), on the raised column, is document pixel (30, 20).
  const TColorImp8 raised = PixelAt<TColorImp8>(relief, 30, 20 - 10 + 10);
  EXPECT_EQ(raised.X, 200);
  EXPECT_EQ(raised.M, 255);
  // NoImpasto then gives the colours without lighting: the reference composite.
  TTesselBitmap colours;
  colours.SetSize(150, 90, TTesselColorFormat::RGBA8);
  TDocumentDataRenderer(Doc.get()).RenderTo(colours, TRenderOptions::NoImpasto, 255);
  EXPECT_TRUE(SamePixels(ReadRGBA(colours), ReferenceComposite(*Doc->Data())));
}

}  // namespace
}  // namespace velvorin
