// The Tools palette: a button makes its tool the active one, the buttons follow the
// active tool whoever changed it, and the colour pair works on the current colours.
#include <gtest/gtest.h>

#include "services/Messenger.h"
#include "ui/controls/ColorSelector.h"
#include "ui/controls/SpeedButton.h"
#include "ui/palettes/Colors.h"
#include "ui/palettes/ToolsPalette.h"
#include "ui/palettes/tests/PaletteTesting.h"

namespace velvorin {
namespace {

class TNamedTool : public ITool {
 public:
  explicit TNamedTool(TToolName Name) : FName(Name) {}
  TToolName Name() override { return FName; }
  bool GetInUse() override { return false; }

 private:
  TToolName FName;
};

// A registry that announces every change, as the program's does.
class TAnnouncingTools : public ITools {
 public:
  explicit TAnnouncingTools(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {
    for (int t = 1; t <= int(TToolName::Stamp); ++t) FTools.push_back(std::make_shared<TNamedTool>(TToolName(t)));
  }
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  std::vector<std::shared_ptr<ITool>> GetTools() override { return FTools; }
  std::shared_ptr<ITool> GetActive() override { return GetTool(FActive); }
  void SetActive(TToolName Name) override {
    if (Name == FActive) return;
    const TToolName old = FActive;
    FActive = Name;
    FMessenger->Send<TToolsActiveChangedMessage>(this, old, Name);
  }

 private:
  std::shared_ptr<IMessenger> FMessenger;
  std::vector<std::shared_ptr<ITool>> FTools;
  TToolName FActive = TToolName::Brush;
};

struct TToolsScene {
  TToolsScene() {
    testing::TestApplication();
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<ITools>(Tools);
    Container->RegisterInstance<IColors>(Colors);
    Frame = std::make_unique<TToolsFrame>(Container);
    Frame->show();
  }
  ~TToolsScene() { Frame.reset(); }
  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TAnnouncingTools> Tools = std::make_shared<TAnnouncingTools>(Messenger);
  std::shared_ptr<TColors> Colors = std::make_shared<TColors>(Messenger);
  std::unique_ptr<TToolsFrame> Frame;
};

TEST(ToolsPaletteTest, ButtonsChooseTheToolAndFollowTheActiveTool) {
  TToolsScene scene;
  EXPECT_EQ(scene.Frame->ID(), "tools");
  EXPECT_EQ(scene.Frame->Style(), TQDLDockFrameStyle::ToolBar);
  EXPECT_EQ(ToolButtons().size(), 17u);
  EXPECT_TRUE(scene.Frame->Button(TToolName::Brush)->IsPressed());
  scene.Frame->Button(TToolName::Eraser)->click();
  EXPECT_EQ(scene.Tools->GetActive()->Name(), TToolName::Eraser);
  EXPECT_TRUE(scene.Frame->Button(TToolName::Eraser)->IsPressed());
  EXPECT_FALSE(scene.Frame->Button(TToolName::Brush)->IsPressed());
  // From elsewhere (a shortcut): the buttons follow.
  scene.Tools->SetActive(TToolName::Hand);
  EXPECT_TRUE(scene.Frame->Button(TToolName::Hand)->IsPressed());
  EXPECT_FALSE(scene.Frame->Button(TToolName::Eraser)->IsPressed());
  // A tool without button releases every button.
  scene.Tools->SetActive(TToolName::LayerTransform);
  EXPECT_EQ(scene.Frame->Button(TToolName::LayerTransform), nullptr);
  for (const TToolButtonInfo& info : ToolButtons()) EXPECT_FALSE(scene.Frame->Button(info.Tool)->IsPressed());
  // Clicking the pressed button keeps it pressed.
  scene.Tools->SetActive(TToolName::Brush);
  scene.Frame->Button(TToolName::Brush)->click();
  EXPECT_TRUE(scene.Frame->Button(TToolName::Brush)->IsPressed());
}

TEST(ToolsPaletteTest, TheColorPairWorksOnTheCurrentColors) {
  TToolsScene scene;
  scene.Colors->SetForegroundColor(TColorRGB8{0, 0, 255});
  EXPECT_EQ(scene.Frame->ColorSelector()->ForegroundColor(), 0xFFFF0000u);
  scene.Frame->ColorSelector()->OnSwapClick(scene.Frame->ColorSelector());
  EXPECT_TRUE(SameColor(scene.Colors->GetBackgroundColor(), TColorRGB8{0, 0, 255}));
  EXPECT_EQ(scene.Frame->ColorSelector()->BackgroundColor(), 0xFFFF0000u);
  scene.Colors->SetCloneMode(true);
  EXPECT_NE(scene.Frame->ColorSelector()->graphicsEffect(), nullptr);
}

}  // namespace
}  // namespace velvorin
