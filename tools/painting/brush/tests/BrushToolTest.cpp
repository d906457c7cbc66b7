/*
 * Drives a brush tool with pointer events on documents shown in windows. Each result is checked
 * against the engine, the history, the document's tool settings and its recording. The tests cover
 * painting, undo, mirror painting and axis dragging, continuous painting and its tick, interface
 * blocking, hidden layers, shift-drag resizing, session values and the mirror colour preference. A
 * second fixture replays recorded strokes through the events executor, both from memory and after
 * a file round trip.
 */
#include "tools/painting/brush/BrushTool.h"

#include <gtest/gtest.h>

#include "files/events/Factory.h"
#include "files/events/Reader.h"
#include "files/events/Writer.h"
#include "tools/EventsItem.h"
#include "tools/painting/brush/tests/BrushTestSupport.h"

namespace velvorin::painting_testing {
namespace {

// The samples of a horizontal drag without smoothing, on a stopped stroke clock: the
// Start, the loose sample at the press, one sample per move, the Stop; direction 0
// (no angle along an axis) and speed 0.
std::vector<TPaintCorePaintInput> HorizontalSamples(const std::vector<TPoint>& Path) {
  // The Start and the loose press sample both sit at the first point. The second one carries
  // spacing Ignore, as the loose point of a click does.
  std::vector<TPaintCorePaintInput> samples{Fixed(Path[0].X, Path[0].Y),
                                            Fixed(Path[0].X, Path[0].Y, 1, 0, 0, TPaintCorePaintSpacing::Ignore)};
  for (size_t i = 1; i < Path.size(); ++i) samples.push_back(Fixed(Path[i].X, Path[i].Y));
  // The Stop repeats the last position, so n points give n + 2 samples: the 6-point path below
  // gives 8.
  samples.push_back(Fixed(Path.back().X, Path.back().Y));
  return samples;
}

bool SameSamples(const std::vector<TPaintCorePaintInput>& A, const std::vector<TPaintCorePaintInput>& B) {
  // Compares raw bytes, so every field of every sample must match, not only the positions.
  return A.size() == B.size() && std::memcmp(A.data(), B.data(), A.size() * sizeof(TPaintCorePaintInput)) == 0;
}

TEST_F(BrushToolTest, APointerPathPaintsWhatTheSamplesPaintedDirectlyPaint) {
  auto doc = NewPaintDocument();
  auto window = Open(doc);
  const std::vector<TPoint> path{{20, 50}, {30, 50}, {45, 50}, {70, 50}, {100, 50}, {120, 50}};
  Stroke(window->ID(), path);
  const std::vector<TPaintCorePaintInput> expected = HorizontalSamples(path);
  // RecordedSamples reads the last events item, the one this stroke added; the count check
  // confirms there is only one.
  EXPECT_TRUE(SameSamples(RecordedSamples(*doc), expected));
  EXPECT_EQ(doc->Events()->Count(), 1);
  EXPECT_TRUE(doc->Modified());

  // The same samples fed to the engine directly, with the same settings.
  auto direct = NewPaintDocument();
  TPaintCorePaintSettings settings = DefaultPaintSettings();
  settings.Document = direct;
  settings.BrushSettings = Brush();
  settings.ForegroundColor = Colors->Foreground;
  settings.UndoKind = THistoryEntryKind::BrushTool;
  // The same order the tool's thread uses: Start with the first sample, PaintTo each middle one,
  // Stop with the last.
  ASSERT_TRUE(Engine->StartPainting(settings, expected.front()));
  for (size_t i = 1; i + 1 < expected.size(); ++i) Engine->PaintTo(expected[i]);
  ASSERT_TRUE(Engine->StopPainting(expected.back()));
  EXPECT_EQ(LayerHash(*doc), LayerHash(*direct));
  // The layer differs from a blank one, so the equality above says the stroke really painted.
  EXPECT_NE(LayerHash(*doc), LayerHash(*NewPaintDocument()));
}

TEST_F(BrushToolTest, UndoGivesTheLayerBackBitForBit) {
  auto doc = NewPaintDocument();
  auto window = Open(doc);
  Stroke(window->ID(), {{10, 10}, {60, 70}, {150, 20}});
  const uint64_t first = LayerHash(*doc);
  Stroke(window->ID(), {{10, 90}, {150, 90}});
  ASSERT_NE(LayerHash(*doc), first);
  THistoryItemRestoreOptions options;
  // Each StepBack undoes one stroke: first back to the first stroke's pixels, then to a blank
  // layer.
  ASSERT_TRUE(doc->History()->StepBack(options));
  EXPECT_EQ(LayerHash(*doc), first);
  ASSERT_TRUE(doc->History()->StepBack(options));
  EXPECT_EQ(LayerHash(*doc), LayerHash(*NewPaintDocument()));
}

TEST_F(BrushToolTest, MirrorPaintingPaintsBothHalves) {
  auto doc = NewPaintDocument(160, 100);
  auto window = Open(doc);
  Tool->SetMirrorMode(TBrushToolMirrorMode::Vertical);
  // Setting the mode writes it to the active document. The first write also places the centre at
  // half the size: (160 / 2, 100 / 2) = (80, 50).
  EXPECT_EQ(doc->ToolSettings()->BrushMirrorMode(), TPaintCoreMirrorMode::Vertical);
  EXPECT_EQ(doc->ToolSettings()->BrushMirrorCenter(), (TPoint{80, 50}));
  Stroke(window->ID(), {{20, 30}, {40, 30}});
  // A vertical axis at x 80 mirrors x 30 to 80 + (80 - 30) = 130. The axis column itself stays
  // empty.
  EXPECT_GT(PixelAt(*doc, 30, 30).A, 0);
  EXPECT_GT(PixelAt(*doc, 130, 30).A, 0);
  EXPECT_EQ(PixelAt(*doc, 80, 30).A, 0);
}

// Dragging near an axis moves the axis, clamped to the canvas, and paints nothing; the
// next stroke mirrors about the new place.
TEST_F(BrushToolTest, DraggingAMirrorAxisMovesItAndPaintsNothing) {
  auto doc = NewPaintDocument(160, 100);
  auto window = Open(doc);
  const uint64_t blank = LayerHash(*doc);
  Tool->SetMirrorMode(TBrushToolMirrorMode::Vertical);
  Tool->MouseDown(window->ID(), At(85, 20));  // within reach of the vertical axis at x 80
  // A press within reach of the axis switches the handler to axis dragging instead of starting a
  // stroke.
  EXPECT_EQ(Tool->EventHandler().ActiveMode(), TBrushToolEventHandlerMode::MirrorAxis);
  Tool->MouseMove(window->ID(), At(100, 35));
  Tool->MouseUp(window->ID(), At(100, 35));
  EXPECT_EQ(doc->ToolSettings()->BrushMirrorCenter(), (TPoint{100, 50}));  // only x follows
  EXPECT_EQ(LayerHash(*doc), blank);
  EXPECT_EQ(doc->Events()->Count(), 0);
  Stroke(window->ID(), {{60, 30}, {70, 30}});
  EXPECT_GT(PixelAt(*doc, 135, 30).A, 0);  // 100 + (100 - 65)
  EXPECT_EQ(PixelAt(*doc, 100, 30).A, 0);

  // Far past the edge the axis stops on the last column.
  Tool->MouseDown(window->ID(), At(100, 80));
  Tool->MouseMove(window->ID(), At(500, 80));
  Tool->MouseUp(window->ID(), At(500, 80));
  // x is clamped to the last column, width 160 - 1 = 159.
  EXPECT_EQ(doc->ToolSettings()->BrushMirrorCenter(), (TPoint{159, 50}));
  Tool->SetMirrorMode(TBrushToolMirrorMode::Horizontal);
  Tool->MouseDown(window->ID(), At(20, 45));
  Tool->MouseMove(window->ID(), At(25, 70));
  Tool->MouseUp(window->ID(), At(25, 70));
  // In horizontal mode the drag moves y only, to 70, and x keeps the 159 set before.
  EXPECT_EQ(doc->ToolSettings()->BrushMirrorCenter(), (TPoint{159, 70}));
}

// A continuous variant adds a point at the resting pen on every tick; once the stroke
// is past its first pixels the points reach the engine and the recording.
TEST_F(BrushToolTest, AContinuousVariantKeepsPaintingWhileThePenRests) {
  // The second field is the rate. Rate 100 gives the 100 ms interval checked below.
  Presets->Brushes_->Variant->Input = TBrushVariantInput{1, 100, 0, 0};
  auto doc = NewPaintDocument();
  auto window = Open(doc);
  const int stops = Frames->History.load();
  Tool->MouseDown(window->ID(), At(20, 40));
  ASSERT_TRUE(Tool->Continous().Enabled());
  EXPECT_EQ(Tool->Continous().Interval(), 100u);
  Tool->MouseMove(window->ID(), At(40, 40));
  // Each tick adds a sample at the resting pen, (40, 40), with spacing Ignore, so three ticks give
  // three such samples.
  for (int i = 0; i < 3; ++i) Tool->Continous().Tick();
  Tool->MouseUp(window->ID(), At(40, 40));
  EXPECT_FALSE(Tool->Continous().Enabled());
  WaitForStrokes(stops + 1);
  const auto rest = Fixed(40, 40, 1, 0, 0, TPaintCorePaintSpacing::Ignore);
  // Start, loose press sample, the move, three resting samples, and the Stop at the release.
  const std::vector<TPaintCorePaintInput> expected{
      Fixed(20, 40), Fixed(20, 40, 1, 0, 0, TPaintCorePaintSpacing::Ignore), Fixed(40, 40), rest, rest, rest,
      Fixed(40, 40)};
  EXPECT_TRUE(SameSamples(RecordedSamples(*doc), expected)) << RecordedSamples(*doc).size();

  // Line mode never paints continuously.
  Tool->SetPaintMode(TBrushToolPaintMode::Line);
  Tool->MouseDown(window->ID(), At(20, 60));
  EXPECT_FALSE(Tool->Continous().Enabled());
  Tool->MouseUp(window->ID(), At(60, 60));
  WaitForStrokes(stops + 2);
}

// The interval after the first tick, by rate: 100 gives 100, 0 gives 180, and 180 and 255 both
// give 20. An airbrush at rate 100 gets 50 at pressure 100 and 150 at pressure 0.
TEST_F(BrushToolTest, ContinuousRateAndAirbrushPressureSetTheTick) {
  auto doc = NewPaintDocument();
  auto window = Open(doc);
  struct {
    uint8_t Rate;
    bool Airbrush;
    uint8_t Pressure;
    int Interval;  // after the first tick
  } cases[] = {{100, false, 0, 100}, {0, false, 0, 180}, {180, false, 0, 20}, {255, false, 0, 20},
               {100, true, 100, 50}, {100, true, 0, 150}};
  int stops = Frames->History.load();
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Rate));
    Presets->Brushes_->Variant->Input = TBrushVariantInput{1, c.Rate, 0, 0};
    Brush().General_BrushType = c.Airbrush ? PaintCoreTypeID::Airbrush : PaintCoreTypeID::Circular;
    Brush().Airbrush_Pressure = c.Pressure;
    Tool->MouseDown(window->ID(), At(20, 40));
    ASSERT_TRUE(Tool->Continous().Enabled());
    Tool->Continous().Tick();
    EXPECT_EQ(Tool->Continous().TimerInterval(), c.Interval);
    Tool->MouseUp(window->ID(), At(20, 40));
    // Each case is one more stroke, so the count to wait for goes up by one each time.
    WaitForStrokes(++stops);
  }
}

