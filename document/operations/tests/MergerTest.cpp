/*
 * Tests TLayerMerger: merging a layer down, turning a group into one pixel layer, merging visible
 * layers and flattening, all on a 300 x 250 document. The fixture's Rendered composites the whole
 * document into an RGBA8 bitmap through TDocumentDataRenderer. Most tests render before and after
 * merging and require the two to match, so a merge must keep what the display showed.
 */
#include "document/operations/Merger.h"

#include <gtest/gtest.h>

#include "document/operations/Renderer.h"
#include "document/operations/tests/OperationsTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

class MergerTest : public OperationsTest {
 protected:
  void SetUp() override {
    OperationsTest::SetUp();
    Doc = NewDocument(300, 250);
    Layers = Doc->Layer();
  }
  TGroupLayer* AddGroup(const std::string& Name) {
    Layers->NewGroup(Name, TLayerColor::Create(1, 2, 3), false, -1);
    // Returns the active layer, which the test takes as the group just added.
    return static_cast<TGroupLayer*>(Layers->Active());
  }
  std::vector<TColorRGBA8> Rendered() {
    TTesselBitmap target;
    target.SetSize(Doc->Width(), Doc->Height(), TTesselColorFormat::RGBA8);
    // The whole document is rendered at full opacity with automatic relief handling.
    TDocumentDataRenderer(Doc.get()).RenderTo(target, TRenderOptions::AutoImpasto, 255);
    return ReadRGBA(target);
  }
  TLayerAccess* Layers = nullptr;
};

TEST_F(MergerTest, MergeDownGrowsTheLowerLayerAndKeepsTheComposite) {
  TPixelLayer* lower = AddPainted("lower", 0, 0, 200, 200, [](int X, int Y) { return Solid(uint8_t(X), uint8_t(Y), 90, 200); });
  TPixelLayer* upper = AddPainted("upper", 150, 20, 100, 100, [](int X, int) { return Solid(200, 10, uint8_t(X * 2), 150); });
  upper->SetOpacity(50);
  // Opacity 50 percent becomes master alpha 127 on the 0..255 scale.
  ASSERT_EQ(upper->Pixel()->MasterAlpha(), 127);
  const std::vector<TColorRGBA8> before = Rendered();
  // Layer 0 has nothing below it, so merging it down is refused.
  EXPECT_FALSE(TLayerMerger(Doc.get(), 0).MergeDown());
  EXPECT_TRUE(TLayerMerger(Doc.get(), 1).MergeDown());
  ASSERT_EQ(Layers->Count(), 1);
  EXPECT_EQ(Layers->Active(), lower);
  // Grown (in the extender's steps) to hold both; the upper pixels sit at (150, 20).
  EXPECT_EQ(lower->Location().Left, 0);
  EXPECT_GE(lower->Location().Right, 250);
  EXPECT_GE(lower->Pixel()->Width(), 250);
  // Composed as the display composed the two.
  EXPECT_TRUE(SamePixels(Rendered(), before));
}

TEST_F(MergerTest, MergeDownRefusesGroupsAndMixedOptions) {
  TPixelLayer* a = AddPainted("a", 0, 0, 10, 10, [](int, int) { return Solid(1, 2, 3); });
  TPixelLayer* b = AddPainted("b", 0, 0, 10, 10, [](int, int) { return Solid(1, 2, 3); });
  TGroupLayer* g = AddGroup("g");
  g->LinkLayer(b, true);
  EXPECT_FALSE(TLayerMerger(Doc.get(), b->Index()).MergePixelDown());  // grouped onto ungrouped
  // A group cannot be merged as a pixel layer either, and the count stays 3.
  EXPECT_FALSE(TLayerMerger(Doc.get(), g->Index()).MergePixelDown());
  EXPECT_EQ(Layers->Count(), 3);
  (void)a;
}

TEST_F(MergerTest, AGroupBecomesOneLayerOverItsMembersBounds) {
  AddPainted("base", 0, 0, 300, 250, [](int, int) { return Solid(255, 255, 255); });
  TPixelLayer* m1 = AddPainted("m1", 100, 100, 200, 200, [](int X, int) { return Solid(uint8_t(X), 0, 0, 255); });
  TPixelLayer* m2 = AddPainted("m2", 150, 150, 100, 100, [](int, int) { return Solid(0, 200, 0, 100); });
  TGroupLayer* g = AddGroup("G");
  g->LinkLayer(m2, true);
  g->LinkLayer(m1, true);
  const std::vector<TColorRGBA8> before = Rendered();
  // Merging the group turns it and its two members into one pixel layer above the base.
  EXPECT_TRUE(TLayerMerger(Doc.get(), g->Index()).MergeDown());
  ASSERT_EQ(Layers->Count(), 2);
  TPixelLayer* merged = Layers->Active();
  EXPECT_EQ(merged->Name(), "G");
  // The merged layer is expected at (0, 0, 300, 300), reaching from the origin to the bottom-right
  // of m1.
  EXPECT_EQ(merged->Location(), (TFloatRect{0, 0, 300, 300}));
  // (50, 50) lies outside both members, so it is transparent.
  EXPECT_EQ(PixelAt<TColorRGBA8>(*merged->Pixel(), 50, 50).A, 0);
  // (105, 105) is m1's column 5, so blue is 5, and m2 does not cover it.
  EXPECT_EQ(PixelAt<TColorRGBA8>(*merged->Pixel(), 105, 105).B, 5);
  EXPECT_TRUE(SamePixels(Rendered(), before));
}

