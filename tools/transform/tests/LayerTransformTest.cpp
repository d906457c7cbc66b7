// The layer transform tool on real documents in a real viewer: the frame's hit test
// and handle directions, drags by synthetic pointer events (scale, rotate, shear),
// apply through the real command factory with Enter, undo and redo bit for bit, the
// events item replayed to the same pixels on 8- and 16-bit documents, relief carried
// along, Escape and refusals, and an apply that waits for a command holding the document.
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "document/history/History.h"
#include "files/events/Events.h"
#include "files/events/Factory.h"
#include "platform/ui/Keys.h"
#include "services/StreamHelper.h"
#include "tessel/BitmapHelper.h"
#include "tools/EventsItem.h"
#include "tools/tests/OneShotTestSupport.h"
#include "tools/transform/LayerTransformTool.h"

namespace velvorin::tool_testing {
namespace {

using S = TTransformOverlayDragState;
using D = TTransformOverlayDirection;

// Copies the whole bitmap into Width × Height × Bpp raw bytes, so the tests can compare pixels bit
// for bit.
std::vector<uint8_t> Bytes(TTesselBitmap& Bitmap) {
  std::vector<uint8_t> data(size_t(Bitmap.Width()) * Bitmap.Height() * Bitmap.Bpp());
  TTesselBitmapHelper::ReadRect(Bitmap, 0, 0, Bitmap.Width(), Bitmap.Height(), data.data());
  return data;
}

// A 100 x 80 layer at (50, 40) over a white background, with a colour ramp.
std::unique_ptr<TDocumentData> RampDocument(TTesselColorMode Mode) {
  // A fresh 240 × 180 document whose history and events start empty, with the background as layer
  // 0 and the ramp as layer 1.
  auto doc = std::make_unique<TDocumentData>("", 240, 180, 72, Mode, "New", 10, false, "Velvorin");
  doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  const bool deep = Mode == TTesselColorMode::RGB16;
  doc->Layer()->NewPixel("Ramp", 100, 80, deep ? TTesselColorFormat::RGBA16 : TTesselColorFormat::RGBA8,
                         TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  TPixelLayer* layer = doc->Layer()->Active();
  TTesselBitmap& pixel = *layer->Pixel();
  std::vector<uint8_t> row(size_t(100) * pixel.Bpp());
  for (int32_t y = 0; y < 80; ++y) {
    for (int32_t x = 0; x < 100; ++x) {
      // Each pixel's red is 2x, green is 3y, blue is 128 and alpha is 255. At x = 99, y = 79 this
      // gives 198 and 237, both still within a byte.
      const uint16_t c[4] = {uint16_t(x * 2), uint16_t(y * 3), 128, 255};
      for (int ch = 0; ch < 4; ++ch) {
        if (deep) {
          // The 16-bit ramp scales each 8-bit value by 128, so 255 becomes 32640. It is stored as
          // two bytes per channel and eight per pixel, in the machine's byte order.
          const uint16_t v = uint16_t(c[ch] * 128);
          std::memcpy(&row[size_t(x) * 8 + ch * 2], &v, 2);
        } else {
          row[size_t(x) * 4 + ch] = uint8_t(c[ch]);
        }
      }
    }
    // Writes one row at a time: the rectangle from y to y + 1 covers a single line.
    TTesselBitmapHelper::WriteRect(pixel, 0, y, 100, y + 1, row.data());
  }
  // Places the 100 × 80 ramp at its own size, so document and layer pixels match one to one before
  // any transform.
  layer->SetLocation(TFloatRect{50, 40, 150, 120});
  // Starts the history with one entry, which is why the tests count 1 before an apply and 2 after.
  doc->History()->Start("New");
  return doc;
}

class LayerTransformTest : public OneShotToolTest {
 protected:
  void SetUp() override {
    OneShotToolTest::SetUp();
    // Registers the layer transform events item, so applies are recorded and can be loaded back
    // and replayed.
    RegisterEventsItem<TLayerTransformToolEventsItem>(GetToolEventsItemType(TToolEventsID::LayerTransform));
    Open(TTesselColorMode::RGB8);
  }
  void TearDown() override {
    // The tool and the second document go before the base teardown closes the fixture's services
    // and windows.
    Tool.reset();
    Other.reset();
    OneShotToolTest::TearDown();
  }
  void Open(TTesselColorMode Mode) {
    Doc = RampDocument(Mode);
    Window = OpenWindow(Doc.get());
    Tool = std::make_shared<TLayerTransformTool>(Documents, Messenger, Preferences, Localization, Interaction, nullptr,
                                                 Factory, Check, Progress, Frames);
    Tool->Initialize();
  }
  TPixelLayer* Ramp() { return Doc->Layer()->GetLayer(1); }
  TLayerTransformToolOverlay* Overlay() { return Tool->EventHandler().Overlay(); }
  // Takes document coordinates and converts them to viewport coordinates through the window, so
  // the cases can name document points at any zoom.
  TToolMouseEventData At(int32_t X, int32_t Y, TShiftState Shift = {}, TMouseButton Button = TMouseButton::mbLeft) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, Shift,
                                       Window->Convert(TPoint{X, Y}, TDocumentConvertOption::DocumentToViewport),
                                       TPoint{X, Y});
  }
  // Moves through the midpoint and then the end, so the overlay sees an intermediate position
  // before the release.
  void Drag(TPoint From, TPoint To, TShiftState Shift = {}) {
    const int32_t id = Window->ID();
    Tool->MouseDown(id, At(From.X, From.Y, Shift));
    Tool->MouseMove(id, At((From.X + To.X) / 2, (From.Y + To.Y) / 2, Shift));
    Tool->MouseMove(id, At(To.X, To.Y, Shift));
    Tool->MouseUp(id, At(To.X, To.Y, Shift));
  }
  // Presses and releases at once; the transform ends on the release.
  void Key(uint16_t Code, TShiftState Shift = {}) {
    const TToolKeyboardEventData data{Code, 0, Shift};
    Tool->KeyboardDown(Window->ID(), data);
    Tool->KeyboardUp(Window->ID(), data);
  }
  // Waits for the queued command and then for the blocks to lift, because the end of the transform
  // runs after the command completes.
  void ApplyWithEnter() {
    Key(VK::Enter);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  }

  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TLayerTransformTool> Tool;
  std::unique_ptr<TDocumentData> Other;
};

// The frame spans document (50, 40) to (150, 120); each case names the drag state expected at a
// point.
TEST_F(LayerTransformTest, HitTestFindsHandlesEdgesInsideAndOutsideByMode) {
  Tool->Start(TLayerTransformToolMode::Free);
  ASSERT_NE(Overlay(), nullptr);
  struct TCase {
    int32_t X, Y;
    bool Ctrl;
    S State;
  };
  // At (58, 80), 8 pixels from the west edge, the point still grabs the edge, while at 9 pixels it
  // moves the frame. Ctrl turns an edge into a shear but leaves a corner as a resize.
  const TCase free[] = {{50, 40, false, S::SizeNW},  {150, 40, false, S::SizeNE}, {150, 120, false, S::SizeSE},
                        {50, 120, false, S::SizeSW}, {100, 40, false, S::SizeN},  {150, 80, false, S::SizeE},
                        {100, 120, false, S::SizeS}, {50, 80, false, S::SizeW},   {100, 80, false, S::Move},
                        {10, 10, false, S::Rotate},  {100, 40, true, S::SheerN},  {58, 80, false, S::SizeW},
                        {59, 80, false, S::Move},    {150, 40, true, S::SizeNE}};
  for (const TCase& c : free) {
    const TShiftState shift = c.Ctrl ? TShiftState{TShiftStateItem::ssCtrl} : TShiftState{};
    EXPECT_EQ(Overlay()->GetDragState(c.X, c.Y, shift), c.State) << c.X << "," << c.Y;
  }
  Tool->Cancel();
  Tool->Start(TLayerTransformToolMode::Skew);
  // In skew mode a corner acts as its top edge and nothing outside the frame is grabbed.
  EXPECT_EQ(Overlay()->GetDragState(50, 40, {}), S::SheerN) << "a corner counts as its top edge without resizing";
  EXPECT_EQ(Overlay()->GetDragState(150, 80, {}), S::SheerE);
  EXPECT_EQ(Overlay()->GetDragState(10, 10, {}), S::None);
  Tool->Cancel();
  Tool->Start(TLayerTransformToolMode::Scale);
  EXPECT_EQ(Overlay()->GetDragState(10, 10, {}), S::None) << "no rotation outside the frame in scale mode";
  EXPECT_EQ(Overlay()->GetDragState(150, 40, {}), S::SizeNE);
  Tool->Cancel();
}

TEST_F(LayerTransformTest, GrabDistanceIsEightScreenPixelsAtAnyZoomAndScale) {
  Window->SetScale(2.0f);
  Tool->Start(TLayerTransformToolMode::Free);
  // Scaling by 2 about the centre x = 100 puts the left edge at document x = 0.
  Tool->SetScale(TFloatPoint{2, 1});
  // Local x = (doc x - 100) / 2 + 50: doc 4 is local 2 (within 8 / 2 x 0.5 = 2), doc 6 is 3.
  EXPECT_EQ(Overlay()->GetDragState(4, 80, {}), S::SizeW);
  EXPECT_EQ(Overlay()->GetDragState(6, 80, {}), S::Move);
  Tool->Cancel();
}

TEST_F(LayerTransformTest, HandleDirectionsTurnWithTheAngle) {
  struct TCase {
    S State;
    float Angle;
    D Direction;
  };
  const TCase cases[] = {{S::SizeN, 0, D::North},        {S::SizeN, 14, D::North},       {S::SizeN, 45, D::NorthWest},
                         {S::SizeN, 90, D::West},        {S::SizeN, 135, D::SouthWest},  {S::SizeN, -45, D::NorthEast},
                         {S::SizeN, -90, D::East},       {S::SizeNW, 45, D::West},       {S::SizeE, 170, D::East},
                         {S::SheerE, 90, D::East},       {S::Move, 0, D::Unknown}};
  // Positive angles turn a handle's direction anticlockwise. At 14 degrees the north edge still
  // points North, and at 45 it points NorthWest.
  for (const TCase& c : cases)
    EXPECT_EQ(TransformFrameDirection(c.State, c.Angle, 15, {0, 0}, {0, 0}), c.Direction) << int(c.State) << " " << c.Angle;
  // For rotation the direction follows the offset between the two points; y grows downward, so (0,
  // -10) is North.
  EXPECT_EQ(TransformFrameDirection(S::Rotate, 0, 15, {10, 0}, {0, 0}), D::East);
  EXPECT_EQ(TransformFrameDirection(S::Rotate, 0, 15, {0, -10}, {0, 0}), D::North);
  EXPECT_EQ(TransformFrameDirection(S::Rotate, 0, 15, {-10, -10}, {0, 0}), D::NorthWest);
  EXPECT_EQ(TransformFrameDirection(S::Rotate, 0, 15, {10, 10}, {0, 0}), D::SouthEast);
}

TEST_F(LayerTransformTest, CornerDragScalesAboutTheOppositeCornerAndApplies) {
  auto states = Watch<TLayerTransformToolStateChangedMessage>();
  auto settings = Watch<TLayerTransformToolSettingsChangedMessage>();
  const std::vector<uint8_t> before = Bytes(*Ramp()->Pixel());
  Tool->Start(TLayerTransformToolMode::Free);
  EXPECT_TRUE(Tool->GetInUse());
  EXPECT_TRUE(Ramp()->ApplyTransformation()) << "the preview draws the layer through its values";
  EXPECT_TRUE(Interaction->IsBlocked(TInteraction::Palettes));
  // Dragging the south-east corner from (150, 120) to (200, 160) makes the frame 150 × 120 from
  // 100 × 80. That is 1.5 on both axes, and layer point (0, 0) stays at (50, 40).
  Drag({150, 120}, {200, 160});
  EXPECT_FLOAT_EQ(Tool->GetScale().X, 1.5f);
  EXPECT_FLOAT_EQ(Tool->GetScale().Y, 1.5f);
  EXPECT_FALSE(settings->empty());
  TTesselAffineReverseTransformation m;
  Overlay()->GetTransformation(m);
  const TFloatPoint topLeft = m.TransformPoint(TFloatPoint{0, 0});
  EXPECT_FLOAT_EQ(topLeft.X, 50) << "the opposite corner stays";
  EXPECT_FLOAT_EQ(topLeft.Y, 40);

  // After the apply the layer is drawn from its pixels again, with one history entry and one
  // recorded event.
  ApplyWithEnter();
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_FALSE(Ramp()->ApplyTransformation());
  EXPECT_EQ(Ramp()->Pixel()->Width(), 149);
  EXPECT_EQ(Ramp()->Pixel()->Height(), 119);
  EXPECT_EQ(Ramp()->Location().Left, 50);
  EXPECT_EQ(Ramp()->Location().Top, 40);
  EXPECT_TRUE(Doc->Modified());
  ASSERT_EQ(Doc->History()->EntryCount(), 2);
  EXPECT_EQ(Doc->History()->Entries(1)->Kind(), THistoryEntryKind::TransformTool);
  ASSERT_EQ(Doc->Events()->Count(), 1);
  // Exactly one start message and one stop message, carrying true and then false.
  ASSERT_EQ(states->size(), 2u);
  EXPECT_TRUE(states->front().ValueA());
  EXPECT_FALSE(states->back().ValueA());

  const std::vector<uint8_t> after = Bytes(*Ramp()->Pixel());
  THistoryItemRestoreOptions options;
  // Undo and redo are compared against full byte copies, not just sizes.
  ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_EQ(Ramp()->Pixel()->Width(), 100);
  EXPECT_EQ(Bytes(*Ramp()->Pixel()), before) << "undo gives back every pixel";
  EXPECT_EQ(Ramp()->Location().Left, 50);
  ASSERT_TRUE(Doc->History()->StepForward(options));
  EXPECT_EQ(Bytes(*Ramp()->Pixel()), after) << "redo gives back the transformed pixels";
}

TEST_F(LayerTransformTest, RotationDragSnapsWithShiftAndWraps) {
  Tool->Start(TLayerTransformToolMode::Rotate);
  // The pivot is the layer's centre (100, 80); from straight right to straight up is
  // a quarter turn anticlockwise on screen.
  Drag({200, 80}, {100, -20});
  EXPECT_NEAR(Tool->GetAngle(), 90, 1e-3);
  Tool->Cancel();
  Tool->Start(TLayerTransformToolMode::Rotate);
  // With Shift the angle snaps to a non-zero multiple of 15.
  Drag({200, 80}, {190, 60}, TShiftState{TShiftStateItem::ssShift});
  const float angle = Tool->GetAngle();
  EXPECT_EQ(std::fmod(angle, 15.0f), 0.0f);
  EXPECT_NE(angle, 0.0f);
  Tool->SetAngle(170);
  // From 170 degrees, the pointer moves from straight left of the pivot (100, 80) to 40 pixels
  // lower. That is about 21.8 degrees more anticlockwise, so 191.8 wraps to about -168.2.
  Drag({0, 80}, {0, 120});
  EXPECT_GT(Tool->GetAngle(), -180);
  EXPECT_LT(Tool->GetAngle(), 0) << "past 180 degrees the angle wraps to the negative side";
  Tool->Cancel();
}

TEST_F(LayerTransformTest, SkewDragShearsAndTheRecordingReplaysToTheSamePixels) {
  Tool->Start(TLayerTransformToolMode::Skew);
  Drag({100, 40}, {130, 40});
  // Pulling the top edge 30 pixels to the right gives a negative horizontal skew.
  EXPECT_FLOAT_EQ(Tool->GetSkew().X, -0.3f);
  ApplyWithEnter();
  auto* item = dynamic_cast<TLayerTransformToolEventsItem*>(Doc->Events()->GetItem(0));
  ASSERT_NE(item, nullptr);
  // The recording names the ramp by its layer index, 1.
  EXPECT_EQ(item->FLayerIndex, 1);
  EXPECT_FLOAT_EQ(item->Values().Skew.X, -0.3f);

  // The replay target is a second, freshly built ramp document. Equal location and bytes show the
  // recording alone reproduces the result.
  Other = RampDocument(TTesselColorMode::RGB8);
  OpenWindow(Other.get(), false);
  TLayerTransformToolEventsExecutor executor(Documents, Check, Progress, Localization, Frames);
  ASSERT_TRUE(executor.CanExecute(item));
  ASSERT_TRUE(executor.Execute(item));
  TPixelLayer* replayed = Other->Layer()->GetLayer(1);
  EXPECT_EQ(replayed->Location(), Ramp()->Location());
  EXPECT_EQ(Bytes(*replayed->Pixel()), Bytes(*Ramp()->Pixel()));
  EXPECT_EQ(Other->Events()->Count(), 1);
}

TEST_F(LayerTransformTest, SixteenBitRotationFromThePanelUndoesAndReplays) {
  // The tool goes before the windows are released, and a new 16-bit document and tool are opened.
  Tool.reset();
  ReleaseWindows();
  Open(TTesselColorMode::RGB16);
  const std::vector<uint8_t> before = Bytes(*Ramp()->Pixel());
  Tool->Start(TLayerTransformToolMode::Free);
  Tool->SetAngle(30);
  Tool->SetScale(TFloatPoint{0.5f, 0.5f});
  ApplyWithEnter();
  EXPECT_EQ(Ramp()->Pixel()->ColorFormat(), TTesselColorFormat::RGBA16);
  EXPECT_LT(Ramp()->Pixel()->Width(), 100);
  // Rotating the 50 × 40 half-scale layer by 30 degrees gives a bounding width of about 50·cos 30
  // + 40·sin 30 ≈ 63, between the two bounds.
  EXPECT_GT(Ramp()->Pixel()->Width(), 50);
  TColorRGBA16 corner{};
  TTesselBitmapHelper::GetPixel(*Ramp()->Pixel(), 0, 0, &corner);
  EXPECT_EQ(corner.A, 0) << "uncovered corners are transparent";
  const std::vector<uint8_t> after = Bytes(*Ramp()->Pixel());

  auto* item = dynamic_cast<TLayerTransformToolEventsItem*>(Doc->Events()->GetItem(0));
  ASSERT_NE(item, nullptr);
  // No quality preference is set in the fixture, so the tool's "Linear" default is recorded.
  EXPECT_EQ(item->FQuality, TBitmapTransformQuality::Linear) << "the default resampling quality is Linear";
  THistoryItemRestoreOptions options;
  ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_EQ(Bytes(*Ramp()->Pixel()), before);

  Other = RampDocument(TTesselColorMode::RGB16);
  OpenWindow(Other.get(), false);
  TLayerTransformToolEventsExecutor executor(Documents, Check, Progress, Localization, Frames);
  ASSERT_TRUE(executor.Execute(item));
  EXPECT_EQ(Bytes(*Other->Layer()->GetLayer(1)->Pixel()), after);
}

TEST_F(LayerTransformTest, ApplyRemovesTheSelectionAndUndoGivesItBack) {
  Doc->Selection()->CreateMask(TRect{10, 10, 60, 60}, TColorGray16(32768));
  Tool->Start(TLayerTransformToolMode::Free);
  // Moving by 10 shifts the layer's left edge from 50 to 60.
  Drag({100, 80}, {110, 90});
  ApplyWithEnter();
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  EXPECT_EQ(Ramp()->Location().Left, 60);
  THistoryItemRestoreOptions options;
  ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_TRUE(Doc->Selection()->IsPresent());
  EXPECT_EQ(Ramp()->Location().Left, 50);
  ASSERT_TRUE(Doc->History()->StepForward(options));
  EXPECT_FALSE(Doc->Selection()->IsPresent());
}

TEST_F(LayerTransformTest, ReliefIsTransformedWithFlatCorners) {
  Ramp()->AddImpasto();
  ASSERT_TRUE(Ramp()->HasImpasto());
  Tool->Start(TLayerTransformToolMode::Free);
  // A 45-degree turn of 100 × 80 gives a bounding width of about 180 × 0.707 ≈ 127. The relief
  // must grow to the same size as the pixels.
  Tool->SetAngle(45);
  ApplyWithEnter();
  TTesselBitmap& relief = *Ramp()->Impasto();
  EXPECT_EQ(relief.Width(), Ramp()->Pixel()->Width());
  EXPECT_EQ(relief.Height(), Ramp()->Pixel()->Height());
  EXPECT_GT(relief.Width(), 120);
  TColorImp8 corner{};
  TTesselBitmapHelper::GetPixel(relief, 0, 0, &corner);
  // The uncovered corner of the relief holds 128, 128 and 0.
  EXPECT_EQ(corner.X, 128);
  EXPECT_EQ(corner.Y, 128);
  EXPECT_EQ(corner.M, 0);
}

TEST_F(LayerTransformTest, EscapeDropsTheDragWithoutAnUndoStep) {
  const std::vector<uint8_t> before = Bytes(*Ramp()->Pixel());
  Tool->Start(TLayerTransformToolMode::Free);
  Drag({150, 120}, {220, 170});
  // A cancel after a drag leaves no history entry, no block and no overlay, and resets the layer's
  // preview values.
  Key(VK::Escape);
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_FALSE(AnyBlocked());
  EXPECT_FALSE(Ramp()->ApplyTransformation());
  EXPECT_EQ(Ramp()->Scaling(), (TFloatPoint{1, 1})) << "the preview's values are reset";
  EXPECT_EQ(Bytes(*Ramp()->Pixel()), before);
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(LayerTransformTest, NothingChangedAtTheOriginRecordsNothingButEndsTheTransform) {
  // With the layer at the origin and no change, the apply records neither a history entry nor an
  // event, yet the stop message is still sent.
  Ramp()->SetLocation(TFloatRect{0, 0, 100, 80});
  auto states = Watch<TLayerTransformToolStateChangedMessage>();
  Tool->Start(TLayerTransformToolMode::Free);
  ApplyWithEnter();
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  EXPECT_EQ(Doc->Events()->Count(), 0);
  ASSERT_EQ(states->size(), 2u);
  EXPECT_FALSE(states->back().ValueA());
}

TEST_F(LayerTransformTest, OutOfTurnInputIsIgnored) {
  auto popups = Watch<TToolsShowPopupMessage>();
  // Apply with no transform running only logs, so the history keeps its single entry.
  Tool->Apply();
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  Tool->Start(TLayerTransformToolMode::Free);
  Tool->Start(TLayerTransformToolMode::Rotate);
  EXPECT_EQ(Tool->Mode(), TLayerTransformToolMode::Free) << "a second start is refused";
  Key(VK::Enter, TShiftState{TShiftStateItem::ssShift});
  EXPECT_TRUE(Tool->GetInUse()) << "Shift+Enter does nothing";
  bool canClose = true;
  Tool->DocumentClose(Window->ID(), canClose);
  EXPECT_FALSE(canClose);
  const int32_t id = Window->ID();
  // A right press claims mouse input without dragging, and its release shows exactly one popup
  // menu.
  Tool->MouseDown(id, At(100, 80, {}, TMouseButton::mbRight));
  EXPECT_FALSE(Overlay()->Dragging()) << "a right press never drags";
  Tool->MouseUp(id, At(100, 80, {}, TMouseButton::mbRight));
  EXPECT_EQ(popups->size(), 1u);
  // Enter during a drag does nothing.
  Tool->MouseDown(id, At(100, 80));
  // While the left button is held the mouse owns input, so Enter never reaches the frame.
  Key(VK::Enter);
  EXPECT_TRUE(Tool->GetInUse());
  Tool->MouseUp(id, At(100, 80));
  Tool->Cancel();
  EXPECT_FALSE(Tool->GetInUse());
}

TEST_F(LayerTransformTest, ApplyWaitsForACommandHoldingTheDocument) {
  Tool->Start(TLayerTransformToolMode::Free);
  Drag({150, 120}, {200, 160});
  std::atomic<bool> release{false}, holding{false};
  // Runs a command that holds the document until release is set; holding shows when it has
  // started.
  Factory->Execute(true, [&] {
    holding = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  });
  ASSERT_TRUE(WaitFor([&] { return holding.load(); }));
  Tool->Apply();
  // Serves events for 200 ms. The width stays 100 because the transform waits behind the holding
  // command.
  WaitServingFor([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(Ramp()->Pixel()->Width(), 100) << "the transform does not run beside the other command";
  release = true;
  ASSERT_TRUE(WaitIdle());
  // Once released, the queued transform runs and the blocks lift.
  EXPECT_EQ(Ramp()->Pixel()->Width(), 149);
  EXPECT_FALSE(AnyBlocked());
}

TEST_F(LayerTransformTest, RepainterCollectsAreasUntilItsTickOrStop) {
  Tool->Start(TLayerTransformToolMode::Free);
  TLayerTransformToolOverlay* overlay = Overlay();
  ASSERT_TRUE(overlay->Options().Contains(TTransformOverlayOption::LimitFPS));
  EXPECT_TRUE(overlay->Repainter().Running());
  overlay->SetFps(60);
  // The interval is 1000 / fps rounded to the nearest millisecond: 16.7 becomes 17 and 33.3
  // becomes 33.
  EXPECT_EQ(overlay->Repainter().Interval(), 17);
  overlay->SetFps(30);
  EXPECT_EQ(overlay->Repainter().Interval(), 33);
  Tool->SetAngle(10);
  // With a limited rate, a value change is held until the next tick rather than repainted at once.
  EXPECT_TRUE(overlay->Repainter().Pending()) << "a change waits for the next tick";
  overlay->Repainter().OnTimer();
  EXPECT_FALSE(overlay->Repainter().Pending());
  Tool->SetAngle(20);
  overlay->Repainter().Stop();
  // Stopping the repainter flushes the pending area.
  EXPECT_FALSE(overlay->Repainter().Pending()) << "stopping flushes";
  Tool->Cancel();
}

TEST_F(LayerTransformTest, EventsItemReadsBackFromItsRecordedForm) {
  TLayerTransformToolEventsItem item(3, TTransformValues{{1, 2}, {3, 4}, {1.5f, 0.5f}, {0.25f, 0}, -30}, TRect{1, 2, 3, 4},
                                     TBitmapTransformQuality::Linear);
  TLayerTransformToolEventsItem copy;
  // A default-built item names no layer, with index -1, so the load below must fill it.
  EXPECT_EQ(copy.FLayerIndex, -1);
  TMemoryStream stream;
  ASSERT_TRUE(item.SaveTo(&stream));
  // The stream is rewound, so the load reads what the save wrote from the start.
  stream.SetPosition(0);
  ASSERT_TRUE(copy.LoadFrom(&stream));
  EXPECT_EQ(copy.FLayerIndex, 3);
  EXPECT_EQ(copy.Values(), item.Values());
  EXPECT_EQ(TEventsRectHelper::ToRect(copy.FBounds), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(copy.FQuality, TBitmapTransformQuality::Linear);
}

}  // namespace
}  // namespace velvorin::tool_testing