TEST_F(BrushToolTest, StrokesInQuickSuccessionBlockTheInterfaceOnceAndGiveItBack) {
  auto doc = NewPaintDocument();
  auto window = Open(doc);
  Tool->MouseDown(window->ID(), At(10, 10));
  Tool->MouseUp(window->ID(), At(10, 10));
  Tool->MouseDown(window->ID(), At(20, 10));
  Tool->MouseUp(window->ID(), At(20, 10));
  WaitForStrokes(2);
  // Two quick strokes block the interface at most twice and leave it unblocked. AntsPaused is back
  // at 0, and each stroke adds one history entry.
  EXPECT_LE(UserInteraction->Blocks.load(), 2);
  EXPECT_EQ(UserInteraction->Blocked.load(), 0);
  EXPECT_EQ(window->AntsPaused, 0);
  EXPECT_EQ(History->Added, 2);
}

TEST_F(BrushToolTest, AHiddenLayerRefusesThePressAndShowsNo) {
  auto doc = NewPaintDocument();
  auto window = Open(doc);
  doc->Layer()->Active()->SetVisible(false);
  Tool->MouseDown(window->ID(), At(10, 10));
  // The press on a hidden layer is refused, so the tool never comes into use.
  EXPECT_FALSE(Tool->GetInUse());
  TCustomCursor cursor = TCustomCursor::Arrow;
  Tool->MouseCursor(window->ID(), At(10, 10), cursor);
  EXPECT_EQ(cursor, TCustomCursor::No);
}

