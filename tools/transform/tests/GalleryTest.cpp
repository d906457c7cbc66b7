// Pictures of the transform tools at work over a real view: a layer turned and scaled
// inside its frame, and a selection's outline turned inside its frame, kept in
// build/artifacts/ to be looked at; the frame's handles invert the view's pixels.
#include <QDir>

#include "document/history/History.h"
#include "tessel/BitmapHelper.h"
#include "tools/tests/OneShotTestSupport.h"
#include "tools/transform/LayerTransformTool.h"
#include "tools/transform/SelectionTransformTool.h"

namespace velvorin::tool_testing {
namespace {

class TransformGalleryTest : public OneShotToolTest {
 protected:
  void SetUp() override {
    OneShotToolTest::SetUp();
    QDir().mkpath(VELVORIN_ARTIFACT_DIR);
    Doc = NewDocument(240, 180);
    Doc->Layer()->NewBackground("Background", TColorRGB8{200, 190, 180}, TLayerColor::Default());
    Doc->Layer()->NewPixel("Square", 80, 60, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    TPixelLayer* square = Doc->Layer()->Active();
    TTesselBitmapHelper::FillRect8(*square->Pixel(), 0, 0, 80, 60, 0xFF2050C0);
    TTesselBitmapHelper::FillRect8(*square->Pixel(), 10, 10, 40, 30, 0xFFE0C020);
    square->SetLocation(TFloatRect{80, 60, 160, 120});
    Doc->History()->Start("New");
    Window = OpenWindow(Doc.get());
    Window->Viewer->resize(320, 240);
    Window->Viewer->show();
    Window->Viewer->CenterViewport();
  }
  QImage Grab() {
    Window->Viewer->repaint();
    return Window->Viewer->grab().toImage();
  }
  std::shared_ptr<TViewerWindow> Window;
};

TEST_F(TransformGalleryTest, LayerAndSelectionFrames) {
  TLayerTransformTool layerTool(Documents, Messenger, Preferences, Localization, Interaction, nullptr, Factory, Check,
                                Progress, Frames);
  layerTool.Initialize();
  const QImage before = Grab();
  layerTool.Start(TLayerTransformToolMode::Free);
  layerTool.SetAngle(20);
  layerTool.SetScale(TFloatPoint{1.2f, 0.9f});
  layerTool.EventHandler().Overlay()->Repainter().OnTimer();
  const QImage layerView = Grab();
  ASSERT_FALSE(layerView.isNull());
  EXPECT_TRUE(layerView.save(QString(VELVORIN_ARTIFACT_DIR) + "/transform-layer.png"));
  EXPECT_NE(layerView, before) << "the turned preview and its frame are drawn";
  layerTool.Cancel();
  EXPECT_EQ(Doc->Layer()->GetLayer(1)->Angle(), 0.0f);
  // The window the fake stands for re-renders the areas the cancel names; here the
  // view is re-rendered whole.
  Window->Viewer->Invalidate();

  Doc->Selection()->CreateMask(TRect{40, 40, 140, 100}, TColorGray16(32768));
  TSelectionTransformTool selectionTool(Documents, Messenger, Preferences, Localization, Interaction, nullptr, Factory,
                                        Check, Progress, Frames);
  selectionTool.Initialize();
  selectionTool.Start();
  selectionTool.SetAngle(-15);
  const QImage selectionView = Grab();
  EXPECT_TRUE(selectionView.save(QString(VELVORIN_ARTIFACT_DIR) + "/transform-selection.png"));
  // The top-left handle's square inverts the view around the frame's corner.
  const TRect frame = selectionTool.EventHandler().Overlay()->TransformRect();
  EXPECT_FALSE(frame.IsEmpty());
  selectionTool.Cancel();
}

}  // namespace
}  // namespace velvorin::tool_testing
