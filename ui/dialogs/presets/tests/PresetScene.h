#pragma once
// Real preset libraries in private folders, with the facade over them and the
// previews the preset windows draw, for the tests of the preset windows.
#include "platform/ui/tests/TestApplication.h"
#include "presets/libraries/Presets.h"
#include "presets/previews/BitmapCache.h"
#include "presets/previews/PresetPreview.h"
#include "presets/transfer/tests/TransferTestSupport.h"

namespace velvorin::transfer_testing {

class PresetSceneTest : public TransferTest {
 protected:
  void SetUp() override {
    testing::TestApplication();
    TransferTest::SetUp();
    Facade = std::make_shared<TPresets>(nullptr, Brushes, Captured, Paper, Imagestamp, Gradient, nullptr, nullptr,
                                        CustomShape);
    Cache = std::make_shared<TBitmapCache>();
    Cache->Initialize((Root / "Preview Cache").string());
    Preview = std::make_shared<TPresetPreview>(Cache, Facade, Resources, Preferences);
  }

  std::shared_ptr<IPresets> Facade;
  std::shared_ptr<TBitmapCache> Cache;
  std::shared_ptr<TPresetPreview> Preview;
};

}  // namespace velvorin::transfer_testing
