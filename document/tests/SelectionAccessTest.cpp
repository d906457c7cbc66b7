/*
 * Tests of the document's selection access object on a 200 x 100 document. They cover creating and
 * releasing the selection mask, adding masks with trimming, mapping the selection into a layer's
 * or a stored selection's coordinates, and copying the selected part of a layer. Sel is taken once
 * in SetUp and every test goes through it, reading mask pixels through the bitmap helper.
 */
#include "document/SelectionAccess.h"

#include <gtest/gtest.h>

#include "document/tests/DocumentTestSupport.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;

class SelectionAccessTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    Doc = NewDocument(200, 100);
    Sel = Doc->Selection();
  }
  // Reads the mask pixel at (X, Y); T must match the mask's depth.
  template <class T>
  T MaskAt(int X, int Y) {
    T v{};
    TTesselBitmapHelper::GetPixel(*Sel->Mask(), X, Y, &v);
    return v;
  }
  // A Data mask of w x h with one set pixel at (px, py).
  static std::unique_ptr<TTesselBitmap> Spot(int W, int H, int Px, int Py, F Format = F::Gray8) {
    auto data = std::make_unique<TTesselBitmap>();
    data->SetSize(W, H, Format);
    // The full value is 255 in an 8-bit mask and 32768 otherwise, the same value that CreateMask
    // is given for a full selection.
    const uint16_t full = Format == F::Gray8 ? 255 : 32768;
    data->TileManager()->WriteTileData(Px, Py, Px, Py, &full, ColorFormatBpp(Format));
    return data;
  }
  TSelectionAccess* Sel = nullptr;
};

TEST_F(SelectionAccessTest, CreateMaskFillsAtTheDocumentDepth) {
  int changes = 0;
  Doc->Data()->Selection()->SetOnMaskChanged([&] { ++changes; });
  // 32768 is the full selection value; at this 8-bit document depth it is stored as 255 in a Gray8
  // mask that covers the whole document.
  Sel->CreateMask(32768);
  ASSERT_TRUE(Sel->IsPresent());
  EXPECT_EQ(Sel->Mask()->ColorFormat(), F::Gray8);
  EXPECT_EQ(MaskAt<uint8_t>(199, 99), 255);
  EXPECT_EQ(Sel->Location(), (TFloatRect{0, 0, 200, 100}));
  EXPECT_GE(changes, 1);
  Sel->ReleaseMask();
  EXPECT_FALSE(Sel->IsPresent());
  // Zero shows that creating and releasing the mask leave no update open.
  EXPECT_EQ(Doc->Data()->Selection()->UpdateCount(), 0);

  // In a 16-bit document the mask is Gray16, keeps 32768 as given, and covers only the rectangle.
  auto deep = NewDocument(30, 30, TTesselColorMode::RGB16);
  deep->Selection()->CreateMask(TRect{5, 6, 15, 16}, 32768);
  uint16_t v = 0;
  TTesselBitmapHelper::GetPixel(*deep->Selection()->Mask(), 9, 9, &v);
  EXPECT_EQ(deep->Selection()->Mask()->ColorFormat(), F::Gray16);
  EXPECT_EQ(v, 32768);
  EXPECT_EQ(deep->Selection()->Location(), (TFloatRect{5, 6, 15, 16}));
}

TEST_F(SelectionAccessTest, AddMaskTrimsAsTheTrimModeSays) {
  auto data = Spot(20, 20, 7, 9);
  // Normal mode with Auto keeps the full 20-pixel width.
  Sel->AddMask(TRect{10, 10, 30, 30}, data.get(), TTesselSelectionAddMode::Normal, TSelectionTrimMode::Auto);
  EXPECT_EQ(Sel->Mask()->Width(), 20);
  Sel->ReleaseMask();
  // Add mode with Auto trims to the one set pixel, which lands at (10 + 7, 10 + 9) = (17, 19) in
  // document coordinates.
  Sel->AddMask(TRect{10, 10, 30, 30}, data.get(), TTesselSelectionAddMode::Add, TSelectionTrimMode::Auto);
  EXPECT_EQ(Sel->Mask()->Width(), 1);
  EXPECT_EQ(Sel->Location(), (TFloatRect{17, 19, 18, 20}));
  Sel->ReleaseMask();
  // Never keeps the full width even in Add mode, and Always trims even in Normal mode.
  Sel->AddMask(TRect{10, 10, 30, 30}, data.get(), TTesselSelectionAddMode::Add, TSelectionTrimMode::Never);
  EXPECT_EQ(Sel->Mask()->Width(), 20);
  Sel->ReleaseMask();
  Sel->AddMask(TRect{10, 10, 30, 30}, data.get(), TTesselSelectionAddMode::Normal, TSelectionTrimMode::Always);
  EXPECT_EQ(Sel->Mask()->Width(), 1);
  // An empty rectangle is accepted and leaves no update open.
  Sel->AddMask(TRect{}, data.get(), TTesselSelectionAddMode::Add, TSelectionTrimMode::Auto);
  EXPECT_EQ(Doc->Data()->Selection()->UpdateCount(), 0);
}

