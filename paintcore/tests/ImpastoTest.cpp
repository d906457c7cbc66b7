// The impasto source builders, the normals from the height field and the colour
// samplers of the renderer.
#include "paintcore/ColorPicker.h"
#include "paintcore/Impasto.h"
#include "paintcore/Renderer.h"
#include "paintcore/tests/PaintTestSupport.h"

namespace velvorin::paint_testing {
namespace {

// Fixture for the impasto kernels: OpenDab starts a depth stroke and readies a renderer context,
// and TearDown closes whatever stroke is still open.
class ImpastoTest : public PaintCoreTest {
 protected:
  // Opens a depth stroke on a 16-bit layer and prepares the context for a dab of a
  // 5 x 5 mask at (20, 20).
  TPaintCoreRendererContext& OpenDab(TPaintCoreImpastoMethod Method) {
    NewPaintDocument(TTesselColorFormat::RGBA16);
    TPaintCorePaintSettings s = Settings();
    s.BrushSettings.Impasto_DrawTo = TPaintCoreImpastoDrawTo::Depth;
    s.BrushSettings.Impasto_Method = Method;
    s.BrushSettings.Impasto_Depth = 100;
    // StartPainting must succeed first; only after it are the paint data updated and the renderer
    // context fetched, in that order.
    EXPECT_TRUE(Engine->StartPainting(s, Sample(20, 20)));
    Engine->PaintData().UpdateForPainting();
    TPaintCoreRendererContext& context = *Engine->Renderer().Context();
    context.Initialize(20, 20, 5, 5, 1);
    return context;
  }
  // The IsPainting guard lets TearDown run when no stroke is open, as when gtest calls it after a
  // test that already tore down and set up again.
  void TearDown() override {
    if (Engine && Engine->IsPainting()) {
      // The context is finalized before the stroke is stopped.
      Engine->Renderer().Context()->Finalize();
      Engine->StopPainting(Sample(20, 20));
    }
    PaintCoreTest::TearDown();
  }
  // X and Y are dab-buffer coordinates, so (2, 2) is the centre of the 5 x 5 dab, which is
  // document pixel (22, 22). The reference lets a test seed the depth M before a kernel runs.
  static TColorImp16& ImpastoPixel(TPaintCoreRendererContext& C, int X, int Y) {
    return C.Impasto().Row<TColorImp16>(Y)[X];
  }
};

TEST_F(ImpastoTest, UniformAndDeleteMoveTheDepth) {
  struct TCase {
    TPaintCoreImpastoMethod Method;
    uint16_t Depth, Mask, Expected;
  };
  // From depth 0, a half mask (16384) gives a quarter of full depth (8192) and a full mask gives
  // full depth. Delete from 20000 goes to 0 under a full mask and halves to 10000 under a half
  // mask.
  const TCase cases[] = {{TPaintCoreImpastoMethod::Uniform, 0, 16384, 8192},
                         {TPaintCoreImpastoMethod::Uniform, 0, 32768, 32768},
                         {TPaintCoreImpastoMethod::Delete, 20000, 32768, 0},
                         {TPaintCoreImpastoMethod::Delete, 20000, 16384, 10000}};
  for (const TCase& c : cases) {
    TPaintCoreRendererContext& context = OpenDab(c.Method);
    // The depth stroke must have allocated the impasto buffer before pixel (2, 2) is seeded.
    ASSERT_FALSE(IsPaintCoreBufferEmpty(context.Impasto()));
    ImpastoPixel(context, 2, 2).M = c.Depth;
    // Both buffers start at zero and only the centre of the mask is set, so only the centre pixel
    // is checked.
    TPaintCoreBuffer mask = CreateZeroPaintCoreBuffer(5, 5, TTesselColorFormat::Gray16);
    TPaintCoreBuffer source = CreateZeroPaintCoreBuffer(5, 5, TTesselColorFormat::Gray16);
    mask.Row<uint16_t>(2)[2] = c.Mask;
    if (c.Method == TPaintCoreImpastoMethod::Uniform)
      TPaintCoreImpasto::SetupMaskUniform(mask, source, context);
    else
      TPaintCoreImpasto::SetupMaskDelete(mask, source, context);
    EXPECT_EQ(ImpastoPixel(context, 2, 2).M, c.Expected) << int(c.Method) << " " << c.Mask;
    FreePaintCoreBuffer(mask);
    FreePaintCoreBuffer(source);
    // Tearing down and setting up again gives each case a fresh document and stroke.
    TearDown();
    PaintCoreTest::SetUp();
  }
}

TEST_F(ImpastoTest, FlatSourceGivesAFlatNormal) {
  TPaintCoreRendererContext& context = OpenDab(TPaintCoreImpastoMethod::Uniform);
  TPaintCoreBuffer mask = CreateZeroPaintCoreBuffer(5, 5, TTesselColorFormat::Gray16);
  // A mask at 32768 everywhere is a level height field.
  std::fill_n(static_cast<uint16_t*>(mask.Data), 25, uint16_t(32768));
  Engine->Impasto().Paint(mask, context);
  const TColorImp16 centre = ImpastoPixel(context, 2, 2);
  // X and Y of 16384 are the midpoint of the 0..32768 range, which is the flat normal the test
  // expects.
  EXPECT_EQ(centre.X, 16384);
  EXPECT_EQ(centre.Y, 16384);
  // A ramp rising to the right tilts the normal to the left (negative x).
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) mask.Row<uint16_t>(y)[x] = static_cast<uint16_t>(x * 8000);
  // ImpastoNormalAt takes document coordinates, here the dab centre.
  const TPaintCoreFloatPoint n = Engine->Impasto().ImpastoNormalAt(22, 22, context);
  EXPECT_EQ(n.X, 0);  // the source is rebuilt by the next paint, not by the query
  Engine->Impasto().Paint(mask, context);
  EXPECT_LT(Engine->Impasto().ImpastoNormalAt(22, 22, context).X, 0);
  FreePaintCoreBuffer(mask);
}

TEST_F(ImpastoTest, AverageColourOfASquare) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA16);
  TColorRGBA16 c;
  // On the empty layer no opaque pixel is found, so GetAverageColor returns false for any radius
  // and hands back alpha 0.
  EXPECT_FALSE(GetAverageColor(layer->Pixel(), 10, 10, 0, c));
  EXPECT_FALSE(GetAverageColor(layer->Pixel(), 10, 10, 3, c));  // transparent pixels are not counted
  EXPECT_EQ(c.A, 0);
  // A Cover stroke of size 30 along y = 10, from x = 10 to 40, paints the square sampled below.
  ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Cover, 0, 30), {Sample(10, 10), Sample(40, 10)}));
  ASSERT_TRUE(GetAverageColor(layer->Pixel(), 20, 10, 2, c));
  // The red of the average is the 8-bit value 200 widened through Channel8To16Table, and the alpha
  // is the full 32768.
  EXPECT_EQ(c.R, Channel8To16Table[200]);
  EXPECT_EQ(c.A, 32768);
  EXPECT_TRUE(PickDocumentColor(Doc.get(), 20, 10, 2, c));
  EXPECT_EQ(c.R, Channel8To16Table[200]);
  // Unlike GetAverageColor over a transparent area, PickDocumentColor returns true outside the
  // stroke and reports alpha 0.
  EXPECT_TRUE(PickDocumentColor(Doc.get(), 150, 90, 2, c));
  EXPECT_EQ(c.A, 0);
}

}  // namespace
}  // namespace velvorin::paint_testing
