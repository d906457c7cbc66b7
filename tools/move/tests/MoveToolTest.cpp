// The move tool on real documents: layer drags with snapping, the axis constraint,
// auto-select, locked layers, nudges, the selection moving along, guide drags, the
// undo steps, the events items and their replay, and the gating of gestures.
#include <gtest/gtest.h>

#include "document/GridAccess.h"
#include "document/LayerAccess.h"
#include "document/history/History.h"
#include "files/events/Factory.h"
#include "platform/ui/Keys.h"
#include "tessel/BitmapHelper.h"
#include "tools/EventsItem.h"
#include "tools/move/MoveTool.h"
#include "document/history/ItemHelper.h"
#include "tools/tests/QuickInfoFake.h"
#include "tools/tests/OneShotTestSupport.h"

namespace velvorin::tool_testing {
namespace {

// Fixed colors for the tool: black foreground, white background, and SetActiveColor does nothing.
class TFixedColors : public IColors {
 public:
  TColorRGB8 GetForegroundColor() override { return TColorRGB8{0, 0, 0}; }
  TColorRGB8 GetBackgroundColor() override { return TColorRGB8{255, 255, 255}; }
  void SetActiveColor(const TColorRGB8&) override {}
};

// Each test gets a 300 by 200 document whose Bottom layer fills it and whose Top layer covers (10,
// 10)-(60, 50), one open window and an initialized move tool; Top is added last, so it is the
// active layer that a plain drag moves.
class MoveToolTest : public OneShotToolTest {
 protected:
  void SetUp() override {
    OneShotToolTest::SetUp();
    // Registers the three move events item classes under their tool event ids, so the items the
    // tool records can be of the classes the tests cast to.
    RegisterEventsItem<TMoveToolLayerEventsItem>(GetToolEventsItemType(TToolEventsID::MoveLayer));
    RegisterEventsItem<TMoveToolGuideEventsItem>(GetToolEventsItemType(TToolEventsID::MoveGuide));
    RegisterEventsItem<TMoveToolSelectionEventsItem>(GetToolEventsItemType(TToolEventsID::MoveSelection));
    Doc = NewDocument(300, 200);
    Bottom = AddLayer("Bottom", 0, 0, 300, 200);
    Top = AddLayer("Top", 10, 10, 50, 40);
    // The base history entry: the tests' Undo calls step back toward it, and entry counts taken
    // later count from it.
    Doc->History()->Start("New");
    Window = OpenWindow(Doc.get(), true);
    Tool = std::make_shared<TMoveTool>(Documents, Messenger, Frames, Interaction, QuickInfo, Localization, Preferences,
                                       std::make_shared<TFixedColors>());
    Tool->Initialize();
  }
  void TearDown() override {
    Tool.reset();
    OneShotToolTest::TearDown();
  }
  // A layer of the given place, painted opaque.
  TPixelLayer* AddLayer(const char* Name, int32_t X, int32_t Y, int32_t W, int32_t H) {
    // The new layer starts transparent and becomes the active layer before it is placed and
    // filled; a fill alpha of FF leaves every pixel painted.
    Doc->Layer()->NewPixel(Name, W, H, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    TPixelLayer* layer = Doc->Layer()->Active();
    layer->SetLocation(TFloatRect{float(X), float(Y), float(X + W), float(Y + H)});
    TTesselBitmapHelper::FillRect8(*layer->Pixel(), 0, 0, W, H, 0xFF336699);
    return layer;
  }
  int32_t ID() const { return Window->ID(); }
  // Both points handed to Create are (X, Y).
  static TToolMouseEventData Mouse(int32_t X, int32_t Y, TShiftState Shift = {},
                                   TMouseButton Button = TMouseButton::mbLeft) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, Shift, TPoint{X, Y}, TPoint{X, Y});
  }
  // One press, one move and one release make a single gesture.
  void Drag(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TShiftState Shift = {}) {
    Tool->MouseDown(ID(), Mouse(X1, Y1, Shift));
    Tool->MouseMove(ID(), Mouse(X2, Y2, Shift));
    Tool->MouseUp(ID(), Mouse(X2, Y2, Shift));
  }
  // Several key-downs and then one key-up stand for a held, repeating key.
  void Nudge(uint16_t Key, TShiftState Shift, int Repeats) {
    for (int i = 0; i < Repeats; ++i) Tool->KeyboardDown(ID(), TToolKeyboardEventData::Create(Key, 0, Shift));
    Tool->KeyboardUp(ID(), TToolKeyboardEventData::Create(Key, 0, Shift));
  }
  static TRect Where(const TPixelLayer* Layer) { return RoundRect(Layer->Location()); }
  // The caption of the entry at the current history index, the step an Undo reverses.
  std::string LastCaption() const {
    THistory* h = Doc->History();
    return h->Entries(h->EntryIndex())->Caption();
  }
  bool Undo() {
    THistoryItemRestoreOptions options;
    return Doc->History()->StepBack(options);
  }
  TEventsItem* LastEvent() const { return Doc->Events()->AllItems().back(); }
  // The layer's pixel at a document point (0 outside it).
  static uint32_t PixelAt(TPixelLayer* Layer, int32_t X, int32_t Y) {
    // Subtracting the layer's document corner turns a document point into a layer pixel.
    const TRect b = Layer->Bounds();
    uint32_t value = 0;
    TTesselBitmapHelper::GetPixel(*Layer->Pixel(), X - b.Left, Y - b.Top, &value);
    return value;
  }

