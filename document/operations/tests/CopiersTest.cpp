/*
 * Tests the copiers: duplicating layers within a document, converting a background, bringing
 * layers down from a 16-bit document, copying groups with their members, visibility and order,
 * copying text layers with their text, pixels and relief, copying and writing out selections, and
 * copying whole documents, flattened or not. The fixture starts each test with an 80×60 document
 * in Doc; tests that need a second one keep it in Other, which is destroyed before the base
 * fixture's teardown.
 */
#include "document/operations/Copiers.h"

#include <gtest/gtest.h>

#include "document/operations/Renderer.h"
#include "document/operations/tests/OperationsTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;
using O = TLayerCopierOption;

class CopiersTest : public OperationsTest {
 protected:
  void SetUp() override {
    OperationsTest::SetUp();
    Doc = NewDocument(80, 60);
  }
  // Other is released first, ahead of the base fixture's own teardown.
  void TearDown() override {
    Other.reset();
    OperationsTest::TearDown();
  }
  std::unique_ptr<TDocumentData> Other;
};

TEST_F(CopiersTest, ADuplicatedLayerSitsAboveItsSourceAndSharesItsPixels) {
  // Layer i gets i as the first Solid component, which the checks below read back as B, so each
  // layer can be told apart by its pixels.
  for (int i = 0; i < 4; ++i) AddPainted("L" + std::to_string(i), 0, 0, 80, 60, [i](int, int) { return Solid(uint8_t(i), 0, 0); });
  TPixelLayer* source = Doc->Layer()->GetLayer(3);
  source->SetOpacity(40);
  // The copy goes in directly above its source at index 3, so it lands at 4 and becomes the active
  // layer.
  const int32_t index = TLayerCopier(Doc.get()).CopyFrom(Doc.get(), 3, "copy", TLayerCopierOptions{O::CopyProperties});
  EXPECT_EQ(index, 4);
  TPixelLayer* copy = Doc->Layer()->Active();
  EXPECT_EQ(copy->Index(), 4);
  EXPECT_EQ(copy->Name(), "copy");
  EXPECT_EQ(copy->Opacity(), 40);
  EXPECT_EQ(PixelAt<TColorRGBA8>(*copy->Pixel(), 5, 5).B, 3);
  // Painting the copy must leave the source's pixels as they were: the shared pixels are not
  // written through.
  Paint<TColorRGBA8>(*copy->Pixel(), [](int, int) { return Solid(99, 0, 0); });
  EXPECT_EQ(PixelAt<TColorRGBA8>(*source->Pixel(), 5, 5).B, 3);
  // Without CopyProperties the copy keeps the defaults.
  TLayerCopier(Doc.get()).CopyFrom(Doc.get(), 3, "plain", TLayerCopierOptions{});
  // Without CopyProperties the name passed in ("plain") is not applied either; the copy keeps the
  // default empty name and opacity 100.
  EXPECT_EQ(Doc->Layer()->Active()->Name(), "");
  EXPECT_EQ(Doc->Layer()->Active()->Opacity(), 100);
}

TEST_F(CopiersTest, BackgroundCopiesConvertOnRequest) {
  ASSERT_TRUE(Doc->Layer()->NewBackground("bg", TColorRGB8{10, 20, 30}, TLayerColor::Default()));
  // ConvertBackground turns the RGB8 background into an RGBA8 layer with default locking.
  TLayerCopier(Doc.get()).CopyFrom(Doc.get(), 0, "layer", TLayerCopierOptions{O::CopyProperties, O::ConvertBackground});
  TPixelLayer* converted = Doc->Layer()->Active();
  EXPECT_EQ(converted->Pixel()->ColorFormat(), TTesselColorFormat::RGBA8);
  EXPECT_TRUE(converted->Locking() == TLayerLocking{});
  // The expected 30 is the third component of the colour the background was made with.
  EXPECT_EQ(PixelAt<TColorRGBA8>(*converted->Pixel(), 1, 1).R, 30);
  // Without ConvertBackground the copy stays RGB8 and keeps the background's locking.
  TLayerCopier(Doc.get()).CopyFrom(Doc.get(), 0, "second", TLayerCopierOptions{O::CopyProperties});
  TPixelLayer* kept = Doc->Layer()->Active();
  EXPECT_EQ(kept->Pixel()->ColorFormat(), TTesselColorFormat::RGB8);
  EXPECT_TRUE(kept->Locking() == Doc->Layer()->GetLayer(0)->Locking());
}

