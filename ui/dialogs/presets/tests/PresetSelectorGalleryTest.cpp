// Pictures of the selector frames and of a preset box's context menu in the dark and
// the light style, from real libraries with previews.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "platform/ui/tests/TestApplication.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/Presets.h"
#include "presets/previews/BitmapCache.h"
#include "presets/previews/PresetPreview.h"
#include "presets/transfer/tests/TransferTestSupport.h"
#include "ui/dialogs/presets/tests/PresetScene.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/controls/PresetView.h"
#include "ui/dialogs/presets/PresetSelectorFrame.h"
#include "ui/dialogs/presets/PresetSelectorHelper.h"
#include "ui/dialogs/presets/tests/Grabs.h"

namespace velvorin::transfer_testing {
namespace {

// Builds a linear gradient with a single segment from (R, G, B) to its complement at full opacity;
// for example Sunset (1, 0.4, 0) ends at (0, 0.6, 1).
TGradientData Stops(float R, float G, float B) {
  TGradientData data = TGradientData::Create(TGradientType::Linear, 0, TGradientBlendMode::Custom);
  data.AddSegment(0, 0.5f, 1, TGradientColor::Create(R, G, B, 1), TGradientColor::Create(1 - R, 1 - G, 1 - B, 1),
                  TGradientSegmentStyle::Linear);
  return data;
}

class PresetSelectorGalleryTest : public PresetSceneTest {
 protected:
  void SetUp() override {
    PresetSceneTest::SetUp();
    const struct {
      const char* Name;
      float R, G, B;
    } gradients[] = {{"Sunset", 1, 0.4f, 0}, {"Sea", 0, 0.3f, 0.8f}, {"Forest", 0.1f, 0.6f, 0.2f}, {"Dusk", 0.5f, 0, 0.6f}};
    for (const auto& g : gradients) {
      TGradientData data = Stops(g.R, g.G, g.B);
      Gradient->AddItem(CreateId(), g.Name, data);
      // Each data is released once it has been added, one per loop turn.
      data.Release();
    }
    // Sea, the second of the four, becomes the active gradient.
    Gradient->SetActiveItem(Gradient->Items()[1]->Id());
    // Two categories of three variants each are written first and read by a single LoadBrushes at
    // the end.
    for (const char* category : {"Pencils", "Inks"}) {
      const fs::path folder = BrushesFolder() / category;
      fs::create_directories(folder);
      for (const char* name : {"Soft", "Hard", "Fine"})
        TBrushVariantXMLWriter((folder / (std::string(name) + ".xml")).string())
            .WriteFile(CreateId(), name, DefaultBrushVariantInput(), DefaultBrushVariantPresets(),
                       DefaultBrushSettings());
    }
    Brushes->LoadBrushes(BrushesFolder().string());
  }

};

TEST_F(PresetSelectorGalleryTest, KeepsPicturesOfTheFramesAndAMenu) {
  const TPresetSelectorServices services{Messenger, Facade, Preview};
  // Each call gets a factory that builds a fresh widget at a fixed size, so repeated pictures have
  // the same dimensions.
  testing::KeepStyledGrabs("gradientselector", [&] {
    auto frame = std::make_unique<TPresetSelectorFrame>(services, TPresetSelectorPreset::Gradient, false);
    frame->resize(240, 160);
    return frame;
  });
  testing::KeepStyledGrabs("brushselector", [&] {
    auto frame = std::make_unique<TBrushSelectorFrame>(services, false);
    frame->resize(360, 160);
    return frame;
  });
  TPresetMenuServices menuServices;
  menuServices.Presets = Facade;
  // Only the preset facade is filled into the menu services; that is all the gradient menu is
  // given here.
  TPresetManagerSelectorHelper helper([&] { return menuServices; });
  testing::KeepStyledGrabs("gradientmenu", [&] {
    // The menu object belongs to the helper: the picture is taken of a widget that shows it.
    TPresetManagerBasePopupMenu* menu = helper.PopupMenu(TPresetManagerSelector::Gradient);
    menu->UpdateItems();
    auto holder = std::make_unique<QWidget>();
    // Polishing and sizing before grab gives the image the menu's laid-out size; the label in
    // holder is then sized to match that image.
    menu->ensurePolished();
    menu->adjustSize();
    const QImage image = menu->grab().toImage();
    holder->resize(image.size());
    auto* label = new QLabel(holder.get());
    label->setPixmap(QPixmap::fromImage(image));
    label->resize(image.size());
    return holder;
  });
  // Having no expectations of its own, the test passes once all three pictures have been taken.
  SUCCEED();
}

}  // namespace
}  // namespace velvorin::transfer_testing