  std::shared_ptr<TRecordingQuickInfo> QuickInfo = std::make_shared<TRecordingQuickInfo>();
  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TMoveTool> Tool;
  TPixelLayer* Bottom = nullptr;
  TPixelLayer* Top = nullptr;
};

// Pressing at (100, 100), outside Top, still moves the active layer: the offset (30, 20) takes it
// from (10, 10) to (40, 30), and the quick info shows the new left and top, not the offset.
TEST_F(MoveToolTest, ADragMovesTheActiveLayerWithOneUndoStepAndItem) {
  Tool->MouseDown(ID(), Mouse(100, 100));
  EXPECT_TRUE(Tool->GetInUse());
  EXPECT_TRUE(AnyBlocked());
  Tool->MouseMove(ID(), Mouse(130, 120));
  EXPECT_EQ(QuickInfo->Last(), "X: 40 pixels\r\nY: 30 pixels");
  Tool->MouseUp(ID(), Mouse(130, 120));
  EXPECT_FALSE(Tool->GetInUse());
  EXPECT_FALSE(AnyBlocked());
  EXPECT_EQ(Where(Top), (TRect{40, 30, 90, 70}));
  EXPECT_EQ(Where(Bottom), (TRect{0, 0, 300, 200}));
  // The gesture leaves one history entry, one events item with Top's index 1 and the offset (30,
  // 20), and one refresh each of the history and navigator palettes.
  EXPECT_EQ(LastCaption(), "Move layer");
  auto* item = dynamic_cast<TMoveToolLayerEventsItem*>(LastEvent());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->FLayerIndex, 1);
  EXPECT_EQ(TEventsPointHelper::ToPoint(item->FMoveOffset), (TPoint{30, 20}));
  EXPECT_EQ(Frames->History.load(), 1);
  EXPECT_EQ(Frames->Navigator.load(), 1);
  EXPECT_EQ(Window->AntsPaused, 0);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Where(Top), (TRect{10, 10, 60, 50}));
}

