// The move tool's transform frame: shown around a qualifying active layer, drawn with
// inverted pixels, the hit bands of its edges and corners at two zoom levels, the
// hand-over of a press on a handle, its cursors, and hidden while a move runs.
#include <gtest/gtest.h>

#include <QImage>

#include "document/LayerAccess.h"
#include "tessel/BitmapHelper.h"
#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "tools/move/MoveTool.h"
#include "tools/tests/OneShotTestSupport.h"
#include "tools/tests/QuickInfoFake.h"

namespace velvorin::tool_testing {
namespace {

// Fixed colors for the tool; SetActiveColor does nothing.
class TWhiteBackground : public IColors {
 public:
  TColorRGB8 GetForegroundColor() override { return TColorRGB8{0, 0, 0}; }
  TColorRGB8 GetBackgroundColor() override { return TColorRGB8{255, 255, 255}; }
  void SetActiveColor(const TColorRGB8&) override {}
};

// One 100 by 60 opaque layer at (50, 40)-(150, 100); the frame is switched on before activation,
// so each test starts with a frame around it.
class TransformFrameTest : public OneShotToolTest {
 protected:
  void SetUp() override {
    OneShotToolTest::SetUp();
    Doc = NewDocument(300, 200);
    Doc->Layer()->NewPixel("Layer", 100, 60, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    Layer = Doc->Layer()->Active();
    Layer->SetLocation(TFloatRect{50, 40, 150, 100});
    TTesselBitmapHelper::FillRect8(*Layer->Pixel(), 0, 0, 100, 60, 0xFF336699);
    Doc->History()->Start("New");
    Window = OpenWindow(Doc.get(), true);
    Tool = std::make_shared<TMoveTool>(Documents, Messenger, Frames, Interaction, QuickInfo, Localization, Preferences,
                                       std::make_shared<TWhiteBackground>());
    Tool->Initialize();
    Tool->SetShowTransform(true);
    Tool->Activated();
  }
  void TearDown() override {
    Tool.reset();
    OneShotToolTest::TearDown();
  }
  static TToolMouseEventData Press(int32_t X, int32_t Y) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, TMouseButton::mbLeft, {}, TPoint{X, Y},
                                       TPoint{X, Y});
  }
  // Null whenever the tool shows no frame.
  TMoveToolTransformOverlay* Frame() const { return Tool->TransformHandler()->Overlay(); }
  QImage Grab() { return Window->Viewer->grab().toImage(); }