TEST_F(CopiersTest, LayersFromA16BitDocumentAreConverted) {
  // A 16-bit source document; its layer becomes RGBA16 there, as the assertion below checks.
  Other = NewDocument(80, 60, TTesselColorMode::RGB16);
  Other->Layer()->NewPixel("deep", 20, 20, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 255, 255}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  Other->Layer()->Active()->AddImpasto();
  ASSERT_EQ(Other->Layer()->Active()->Pixel()->ColorFormat(), TTesselColorFormat::RGBA16);
  // Copying into the 8-bit Doc brings the pixels down to RGBA8 and the impasto down to Impasto8.
  TLayerCopier(Doc.get()).CopyFrom(Other.get(), 0, "deep", TLayerCopierOptions{O::CopyProperties});
  TPixelLayer* copy = Doc->Layer()->Active();
  EXPECT_EQ(copy->Pixel()->ColorFormat(), TTesselColorFormat::RGBA8);
  EXPECT_EQ(copy->Impasto()->ColorFormat(), TTesselColorFormat::Impasto8);
  EXPECT_EQ(PixelAt<TColorRGBA8>(*copy->Pixel(), 3, 3).R, 255);
}

TEST_F(CopiersTest, AGroupIsCopiedWithItsMembersInOrder) {
  // Layers a, m1, m2 and m3 sit at 0..3 and group G on top. Only m1..m3 are linked, so a is not
  // copied.
  AddPixel(*Doc, "a");
  TPixelLayer* m1 = AddPixel(*Doc, "m1");
  TPixelLayer* m2 = AddPixel(*Doc, "m2");
  TPixelLayer* m3 = AddPixel(*Doc, "m3");
  Doc->Layer()->NewGroup("G", TLayerColor::Default(), false, -1);
  auto* g = static_cast<TGroupLayer*>(Doc->Layer()->Active());
  g->LinkLayer(m3, true);
  g->LinkLayer(m2, true);
  g->LinkLayer(m1, true);
  g->SetExpanded(false);
  Other = NewDocument(80, 60);
  // Into the empty Other the members land at 0..2 in their original order with the group above
  // them at 3, and each member's master becomes the copied group.
  const int32_t index = TLayerCopier(Other.get()).CopyFrom(Doc.get(), g->Index(), "G2", TLayerCopierOptions{O::CopyProperties});
  TLayerAccess& copies = *Other->Layer();
  ASSERT_EQ(copies.Count(), 4);
  EXPECT_EQ(index, 3);
  auto* copy = static_cast<TGroupLayer*>(copies.GetLayer(3));
  EXPECT_EQ(copy->Name(), "G2");
  // The collapsed state is carried over with CopyProperties.
  EXPECT_FALSE(copy->Expanded());
  ASSERT_EQ(copy->LinkedLayers().size(), 3u);
  EXPECT_EQ(copies.GetLayer(0)->Name(), "m1");
  EXPECT_EQ(copies.GetLayer(1)->Name(), "m2");
  EXPECT_EQ(copies.GetLayer(2)->Name(), "m3");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(copies.GetLayer(i)->Master(), copy);
}