// A drag of -6 puts the left edge at 4, within five of the document edge 0, so it snaps to 0; a
// drag of -4 puts it at 6, beyond that reach, so it stays.
TEST_F(MoveToolTest, TheLayerSnapsToTheEdgesAndGuidesWithinFivePixels) {
  Drag(100, 100, 94, 100);  // left edge at 4
  EXPECT_EQ(Where(Top).Left, 0);
  ASSERT_TRUE(Undo());
  Drag(100, 100, 96, 100);  // left edge at 6
  EXPECT_EQ(Where(Top).Left, 6);
  ASSERT_TRUE(Undo());
  // With a vertical guide at 200, a drag of 187 puts the left edge at 197, which snaps to 200; a
  // drag of 143 leaves the left at 153 but the right at 203, so the right edge snaps and the 50
  // wide layer ends with its left at 150.
  Doc->Grid()->AddGuide(200, TTesselGuideOrientation::Vertical);
  Drag(100, 100, 287, 100);  // left edge at 197
  EXPECT_EQ(Where(Top).Left, 200);
  ASSERT_TRUE(Undo());
  Drag(100, 100, 243, 100);  // right edge at 203: the far edge snaps to the guide
  EXPECT_EQ(Where(Top).Left, 150);
  Preferences->SetValue(TPreferencesEntry::SnapToBounds, TValue{false});
  ASSERT_TRUE(Undo());
  Drag(100, 100, 94, 100);
  EXPECT_EQ(Where(Top).Left, 4) << "the preference turns snapping off";
}

TEST_F(MoveToolTest, ShiftKeepsTheDragOnTheAxisItLeavesFirst) {
  const TShiftState shift{TShiftStateItem::ssShift};
  Tool->MouseDown(ID(), Mouse(100, 100, shift));
  // The first move goes nowhere and the second, (2, 1) from the press, stays inside the dead zone.
  Tool->MouseMove(ID(), Mouse(100, 100, shift));
  Tool->MouseMove(ID(), Mouse(102, 101, shift));
  EXPECT_EQ(Where(Top).Left, 10) << "holds still within 3 pixels";
  // At (120, 105) the pointer has gone 20 across and 5 down, so the horizontal axis wins and (140,
  // 150) counts only its X: left 10 + 40 = 50, top still 10.
  Tool->MouseMove(ID(), Mouse(120, 105, shift));
  Tool->MouseMove(ID(), Mouse(140, 150, shift));
  Tool->MouseUp(ID(), Mouse(140, 150, shift));
  EXPECT_EQ(Where(Top), (TRect{50, 10, 100, 50}));
}

TEST_F(MoveToolTest, AutoSelectPicksThePaintedLayerUnderThePointer) {
  // Clears Top's first 10 by 10 layer pixels, the document square (10, 10)-(20, 20) while Top sits
  // at (10, 10).
  TTesselBitmapHelper::FillRect8(*Top->Pixel(), 0, 0, 10, 10, 0x00000000);  // a transparent corner
  // With Bottom active, Ctrl at (30, 30) picks Top, which is painted there, and the 10 pixel drag
  // moves its left from 10 to 20.
  Doc->Layer()->SetActive(Bottom);
  Drag(30, 30, 40, 30, {TShiftStateItem::ssCtrl});
  EXPECT_EQ(Where(Top).Left, 20) << "Ctrl picks the top layer painted there";
  // Top now sits at (20, 10), so its clear corner covers (20, 10)-(30, 20); at (22, 12) Top is
  // transparent, Bottom is picked, moves to left 10 and becomes active.
  Tool->SetAutoSelect(TMoveToolAutoSelect::Layer);
  Drag(22, 12, 32, 12);  // the transparent corner of the top layer
  EXPECT_EQ(Where(Bottom).Left, 10) << "the layer below is painted there";
  EXPECT_EQ(Doc->Layer()->Active(), Bottom);
}

TEST_F(MoveToolTest, ALockedLayerStaysAndItsDragWarnsOnce) {
  auto locked = Watch<TMoveToolLayerLockedMessage>();
  // With the position lock the drag leaves Top in place, warns once and adds no events item.
  Top->SetLocking({TLayerLock::Position});
  const int32_t events = Doc->Events()->Count();
  Drag(100, 100, 130, 120);
  EXPECT_EQ(Where(Top), (TRect{10, 10, 60, 50}));
  EXPECT_EQ(locked->size(), 1u);
  EXPECT_EQ(Doc->Events()->Count(), events);
  EXPECT_FALSE(AnyBlocked());
}