TEST_F(BrushToolTest, ShiftDragResizesTheBrush) {
  Preferences->SetValue(TPreferencesEntry::BrushLegacyResize, TValue(true));
  // Load reads the changed preference into the tool's preferences before the drag.
  Tool->ToolPreferences().Load();
  auto doc = NewPaintDocument();
  auto window = Open(doc);
  const TShiftState shift{TShiftStateItem::ssShift};
  Tool->MouseDown(window->ID(), At(50, 50, shift));
  Tool->MouseMove(window->ID(), At(75, 50, shift));
  Tool->MouseUp(window->ID(), At(80, 50, shift));
  // The shift drag changes the brush size from 12 to 60 and records no stroke.
  EXPECT_EQ(Brush().Size_Size, 60);
  EXPECT_EQ(doc->Events()->Count(), 0);
}

TEST_F(BrushToolTest, SessionKeepsModeAndMirrorAndReadsNamesWhateverTheirCase) {
  // "line" matches Line despite its case. "Lines" names no mirror value, so the mirror keeps Off.
  TSessionValues values{{"Brush.Mode", "line"}, {"Brush.Mirror", "Lines"}};
  EXPECT_TRUE(Tool->LoadSession(&values));
  EXPECT_EQ(Tool->GetPaintMode(), TBrushToolPaintMode::Line);
  EXPECT_EQ(Tool->GetMirrorMode(), TBrushToolMirrorMode::Off);
  TSessionValues saved;
  EXPECT_TRUE(Tool->SaveSession(&saved));
  EXPECT_EQ(saved["Brush.Mode"], "Line");
  EXPECT_EQ(saved["Brush.Mirror"], "Off");
  // Without values LoadSession answers false.
  EXPECT_FALSE(Tool->LoadSession(nullptr));
  auto resets = Watch<TToolsResetMessage>();
  // Reset brings the paint mode back to Freehand and sends exactly one TToolsResetMessage.
  Tool->Reset();
  EXPECT_EQ(Tool->GetPaintMode(), TBrushToolPaintMode::Freehand);
  EXPECT_EQ(resets->size(), 1u);
}

