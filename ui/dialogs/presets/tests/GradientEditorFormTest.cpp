// The gradient editor driven as a user drives it: presses, drags and clicks on the
// bar and its markers (synthetic mouse events on the picture), the colour, position
// and opacity rows, Delete, and OK or Cancel through the access object, which copies
// the result back only on OK.
#include "ui/dialogs/presets/GradientEditorForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "platform/ui/tests/TestApplication.h"
#include "tessel/ChannelConversation.h"
#include "ui/controls/Button.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/dialogs/ColorPickerForm.h"
#include "ui/dialogs/presets/tests/Grabs.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

using P = TGradientEditorPreview;

// Red to blue over two segments with a green stop at 0.4 and midpoints at a quarter
// and at 0.7.
TGradientData ThreeStops() {
  TGradientData data = TGradientData::Create(TGradientType::Radial, 30, TGradientBlendMode::Custom);
  data.AddSegment(0, 0.1f, 0.4f, TGradientColor::Create(1, 0, 0, 1), TGradientColor::Create(0, 1, 0, 0.5f),
                  TGradientSegmentStyle::Linear);
  data.AddSegment(0.4f, 0.7f, 1, TGradientColor::Create(0, 1, 0, 0.5f), TGradientColor::Create(0, 0, 1, 1),
                  TGradientSegmentStyle::Sine);
  return data;
}

// The middle of a stop's square and of a midpoint's dot, in the picture.
QPointF StopAt(float Position) { return QPointF(P::MarkerX(Position), P::GradientArea.Bottom + P::MarkerGap + 12); }
QPointF MiddleAt(float Position) { return QPointF(P::MarkerX(Position), P::GradientArea.Bottom + P::MarkerGap + 3); }

class GradientEditorFormTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::TestApplication(); }
  std::unique_ptr<TGradientEditorForm> Open(const TGradientData& Data) {
    auto form = std::make_unique<TGradientEditorForm>(
        TGradientEditorServices{nullptr, std::make_shared<TGradientEditorPreview>(nullptr), nullptr, ColorDialog, Colors});
    form->SetGradient(Data);
    return form;
  }
  static void Mouse(TGradientEditorForm& Form, QEvent::Type Type, QPointF At) {
    QWidget* image = Form.PreviewImg();
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(Type, At, image->mapToGlobal(At), button, held, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
  }
  static void Click(TGradientEditorForm& Form, QPointF At) {
    Mouse(Form, QEvent::MouseButtonPress, At);
    Mouse(Form, QEvent::MouseButtonRelease, At);
  }
  static const TGradientDataSegment& Segment(const TGradientEditorForm& Form, int Index) {
    return (*Form.Gradient().Segments)[size_t(Index)];
  }

  std::shared_ptr<testing::TFakeColorDialog> ColorDialog = std::make_shared<testing::TFakeColorDialog>();
  std::shared_ptr<testing::TFakeColors> Colors = std::make_shared<testing::TFakeColors>();
};

TEST_F(GradientEditorFormTest, APlainGradientOpensAsOneSegmentFromTheForegroundToTheBackground) {
  TGradientData plain = TGradientData::Create(TGradientType::Square, 45, TGradientBlendMode::Plain);
  auto form = Open(plain);
  const TGradientData& edited = form->Gradient();
  EXPECT_EQ(edited.BlendMode, TGradientBlendMode::Custom);
  EXPECT_EQ(edited.Typ, TGradientType::Square);
  EXPECT_EQ(edited.Angle, 45);
  ASSERT_EQ(edited.SegmentCount(), 1);
  const TGradientDataSegment& s = Segment(*form, 0);
  EXPECT_EQ(s.Left, 0.f);
  EXPECT_EQ(s.Middle, 0.5f);
  EXPECT_EQ(s.Right, 1.f);
  EXPECT_EQ(OpaqueColor(ColorRGB8Of(form->ColorPanel()->Value())), OpaqueColor(Colors->FForeground));
  EXPECT_FLOAT_EQ(s.RightColor.R * 32768, float(Channel8To16Table[Colors->FBackground.R]));
  EXPECT_EQ(form->ActiveSegment(), 0);
  EXPECT_EQ(plain.SegmentCount(), 0) << "the caller's gradient is a copy";
  plain.Release();
}