// The layers palette's Lock All sets only All: that alone pins the layer as the
// position lock does, for drags and nudges alike.
TEST_F(MoveToolTest, EitherLockThatPinsThePositionKeepsTheLayerFromDragsAndNudges) {
  const TLayerLocking lockings[] = {{TLayerLock::Position}, {TLayerLock::All}, {TLayerLock::Position, TLayerLock::All}};
  for (const TLayerLocking& locking : lockings) {
    SCOPED_TRACE(
        Format("position %d all %d", locking.Contains(TLayerLock::Position), locking.Contains(TLayerLock::All)));
    // A fresh watcher each pass, so the one warning counted belongs to this locking.
    auto locked = Watch<TMoveToolLayerLockedMessage>();
    // Resets the place each pass, so a pass that did move Top cannot skew the next.
    Top->SetLocation(TFloatRect{10, 10, 60, 50});
    Top->SetLocking(locking);
    const int32_t steps = Doc->History()->EntryCount();
    Drag(100, 100, 130, 120);
    EXPECT_EQ(locked->size(), 1u) << "the drag warns at the release";
    // Two downs and one up of key code 39; neither the drag nor this nudge may add a history
    // entry.
    Nudge(39, {}, 2);
    EXPECT_EQ(Where(Top), (TRect{10, 10, 60, 50}));
    EXPECT_EQ(Doc->History()->EntryCount(), steps);
    EXPECT_FALSE(AnyBlocked());
  }
}

TEST_F(MoveToolTest, NudgesMoveOneOrTenPixelsInOneStepAndTheSelectionFollows) {
  Doc->Selection()->CreateMask(TRect{20, 20, 40, 40}, TColorGray16{32768});
  const int32_t steps = Doc->History()->EntryCount();
  // Shift makes each of the three downs a 10 pixel step: left 10 + 30 = 40, the selection moves
  // from (20, 20) to (50, 20), and the held key still adds one history entry.
  Nudge(VK::Right, {TShiftStateItem::ssShift}, 3);
  EXPECT_EQ(Where(Top).Left, 40);
  EXPECT_EQ(RoundRect(Doc->Selection()->Location()), (TRect{50, 20, 70, 40}));
  EXPECT_EQ(Doc->History()->EntryCount(), steps + 1);
  Nudge(VK::Right, {TShiftStateItem::ssCtrl}, 1);
  EXPECT_EQ(Where(Top).Left, 40) << "Ctrl+Right is no nudge";
  Nudge(VK::Left, {}, 1);
  EXPECT_EQ(Where(Top).Left, 39);
  EXPECT_FALSE(AnyBlocked());
}

TEST_F(MoveToolTest, AKeyDuringADragAndAPressDuringANudgeAreIgnored) {
  // A key pressed while the button is down is ignored, and a press and release on one point move
  // nothing, so left stays 10.
  Tool->MouseDown(ID(), Mouse(100, 100));
  Tool->KeyboardDown(ID(), TToolKeyboardEventData::Create(VK::Right, 0, {}));
  Tool->KeyboardUp(ID(), TToolKeyboardEventData::Create(VK::Right, 0, {}));
  Tool->MouseUp(ID(), Mouse(100, 100));
  EXPECT_EQ(Where(Top).Left, 10);
  // The nudge moves Top one pixel; the press and the release 50 pixels away that arrive before its
  // key-up are ignored, so left ends at 11, not 61.
  Tool->KeyboardDown(ID(), TToolKeyboardEventData::Create(VK::Right, 0, {}));
  Tool->MouseDown(ID(), Mouse(100, 100));
  Tool->MouseUp(ID(), Mouse(150, 150));
  Tool->KeyboardUp(ID(), TToolKeyboardEventData::Create(VK::Right, 0, {}));
  EXPECT_EQ(Where(Top).Left, 11);
  EXPECT_FALSE(Tool->GetInUse());
}

