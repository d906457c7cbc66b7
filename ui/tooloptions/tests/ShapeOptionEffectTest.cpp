// What the shape panel's options do to a document: each case sets options through
// the panel's controls as a user does, drags the real shape tool over a real
// document and checks the pixels.
#include <QAbstractButton>

#include "document/history/History.h"
#include "tessel/BitmapHelper.h"
#include "tools/shape/ShapeTool.h"
#include "tools/tests/OneShotTestSupport.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tool_testing {
namespace {

class TBlackForeground : public IColors {
 public:
  TColorRGB8 GetForegroundColor() override { return TColorRGB8{0, 0, 0}; }
  TColorRGB8 GetBackgroundColor() override { return TColorRGB8{255, 255, 255}; }
  void SetActiveColor(const TColorRGB8&) override {}
};

class ShapeOptionEffectTest : public OneShotToolTest {
 protected:
  void SetUp() override {
    OneShotToolTest::SetUp();
    // A 200×150 document with one fully transparent pixel layer, so any alpha above 0 that a check
    // reads was put there by the shape tool.
    Doc = NewDocument(200, 150);
    Doc->Layer()->NewPixel("Paint", 200, 150, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    Doc->History()->Start("New");
    Window = OpenWindow(Doc.get());
    // The tool paints with TBlackForeground's black, so the checks read only alpha and need no
    // colour.
    Tool = std::make_shared<TShapeTool>(Documents, Messenger, Preferences, nullptr, Localization, Interaction,
                                        std::make_shared<TBlackForeground>(), nullptr, Factory, Check, Progress,
                                        Frames);
    Tool->Initialize();
    // The panel's rows reach the tool through Registry, so the tool is registered here before the
    // panel is built on the next line.
    Registry->Tools[TToolName::Shape] = Tool;
    Panel = std::make_unique<TToolOptionsFrame>(
        CreateToolOptionRows(TToolName::Shape, std::make_shared<TToolsHelper>(Registry), Factory), Messenger);
  }
  void TearDown() override {
    // Teardown runs in the reverse order of SetUp: the panel goes first, then the registry entry
    // and the tool, so the panel never outlives the tool its rows write into.
    Panel.reset();
    Registry->Tools.clear();
    Tool.reset();
    OneShotToolTest::TearDown();
  }
  // Builds a left-button mouse event for document point P and carries it twice: converted to the
  // window's viewport, and as the document point itself.
  TToolMouseEventData At(TPoint P) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, TMouseButton::mbLeft, {},
                                       Window->Convert(P, TDocumentConvertOption::DocumentToViewport), P);
  }
  // A drag is one press, one move and one release. The helper then waits until the document is
  // idle and nothing is blocked, so the pixels read afterwards include the finished shape.
  void Drag(TPoint From, TPoint To) {
    Tool->MouseDown(Window->ID(), At(From));
    Tool->MouseMove(Window->ID(), At(To));
    Tool->MouseUp(Window->ID(), At(To));
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  }
  // Layer pixels are indexed from the layer's own bounds, so the document point is shifted by the
  // layer's Left and Top. For a layer whose Left is 20, document X 55 reads column 35.
  uint8_t Alpha(int32_t X, int32_t Y) {
    TPixelLayer* layer = Doc->Layer()->Active();
    TColorRGBA8 p{};
    TTesselBitmapHelper::GetPixel(*layer->Pixel(), X - layer->Bounds().Left, Y - layer->Bounds().Top, &p);
    return p.A;
  }
  void Click(const QString& Button) {
    auto* button = Panel->findChild<QAbstractButton*>(Button);
    ASSERT_NE(button, nullptr) << Button.toStdString();
    button->click();
  }
  void SetCheck(const char* Row, bool Value) {
    auto* box = qobject_cast<QAbstractButton*>(Panel->Control(Row));
    ASSERT_NE(box, nullptr) << Row;
    // Clicks only when the box's state differs from the wanted one, so the change goes through the
    // same click a user makes and an equal state is left untouched.
    if (box->isChecked() != Value) box->click();
  }
  void SetNumber(const char* Row, double Value) {
    auto* edit = qobject_cast<TQDLComboTrackBar*>(Panel->Control(Row));
    ASSERT_NE(edit, nullptr) << Row;
    edit->SetValue(Value);
  }

  std::shared_ptr<tooloptions_testing::TFakeTools> Registry = std::make_shared<tooloptions_testing::TFakeTools>();
  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TShapeTool> Tool;
  std::unique_ptr<TToolOptionsFrame> Panel;
};

TEST_F(ShapeOptionEffectTest, ShapeFillWidthAndOpacityChosenInThePanelShowOnTheDocument) {
  // A rectangle outline 10 wide: the inside stays empty.
  Click(QStringLiteral("ShapeBtn1"));
  SetCheck("Fill", false);
  // The outline is 10 wide along the edges of the 20..90 square; the centre at 55 is far from
  // every edge, while X 21 lies inside the left band.
  SetNumber("LineWidth", 10);
  SetNumber("Opacity", 100);
  Drag({20, 20}, {90, 90});
  EXPECT_EQ(Alpha(55, 55), 0) << "outlined";
  EXPECT_EQ(Alpha(21, 55), 255) << "on the edge";
  // Filled, at half opacity, in an ellipse over an empty place.
  Click(QStringLiteral("ShapeBtn3"));
  SetCheck("Fill", true);
  SetNumber("Opacity", 50);
  Drag({110, 20}, {190, 100});
  const int middle = Alpha(150, 60);
  // Half opacity over a transparent layer gives about 255 × 0.5 = 127.5, so 128 is allowed a
  // tolerance of 2 either way.
  EXPECT_NEAR(middle, 128, 2) << "half opacity, filled";
  // The point (112,22) is just inside the ellipse's bounding box near its corner, where the curve
  // has already turned away.
  EXPECT_EQ(Alpha(112, 22), 0) << "outside the ellipse's curve";
  // On a new layer: the figure leaves the painted layer alone.
  const int32_t layers = Doc->Layer()->Count();
  // ModeBtn1 selects drawing on a new layer, so this drag adds exactly one layer to the document.
  Click(QStringLiteral("ModeBtn1"));
  Drag({20, 100}, {60, 140});
  EXPECT_EQ(Doc->Layer()->Count(), layers + 1);
}

}  // namespace
}  // namespace velvorin::tool_testing