TEST_F(GradientEditorFormTest, TheEndsStayAndAMidpointHasNoColour) {
  TGradientData data = ThreeStops();
  auto form = Open(data);
  struct TCase {
    QPointF At;
    int Marker;
    bool Colour, Position, Delete;
    double Value;
  };
  for (const TCase& c : {TCase{StopAt(0), 0, true, false, false, 0}, TCase{MiddleAt(0.1f), 1, false, true, false, 10},
                         TCase{StopAt(0.4f), 2, true, true, true, 40}, TCase{StopAt(1), 4, true, false, false, 100}}) {
    Click(*form, c.At);
    EXPECT_EQ(form->ActiveSegment(), c.Marker);
    EXPECT_EQ(form->ColorPanel()->isEnabled(), c.Colour) << c.Marker;
    EXPECT_EQ(form->OpacityEdit()->isEnabled(), c.Colour) << c.Marker;
    EXPECT_EQ(form->PositionEdit()->isEnabled(), c.Position) << c.Marker;
    EXPECT_EQ(form->DeleteBtn()->isEnabled(), c.Delete) << c.Marker;
    EXPECT_EQ(form->PositionEdit()->Value(), c.Value) << c.Marker;
  }
  // The green stop's own range: from the midpoint before it to its own midpoint.
  Click(*form, StopAt(0.4f));
  EXPECT_EQ(form->PositionEdit()->Min(), 10);
  EXPECT_EQ(form->PositionEdit()->Max(), 70);
  EXPECT_EQ(form->OpacityEdit()->Value(), 50);
  data.Release();
}

TEST_F(GradientEditorFormTest, DraggingTheSelectedStopKeepsBothMidpointsInProportion) {
  TGradientData data = ThreeStops();
  auto form = Open(data);
  // A press on a stop that is not selected only selects it.
  Mouse(*form, QEvent::MouseButtonPress, StopAt(0.4f));
  Mouse(*form, QEvent::MouseMove, StopAt(0.5f));
  Mouse(*form, QEvent::MouseButtonRelease, StopAt(0.5f));
  EXPECT_FLOAT_EQ(Segment(*form, 1).Left, 0.4f);
  EXPECT_FALSE(form->Dragging());
  // The second press drags it.
  Mouse(*form, QEvent::MouseButtonPress, StopAt(0.4f));
  EXPECT_TRUE(form->Dragging());
  Mouse(*form, QEvent::MouseMove, StopAt(0.5f));
  Mouse(*form, QEvent::MouseButtonRelease, StopAt(0.5f));
  EXPECT_FALSE(form->Dragging());
  const TGradientDataSegment& left = Segment(*form, 0);
  const TGradientDataSegment& right = Segment(*form, 1);
  EXPECT_FLOAT_EQ(left.Right, 0.5f);
  EXPECT_FLOAT_EQ(right.Left, 0.5f);
  // The midpoints keep their places: a quarter of the left segment, half of the right.
  EXPECT_NEAR((left.Middle - left.Left) / (left.Right - left.Left), 0.25, 1e-5);
  EXPECT_NEAR((right.Middle - right.Left) / (right.Right - right.Left), 0.5, 1e-5);
  // The stop cannot pass its midpoints; after a move it stays a percent inside them.
  EXPECT_EQ(form->PositionEdit()->Min(), int(left.Middle * 100) + 1);
  EXPECT_EQ(form->PositionEdit()->Max(), int(std::lround(right.Middle * 100)) - 1);
  Mouse(*form, QEvent::MouseButtonPress, StopAt(0.5f));
  Mouse(*form, QEvent::MouseMove, StopAt(0.99f));
  Mouse(*form, QEvent::MouseButtonRelease, StopAt(0.99f));
  EXPECT_LT(Segment(*form, 1).Left, Segment(*form, 1).Middle);
  // The chain stays whole: each segment ends where the next begins, in its colour.
  EXPECT_EQ(Segment(*form, 0).Right, Segment(*form, 1).Left);
  EXPECT_EQ(Segment(*form, 0).RightColor.G, Segment(*form, 1).LeftColor.G);
  data.Release();
}

TEST_F(GradientEditorFormTest, AClickUnderTheBarAddsAGreyStopAtTheMidpointOfItsSegment) {
  TGradientData data = ThreeStops();
  auto form = Open(data);
  // Under 0.85, away from every marker: the second segment splits at its midpoint 0.7.
  Click(*form, QPointF(P::MarkerX(0.85f), P::GradientArea.Bottom + 20));
  ASSERT_EQ(form->Gradient().SegmentCount(), 3);
  EXPECT_FLOAT_EQ(Segment(*form, 2).Left, 0.7f);
  EXPECT_EQ(Segment(*form, 2).LeftColor.R, 0.5f);
  EXPECT_EQ(Segment(*form, 1).RightColor.B, 0.5f);
  // The new stop is selected, ready for its colour.
  EXPECT_EQ(form->ActiveSegment(), 4);
  EXPECT_EQ(form->PositionEdit()->Value(), 70);
  ColorDialog->FAnswer = TColorRGB8{0, 0, 255};
  form->ColorPanel()->OnClick(form->ColorPanel());
  EXPECT_EQ(ColorDialog->FCaptions, std::vector<std::string>{"Select color:"});
  EXPECT_EQ(Segment(*form, 2).LeftColor.R, 1.f);
  EXPECT_EQ(Segment(*form, 1).RightColor.R, 1.f);
  EXPECT_FLOAT_EQ(Segment(*form, 2).Left, 0.7f) << "a colour never moves the stop";
  data.Release();
}

