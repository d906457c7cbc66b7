// The transform and crop frames in a real document window leave nothing behind: after
// a layer transform whose frame reached past the canvas and was dragged back inside is
// applied, the grey around the canvas is plain grey again; while a crop frame with its shield is dragged, all
// of the canvas outside the frame is shaded and all of it inside is not.
#include <QElapsedTimer>
#include <QImage>

#include "commands/CommandFactory.h"
#include "commands/tests/CommandFakes.h"
#include "document/LayerAccess.h"
#include "document/history/History.h"
#include "platform/Thread.h"
#include "platform/ui/Keys.h"
#include "services/Preferences.h"
#include "tessel/BitmapHelper.h"
#include "tessel/display/BackBufferHelper.h"
#include "tools/crop/CropTool.h"
#include "tools/tests/QuickInfoFake.h"
#include "tools/tests/ToolTestSupport.h"
#include "tools/transform/LayerTransformTool.h"
#include "ui/mainwindow/tests/MainWindowFixture.h"

namespace velvorin {
namespace {

using testing::MainWindowTest;

class OverlayRepaintTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SetMainThread();
    Container->RegisterInstance<TContainer>(Container);
    Container->RegisterInstance<IErrorHandler>(std::make_shared<command_testing::TFakeErrorHandler>());
    Container->RegisterInstance<IProgress>(Progress);
    Container->RegisterInstance<ILocalization>(Localization);
    Container->AsSingleton(Container->RegisterType<ICommandFactory, TCommandFactory>());
    Container->Build();
    Factory = Container->Resolve<ICommandFactory>();
    Document = Open("overlays.vld", 300, 200);
    TDocumentData* data = Document->Data();
    data->Layer()->NewPixel("Paint", 100, 60, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                            TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    TPixelLayer* layer = data->Layer()->Active();
    layer->SetLocation(TFloatRect{100, 70, 200, 130});
    TTesselBitmapHelper::FillRect8(*layer->Pixel(), 0, 0, 100, 60, 0xFF336699);
    data->History()->Start("New");
    Document->Update(WholeDocumentArea, TDocumentUpdateOption::Rebuild);
    Viewer = Frame(Document)->Viewer();
    Settle();
  }
  void TearDown() override {
    Factory.reset();
    MainWindowTest::TearDown();
  }
  bool Idle() {
    return WaitServingFor(
        [this] {
          return Factory->GetExecuting().empty() && !Interaction->IsBlocked(TInteraction::MainMenu) &&
                 !Interaction->IsBlocked(TInteraction::Palettes);
        },
        std::chrono::seconds(20));
  }
  // What the window shows: the view's back buffer once the pending paints ran (a
  // grab of the widget would paint all of it anew and hide a missed area).
  QImage Grab() {
    // Past the frame-rate limit of the transform's repaints.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 150) QApplication::processEvents(QEventLoop::AllEvents, 10);
    TTesselBackBuffer* buffer = Viewer->Buffer();
    if (!buffer) return {};
    TLockScope lock(*buffer);
    return TTesselBackBufferHelper::CreateImage(*buffer).convertToFormat(QImage::Format_RGB32);
  }
  QPoint View(int32_t X, int32_t Y) {
    const TPoint p = Document->Convert(TPoint{X, Y}, TDocumentConvertOption::DocumentToViewport);
    return QPoint(p.X, p.Y);
  }
  TToolMouseEventData At(int32_t X, int32_t Y) {
    const QPoint v = View(X, Y);
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, TMouseButton::mbLeft, {}, TPoint{v.x(), v.y()},
                                       TPoint{X, Y});
  }
  // The pixels of Area (view pixels) that differ between two grabs.
  static int Changed(const QImage& A, const QImage& B, const QRect& Area) {
    int changed = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
      for (int x = Area.left(); x <= Area.right(); ++x)
        if (A.pixel(x, y) != B.pixel(x, y)) ++changed;
    return changed;
  }

  std::shared_ptr<command_testing::TFakeProgress> Progress = std::make_shared<command_testing::TFakeProgress>();
  std::shared_ptr<command_testing::TFakeLocalization> Localization =
      std::make_shared<command_testing::TFakeLocalization>();
  std::shared_ptr<command_testing::TFakeCheck> Check = std::make_shared<command_testing::TFakeCheck>();
  std::shared_ptr<tool_testing::TCountingFrames> Frames = std::make_shared<tool_testing::TCountingFrames>();
  std::shared_ptr<TPreferences> Preferences = std::make_shared<TPreferences>();
  std::shared_ptr<ICommandFactory> Factory;
  std::shared_ptr<IDocument> Document;
  TTesselImageRotatingViewer* Viewer = nullptr;
};