TEST_F(BrushToolTest, AMalformedMirrorColourGivesTheDefault) {
  // 'G' is not a hexadecimal digit, so the colour falls back to the default.
  Preferences->SetValue(TPreferencesEntry::MirrorColor, TValue(std::string("12345G")));
  Tool->ToolPreferences().Load();
  EXPECT_EQ(Tool->ToolPreferences().MirrorColor().R, DefaultMirrorColor.R);
  EXPECT_EQ(Tool->ToolPreferences().MirrorColor().G, DefaultMirrorColor.G);
}

}  // namespace
}  // namespace velvorin::painting_testing

namespace velvorin::painting_testing {
namespace {

// Reads the brush's events items back by their type, and replays them through an executor over the
// same documents, engine and presets as the tool.
class BrushReplayTest : public BrushToolTest {
 protected:
  void SetUp() override {
    BrushToolTest::SetUp();
    RegisterEventsItem<TBrushToolEventsItem>(GetToolEventsItemType(TToolEventsID::Brush));
    Executor = std::make_shared<TBrushToolEventsExecutor>(Documents, Engine, Presets, nullptr, UserInteraction, Frames,
                                                          Preferences);
  }
  // Paints a stroke on a new document and answers the document.
  TDocumentData* Painted() {
    TDocumentData* doc = NewPaintDocument();
    Stroke(Open(doc)->ID(), {{15, 20}, {40, 35}, {90, 60}, {140, 80}});
    return doc;
  }
  // Replays Item on a new active document; the document then owns the item.
  TDocumentData* Replayed(TEventsItem* Item, TEvents& Owner) {
    TDocumentData* doc = NewPaintDocument();
    Open(doc);
    EXPECT_TRUE(Executor->CanExecute(Item));
    EXPECT_TRUE(Executor->Execute(Item));
    // release() keeps Owner from deleting an item that the replayed document now holds.
    Owner.Remove(Item, false).release();
    return doc;
  }
  std::shared_ptr<TBrushToolEventsExecutor> Executor;
};

TEST_F(BrushReplayTest, ARecordedStrokeReplaysToTheSamePixels) {
  TDocumentData* painted = Painted();
  TEvents recording;
  // The painted item is copied into a fresh brush events item through a memory stream: SaveTo,
  // rewind, LoadFrom.
  recording.Add(TBrushToolEventsItem::Create());
  TMemoryStream stream;
  ASSERT_TRUE(painted->Events()->GetItem(0)->SaveTo(&stream));
  stream.SetPosition(0);
  ASSERT_TRUE(recording.GetItem(0)->LoadFrom(&stream));
  TDocumentData* replayed = Replayed(recording.GetItem(0), recording);
  // Same pixels as the painted document, so the copy carried everything the stroke needs.
  EXPECT_EQ(LayerHash(*replayed), LayerHash(*painted));
  // The replayed stroke is recorded again and can be undone like a painted one.
  EXPECT_EQ(replayed->Events()->Count(), 1);
  THistoryItemRestoreOptions options;
  EXPECT_TRUE(replayed->History()->StepBack(options));
  EXPECT_EQ(LayerHash(*replayed), LayerHash(*NewPaintDocument()));
  EXPECT_EQ(UserInteraction->Blocked.load(), 0);
}

TEST_F(BrushReplayTest, AStrokeReplaysAlsoAfterARecordingFileRoundTrip) {
  TDocumentData* painted = Painted();
  TMemoryStream file;
  ASSERT_TRUE(TEventsWriter(painted->Events(), &painted->Events()->Protection()).WriteVLE(&file, 10, {}));
  file.SetPosition(0);
  TEvents loaded;
  // The file must read back whole, with the one recorded stroke in it.
  ASSERT_EQ(TEventsReader(&loaded).ReadVLE(&file, {}), TEventsReaderResult::Ok);
  ASSERT_EQ(loaded.Count(), 1);
  TDocumentData* replayed = Replayed(loaded.GetItem(0), loaded);
  EXPECT_EQ(LayerHash(*replayed), LayerHash(*painted));
}

TEST_F(BrushReplayTest, AStrokeOfOneSampleIsNotReplayedAndStaysWithTheRecording) {
  TEvents recording;
  recording.Add(TBrushToolEventsItem::Create());
  auto* item = static_cast<TBrushToolEventsItem*>(recording.GetItem(0));
  // A single sample is not enough for a stroke: Execute refuses it, the document records nothing,
  // and the item stays with the recording.
  item->Update({Fixed(10, 10)});
  TDocumentData* doc = NewPaintDocument();
  Open(doc);
  EXPECT_FALSE(Executor->Execute(item));
  EXPECT_EQ(doc->Events()->Count(), 0);
  EXPECT_EQ(recording.Count(), 1);
}

TEST(PaintingEventsTypesTest, StoredSamplesAndSettingsOfAnyLength) {
  std::vector<uint8_t> bytes(50, 0);
  // 50 bytes give two samples and 23 bytes give none: a trailing part shorter than a sample is not
  // read.
  EXPECT_EQ(TEventsPaintPointArrayHelper::ToPaintInputs(TEventsPaintPointArray(bytes)).size(), 2u);
  EXPECT_TRUE(TEventsPaintPointArrayHelper::ToPaintInputs(TEventsPaintPointArray(std::vector<uint8_t>(23))).empty());
  TPaintCoreBrushSettings settings = DefaultBrushSettings();
  settings.Size_Size = 77;
  std::vector<uint8_t> head(40);
  std::memcpy(head.data(), &settings, head.size());
  // Only the first 40 bytes are stored. The field they hold, Size_Size 77 here, comes back, and
  // the field checked next reads as its default.
  const TPaintCoreBrushSettings read = TEventsBrushSettingsHelper::ToBrushSettings(TEventsBrushSettings(head));
  EXPECT_EQ(read.Size_Size, 77);
  EXPECT_EQ(read.Jitter_ScaleWithSize, DefaultBrushSettings().Jitter_ScaleWithSize);
}

}  // namespace
}  // namespace velvorin::painting_testing
