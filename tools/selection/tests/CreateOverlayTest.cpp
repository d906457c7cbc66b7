// The outline the selection tool draws while a shape is dragged: placed through the
// view's coordinate transform, drawn into the view's back buffer with inverted pixels
// along its edges, at two zoom levels and in a turned view, and erased at release.
#include <gtest/gtest.h>

#include <QImage>

#include "tessel/display/ImageRotatingViewer.h"
#include "tools/selection/SelectionTool.h"
#include "tools/selection/tests/SelectionTestSupport.h"

namespace velvorin::tool_testing {
namespace {

struct TViewCase {
  float Scale;
  int32_t Angle;
};

class CreateOverlayTest : public SelectionToolTestBase, public ::testing::WithParamInterface<TViewCase> {
 protected:
  void SetUp() override {
    SelectionToolTestBase::SetUp();
    Doc = NewDocument(200, 100);
    Window = OpenWindow(Doc.get(), true);
    Window->SetScale(GetParam().Scale);
    Window->SetAngle(GetParam().Angle);
    Tool = std::make_shared<TSelectionTool>(Documents, Messenger, Frames, QuickInfo, Interaction, Check, Localization,
                                            Progress, Factory, Preferences);
    Tool->Initialize();
  }
  void TearDown() override {
    Tool.reset();
    SelectionToolTestBase::TearDown();
  }
  QImage Grab() { return Window->Viewer->grab().toImage(); }
  // A viewport point as the overlay draws it: turned with the view.
  TPoint OnScreen(const TPoint& P) {
    return GetParam().Angle == 0 ? P : Window->Convert(P, TDocumentConvertOption::RotateViewport);
  }
  static bool Inverted(QRgb Before, QRgb After) {
    const auto flip = [](int V) { return V == 128 ? 255 : 255 - V; };
    return qRed(After) == flip(qRed(Before)) && qGreen(After) == flip(qGreen(Before)) &&
           qBlue(After) == flip(qBlue(Before));
  }

  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TSelectionTool> Tool;
};

TEST_P(CreateOverlayTest, TheRectangleFrameFollowsTheViewAndGoesAtRelease) {
  Grab();  // lays out the view and its coordinate transform
  const QImage before = Grab();
  const int32_t id = Window->ID();
  Tool->MouseDown(id, Mouse(20, 20));
  Tool->MouseMove(id, Mouse(60, 40));
  TSelectionToolCreateOverlay* overlay = Tool->Creator()->Overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay->Items().size(), 1u);
  const TBaseToolShapeOverlayItem& frame = overlay->Items()[0];
  EXPECT_EQ(frame.Kind, TBaseToolShapeOverlayKind::Rectangle);
  // The corners in viewport pixels, before the view's turn.
  const TTesselCoordXForm& xf = overlay->Image()->CachedXForm();
  const auto toView = [&](int32_t X, int32_t Y) {
    return TPoint{int32_t(int64_t(X) * xf.ScaleX / 65536 + xf.ShiftX), int32_t(int64_t(Y) * xf.ScaleY / 65536 + xf.ShiftY)};
  };
  const TPoint a = toView(20, 20), b = toView(60, 40);
  EXPECT_EQ((TRect{frame.X1, frame.Y1, frame.X2, frame.Y2}), (TRect{a.X, a.Y, b.X, b.Y}));
  EXPECT_EQ(b.X - a.X, int32_t(std::lround(40 * GetParam().Scale)));
  const QImage during = Grab();
  // The middle of the top edge and of the left edge are inverted on screen.
  for (const TPoint& p : {TPoint{(a.X + b.X) / 2, a.Y}, TPoint{a.X, (a.Y + b.Y) / 2}}) {
    const TPoint s = OnScreen(p);
    SCOPED_TRACE(::testing::Message() << "at " << s.X << ", " << s.Y);
    EXPECT_TRUE(Inverted(before.pixel(s.X, s.Y), during.pixel(s.X, s.Y)));
  }
  // Inside the frame nothing changes.
  const TPoint inside = OnScreen(TPoint{(a.X + b.X) / 2, (a.Y + b.Y) / 2});
  EXPECT_EQ(during.pixel(inside.X, inside.Y), before.pixel(inside.X, inside.Y));
  Tool->MouseUp(id, Mouse(60, 40));
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  EXPECT_EQ(Tool->Creator()->Overlay(), nullptr);
}

TEST_P(CreateOverlayTest, AnEllipseOutlineSpansTheDraggedBox) {
  Grab();
  Tool->SetShape(TSelectionToolShape::Ellipse);
  const int32_t id = Window->ID();
  Tool->MouseDown(id, Mouse(10, 10));
  Tool->MouseMove(id, Mouse(90, 50));
  TSelectionToolCreateOverlay* overlay = Tool->Creator()->Overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay->Items().size(), 1u);
  EXPECT_EQ(overlay->Items()[0].Kind, TBaseToolShapeOverlayKind::Ellipse);
  EXPECT_EQ(overlay->Items()[0].X2 - overlay->Items()[0].X1, int32_t(std::lround(80 * GetParam().Scale)));
  Tool->MouseUp(id, Mouse(90, 50));
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  EXPECT_TRUE(Selected(50, 30));
}

INSTANTIATE_TEST_SUITE_P(Views, CreateOverlayTest,
                         ::testing::Values(TViewCase{1.0f, 0}, TViewCase{2.0f, 0}, TViewCase{1.0f, 90}),
                         [](const auto& Info) {
                           return "Scale" + std::to_string(int(Info.param.Scale * 100)) + "Angle" +
                                  std::to_string(Info.param.Angle);
                         });

}  // namespace
}  // namespace velvorin::tool_testing