TEST_F(MoveToolTest, ADocumentCannotCloseWhileItsLayerMoves) {
  // While the button is down DocumentClose clears canClose; after the release it leaves it true.
  Tool->MouseDown(ID(), Mouse(100, 100));
  bool canClose = true;
  Tool->DocumentClose(ID(), canClose);
  EXPECT_FALSE(canClose);
  Tool->MouseUp(ID(), Mouse(100, 100));
  canClose = true;
  Tool->DocumentClose(ID(), canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(LastCaption(), "Move layer") << "a click still records a move";
}

TEST_F(MoveToolTest, AGuideIsDraggedAlongItsAxisOnly) {
  // A visible vertical guide at x 100; the cursor probes show that 2 pixels beside it still hits
  // and 3 does not.
  Doc->Grid()->AddGuide(100, TTesselGuideOrientation::Vertical);
  Doc->Grid()->SetGuidesVisible(true);
  TCustomCursor cursor = TCustomCursor::No;
  Tool->MouseCursor(ID(), Mouse(102, 50), cursor);
  EXPECT_EQ(cursor, TCustomCursor::MoveToolVertical);
  Tool->MouseCursor(ID(), Mouse(103, 50), cursor);
  EXPECT_EQ(cursor, TCustomCursor::MoveToolCross) << "3 pixels beside is no longer on it";
  // The press on the guide drags it: the (40, 40) move counts along X only, so it ends at 140,
  // while the events item keeps the full offset.
  Tool->MouseDown(ID(), Mouse(102, 50));
  Tool->MouseMove(ID(), Mouse(142, 90));
  EXPECT_EQ(QuickInfo->Last(), "X: 140 pixels");
  Tool->MouseUp(ID(), Mouse(142, 90));
  EXPECT_EQ(Doc->Grid()->GetGuide(0).Position, 140);
  EXPECT_EQ(Where(Top).Left, 10) << "the layer stays";
  EXPECT_EQ(LastCaption(), "Drag guide");
  auto* item = dynamic_cast<TMoveToolGuideEventsItem*>(LastEvent());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(TEventsPointHelper::ToPoint(item->FMoveOffset), (TPoint{40, 40}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Doc->Grid()->GetGuide(0).Position, 100);
  // With guides locked, the press on the guide falls through to the layer: Top's left goes 10 + 20
  // = 30.
  Doc->Grid()->SetGuidesLocked(true);
  Drag(100, 50, 120, 50);
  EXPECT_EQ(Doc->Grid()->GetGuide(0).Position, 100) << "locked guides stay";
  EXPECT_EQ(Where(Top).Left, 30) << "and the press moves the layer";
}

TEST_F(MoveToolTest, RecordedMovesReplayOnTheActiveDocument) {
  // Replays apply recorded offsets directly: index 1 is Top, so (3, 4) moves it to (13, 14); an
  // index no layer has makes Execute return false.
  TMoveToolLayerEventsExecutor layers(Documents, Preferences, Localization, Messenger, Interaction, QuickInfo, Frames);
  TMoveToolLayerEventsItem layerItem(1, TPoint{3, 4});
  EXPECT_TRUE(layers.Execute(&layerItem));
  EXPECT_EQ(Where(Top), (TRect{13, 14, 63, 54})) << "a replay never snaps";
  TMoveToolLayerEventsItem missing(7, TPoint{3, 4});
  EXPECT_FALSE(layers.Execute(&missing));
  // A horizontal guide takes only the Y of (9, -5): 50 - 5 = 45.
  Doc->Grid()->AddGuide(50, TTesselGuideOrientation::Horizontal);
  Doc->Grid()->SetGuidesVisible(true);
  TMoveToolGuideEventsExecutor guides(Documents, Localization, Interaction, QuickInfo, Frames);
  TMoveToolGuideEventsItem guideItem(0, TPoint{9, -5});
  EXPECT_TRUE(guides.Execute(&guideItem));
  EXPECT_EQ(Doc->Grid()->GetGuide(0).Position, 45);
  EXPECT_FALSE(AnyBlocked());
}

TEST_F(MoveToolTest, ADragInsideTheSelectionMovesTheSelectedPixelsInOneStep) {
  constexpr uint32_t Red = 0xFFAA0000, Blue = 0xFF336699;
  // Layer pixels (10, 10)-(30, 30) of Top at (10, 10) are the document square under the selection;
  // the rest of Top stays blue.
  TTesselBitmapHelper::FillRect8(*Top->Pixel(), 10, 10, 30, 30, Red);  // document (20, 20)-(40, 40)
  Doc->Selection()->CreateMask(TRect{20, 20, 40, 40}, TColorGray16{32768});
  const int32_t layers = Doc->Layer()->Count();
  TCustomCursor cursor = TCustomCursor::No;
  // Over the selection the cursor shows the cut, and the press lifts the selected pixels onto a
  // floating layer.
  Tool->MouseCursor(ID(), Mouse(30, 30), cursor);
  EXPECT_EQ(cursor, TCustomCursor::MoveToolCut);
  Tool->MouseDown(ID(), Mouse(30, 30));
  EXPECT_EQ(Doc->Layer()->Count(), layers + 1) << "the pixels float on a layer of their own";
  Tool->MouseMove(ID(), Mouse(40, 35));
  Tool->MouseUp(ID(), Mouse(40, 35));
  // The release merges the floating pixels back, leaving the layer count and the active layer as
  // before.
  EXPECT_EQ(Doc->Layer()->Count(), layers);
  EXPECT_EQ(Doc->Layer()->Active(), Top);
  // After the (10, 5) move, (45, 42) maps back to (35, 37) and (35, 30) to (25, 25), both red;
  // (22, 22) lies outside the new square (30, 25)-(50, 45), so its top byte, the alpha, is 0; (12,
  // 12) was never selected.
  EXPECT_EQ(PixelAt(Top, 45, 42), Red) << "moved by (10, 5)";
  EXPECT_EQ(PixelAt(Top, 35, 30), Red);
  EXPECT_EQ(PixelAt(Top, 22, 22) >> 24, 0u) << "the old place is cleared";
  EXPECT_EQ(PixelAt(Top, 12, 12), Blue);
  EXPECT_EQ(RoundRect(Doc->Selection()->Location()), (TRect{30, 25, 50, 45}));
  EXPECT_EQ(Where(Top), (TRect{10, 10, 60, 50}));
  EXPECT_EQ(LastCaption(), "Move layer");
  // A selection move records its own item kind, with Top's index 1 and the (10, 5) offset.
  auto* item = dynamic_cast<TMoveToolSelectionEventsItem*>(LastEvent());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->FLayerIndex, 1);
  EXPECT_EQ(TEventsPointHelper::ToPoint(item->FMoveOffset), (TPoint{10, 5}));
  EXPECT_FALSE(AnyBlocked());
  // Undo restores the red source and the blue the moved square had covered.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(PixelAt(Top, 22, 22), Red);
  EXPECT_EQ(PixelAt(Top, 45, 42), Blue);
  EXPECT_EQ(RoundRect(Doc->Selection()->Location()), (TRect{20, 20, 40, 40}));
  // Replaying lifts and merges in one call: red is back at (45, 42) and no floating layer remains.
  TMoveToolSelectionEventsExecutor replay(Documents, Preferences, Localization, Messenger, Interaction, QuickInfo,
                                          Frames);
  TMoveToolSelectionEventsItem recorded(1, TPoint{10, 5}, TColorRGB8{255, 255, 255});
  ASSERT_TRUE(replay.Execute(&recorded));
  EXPECT_EQ(PixelAt(Top, 45, 42), Red);
  EXPECT_EQ(Doc->Layer()->Count(), layers);
}

TEST_F(MoveToolTest, MovedSelectedPixelsCarryTheirRelief) {
  Top->AddImpasto();
  ASSERT_TRUE(Top->HasImpasto());
  // Relief (X 200, Y 60, full depth) under the selection only.
  std::vector<TColorImp8> ridge(20 * 20, TColorImp8{200, 60, 255});
  // The ridge at layer (10, 10)-(30, 30) is document (20, 20)-(40, 40), under the selection only.
  TTesselBitmapHelper::WriteRect(*Top->Impasto(), 10, 10, 30, 30, ridge.data());
  Doc->Selection()->CreateMask(TRect{20, 20, 40, 40}, TColorGray16{32768});
  const auto reliefAt = [&](int32_t X, int32_t Y) {
    TColorImp8 p{};
    TTesselBitmapHelper::GetPixel(*Top->Impasto(), X - Top->Bounds().Left, Y - Top->Bounds().Top, &p);
    return p;
  };
  ASSERT_EQ(reliefAt(22, 22).M, 255);
  Drag(30, 30, 40, 35);
  EXPECT_EQ(reliefAt(45, 42).M, 255) << "the relief moved with the pixels";
  EXPECT_EQ(reliefAt(45, 42).X, 200);
  EXPECT_EQ(reliefAt(45, 42).Y, 60);
  EXPECT_EQ(reliefAt(22, 22).M, 0) << "and left the old place flat";
  EXPECT_EQ(reliefAt(12, 12).M, 0) << "unselected relief stays";
  ASSERT_TRUE(Undo());
  EXPECT_EQ(reliefAt(22, 22).M, 255);
  EXPECT_EQ(reliefAt(45, 42).M, 0);
}

TEST_F(MoveToolTest, ASelectionOffTheLayerLiftsNothingAndWarns) {
  auto empty = Watch<TMoveToolLayerEmptyMessage>();
  // The selection (200, 120)-(240, 160) misses Top, so a drag inside it lifts nothing: one empty
  // warning, no events item, Top unmoved.
  Doc->Selection()->CreateMask(TRect{200, 120, 240, 160}, TColorGray16{32768});
  const int32_t events = Doc->Events()->Count();
  Drag(210, 130, 230, 150);
  EXPECT_EQ(empty->size(), 1u);
  EXPECT_EQ(Doc->Events()->Count(), events);
  EXPECT_EQ(Where(Top), (TRect{10, 10, 60, 50}));
  EXPECT_FALSE(AnyBlocked());
}

TEST_F(MoveToolTest, SessionValuesReadLeniently) {
  // The lowercase "layer" is accepted and "1" reads as true.
  TSessionValues values{{"Move.AutoSelect", "layer"}, {"Move.ShowTransform", "1"}};
  ASSERT_TRUE(Tool->LoadSession(&values));
  EXPECT_EQ(Tool->GetAutoSelect(), TMoveToolAutoSelect::Layer);
  EXPECT_TRUE(Tool->GetShowTransform());
  // Values it cannot read leave the settings as they were and the load still succeeds.
  TSessionValues bad{{"Move.AutoSelect", "Everything"}, {"Move.ShowTransform", "abc"}};
  ASSERT_TRUE(Tool->LoadSession(&bad));
  EXPECT_EQ(Tool->GetAutoSelect(), TMoveToolAutoSelect::Layer);
  EXPECT_TRUE(Tool->GetShowTransform());
  TSessionValues saved;
  // A true ShowTransform is written as "-1".
  ASSERT_TRUE(Tool->SaveSession(&saved));
  EXPECT_EQ(saved["Move.ShowTransform"], "-1");
}

}  // namespace
}  // namespace velvorin::tool_testing
