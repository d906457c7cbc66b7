#pragma once
// Palette models without a window: the engine's test memory and real documents made
// directly, no application object and no widgets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin::testing {

class PaletteModelTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(256 << 20);
  }
  // A document of that size with a white background and Layers empty pixel layers.
  static std::unique_ptr<TDocumentData> MakeDocument(int32_t Width = 120, int32_t Height = 90, int Layers = 1,
                                                     int32_t Dpi = 72) {
    auto data = std::make_unique<TDocumentData>("Doc", Width, Height, Dpi, TTesselColorMode::RGB8, "New", 50, false,
                                                "Velvorin");
    data->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    for (int i = 1; i <= Layers; ++i)
      data->Layer()->NewPixel("Layer " + std::to_string(i), Width, Height, TTesselColorFormat::RGBA8,
                              TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    return data;
  }
};

}  // namespace velvorin::testing