TEST_F(MergerTest, AnEmptyGroupMergesIntoATransparentDocumentLayer) {
  AddPainted("base", 0, 0, 30, 30, [](int, int) { return Solid(1, 1, 1); });
  TGroupLayer* g = AddGroup("G");
  // A group with no members still merges, into a document-sized layer.
  EXPECT_TRUE(TLayerMerger(Doc.get(), g->Index()).MergeGroupDown());
  TPixelLayer* merged = Layers->Active();
  EXPECT_EQ(merged->Pixel()->Width(), 300);
  EXPECT_EQ(merged->BlendMode(), TTesselBlendMode::Blend);
  // With nothing to draw, the merged layer is transparent and uses the Blend mode.
  EXPECT_EQ(PixelAt<TColorRGBA8>(*merged->Pixel(), 5, 5).A, 0);
  // The result is a pixel layer, not a group, so merging it as a group is refused.
  EXPECT_FALSE(TLayerMerger(Doc.get(), merged->Index()).MergeGroupDown());
}

TEST_F(MergerTest, MergeVisibleKeepsHiddenLayersAndAHiddenBackground) {
  ASSERT_TRUE(Layers->NewBackground("Background", TColorRGB8{10, 20, 30}, TLayerColor::Default()));
  Layers->GetLayer(0)->SetVisible(false);
  AddPainted("a", 10, 10, 100, 100, [](int, int) { return Solid(0, 0, 255, 128); });
  TPixelLayer* hidden = AddPainted("hidden", 0, 0, 50, 50, [](int, int) { return Solid(0, 255, 0); });
  hidden->SetVisible(false);
  TPixelLayer* top = AddPainted("top", 60, 60, 100, 100, [](int, int) { return Solid(255, 0, 0, 200); });
  const std::vector<TColorRGBA8> before = Rendered();
  EXPECT_TRUE(TLayerMerger(Doc.get(), top->Index()).MergeVisible("unused"));
  ASSERT_EQ(Layers->Count(), 3);
  EXPECT_FALSE(Layers->GetLayer(0)->Visible());
  // The hidden background stays at index 0 and the hidden layer at index 1; only visible layers
  // are merged.
  EXPECT_EQ(Layers->GetLayer(1), hidden);
  TPixelLayer* merged = Layers->Active();
  // The merged layer takes the top layer's name, not the name passed in.
  EXPECT_EQ(merged->Name(), "top");
  EXPECT_TRUE(merged->Visible());
  // The merged pixels equal the earlier render, since the hidden background added nothing to it.
  EXPECT_TRUE(SamePixels(ReadRGBA(*merged->Pixel()), before));
}

TEST_F(MergerTest, FlattenLeavesOneWhiteBasedBackground) {
  AddPainted("a", 10, 10, 100, 100, [](int, int) { return Solid(0, 0, 255, 128); });
  TPixelLayer* hidden = AddPainted("hidden", 0, 0, 50, 50, [](int, int) { return Solid(0, 255, 0); });
  hidden->SetVisible(false);
  EXPECT_TRUE(TLayerMerger(Doc.get(), 0).Flatten("Flat"));
  ASSERT_EQ(Layers->Count(), 1);
  TPixelLayer* flat = Layers->GetLayer(0);
  // Flattening leaves one background layer with the given name.
  EXPECT_TRUE(flat->IsBackground());
  EXPECT_EQ(flat->Name(), "Flat");
  // The hidden green layer is dropped, so (5, 5) shows the white base.
  EXPECT_EQ(PixelAt<TColorRGB8>(*flat->Pixel(), 5, 5).G, 255);    // white where nothing was
  EXPECT_EQ(PixelAt<TColorRGB8>(*flat->Pixel(), 50, 50).R, 255);  // half red over white
  // Red at alpha 128 over white keeps red at 255 and brings green down to 127.
  EXPECT_EQ(PixelAt<TColorRGB8>(*flat->Pixel(), 50, 50).G, 127);
}

}  // namespace
}  // namespace velvorin
