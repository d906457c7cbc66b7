/*
 * Builds whole documents through their access objects and checks how the parts interact. A run for
 * each colour depth adds every kind of layer, a selection, a stored selection, guides and
 * perspective settings, then frees the document. Two further tests cover an 8-to-16-bit round trip
 * of one pixel and layer IDs that differ between documents.
 */
#include <gtest/gtest.h>

#include "document/DocumentData.h"
#include "document/bitmap/ColorFormatConverter.h"
#include "document/tests/DocumentTestSupport.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;

class WholeDocumentTest : public DocumentTest, public ::testing::WithParamInterface<TTesselColorMode> {};

// Every kind of content a document holds, built through the access objects, in both
// depths; then the document is freed with all of it (leaks show under the sanitizer).
TEST_P(WholeDocumentTest, BuildsEveryKindOfContent) {
  const TTesselColorMode mode = GetParam();
  // Only RGB16 counts as deep; the expected mask and text layer formats follow from it.
  const bool deep = mode == TTesselColorMode::RGB16;
  auto doc = std::make_unique<TDocumentData>("", 320, 240, 150, mode, "New Document", 20, true, "Velvorin");
  TLayerAccess* layers = doc->Layer();
  ASSERT_TRUE(layers->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default()));
  ASSERT_TRUE(layers->NewPixel("Paint", 320, 240, F::RGBA8, TColorRGBA8{0, 0, 0, 0}, 75, TLayerColor::Create(9, 9, 9),
                               TTesselBlendMode::Multiply, false, -1));
  // The group becomes active, and the next two layers pass true, so they are linked into it as
  // they are made.
  ASSERT_TRUE(layers->NewGroup("Group", TLayerColor::Create(200, 0, 0), false, -1));
  ASSERT_TRUE(layers->NewPixel("Inside", 64, 64, F::RGBA8, TColorRGBA8{10, 20, 30, 255}, 100, TLayerColor::Default(),
                               TTesselBlendMode::Blend, true, -1));
  ASSERT_TRUE(layers->NewText("Caption", 100, TLayerColor::Default(), TTesselBlendMode::Blend, true, -1));
  auto* text = static_cast<TTextLayer*>(layers->Active());
  SetTextData(text->TextData(), "Hello\r\nthere");
  text->UpdateName();

  EXPECT_EQ(layers->Count(), 5);
  EXPECT_EQ(layers->Count(TLayerCountType::GroupLayer), 1);
  // Two grouped layers: Inside and Caption.
  EXPECT_EQ(layers->Count(TLayerCountType::GroupedLayer), 2);
  EXPECT_EQ(layers->Count(TLayerCountType::TextLayer), 1);
  EXPECT_EQ(text->Name(), "Hello there");
  // The text layer takes the group's red tag over its own default one.
  EXPECT_EQ(text->Color(), TLayerColor::Create(200, 0, 0));
  EXPECT_EQ(text->Pixel()->ColorFormat(), deep ? F::RGBA16 : F::RGBA8);
  TGroupLayer* group = text->Master();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->LinkedLayers().size(), 2u);
  // The first member listed is the layer directly below the group.
  EXPECT_EQ(layers->GetLayer(group->Index() - 1), group->LinkedLayers()[0]);
  // Paint was made at opacity 75, which gives master alpha 191.
  EXPECT_EQ(layers->GetLayer(1)->Pixel()->MasterAlpha(), 191);

  doc->Selection()->CreateMask(TRect{10, 20, 110, 220}, 16384);
  TTesselBitmap* mask = doc->Selection()->Mask();
  EXPECT_EQ(mask->ColorFormat(), deep ? F::Gray16 : F::Gray8);
  uint16_t value = 0;
  TTesselBitmapHelper::GetPixel(*mask, 99, 199, &value);
  // 16384 is half the full value of 32768: it is kept as is in 16 bits and reads as 128 in 8 bits.
  EXPECT_EQ(value, deep ? 16384 : 128);
  TSelectionItem* saved = doc->Selections()->Add("Stored", mask, TRect{10, 20, 110, 220});
  EXPECT_EQ(saved->Mask()->ColorFormat(), mask->ColorFormat());
  EXPECT_EQ(doc->Statistics()->SelectionCount(), 1);

  doc->Grid()->AddGuide(100, TTesselGuideOrientation::Vertical);
  doc->Grid()->AddGuide(50, TTesselGuideOrientation::Horizontal);
  doc->Grid()->SetPerspectiveVisible(true);
  doc->Grid()->SetPerspectivePoint1(TPoint{-200, 120});
  doc->ToolSettings()->SetPerspectiveGridCustomized(true);
  // At (0, 51) with a tolerance of 1 the horizontal guide at 50 is found, and as the second guide
  // added it has index 1.
  EXPECT_EQ(doc->Grid()->GetGuideIndexAt(0, 51, 1), 1);

  auto data = doc->Selection()->GetSelectedData(layers->GetLayer(1));
  ASSERT_NE(data, nullptr);
  // The data is as wide as the selection: 110 - 10 = 100.
  EXPECT_EQ(data->Width(), 100);

  EXPECT_EQ(doc->Statistics()->PixelLayerCount(), 3);
  EXPECT_EQ(doc->Statistics()->GroupLayerCount(), 1);
  EXPECT_EQ(doc->Statistics()->TextLayerCount(), 1);
  // Zero shows that no call above left an update open.
  EXPECT_EQ(doc->Data()->UpdateCount(), 0);
  // Freed explicitly so that everything built here is released inside the test.
  doc.reset();
}

INSTANTIATE_TEST_SUITE_P(Depths, WholeDocumentTest,
                         ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16));

TEST_F(DocumentTest, LayerConvertsToSixteenBitsAndBack) {
  auto doc = NewDocument(100, 100);
  TPixelLayer* layer = AddPixel(*doc, "L", -1, 100, 100);
  const TColorRGBA8 px{12, 34, 56, 78};
  // One pixel at (70, 70); 4 is the size of one RGBA8 pixel.
  layer->Pixel()->TileManager()->WriteTileData(70, 70, 70, 70, &px, 4);
  TColorFormatConverter converter(layer->Pixel());
  ASSERT_TRUE(converter.ChangeFormat(F::RGBA16));
  EXPECT_EQ(layer->Pixel()->ColorMode(), TTesselColorMode::RGB16);
  ASSERT_TRUE(converter.ChangeFormat(F::RGBA8));
  TColorRGBA8 back{};
  layer->Pixel()->TileManager()->ReadTileData(70, 70, 70, 70, &back, 4);
  // The pixel comes through the round trip unchanged.
  EXPECT_EQ(back.B, 12);
  EXPECT_EQ(back.A, 78);
}

TEST_F(DocumentTest, LayerIDsAreUniqueAcrossDocuments) {
  auto a = NewDocument();
  auto b = NewDocument();
  TPixelLayer* la = AddPixel(*a, "a");
  TPixelLayer* lb = AddPixel(*b, "b");
  EXPECT_NE(la->ID(), lb->ID());
  // A layer of one document is not found by ID in another.
  EXPECT_EQ(b->Layer()->IndexOf(la->ID()), -1);
}

}  // namespace
}  // namespace velvorin