TEST_F(GradientEditorFormTest, AClickOnTheBarCopiesTheDrawnColourKeepingTheOpacity) {
  TGradientData data = ThreeStops();
  auto form = Open(data);
  Click(*form, StopAt(0.4f));
  const QPointF onRed(P::MarkerX(0), (P::GradientArea.Top + P::GradientArea.Bottom) / 2.0);
  const TAlphaColor drawn = form->EditorPreview().GetColorAt(onRed);
  Click(*form, onRed);
  EXPECT_EQ(form->ColorPanel()->Value(), drawn | 0xFF000000u);
  EXPECT_GT(Segment(*form, 1).LeftColor.R, 0.9f);
  EXPECT_EQ(Segment(*form, 1).LeftColor.A, 0.5f);
  // With a midpoint selected the bar gives nothing.
  Click(*form, MiddleAt(0.7f));
  const TGradientDataSegment before = Segment(*form, 1);
  Click(*form, onRed);
  EXPECT_EQ(Segment(*form, 1).Middle, before.Middle);
  EXPECT_EQ(Segment(*form, 1).LeftColor.G, before.LeftColor.G);
  data.Release();
}

TEST_F(GradientEditorFormTest, DeletingAStopJoinsItsSegments) {
  TGradientData data = ThreeStops();
  data.AddSegment(1, 1, 1, TGradientColor::Create(0, 0, 1, 1), TGradientColor::Create(0, 0, 1, 1),
                  TGradientSegmentStyle::Linear);
  (*data.Segments)[1].Right = 0.8f;
  (*data.Segments)[1].Middle = 0.6f;
  (*data.Segments)[2].Left = 0.8f;
  (*data.Segments)[2].Middle = 0.9f;
  auto form = Open(data);
  // An inner stop: the merged segment keeps its midpoint.
  Click(*form, StopAt(0.4f));
  form->DeleteBtn()->click();
  ASSERT_EQ(form->Gradient().SegmentCount(), 2);
  EXPECT_FLOAT_EQ(Segment(*form, 0).Middle, 0.1f);
  EXPECT_FLOAT_EQ(Segment(*form, 0).Right, 0.8f);
  EXPECT_EQ(form->ActiveSegment(), 2) << "the stop that followed is selected";
  // The last inner stop: the merged segment's midpoint is centred.
  form->DeleteBtn()->click();
  ASSERT_EQ(form->Gradient().SegmentCount(), 1);
  EXPECT_FLOAT_EQ(Segment(*form, 0).Middle, 0.5f);
  // With one segment nothing more goes.
  EXPECT_FALSE(form->DeleteBtn()->isEnabled());
  form->DeleteBtnClick();
  EXPECT_EQ(form->Gradient().SegmentCount(), 1);
  data.Release();
}

TEST_F(GradientEditorFormTest, TheCallersGradientChangesOnlyOnOk) {
  qputenv("VELVORIN_AUTO_DISMISS", "-1");
  TGradientEditorFormAccess access(nullptr, std::make_shared<TGradientEditorPreview>(nullptr), nullptr, ColorDialog,
                                   Colors);
  for (const bool ok : {false, true}) {
    TGradientData plain = TGradientData::Default();
    QTimer::singleShot(0, [ok] {
      auto* form = qobject_cast<TGradientEditorForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      Click(*form, QPointF(P::MarkerX(0.75f), P::GradientArea.Bottom + 20));
      ok ? form->accept() : form->reject();
    });
    EXPECT_EQ(access.Show(plain), ok);
    EXPECT_EQ(plain.BlendMode, ok ? TGradientBlendMode::Custom : TGradientBlendMode::Plain);
    EXPECT_EQ(plain.SegmentCount(), ok ? 2 : 0);
    plain.Release();
  }
  qunsetenv("VELVORIN_AUTO_DISMISS");
}

TEST_F(GradientEditorFormTest, KeepsPicturesInBothStyles) {
  testing::KeepStyledGrabs("gradienteditor", [this]() -> std::unique_ptr<QWidget> {
    TGradientData data = ThreeStops();
    auto form = Open(data);
    Click(*form, StopAt(0.4f));
    data.Release();
    return form;
  });
}

}  // namespace
}  // namespace velvorin
