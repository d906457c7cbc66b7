// The shape tool on real documents: every figure kind drawn by a drag through the real
// command factory, filled or outlined, anti-aliased or hard, on 8- and 16-bit layers;
// Shift keeps lines to 45-degree steps (a vertical drag stays vertical) and other
// figures square; figures too small draw nothing; a new layer is made when asked; one
// undo step and one events item that replays to the same pixels; the session keys.
#include <cmath>
#include <set>
#include <vector>

#include "document/history/History.h"
#include "files/events/Events.h"
#include "files/events/Factory.h"
#include "tessel/BitmapHelper.h"
#include "tessel/ChannelConversation.h"
#include "tools/EventsItem.h"
#include "tools/shape/Mask.h"
#include "tools/shape/ShapeTool.h"
#include "tools/tests/OneShotTestSupport.h"

namespace velvorin::tool_testing {
namespace {

using S = TShapeToolShape;

// Colour source handed to every tool that Open builds. The foreground is the only colour the
// figures are checked against (red channel 200). Setting the active colour is ignored, so no test
// can change it.
class TRedForeground : public IColors {
 public:
  TColorRGB8 GetForegroundColor() override { return TColorRGB8{0, 0, 200}; }  // B, G, R: red
  TColorRGB8 GetBackgroundColor() override { return TColorRGB8{255, 255, 255}; }
  void SetActiveColor(const TColorRGB8&) override {}
};

// Copies the whole bitmap into one buffer of width × height × bytes per pixel so that two layers
// can be compared byte for byte. The size_t on the first factor makes the whole product size_t
// arithmetic.
std::vector<uint8_t> Bytes(TTesselBitmap& Bitmap) {
  std::vector<uint8_t> data(size_t(Bitmap.Width()) * Bitmap.Height() * Bitmap.Bpp());
  TTesselBitmapHelper::ReadRect(Bitmap, 0, 0, Bitmap.Width(), Bitmap.Height(), data.data());
  return data;
}

// Builds a 200 × 150 document with a white background and, above it, a transparent pixel layer
// named Paint of the same size. Paint's format follows the mode: RGBA16 for RGB16, RGBA8
// otherwise.
std::unique_ptr<TDocumentData> Canvas(TTesselColorMode Mode) {
  auto doc = std::make_unique<TDocumentData>("", 200, 150, 72, Mode, "New", 10, false, "Velvorin");
  doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  doc->Layer()->NewPixel("Paint", 200, 150, Mode == TTesselColorMode::RGB16 ? TTesselColorFormat::RGBA16
                                                                            : TTesselColorFormat::RGBA8,
                         TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  // The history is started here, so the document begins with one entry; a rejected drag must leave
  // the count at exactly 1.
  doc->History()->Start("New");
  return doc;
}

class ShapeToolTest : public OneShotToolTest {
 protected:
  // The shape events item type is registered before any drag so the tool's recorded item can be
  // created and later replayed. Every test starts on an 8-bit canvas.
  void SetUp() override {
    OneShotToolTest::SetUp();
    RegisterEventsItem<TShapeToolEventsItem>(GetToolEventsItemType(TToolEventsID::Shape));
    Open(TTesselColorMode::RGB8);
  }
  // The tool and the replay document are released before the base tear-down, which clears the
  // container holding the factory the tool was built with.
  void TearDown() override {
    Tool.reset();
    Other.reset();
    OneShotToolTest::TearDown();
  }
  // Replaces the document, opens a window on it and builds a fresh tool wired to the fixture's
  // factory, interaction counter and fakes. Initialize runs before any event is sent.
  void Open(TTesselColorMode Mode) {
    Doc = Canvas(Mode);
    Window = OpenWindow(Doc.get());
    Tool = std::make_shared<TShapeTool>(Documents, Messenger, Preferences, nullptr, Localization, Interaction,
                                        std::make_shared<TRedForeground>(), nullptr, Factory, Check, Progress, Frames);
    Tool->Initialize();
  }
  // Index 1 is the layer Canvas added after the background.
  TPixelLayer* Paint() { return Doc->Layer()->GetLayer(1); }
  // A left-button event carrying the document point together with its viewport position converted
  // through the window, so both coordinates agree with the current view.
  TToolMouseEventData At(int32_t X, int32_t Y, TShiftState Shift = {}) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, TMouseButton::mbLeft, Shift,
                                       Window->Convert(TPoint{X, Y}, TDocumentConvertOption::DocumentToViewport),
                                       TPoint{X, Y});
  }
  // One gesture: a press, a single move and a release at the end point, all with the same Shift
  // state. The tool draws through the command factory, so this waits until nothing executes and
  // then until the gesture's blocked interactions are released. An ASSERT here ends only this
  // helper.
  void Drag(TPoint From, TPoint To, TShiftState Shift = {}) {
    Tool->MouseDown(Window->ID(), At(From.X, From.Y, Shift));
    Tool->MouseMove(Window->ID(), At(To.X, To.Y, Shift));
    Tool->MouseUp(Window->ID(), At(To.X, To.Y, Shift));
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  }
  // Reads the alpha of a document point on Paint, shifted by the layer's bounds so a layer not at
  // the origin is still read correctly. The range is 0..255 on 8-bit layers and 0..65535 on 16-bit
  // ones.
  uint32_t Alpha(int32_t X, int32_t Y) {
    TTesselBitmap& pixel = *Paint()->Pixel();
    if (pixel.ColorFormat() == TTesselColorFormat::RGBA16) {
      TColorRGBA16 p{};
      TTesselBitmapHelper::GetPixel(pixel, X - Paint()->Bounds().Left, Y - Paint()->Bounds().Top, &p);
      return p.A;
    }
    TColorRGBA8 p{};
    TTesselBitmapHelper::GetPixel(pixel, X - Paint()->Bounds().Left, Y - Paint()->Bounds().Top, &p);
    return p.A;
  }
  // Distinct alpha values inside the rectangle.
  std::set<uint32_t> Alphas(const TRect& R) {
    std::set<uint32_t> values;
    // Right and Bottom are exclusive, so TRect{150, 10, 190, 50} scans 40 × 40 pixels.
    for (int32_t y = R.Top; y < R.Bottom; ++y)
      for (int32_t x = R.Left; x < R.Right; ++x) values.insert(Alpha(x, y));
    return values;
  }

  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TShapeTool> Tool;
  // Second document, used only as the replay target in the sixteen-bit test.
  std::unique_ptr<TDocumentData> Other;
};

// Each case draws and is then undone, so every figure starts on an empty layer. Undo does not
// remove events items, so the list ends with one item per case.
TEST_F(ShapeToolTest, EachKindDrawsItsFigureFilledInTheForegroundColour) {
  struct TCase {
    S Shape;
    TPoint Inside, Outside;
  };
  // Figures over (40, 30)-(120, 110).
  const TCase cases[] = {{S::Rect, {42, 32}, {38, 28}},        {S::RoundRect, {60, 70}, {41, 31}},
                         {S::Ellipse, {80, 70}, {43, 33}},     {S::Polygon, {80, 80}, {42, 105}},
                         {S::Line, {80, 70}, {100, 40}}};
  for (const TCase& c : cases) {
    Tool->SetShape(c.Shape);
    Tool->SetLineWidth(3);
    Drag({40, 30}, {120, 110});
    // Inside points lie just within each figure and outside points just beyond it; for example,
    // (42, 32) is two pixels into the rectangle and (38, 28) is two pixels before its corner.
    EXPECT_EQ(Alpha(c.Inside.X, c.Inside.Y), 255u) << EnumName(c.Shape);
    EXPECT_EQ(Alpha(c.Outside.X, c.Outside.Y), 0u) << EnumName(c.Shape);
    TColorRGBA8 p{};
    // Unlike Alpha, no bounds offset is applied here.
    TTesselBitmapHelper::GetPixel(*Paint()->Pixel(), c.Inside.X, c.Inside.Y, &p);
    EXPECT_EQ(p.R, 200) << EnumName(c.Shape);
    THistoryItemRestoreOptions options;
    ASSERT_TRUE(Doc->History()->StepBack(options)) << EnumName(c.Shape);
    EXPECT_EQ(Alpha(c.Inside.X, c.Inside.Y), 0u) << "undone: " << EnumName(c.Shape);
  }
  EXPECT_EQ(Doc->Events()->Count(), int32_t(std::size(cases)));
}

// A 10-wide outline over (40, 30)-(140, 130) leaves the middle empty. Its ink reaches from the
// edge out to x = 36 but not to x = 30, so the stroke extends outside the dragged border.
TEST_F(ShapeToolTest, OutlinesAndHardEdges) {
  Tool->SetShape(S::Rect);
  Tool->SetFill(false);
  Tool->SetLineWidth(10);
  Drag({40, 30}, {140, 130});
  EXPECT_EQ(Alpha(90, 80), 0u) << "an outline leaves the inside";
  EXPECT_EQ(Alpha(40, 80), 255u) << "on the edge";
  EXPECT_EQ(Alpha(36, 80), 255u) << "ten pixels wide";
  EXPECT_EQ(Alpha(30, 80), 0u);
  Tool->SetShape(S::Ellipse);
  Tool->SetFill(true);
  Tool->SetAntiAlias(true);
  Drag({150, 10}, {190, 50});
  // Anti-aliasing leaves values other than 0 and 255 in the 40 × 40 box.
  EXPECT_GT(Alphas(TRect{150, 10, 190, 50}).size(), 2u) << "anti-aliased edges have intermediate values";
  THistoryItemRestoreOptions options;
  // Undone first so the hard-edged ellipse lands on an empty layer and the box holds only its own
  // values.
  ASSERT_TRUE(Doc->History()->StepBack(options));
  Tool->SetAntiAlias(false);
  Drag({150, 10}, {190, 50});
  EXPECT_EQ(Alphas(TRect{150, 10, 190, 50}), (std::set<uint32_t>{0, 255})) << "hard edges";
}

TEST_F(ShapeToolTest, ShiftKeepsLinesOnEighthsAndOtherFiguresSquare) {
  struct TCase {
    TRect Dragged, Constrained;
  };
  // A shallow drag goes horizontal, a steep one vertical, and one nearer 45 degrees goes diagonal
  // at its longer side. For example, (100, 60) is about 31 degrees, nearer 45 than 0, so it
  // becomes (100, 100); (100, ±10) flattens to (100, 0) and (10, -100) to (0, -100). Drags already
  // on an axis are unchanged.
  const TCase lines[] = {{{0, 0, 100, -10}, {0, 0, 100, 0}},  {{0, 0, 100, 10}, {0, 0, 100, 0}},
                         {{0, 0, 100, 60}, {0, 0, 100, 100}}, {{0, 0, 10, -100}, {0, 0, 0, -100}},
                         {{0, 0, 0, 80}, {0, 0, 0, 80}},      {{0, 0, 0, -80}, {0, 0, 0, -80}},
                         {{0, 0, -50, 0}, {0, 0, -50, 0}}};
  for (const TCase& c : lines) EXPECT_EQ(ConstrainLine(c.Dragged), c.Constrained) << c.Dragged.Right << "," << c.Dragged.Bottom;
  // A vertical Shift-drag draws a vertical line, not a line of length zero.
  Tool->SetShape(S::Line);
  Tool->SetLineWidth(4);
  Drag({60, 20}, {60, 120}, TShiftState{TShiftStateItem::ssShift});
  // One events item shows the vertical drag drew a figure instead of being dropped as too small.
  EXPECT_EQ(Doc->Events()->Count(), 1);
  EXPECT_EQ(Alpha(60, 70), 255u);
  Tool->SetShape(S::Rect);
  // The drag goes 100 right and 30 up; Shift squares it on the longer side and keeps the upward
  // sign, giving a stored size of (100, -100).
  Drag({100, 130}, {200, 100}, TShiftState{TShiftStateItem::ssShift});
  // Item 0 is the line drawn before; item 1 is this rectangle.
  auto* item = dynamic_cast<TShapeToolEventsItem*>(Doc->Events()->GetItem(1));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(TEventsSizeHelper::ToSize(item->FSize), (TSize{100, -100})) << "square, upwards from the start";
}

// A 3 × 50 rectangle and a 3-pixel line are both rejected. They add no history entry and no events
// item, leave nothing blocked and leave the marching ants unpaused.
TEST_F(ShapeToolTest, SmallFiguresDrawNothingAndUnblockAtOnce) {
  Tool->SetShape(S::Rect);
  Drag({50, 50}, {53, 100});
  Tool->SetShape(S::Line);
  Drag({50, 50}, {53, 50});
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  EXPECT_EQ(Doc->Events()->Count(), 0);
  EXPECT_FALSE(AnyBlocked());
  EXPECT_EQ(Window->AntsPaused, 0);
  // A length of sqrt(3² + 2²) ≈ 3.6 rounds to 4, which is accepted where 3 was not.
  Drag({50, 50}, {53, 52});
  EXPECT_EQ(Doc->Events()->Count(), 1) << "a line of length 3.6 rounds to 4";
  // A 20 × 20 figure at (300, 300) lies beyond the 200 × 150 canvas. It is refused on the current
  // layer but allowed when the last argument asks for a new layer.
  EXPECT_FALSE(IsValidShapeRect(Doc.get(), S::Rect, {300, 300}, {20, 20}, false)) << "outside the document";
  EXPECT_TRUE(IsValidShapeRect(Doc.get(), S::Rect, {300, 300}, {20, 20}, true)) << "allowed on a new layer";
}

// With new layer on, the ellipse goes on a layer made for it, which becomes active and is named
// Layer 3 after the two layers Canvas made. Its bounds are the drag grown by one pixel on each
// side. The item records the insertion index, which equals the old count, and undo removes the
// layer again.
TEST_F(ShapeToolTest, ANewLayerIsMadeForTheFigureAndUndoRemovesIt) {
  Tool->SetNewLayer(true);
  Tool->SetShape(S::Ellipse);
  const int32_t layers = Doc->Layer()->Count();
  Drag({20, 20}, {80, 60});
  ASSERT_EQ(Doc->Layer()->Count(), layers + 1);
  TPixelLayer* made = Doc->Layer()->Active();
  EXPECT_EQ(made->Name(), "Layer 3");
  EXPECT_EQ(made->Bounds(), (TRect{19, 19, 81, 61})) << "the figure plus the line width";
  auto* item = dynamic_cast<TShapeToolEventsItem*>(Doc->Events()->GetItem(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->FLayerIndex, layers);
  EXPECT_TRUE(item->FNewLayer);
  THistoryItemRestoreOptions options;
  ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_EQ(Doc->Layer()->Count(), layers);
}

TEST_F(ShapeToolTest, SixteenBitFiguresReplayToTheSamePixels) {
  // The old tool and windows are released before reopening on a 16-bit canvas.
  Tool.reset();
  ReleaseWindows();
  Open(TTesselColorMode::RGB16);
  Tool->SetShape(S::Polygon);
  Tool->SetPolygonPoints(7);
  Tool->SetOpacity(50);
  Drag({30, 20}, {150, 130});
  // Opacity 50 becomes 127 of 255 and is then widened through the 8-to-16 table, so the heptagon's
  // centre must hold that table's entry for 127.
  EXPECT_EQ(Alpha(90, 80), Channel8To16Table[127]) << "half opacity (127 of 255) on a 16-bit layer";
  auto* item = dynamic_cast<TShapeToolEventsItem*>(Doc->Events()->GetItem(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->FPolygonPoints, 7);
  // The replay target is a fresh canvas of the same kind in its own window. Executing the stored
  // item there must give a Paint layer byte-identical to the drawn one.
  Other = Canvas(TTesselColorMode::RGB16);
  OpenWindow(Other.get(), false);
  TShapeToolEventsExecutor executor(Documents, Check, Progress, Localization, Frames, nullptr);
  ASSERT_TRUE(executor.Execute(item));
  EXPECT_EQ(Bytes(*Other->Layer()->GetLayer(1)->Pixel()), Bytes(*Paint()->Pixel()));
  ReleaseWindows();
  // With all windows released, Execute has no document to draw into and returns false.
  EXPECT_FALSE(executor.Execute(item)) << "no document to replay into";
}

TEST_F(ShapeToolTest, SelectionCutsTheFigureAndTheCursorRefusesTextLayers) {
  // The selection covers only x < 60, so the rectangle is cut at that column.
  Doc->Selection()->CreateMask(TRect{0, 0, 60, 150}, TColorGray16(32768));
  Tool->SetShape(S::Rect);
  Drag({40, 30}, {120, 110});
  EXPECT_EQ(Alpha(50, 50), 255u);
  EXPECT_EQ(Alpha(70, 50), 0u) << "outside the selection";
  // Once a text layer has been added, the cursor is No. With new layer on, the tool accepts the
  // press again and shows its rectangle cursor.
  Doc->Layer()->NewText("Text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  TCustomCursor cursor = TCustomCursor::Arrow;
  Tool->MouseCursor(Window->ID(), At(10, 10), cursor);
  EXPECT_EQ(cursor, TCustomCursor::No);
  Tool->SetNewLayer(true);
  Tool->MouseCursor(Window->ID(), At(10, 10), cursor);
  EXPECT_EQ(cursor, TCustomCursor::ShapeToolRect);
}

TEST_F(ShapeToolTest, PolygonCornersStepInWholeDegrees) {
  // The corners start at the top of the unit circle at (0, -1), and the step is a whole number of
  // degrees: 360 / 7 ≈ 51.4 becomes 51.
  const std::vector<TFloatPoint> seven = CreatePolygonPoints(7);
  ASSERT_EQ(seven.size(), 7u);
  EXPECT_NEAR(seven[0].X, 0, 1e-6);
  EXPECT_NEAR(seven[0].Y, -1, 1e-6);
  // 51-degree steps: the last corner sits at -90 + 6 x 51 = 216 degrees.
  EXPECT_NEAR(seven[6].X, std::cos(216 * M_PI / 180), 1e-6);
  // Zero corners yields an empty list.
  EXPECT_TRUE(CreatePolygonPoints(0).empty());
}

TEST_F(ShapeToolTest, SessionKeysReadLeniently) {
  TShapeToolSettings settings;
  // The shape name is matched regardless of case ("ellipse"), a width of 300 ends up as 1, and a
  // radius of 0 is kept.
  settings.LoadFromSession(TSessionValues{{"Shape.Shape", "ellipse"}, {"Shape.Width", "300"}, {"Shape.Radius", "0"}});
  EXPECT_EQ(settings.FShape, S::Ellipse);
  EXPECT_EQ(settings.FWidth, 1);
  EXPECT_EQ(settings.FRadius, 0);
  // An unknown name such as "Circle" leaves the shape as it was, and a width of -1 also ends up as
  // 1.
  settings.LoadFromSession(TSessionValues{{"Shape.Shape", "Circle"}, {"Shape.Width", "-1"}});
  EXPECT_EQ(settings.FShape, S::Ellipse);
  EXPECT_EQ(settings.FWidth, 1);
  TSessionValues saved;
  settings.SaveToSession(saved);
  // Saving writes eight keys, with the shape name in its capitalised form and a true Fill as "-1".
  EXPECT_EQ(saved.size(), 8u);
  EXPECT_EQ(saved["Shape.Shape"], "Ellipse");
  EXPECT_EQ(saved["Shape.Fill"], "-1");
}

}  // namespace
}  // namespace velvorin::tool_testing