TEST_F(OverlayRepaintTest, AnAppliedTransformLeavesNoFrameOutsideTheCanvas) {
  auto tool = std::make_shared<TLayerTransformTool>(Documents, Messenger, Preferences, Localization, Interaction,
                                                    nullptr, Factory, Check, Progress, Frames);
  tool->Initialize();
  const QImage before = Grab();
  // The grey right of and below the canvas, where the dragged frame reaches.
  const QRect outside(View(300, 0).x() + 2, View(0, 200).y() + 2, 60, 40);
  ASSERT_LT(outside.right(), before.width());
  ASSERT_LT(outside.bottom(), before.height());
  tool->Start(TLayerTransformToolMode::Free);
  tool->MouseDown(Document->ID(), At(200, 130));
  tool->MouseMove(Document->ID(), At(280, 180));
  tool->MouseMove(Document->ID(), At(330, 225));
  const QImage dragged = Grab();
  dragged.save(QStringLiteral(VELVORIN_ARTIFACT_DIR "/overlay-transform-dragged.png"));
  EXPECT_GT(Changed(before, dragged, outside), 0) << "the frame shows beside the canvas while dragged";
  tool->MouseUp(Document->ID(), At(330, 225));
  Grab();
  // A second drag shrinks the frame back inside the canvas, the window painting each
  // step as it comes.
  tool->MouseDown(Document->ID(), At(330, 225));
  tool->MouseMove(Document->ID(), At(290, 190));
  Grab();
  tool->MouseMove(Document->ID(), At(250, 160));
  Grab();
  tool->MouseUp(Document->ID(), At(250, 160));
  const TToolKeyboardEventData enter{VK::Enter, 0, {}};
  tool->KeyboardDown(Document->ID(), enter);
  tool->KeyboardUp(Document->ID(), enter);
  ASSERT_TRUE(Idle());
  const QImage applied = Grab();
  applied.save(QStringLiteral(VELVORIN_ARTIFACT_DIR "/overlay-transform-applied.png"));
  EXPECT_EQ(Changed(before, applied, outside), 0) << "no frame is left on the grey";
  EXPECT_GT(Changed(before, applied, QRect(View(205, 135), View(245, 155))), 0) << "the layer grew there";
}

TEST_F(OverlayRepaintTest, TheCropShieldShadesAllTheCanvasOutsideTheDraggedFrame) {
  auto info = std::make_shared<tool_testing::TRecordingQuickInfo>();
  auto colors = std::make_shared<command_testing::TFakeColors>();
  auto tool = std::make_shared<TCropTool>(Documents, Messenger, Localization, Interaction, info, Preferences, Factory,
                                          Check, Frames, Progress, colors);
  tool->Initialize();
  tool->SetShield(true);
  const QImage before = Grab();
  tool->MouseDown(Document->ID(), At(20, 20));
  tool->MouseMove(Document->ID(), At(120, 100));
  tool->MouseUp(Document->ID(), At(120, 100));
  ASSERT_TRUE(tool->IsEditing());
  // The inside of the frame dragged to another place, step by step.
  const int32_t id = Document->ID();
  tool->MouseDown(id, At(70, 60));
  for (int32_t step = 1; step <= 8; ++step) {
    tool->MouseMove(id, At(70 + step * 15, 60 + step * 8));
    QApplication::processEvents();
  }
  const QImage dragging = Grab();
  dragging.save(QStringLiteral(VELVORIN_ARTIFACT_DIR "/overlay-crop-dragging.png"));
  const TRect frame = tool->EditHandler().Overlay()->Location();
  // Canvas pixels away from the frame's edges: shaded outside, as before inside.
  int wrong = 0;
  for (int32_t y = 4; y < 196; y += 6)
    for (int32_t x = 4; x < 296; x += 6) {
      const bool inside = x > frame.Left + 6 && x < frame.Right - 6 && y > frame.Top + 6 && y < frame.Bottom - 6;
      const bool outside = x < frame.Left - 6 || x > frame.Right + 6 || y < frame.Top - 6 || y > frame.Bottom + 6;
      const QPoint v = View(x, y);
      const bool shaded = dragging.pixel(v) != before.pixel(v);
      if ((inside && shaded) || (outside && !shaded)) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "frame " << frame.Left << "," << frame.Top << " " << frame.Right << "," << frame.Bottom;
  tool->MouseUp(id, At(190, 124));
  tool->Cancel();
  ASSERT_TRUE(Idle());
}

}  // namespace
}  // namespace velvorin