TEST_F(SelectionAccessTest, LocationToLayer) {
  TPixelLayer* layer = AddPixel(*Doc, "L", -1, 50, 40);
  layer->SetLocation(TFloatRect{100, 20, 150, 60});
  // With no selection the result is the whole layer in its own coordinates; a null layer gives an
  // empty rectangle.
  EXPECT_EQ(Sel->LocationToLayer(layer), (TFloatRect{0, 0, 50, 40}));
  EXPECT_EQ(Sel->LocationToLayer(nullptr), (TFloatRect{}));
  Sel->CreateMask(TRect{10, 10, 30, 30}, 32768);
  // A selection that misses the layer gives an empty rectangle.
  EXPECT_EQ(Sel->LocationToLayer(layer), (TFloatRect{}));
  Sel->CreateMask(TRect{0, 0, 200, 100}, 32768);
  EXPECT_EQ(Sel->LocationToLayer(layer), (TFloatRect{0, 0, 50, 40}));
  Sel->CreateMask(TRect{120, 30, 200, 50}, 32768);
  // The selection {120, 30, 200, 50} less the layer origin (100, 20) is {20, 10, 100, 30}; clipped
  // to the 50 x 40 layer it becomes {20, 10, 50, 30}.
  EXPECT_EQ(Sel->LocationToLayer(layer), (TFloatRect{20, 10, 50, 30}));
  Doc->Layer()->NewGroup("G", TLayerColor::Default(), false, -1);
  // A group layer gets an empty rectangle.
  EXPECT_EQ(Sel->LocationToLayer(Doc->Layer()->Active()), (TFloatRect{}));
}

TEST_F(SelectionAccessTest, LocationToSelectionItem) {
  TSelectionItem* item = Doc->Selections()->Add("S", TRect{50, 50, 90, 80});
  EXPECT_EQ(Sel->LocationToSelectionItem(item), (TRect{0, 0, 40, 30}));
  EXPECT_EQ(Sel->LocationToSelectionItem(nullptr), (TRect{}));
  Sel->CreateMask(TRect{40, 60, 70, 200}, 32768);
  // The selection meets the item over {50, 60, 70, 80}; less the item origin (50, 50) that is {0,
  // 10, 20, 30}.
  EXPECT_EQ(Sel->LocationToSelectionItem(item), (TRect{0, 10, 20, 30}));
  Sel->CreateMask(TRect{0, 0, 10, 10}, 32768);
  EXPECT_EQ(Sel->LocationToSelectionItem(item), (TRect{}));
}

TEST_F(SelectionAccessTest, SelectedDataHalfOutsideTheLayerIsTransparentThere) {
  TPixelLayer* layer = AddPixel(*Doc, "L", -1, 50, 40);
  layer->SetLocation(TFloatRect{100, 20, 150, 60});
  TTesselBitmapHelper::Clear(*layer->Pixel(), uint32_t(0xFF112233));
  // With no selection there is no data.
  EXPECT_EQ(Sel->GetSelectedData(layer), nullptr);
  Sel->CreateMask(TRect{80, 30, 120, 40}, 32768);
  auto data = Sel->GetSelectedData(layer);
  ASSERT_NE(data, nullptr);
  // The buffer has the selection's 40 x 10 size and the layer's format.
  EXPECT_EQ(data->Width(), 40);
  EXPECT_EQ(data->Height(), 10);
  EXPECT_EQ(data->ColorFormat(), F::RGBA8);
  const auto* row = reinterpret_cast<const uint32_t*>(data->GetScanLine(5));
  // Columns 0 to 19 lie left of the layer, which starts at x 100, so they are transparent; column
  // 20 is the layer's first column.
  EXPECT_EQ(row[19], 0u);
  EXPECT_EQ(row[20], 0xFF112233u);
  EXPECT_EQ(row[39], 0xFF112233u);
  // A selection wider than the layer on both sides.
  Sel->CreateMask(TRect{90, 10, 170, 70}, 32768);
  data = Sel->GetSelectedData(layer);
  ASSERT_NE(data, nullptr);
  // Here the layer covers columns 10 to 59 and rows 10 to 49; column 60 and row 59 fall outside it
  // and read 0.
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(data->GetScanLine(10))[10], 0xFF112233u);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(data->GetScanLine(10))[60], 0u);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(data->GetScanLine(59))[79], 0u);
}

// Selection and layer edges at halves round apart: the layer part is one pixel wider
// than the buffer, and the copy must stay inside the buffer.
TEST_F(SelectionAccessTest, SelectedDataWithHalfPixelEdgesStaysInsideItsBuffer) {
  TPixelLayer* layer = AddPixel(*Doc, "L", -1, 30, 30);
  layer->SetLocation(TFloatRect{0.5f, 0.5f, 30.5f, 30.5f});
  TTesselBitmapHelper::Clear(*layer->Pixel(), uint32_t(0xFF445566));
  Sel->CreateMask(TRect{1, 1, 12, 12}, 32768);
  Sel->SetLocation(TFloatRect{1.5f, 1.5f, 12.5f, 12.5f});
  auto data = Sel->GetSelectedData(layer);
  ASSERT_NE(data, nullptr);
  // The selection is 11 pixels wide, but the buffer holds 10 x 10 and its last pixel still carries
  // the layer colour.
  ASSERT_EQ(data->Width(), 10);
  ASSERT_EQ(data->Height(), 10);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(data->GetScanLine(9))[9], 0xFF445566u);
}

}  // namespace
}  // namespace velvorin
