// What the layer transform panel does to a document: a transform started while the
// brush is active makes the transform tool active, percentages typed into the panel
// scale the real layer when the panel applies, and the brush is active again after.
#include <QAction>
#include <QMenu>

#include "document/history/History.h"
#include "tools/tests/OneShotTestSupport.h"
#include "tools/transform/LayerTransformTool.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tool_testing {
namespace {

class TransformOptionEffectTest : public OneShotToolTest {
 protected:
  void SetUp() override {
    OneShotToolTest::SetUp();
    // The document is 200 by 150 and its one pixel layer is 100 by 80, so the sizes checked after
    // applying can be traced back to these numbers.
    Doc = NewDocument(200, 150);
    Doc->Layer()->NewPixel("Paint", 100, 80, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 255, 255}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    // History is started only after the layer exists, so the single step back at the end undoes
    // just the transform and not the layer's creation.
    Doc->History()->Start("New");
    Window = OpenWindow(Doc.get());
    // The real transform tool is registered in the fake registry while a plain brush is the active
    // tool, so starting a transform must switch the activity and ending it must give it back.
    Tool = std::make_shared<TLayerTransformTool>(Documents, Messenger, Preferences, Localization, Interaction, nullptr,
                                                 Factory, Check, Progress, Frames);
    Tool->Initialize();
    Registry->Tools[TToolName::LayerTransform] = Tool;
    Registry->Tools[TToolName::Brush] = std::make_shared<tooloptions_testing::TPlainTool>(TToolName::Brush);
    Registry->Active = TToolName::Brush;
    // The panel reaches the real tool through a TToolsHelper over the same registry, so values
    // typed into its boxes go straight to the tool.
    Panel = std::make_unique<TToolOptionsFrame>(
        CreateToolOptionRows(TToolName::LayerTransform, std::make_shared<TToolsHelper>(Registry), Factory), Messenger);
  }
  // The panel is released before the registry entries and the tool it drives, and all of them
  // before the base class tears down its services.
  void TearDown() override {
    Panel.reset();
    Registry->Tools.clear();
    Tool.reset();
    OneShotToolTest::TearDown();
  }
  // Returns null when the row is missing or is not a combo track bar, which is why the test
  // asserts non-null before using it.
  TQDLComboTrackBar* Box(const char* Row) { return qobject_cast<TQDLComboTrackBar*>(Panel->Control(Row)); }

  std::shared_ptr<tooloptions_testing::TFakeTools> Registry = std::make_shared<tooloptions_testing::TFakeTools>();
  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TLayerTransformTool> Tool;
  std::unique_ptr<TToolOptionsFrame> Panel;
};

TEST_F(TransformOptionEffectTest, PercentagesTypedIntoThePanelScaleTheLayer) {
  Tool->Start(TLayerTransformToolMode::Scale);
  EXPECT_EQ(Registry->Active, TToolName::LayerTransform) << "started from the menu while the brush was active";
  ASSERT_NE(Box("ScaleX"), nullptr);
  EXPECT_EQ(Box("ScaleX")->Value(), 100);
  // Each box holds a percentage: 50 reaches the tool as a scale of 0.5, and 25 as 0.25.
  Box("ScaleX")->SetValue(50);
  Box("ScaleY")->SetValue(25);
  EXPECT_FLOAT_EQ(Tool->GetScale().X, 0.5f);
  EXPECT_FLOAT_EQ(Tool->GetScale().Y, 0.25f);
  // Applying goes through the panel's popup menu action named MenuToolApply, the same path a user
  // takes.
  Panel->ToolPopupMenu()->findChild<QAction*>(QStringLiteral("MenuToolApply"))->trigger();
  // Applying finishes asynchronously, so the test waits for idle and then for nothing to be
  // blocked before it reads the layer.
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  TPixelLayer* layer = Doc->Layer()->Active();
  // 100 × 0.5 = 50 and 80 × 0.25 = 20, with a tolerance of 2 pixels for rounding in the
  // resampling.
  EXPECT_NEAR(layer->Pixel()->Width(), 50, 2);
  EXPECT_NEAR(layer->Pixel()->Height(), 20, 2);
  EXPECT_EQ(Registry->Active, TToolName::Brush) << "the activity is given back";
  THistoryItemRestoreOptions options;
  // A single step back restoring the width of 100 shows that applying recorded exactly one undo
  // step.
  ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_EQ(Doc->Layer()->Active()->Pixel()->Width(), 100) << "one undo step";
}

}  // namespace
}  // namespace velvorin::tool_testing