  std::shared_ptr<TRecordingQuickInfo> QuickInfo = std::make_shared<TRecordingQuickInfo>();
  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TMoveTool> Tool;
  TPixelLayer* Layer = nullptr;
};

TEST_F(TransformFrameTest, AQualifyingLayerGetsAFrameAndOthersNone) {
  ASSERT_NE(Frame(), nullptr);
  EXPECT_TRUE(Frame()->Options().Contains(TTransformOverlayOption::Handles));
  EXPECT_TRUE(Frame()->Options().Contains(TTransformOverlayOption::Frame));
  // Hiding the layer and reporting the change drops the frame; showing it again brings it back.
  Layer->SetVisible(false);
  Tool->LayerChanged(Window->ID(), 0, 0);
  EXPECT_EQ(Frame(), nullptr) << "a hidden layer";
  Layer->SetVisible(true);
  Tool->LayerChanged(Window->ID(), 0, 0);
  EXPECT_NE(Frame(), nullptr);
  // Turning ShowTransform off drops the frame at once, without a layer change.
  Tool->SetShowTransform(false);
  EXPECT_EQ(Frame(), nullptr);
  Tool->SetShowTransform(true);
  // With the frame preference off, the next layer change rebuilds the overlay with handles only.
  Preferences->SetValue(TPreferencesEntry::TransformationFrame, TValue{false});
  Tool->LayerChanged(Window->ID(), 0, 0);
  EXPECT_FALSE(Frame()->Options().Contains(TTransformOverlayOption::Frame)) << "handles only";
  Tool->Deactivated();
  EXPECT_EQ(Frame(), nullptr);
}

TEST_F(TransformFrameTest, TheBandsOfTheEdgesFollowTheZoom) {
  using S = TTransformOverlayDragState;
  // The grab paints the view once before the hit tests.
  Grab();
  ASSERT_NE(Frame(), nullptr);
  // At 100 % the 8 view pixel threshold is 8 document pixels: with the left edge at 50, 42 resizes
  // west and 41 hits nothing; (150, 40) and (50, 100) are corners and (100, 101), just below the
  // bottom, resizes south.
  EXPECT_EQ(Frame()->GetDragState(42, 70, {}), S::SizeW) << "8 pixels outside the left edge";
  EXPECT_EQ(Frame()->GetDragState(41, 70, {}), S::None);
  EXPECT_EQ(Frame()->GetDragState(100, 70, {}), S::Move);
  EXPECT_EQ(Frame()->GetDragState(150, 40, {}), S::SizeNE);
  EXPECT_EQ(Frame()->GetDragState(50, 100, {}), S::SizeSW);
  EXPECT_EQ(Frame()->GetDragState(100, 101, {}), S::SizeS);
  // At 200 % the 8 view pixels cover 4 document pixels: 46 is 4 outside the edge, 45 is 5.
  Window->SetScale(2.0f);
  EXPECT_EQ(Frame()->GetDragState(46, 70, {}), S::SizeW) << "4 layer pixels at 200 %";
  EXPECT_EQ(Frame()->GetDragState(45, 70, {}), S::None);
}

TEST_F(TransformFrameTest, APressOnAHandleIsHandedOverAndAPressInsideMoves) {
  auto handed = Watch<TMoveToolStartLayerTransformMessage>();
  // A press in the west band starts no move; by the release one hand-over carries the window id
  // and the point (42, 70), the frame is gone and the layer has not moved.
  Tool->MouseDown(Window->ID(), Press(42, 70));
  EXPECT_FALSE(Tool->GetInUse());
  Tool->MouseUp(Window->ID(), Press(42, 70));
  ASSERT_EQ(handed->size(), 1u);
  EXPECT_EQ(handed->front().ValueA(), Window->ID());
  EXPECT_EQ(handed->front().ValueB().DocumentPos, (TPoint{42, 70}));
  EXPECT_EQ(Frame(), nullptr) << "the frame goes with the hand-over";
  EXPECT_EQ(RoundRect(Layer->Location()).Left, 50);
  Tool->LayerChanged(Window->ID(), 0, 0);
  ASSERT_NE(Frame(), nullptr);
  // A press inside the frame moves the layer 20 pixels, from left 50 to 70, with the frame hidden
  // until the release and no second hand-over.
  Tool->MouseDown(Window->ID(), Press(100, 70));
  EXPECT_FALSE(Frame()->Visible()) << "hidden while the layer moves";
  Tool->MouseMove(Window->ID(), Press(120, 70));
  Tool->MouseUp(Window->ID(), Press(120, 70));
  EXPECT_TRUE(Frame()->Visible());
  EXPECT_EQ(RoundRect(Layer->Location()).Left, 70);
  EXPECT_EQ(handed->size(), 1u);
}

TEST_F(TransformFrameTest, CursorsShowTheHandleDirection) {
  TCustomCursor cursor = TCustomCursor::No;
  // The NE corner and the opposite SW corner give one diagonal cursor; the top edge gives the
  // vertical one and the inside the move cross.
  Tool->MouseCursor(Window->ID(), Press(150, 40), cursor);
  EXPECT_EQ(cursor, TCustomCursor::TransformToolMoveTopRight);
  Tool->MouseCursor(Window->ID(), Press(50, 100), cursor);
  EXPECT_EQ(cursor, TCustomCursor::TransformToolMoveTopRight) << "the opposite corner shares it";
  Tool->MouseCursor(Window->ID(), Press(100, 40), cursor);
  EXPECT_EQ(cursor, TCustomCursor::TransformToolMoveTop);
  Tool->MouseCursor(Window->ID(), Press(100, 70), cursor);
  EXPECT_EQ(cursor, TCustomCursor::MoveToolCross);
  using S = TTransformOverlayDragState;
  using D = TTransformOverlayDirection;
  // CursorFor depends on state and direction alone: a shear with a diagonal direction gives no
  // cursor.
  EXPECT_EQ(TLayerTransformToolCursor::CursorFor(S::SheerN, D::NorthEast), TCustomCursor::No);
  EXPECT_EQ(TLayerTransformToolCursor::CursorFor(S::Rotate, D::West), TCustomCursor::TransformToolRotateBottomTop);
}

TEST_F(TransformFrameTest, HandleDirectionsFollowTheLayersOwnAngle) {
  using S = TTransformOverlayDragState;
  using D = TTransformOverlayDirection;
  // The point passed is (0, 0) throughout; the result comes from the handle's own direction turned
  // by the layer's angle.
  EXPECT_EQ(Frame()->GetDirection(0, 0, 15, S::SizeN), D::North);
  // An angle of 45 turns each handle one eighth, North to NorthWest and East to NorthEast; -90
  // turns North two eighths the other way, to East.
  Layer->SetAngle(45);
  EXPECT_EQ(Frame()->GetDirection(0, 0, 15, S::SizeN), D::NorthWest);
  EXPECT_EQ(Frame()->GetDirection(0, 0, 15, S::SizeE), D::NorthEast);
  Layer->SetAngle(-90);
  EXPECT_EQ(Frame()->GetDirection(0, 0, 15, S::SizeN), D::East);
  TCustomCursor cursor = TCustomCursor::No;
  // The top handle now points east, and as opposite directions share a cursor it shows the left
  // one.
  Tool->MouseCursor(Window->ID(), Press(100, 40), cursor);
  EXPECT_EQ(cursor, TCustomCursor::TransformToolMoveLeft) << "a top handle turned a quarter points sideways";
  Layer->SetAngle(0);
}

TEST_F(TransformFrameTest, FrameAndHandlesInvertTheViewAroundTheLayer) {
  // Grabs with the frame off and on differ only where the frame and handles draw.
  Tool->SetShowTransform(false);
  const QImage before = Grab();
  Tool->SetShowTransform(true);
  const QImage after = Grab();
  const TPoint tl = Window->Convert(TPoint{50, 40}, TDocumentConvertOption::DocumentToViewport);
  const TPoint br = Window->Convert(TPoint{150, 100}, TDocumentConvertOption::DocumentToViewport);
  // The top frame line runs one pixel above the layer (a quarter along, away from the
  // handles); the corner handle spans 4 pixels up and left of the corner.
  const TPoint top{tl.X + (br.X - tl.X) / 4, tl.Y - 1};
  EXPECT_NE(after.pixel(top.X, top.Y), before.pixel(top.X, top.Y));
  EXPECT_NE(after.pixel(tl.X - 4, tl.Y - 4), before.pixel(tl.X - 4, tl.Y - 4));
  // Six pixels out from the corner lies beyond the handle, and the layer's middle is left as it
  // was.
  EXPECT_EQ(after.pixel(tl.X - 6, tl.Y - 6), before.pixel(tl.X - 6, tl.Y - 6));
  const TPoint middle{(tl.X + br.X) / 2, (tl.Y + br.Y) / 2};
  EXPECT_EQ(after.pixel(middle.X, middle.Y), before.pixel(middle.X, middle.Y));
}

}  // namespace
}  // namespace velvorin::tool_testing
