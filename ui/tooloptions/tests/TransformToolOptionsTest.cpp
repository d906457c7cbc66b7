// The transform panels: percentages per axis reach the tool divided by 100, the other
// axis kept; a transform started from a menu makes its tool active for its time.
#include <QAction>
#include <QMenu>

#include "services/Messenger.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

// Both panels share one helper and one messenger, so a message or action meant for one transform
// tool can be checked for leaving the other tool alone.
class TransformToolOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A test application has to exist before any of the panel's widgets are built.
    testing::TestApplication();
    Tools->Tools[TToolName::LayerTransform] = Layer;
    Tools->Tools[TToolName::SelectionTransform] = Selection;
    Tools->Tools[TToolName::Brush] = std::make_shared<TPlainTool>(TToolName::Brush);
    // The brush starts as the active tool so that a transform taking the activity, and then giving
    // it back, can be observed.
    Tools->Active = TToolName::Brush;
    auto helper = std::make_shared<TToolsHelper>(Tools);
    LayerFrame = std::make_unique<TToolOptionsFrame>(CreateToolOptionRows(TToolName::LayerTransform, helper, nullptr),
                                                     Messenger);
    SelectionFrame = std::make_unique<TToolOptionsFrame>(
        CreateToolOptionRows(TToolName::SelectionTransform, helper, nullptr), Messenger);
  }
  static TQDLComboTrackBar* Box(TToolOptionsFrame& Frame, const char* Row) {
    return qobject_cast<TQDLComboTrackBar*>(Frame.Control(Row));
  }

  std::shared_ptr<TFakeTools> Tools = std::make_shared<TFakeTools>();
  std::shared_ptr<TFakeLayerTransformTool> Layer = std::make_shared<TFakeLayerTransformTool>();
  std::shared_ptr<TFakeSelectionTransformTool> Selection = std::make_shared<TFakeSelectionTransformTool>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::unique_ptr<TToolOptionsFrame> LayerFrame, SelectionFrame;
};

TEST_F(TransformToolOptionsTest, PercentagesPerAxisReachTheToolDividedByAHundred) {
  Layer->Scale = TFloatPoint{1.0f, 1.2f};
  // UpdateControls reads the tool's values into the boxes, so a scale of 1.2 shows as 120.
  LayerFrame->UpdateControls();
  EXPECT_EQ(Box(*LayerFrame, "ScaleY")->Value(), 120);
  Box(*LayerFrame, "ScaleX")->SetValue(50);
  EXPECT_FLOAT_EQ(Layer->Scale.X, 0.5f);
  EXPECT_FLOAT_EQ(Layer->Scale.Y, 1.2f) << "the other axis is kept";
  // -999 becomes -9.99, a plain division by 100 with no clamping for skew.
  Box(*LayerFrame, "SkewY")->SetValue(-999);
  EXPECT_FLOAT_EQ(Layer->Skew.Y, -9.99f) << "negative percentages pass unchanged";
  EXPECT_FLOAT_EQ(Layer->Skew.X, 0.0f);
  // The angle box does clamp: -400 ends at -360.
  Box(*LayerFrame, "Angle")->SetValue(-400);
  EXPECT_FLOAT_EQ(Layer->Angle, -360.0f) << "clamped";
  EXPECT_FLOAT_EQ(Selection->Scale.X, 1.0f) << "the selection tool is left alone";

  // The tool's own changes (a handle dragged) come back into the boxes.
  Selection->Skew = TFloatPoint{0.25f, 0};
  // The settings-changed message makes the selection panel read the tool again, so a skew of 0.25
  // shows as 25.
  Messenger->Send<TSelectionTransformToolSettingsChangedMessage>(this);
  EXPECT_EQ(Box(*SelectionFrame, "SkewX")->Value(), 25);
}

TEST_F(TransformToolOptionsTest, ATransformStartedElsewhereMakesItsToolActiveUntilItEnds) {
  Layer->Scale = TFloatPoint{2, 2};
  // A start message (true) makes the layer transform tool active and refreshes the boxes, so a
  // scale of 2 shows as 200.
  Messenger->Send<TLayerTransformToolStateChangedMessage>(this, true, TLayerTransformToolMode::Free);
  EXPECT_EQ(Tools->Active, TToolName::LayerTransform);
  EXPECT_EQ(Box(*LayerFrame, "ScaleX")->Value(), 200) << "the boxes show the new transform";
  // A second start keeps the first remembered tool.
  Messenger->Send<TLayerTransformToolStateChangedMessage>(this, true, TLayerTransformToolMode::Rotate);
  // The Apply menu item calls the fake tool's apply once, which the Applied counter records.
  LayerFrame->ToolPopupMenu()->findChild<QAction*>(QStringLiteral("MenuToolApply"))->trigger();
  EXPECT_EQ(Layer->Applied, 1);
  // The end message restores the tool that was active before the first start; a second end message
  // finds nothing remembered and leaves the brush active.
  Messenger->Send<TLayerTransformToolStateChangedMessage>(this, false, TLayerTransformToolMode::Free);
  EXPECT_EQ(Tools->Active, TToolName::Brush) << "the activity is given back";
  Messenger->Send<TLayerTransformToolStateChangedMessage>(this, false, TLayerTransformToolMode::Free);
  EXPECT_EQ(Tools->Active, TToolName::Brush);

  // The selection panel follows its own messages only.
  Messenger->Send<TSelectionTransformToolStateChangedMessage>(this, true);
  EXPECT_EQ(Tools->Active, TToolName::SelectionTransform);
  // Cancel on the selection panel reaches the selection tool only, leaving the layer tool's
  // counter at zero.
  SelectionFrame->ToolPopupMenu()->findChild<QAction*>(QStringLiteral("MenuToolCancel"))->trigger();
  EXPECT_EQ(Selection->Cancelled, 1);
  EXPECT_EQ(Layer->Cancelled, 0);
  Messenger->Send<TSelectionTransformToolStateChangedMessage>(this, false);
  EXPECT_EQ(Tools->Active, TToolName::Brush);
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