TEST_F(CopiersTest, AHiddenMemberStaysHiddenInTheCopy) {
  TPixelLayer* shown = AddPixel(*Doc, "shown");
  TPixelLayer* hidden = AddPixel(*Doc, "hidden");
  hidden->SetVisible(false);
  Doc->Layer()->NewGroup("G", TLayerColor::Default(), false, -1);
  auto* g = static_cast<TGroupLayer*>(Doc->Layer()->Active());
  g->LinkLayer(hidden, true);
  g->LinkLayer(shown, true);
  Other = NewDocument(80, 60);
  const int32_t index =
      TLayerCopier(Other.get()).CopyFrom(Doc.get(), g->Index(), "G2", TLayerCopierOptions{O::CopyProperties});
  auto* copy = static_cast<TGroupLayer*>(Other->Layer()->GetLayer(index));
  ASSERT_EQ(copy->LinkedLayers().size(), 2u);
  // Each member's visibility within the copied group must match the source: only "shown" is
  // visible.
  for (TPixelLayer* member : copy->LinkedLayers())
    EXPECT_EQ(copy->GetLinkedLayerVisibility(member), member->Name() == "shown") << member->Name();
}

TEST_F(CopiersTest, ATextLayerKeepsItsTextAndPixels) {
  Doc->Layer()->NewText("T", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  auto* text = static_cast<TTextLayer*>(Doc->Layer()->Active());
  text->SetFontName("Serif");
  text->SetFontSize(33);
  // Two lines of text plus a 10×10 painted bitmap, so that both text data and pixels can be
  // checked in the copy.
  text->TextData() = {"one", "two"};
  text->Pixel()->SetSize(10, 10, TTesselColorFormat::RGBA8);
  Paint<TColorRGBA8>(*text->Pixel(), [](int, int) { return Solid(7, 8, 9); });
  TLayerCopier(Doc.get()).CopyFrom(Doc.get(), 0, "T2", TLayerCopierOptions{O::CopyProperties});
  auto* copy = dynamic_cast<TTextLayer*>(Doc->Layer()->Active());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->FontName(), "Serif");
  EXPECT_EQ(copy->FontSize(), 33);
  EXPECT_EQ(copy->TextData(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(PixelAt<TColorRGBA8>(*copy->Pixel(), 2, 2).G, 8);
}

TEST_F(CopiersTest, ATextLayerKeepsItsRelief) {
  Doc->Layer()->NewText("T", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  TPixelLayer* text = Doc->Layer()->Active();
  text->Pixel()->SetSize(10, 10, TTesselColorFormat::RGBA8);
  text->AddImpasto();
  // The impasto's X channel is 100 + x, so column 3 must read 103 in the copy.
  Paint<TColorImp8>(*text->Impasto(), [](int X, int) { return TColorImp8{uint8_t(100 + X), 60, 255}; });
  TLayerCopier(Doc.get()).CopyFrom(Doc.get(), text->Index(), "T2", TLayerCopierOptions{O::CopyProperties});
  TPixelLayer* copy = Doc->Layer()->Active();
  ASSERT_NE(copy, text);
  ASSERT_TRUE(copy->HasImpasto());
  EXPECT_EQ(PixelAt<TColorImp8>(*copy->Impasto(), 3, 2).X, 103);
}

TEST_F(CopiersTest, SelectionsCopyAndWriteTheirMasks) {
  // A 20×20 selection at (10, 10), fully selected with every mask value 255.
  TSelectionItem* item = Doc->Selections()->Add("S", TRect{10, 10, 30, 30});
  item->Mask()->SetSize(20, 20, TTesselColorFormat::Gray8);
  Paint<uint8_t>(*item->Mask(), [](int, int) { return uint8_t(255); });
  Other = NewDocument(80, 60);
  EXPECT_EQ(TSelectionCopier(Other.get()).CopyFrom(Doc.get(), 0, "S2", false), 0);
  EXPECT_EQ(Other->Selections()->Get(0)->Name(), "S2");
  TTesselBitmap wrong;
  wrong.SetSize(5, 5, TTesselColorFormat::Gray8);
  Paint<uint8_t>(wrong, [](int, int) { return uint8_t(3); });
  // Writing into a 5×5 bitmap, which does not match the 20×20 mask, fails and leaves its pixels
  // (3) untouched.
  EXPECT_FALSE(TSelectionCopier(Doc.get()).CopyTo(&wrong, 0, false));
  EXPECT_EQ(PixelAt<uint8_t>(wrong, 1, 1), 3);
  TTesselBitmap right;
  right.SetSize(20, 20, TTesselColorFormat::Gray8);
  // Written inverted, the fully selected mask reads 0.
  EXPECT_TRUE(TSelectionCopier(Doc.get()).CopyTo(&right, 0, true));
  EXPECT_EQ(PixelAt<uint8_t>(right, 1, 1), 0);
  // Inverted: the whole document but the old square.
  TSelectionCopier(Other.get()).CopyFrom(Doc.get(), 0, "inv", true);
  TSelectionItem* inverted = Other->Selections()->Active();
  EXPECT_EQ(inverted->Location(), (TRect{0, 0, 80, 60}));
}

TEST_F(CopiersTest, DocumentCopiesFlattenOnWhiteOrTransparent) {
  ASSERT_TRUE(Doc->Layer()->NewBackground("bg", TColorRGB8{255, 255, 255}, TLayerColor::Default()));
  // A half-transparent layer over part of a white background, plus a guide and a selection, so
  // that every content kind has something to copy.
  AddPainted("half", 10, 10, 40, 30, [](int, int) { return Solid(0, 0, 255, 128); });
  Doc->Grid()->AddGuide(17, TTesselGuideOrientation::Vertical);
  Doc->Selections()->Add("S", TRect{0, 0, 5, 5});
  TDocumentCopierContents all{TDocumentCopierContent::Layer, TDocumentCopierContent::Grid,
                              TDocumentCopierContent::Selections, TDocumentCopierContent::Impasto};
  // Flattened: one background layer named "Flat", with the guide and the selection carried over.
  std::unique_ptr<TDocumentData> flat = TDocumentDataCopier(Doc.get()).CopyTo("copy", all, "New", true, "Flat", 100);
  ASSERT_EQ(flat->Layer()->Count(), 1);
  TPixelLayer* layer = flat->Layer()->GetLayer(0);
  EXPECT_TRUE(layer->IsBackground());
  EXPECT_EQ(layer->Name(), "Flat");
  EXPECT_EQ(PixelAt<TColorRGB8>(*layer->Pixel(), 20, 20).R, 255);
  EXPECT_EQ(PixelAt<TColorRGB8>(*layer->Pixel(), 20, 20).G, 127);
  EXPECT_EQ(flat->Grid()->GuidesCount(), 1);
  EXPECT_EQ(flat->Selections()->Count(), 1);
  // The unflattened copy has the same layers, sharing their tiles.
  std::unique_ptr<TDocumentData> full = TDocumentDataCopier(Doc.get()).CopyTo("copy", all, "New", false, "", 100);
  ASSERT_EQ(full->Layer()->Count(), 2);
  EXPECT_EQ(full->Layer()->GetLayer(1)->Name(), "half");
  // Selections only: no layers.
  std::unique_ptr<TDocumentData> bare = TDocumentDataCopier(Doc.get())
                                            .CopyTo("copy", TDocumentCopierContents{TDocumentCopierContent::Selections},
                                                    "New", false, "", 100);
  EXPECT_EQ(bare->Layer()->Count(), 0);
  EXPECT_EQ(bare->Selections()->Count(), 1);
  // Without a background the flattened layer is transparent where nothing was.
  Other = NewDocument(80, 60);
  // After the swap Doc is a fresh document without a background; the old one now sits in Other and
  // is destroyed at teardown.
  std::swap(Doc, Other);
  AddPainted("half", 10, 10, 40, 30, [](int, int) { return Solid(0, 0, 255, 128); });
  std::unique_ptr<TDocumentData> clear = TDocumentDataCopier(Doc.get()).CopyTo("copy", all, "New", true, "Flat", 100);
  TPixelLayer* only = clear->Layer()->GetLayer(0);
  EXPECT_FALSE(only->IsBackground());
  // The flattened layer keeps alpha: 0 outside the painted rectangle and 128 inside it.
  EXPECT_EQ(PixelAt<TColorRGBA8>(*only->Pixel(), 2, 2).A, 0);
  EXPECT_EQ(PixelAt<TColorRGBA8>(*only->Pixel(), 20, 20).A, 128);
}

}  // namespace
}  // namespace velvorin
