#pragma once
// Engine memory for one test and a quick way to a document.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/DocumentData.h"
#include "tessel/TileManager.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin {

class DocumentTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(64 << 20);
  }
  // The fixture's document gives its tiles back before the engine memory goes.
  void TearDown() override {
    Doc.reset();
    TesselMemoryTest::TearDown();
  }
  static std::unique_ptr<TDocumentData> NewDocument(int32_t Width = 200, int32_t Height = 100,
                                                    TTesselColorMode Mode = TTesselColorMode::RGB8) {
    return std::make_unique<TDocumentData>("", Width, Height, 72, Mode, "New", 10, false, "Velvorin");
  }
  // Warnings the engine logger received, in order.
  std::vector<std::string> Lines() { return Logger->Snapshot(); }

  std::unique_ptr<TDocumentData> Doc;
};

constexpr TColorRGBA8 Transparent{0, 0, 0, 0};

// A transparent pixel layer of the given size on top (or at Index), outside groups.
inline TPixelLayer* AddPixel(TDocumentData& Doc, const std::string& Name, int32_t Index = -1, int32_t W = 10,
                             int32_t H = 10) {
  Doc.Layer()->NewPixel(Name, W, H, TTesselColorFormat::RGBA8, Transparent, 100, TLayerColor::Default(),
                        TTesselBlendMode::Blend, false, Index);
  return Doc.Layer()->Active();
}

}  // namespace velvorin
