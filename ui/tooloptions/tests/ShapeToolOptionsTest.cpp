// The shape tool's panel: which settings show for each shape, and the shape chosen
// through the buttons, the popup menu and the numeric boxes.
#include <QAbstractButton>
#include <QAction>
#include <QMenu>

#include "services/Messenger.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

using S = TShapeToolShape;

class ShapeToolOptionsTest : public ::testing::Test {
 protected:
  // The application must exist before the frame's widgets are made; the fake tool is registered
  // before the rows are created so that they can reach it through Tools.
  void SetUp() override {
    testing::TestApplication();
    Tools->Tools[TToolName::Shape] = Shape;
    Frame = std::make_unique<TToolOptionsFrame>(
        CreateToolOptionRows(TToolName::Shape, std::make_shared<TToolsHelper>(Tools), nullptr), Messenger);
  }
  // Uses isHidden rather than isVisible because most tests never show the frame, and an unshown
  // parent makes every child report invisible. isHidden reports only whether the control itself
  // was hidden.
  bool Shown(const char* Row) {
    QWidget* control = Frame->Control(Row);
    EXPECT_NE(control, nullptr) << Row;
    return control && !control->isHidden();
  }
  // The button's object name carries the shape's enum value as an integer, for example "ShapeBtn"
  // followed by int(S::Polygon).
  QAbstractButton* ShapeButton(S Shape) {
    return Frame->findChild<QAbstractButton*>(QStringLiteral("ShapeBtn%1").arg(int(Shape)));
  }
  QAction* MenuItem(S Shape) {
    return Frame->findChild<QAction*>(QStringLiteral("MenuToolShape%1").arg(int(Shape)));
  }

  std::shared_ptr<TFakeTools> Tools = std::make_shared<TFakeTools>();
  std::shared_ptr<TFakeShapeTool> Shape = std::make_shared<TFakeShapeTool>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::unique_ptr<TToolOptionsFrame> Frame;
};

TEST_F(ShapeToolOptionsTest, ShowsOnlyTheSettingsOfTheChosenShape) {
  struct TCase {
    S Shape;
    bool Fill;
    bool FillEnabled, Radius, Points, Width;
  };
  const TCase cases[] = {
      {S::Line, true, false, false, false, true},         // a line has a width, never a filling
      {S::Rect, true, true, false, false, false},         // filled: no outline width
      {S::Rect, false, true, false, false, true},         // outlined
      {S::Ellipse, false, true, false, false, true},
      {S::RoundRect, true, true, true, false, false},     // the radius always
      {S::RoundRect, false, true, true, false, true},
      {S::Polygon, true, true, false, true, false},
      {S::Custom, false, true, false, false, true},
  };
  // Fill is set on the fake before the click, so the refresh that the click triggers reads the
  // intended fill state.
  for (const TCase& c : cases) {
    Shape->Fill = c.Fill;
    ShapeButton(c.Shape)->click();
    SCOPED_TRACE(EnumName(c.Shape) + (c.Fill ? " filled" : " outlined"));
    EXPECT_EQ(Shape->Shape, c.Shape);
    EXPECT_TRUE(ShapeButton(c.Shape)->isChecked());
    // Fill stays in the bar for every shape; for a line it is only disabled, so it is checked with
    // isEnabled rather than Shown.
    EXPECT_EQ(Frame->Control("Fill")->isEnabled(), c.FillEnabled);
    EXPECT_EQ(Shown("CornerRadius"), c.Radius);
    EXPECT_EQ(Shown("PolygonPoints"), c.Points);
    EXPECT_EQ(Shown("LineWidth"), c.Width);
  }
  // A line keeps the check mark of the filling it cannot use.
  Shape->Fill = true;
  ShapeButton(S::Line)->click();
  // The line disables Fill but does not clear its check mark, so the fill state is still there
  // when another shape is chosen.
  EXPECT_TRUE(qobject_cast<QAbstractButton*>(Frame->Control("Fill"))->isChecked());
}

TEST_F(ShapeToolOptionsTest, UncheckingFillShowsTheWidthAtOnce) {
  Shape->Shape = S::Rect;
  Shape->Fill = true;
  // Writing the fake directly does not refresh the frame, so UpdateControls brings the controls in
  // line with Rect and filled.
  Frame->UpdateControls();
  EXPECT_FALSE(Shown("LineWidth"));
  // The click alone has to show the width; no UpdateControls call follows it.
  qobject_cast<QAbstractButton*>(Frame->Control("Fill"))->click();
  EXPECT_FALSE(Shape->Fill);
  EXPECT_TRUE(Shown("LineWidth"));
}

TEST_F(ShapeToolOptionsTest, PopupMenuChecksTheShapeAndChoosesOne) {
  Shape->Shape = S::Polygon;
  ASSERT_NE(Frame->ToolPopupMenu(), nullptr);
  // The menu's check marks are only brought up to date by UpdateToolPopupMenu, so it runs before
  // the items are read.
  Frame->UpdateToolPopupMenu();
  for (S shape : {S::Line, S::Rect, S::RoundRect, S::Ellipse, S::Polygon, S::Custom}) {
    ASSERT_NE(MenuItem(shape), nullptr) << EnumName(shape);
    EXPECT_EQ(MenuItem(shape)->isChecked(), shape == S::Polygon) << EnumName(shape);
  }
  MenuItem(S::Ellipse)->trigger();
  EXPECT_EQ(Shape->Shape, S::Ellipse);
  EXPECT_TRUE(ShapeButton(S::Ellipse)->isChecked()) << "the buttons follow the menu";
}

TEST_F(ShapeToolOptionsTest, ModeAndNumbersWriteTheToolWithinTheirRanges) {
  Frame->findChild<QAbstractButton*>(QStringLiteral("ModeBtn1"))->click();
  EXPECT_TRUE(Shape->NewLayer);
  Frame->findChild<QAbstractButton*>(QStringLiteral("ModeBtn0"))->click();
  EXPECT_FALSE(Shape->NewLayer);

  ShapeButton(S::Polygon)->click();
  auto* points = qobject_cast<TQDLComboTrackBar*>(Frame->Control("PolygonPoints"));
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->Value(), 5);
  points->SetValue(25);
  // 25 is beyond the points box's upper end and reaches the tool as 20; 3 is kept as it is.
  EXPECT_EQ(Shape->PolygonPoints, 20);
  points->SetValue(3);
  EXPECT_EQ(Shape->PolygonPoints, 3);
  auto* opacity = qobject_cast<TQDLComboTrackBar*>(Frame->Control("Opacity"));
  opacity->SetValue(40.4);
  // The tool receives 40.4 as the whole number 40.
  EXPECT_EQ(Shape->Opacity, 40);
}

// The custom shape's box shows only while the custom shape is chosen.
TEST_F(ShapeToolOptionsTest, TheCustomShapeBoxShowsForTheCustomShape) {
  auto* box = new QWidget;
  box->setFixedSize(39, 22);
  ASSERT_TRUE(Frame->SetCustomControl("CustomShapeBox", box, nullptr));
  // The frame is shown so that isVisible on the custom box can turn true once the custom shape is
  // chosen.
  Frame->show();
  ShapeButton(S::Rect)->click();
  EXPECT_FALSE(Shown("CustomShapeBox"));
  ShapeButton(S::Custom)->click();
  EXPECT_TRUE(Shown("CustomShapeBox"));
  EXPECT_TRUE(box->isVisible());
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
