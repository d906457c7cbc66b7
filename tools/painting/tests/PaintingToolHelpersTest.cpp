// The shared painting-tool helpers on their own: the repaint rate, the collected areas,
// the dab contour of the precise outline, the presets and the stroke hand-overs.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/Thread.h"
#include "tools/painting/HandOver.h"
#include "tools/painting/Outline.h"
#include "tools/painting/Preset.h"
#include "tools/painting/Repainter.h"
#include "tools/painting/Tail.h"
#include "tools/painting/tests/PaintingTestSupport.h"

namespace velvorin::painting_testing {
namespace {

// Each case's interval is 1000 / fps rounded, with fps held to 1..120. For example, 30 gives 33.3,
// rounded to 33; 60 gives 16.7, rounded to 17; 46 gives 21.7, rounded to 22. Fps of 0 or -5 counts
// as 1 (1000), and 1000 counts as 120 (8.3, rounded to 8).
TEST(RepainterTest, TheRateOfBrushFpsHeldToOneTo120) {
  struct TCase {
    int32_t Fps;
    uint32_t Interval;
  };
  for (const TCase& c : {TCase{30, 33}, TCase{60, 17}, TCase{46, 22}, TCase{0, 1000}, TCase{-5, 1000}, TCase{120, 8},
                         TCase{1000, 8}, TCase{1, 1000}})
    EXPECT_EQ(PaintingToolRepaintInterval(c.Fps), c.Interval) << c.Fps;
}

TEST(RepainterTest, AreasPerAxisAndTheirUnion) {
  TPaintingToolRepainterRects rects;
  EXPECT_TRUE(rects.GetMerged(2).IsEmpty());
  rects.Add(1, TRect{10, 10, 20, 20});
  rects.Add(1, TRect{5, 15, 12, 30});
  rects.Add(4, TRect{0, 0, 1, 1});
  // Rects on the same axis merge to their bounding box: {10,10,20,20} and {5,15,12,30} give min
  // left 5, min top 10, max right 20, max bottom 30. Axis 4 stays separate, and an axis with
  // nothing added is empty.
  EXPECT_EQ(rects.GetMerged(1), (TRect{5, 10, 20, 30}));
  EXPECT_EQ(rects.GetMerged(4), (TRect{0, 0, 1, 1}));
  rects.Clear();
  EXPECT_TRUE(rects.Empty());
}

class RepainterHandOverTest : public PaintingTest {};

TEST_F(RepainterHandOverTest, AStrokeShorterThanOneTickIsShownByTheStop) {
  TDocumentData* doc = NewPaintDocument();
  auto window = OpenWindow(doc);
  // At 1 fps the tick is a second, far longer than this stroke, so only the stop can hand anything
  // over.
  Preferences->SetValue(TPreferencesEntry::BrushFps, TValue(int32_t(1)));
  TPaintingToolRepainter repainter(Preferences);
  std::vector<TRect> repainted;
  repainter.SetOnRepainted([&](const TPaintingToolRepainterRects& Rects, std::chrono::steady_clock::duration) {
    repainted.push_back(Rects.GetMerged(1));
  });
  repainter.Start(doc);
  repainter.RepaintDocument(255, TRect{1, 2, 3, 4});  // a whole-stroke area goes with axis 1
  repainter.RepaintDocument(1, TRect{});               // empty areas are dropped
  repainter.RepaintDocument(1, TRect{10, 10, 20, 20});
  repainter.Stop();
  ASSERT_EQ(repainted.size(), 1u);
  // The axis-255 rect {1,2,3,4} joins axis 1's {10,10,20,20}, giving the union {1,2,20,20}; the
  // empty rect adds nothing.
  EXPECT_EQ(repainted[0], (TRect{1, 2, 20, 20}));
  repainter.Start(doc);
  repainter.Stop();  // nothing collected: no hand-over
  EXPECT_EQ(repainted.size(), 1u);
  repainter.RepaintDocument(1, TRect{0, 0, 5, 5});  // between strokes: dropped
  EXPECT_EQ(repainted.size(), 1u);
}

// The pen's first dab shows without waiting out a tick; what follows within the tick
// waits for it, so the main thread still gets at most one hand-over per interval.
TEST_F(RepainterHandOverTest, TheFirstAreaShowsAtOnceAndLaterOnesAtTheNextTick) {
  TDocumentData* doc = NewPaintDocument();
  auto window = OpenWindow(doc);
  Preferences->SetValue(TPreferencesEntry::BrushFps, TValue(int32_t(1)));  // a tick a second
  TPaintingToolRepainter repainter(Preferences);
  std::vector<std::chrono::steady_clock::time_point> handOvers;
  repainter.SetOnRepainted([&](const TPaintingToolRepainterRects&, std::chrono::steady_clock::duration) {
    handOvers.push_back(std::chrono::steady_clock::now());
  });
  repainter.Start(doc);
  const auto painted = std::chrono::steady_clock::now();
  repainter.RepaintDocument(1, TRect{0, 0, 10, 10});
  // The first area needs no tick: it must arrive within half a second.
  ASSERT_TRUE(WaitServingFor([&] { return !handOvers.empty(); }, std::chrono::milliseconds(500)));
  repainter.RepaintDocument(1, TRect{10, 0, 20, 10});
  // The second area waits for the next tick, so it is absent at 300 ms. It arrives within 2 s, at
  // least 900 ms after the first.
  EXPECT_FALSE(WaitServingFor([&] { return handOvers.size() > 1; }, std::chrono::milliseconds(300)));
  EXPECT_TRUE(WaitServingFor([&] { return handOvers.size() > 1; }, std::chrono::milliseconds(2000)));
  repainter.Stop();
  ASSERT_EQ(handOvers.size(), 2u);
  EXPECT_LT(handOvers[0] - painted, std::chrono::milliseconds(500));
  EXPECT_GE(handOvers[1] - handOvers[0], std::chrono::milliseconds(900));
}

// The provisional tail shows at the next hand-over, beneath the tool's own marks, and
// goes in the stop's hand-over together with the stroke's last areas.
TEST_F(RepainterHandOverTest, TheTailShowsAtTheNextHandOverAndGoesWithTheLastAreas) {
  TDocumentData* doc = NewPaintDocument();
  auto window = OpenWindow(doc);
  // The outline overlay is added before the tail exists, to check that the tail is still put
  // beneath it.
  auto* outline = window->Viewer->Overlays()->Add<TBaseToolShapeOverlay>();
  Preferences->SetValue(TPreferencesEntry::BrushFps, TValue(int32_t(1)));  // a tick a second
  TPaintingToolRepainter repainter(Preferences);
  int handOvers = 0;
  repainter.SetOnRepainted(
      [&](const TPaintingToolRepainterRects&, std::chrono::steady_clock::duration) { ++handOvers; });
  const auto shown = [&] { return window->Viewer->Overlays()->Get<TPaintingToolTailOverlay>(); };
  repainter.Start(doc);
  const TPaintingToolTail tail{{{10, 10}, {25, 12}, {40, 10}}, 6, 0xFF102030};
  repainter.ShowTail(tail);
  ASSERT_TRUE(WaitServingFor([&] { return shown() && shown()->Tail() == tail; }, std::chrono::milliseconds(900)));
  // The tail sits at index 0, beneath everything, while the outline stays last, on top.
  EXPECT_EQ(window->Viewer->Overlays()->Items(0), shown());
  EXPECT_EQ(window->Viewer->Overlays()->Items(window->Viewer->Overlays()->Count() - 1), outline);
  const QImage view = window->Viewer->grab().toImage();
  const TPoint middle = window->Viewer->BitmapToControl(TPoint{25, 11}, TRectRounding::Inside);
  // The low 24 bits of the tail colour 0xFF102030 are expected at the on-screen point for bitmap
  // (25, 11), on the tail's middle segment.
  EXPECT_EQ(view.pixel(middle.X, middle.Y) & 0xFFFFFF, 0x102030u);
  const int afterShow = handOvers;
  repainter.ShowTail(tail);  // the same tail again: nothing new to show
  repainter.RepaintDocument(1, TRect{0, 0, 50, 20});
  repainter.Stop();
  EXPECT_EQ(shown(), nullptr);
  // Re-showing the same tail adds no hand-over. The stop gives exactly one more, carrying the last
  // area and removing the overlay.
  EXPECT_EQ(handOvers, afterShow + 1);
  repainter.Start(doc);
  repainter.ShowTail({});  // no tail shown, none to take away: no hand-over
  repainter.Stop();
  EXPECT_EQ(handOvers, afterShow + 1);
}

TEST(OutlineContourTest, TheEdgePixelsOfTheDab) {
  // In marks a dab value inside the shape and Out one outside.
  constexpr uint16_t In = 30000, Out = 4112;
  const std::vector<uint16_t> square(9, In);
  // A full 3 x 3 dab has eight edge pixels; the centre, surrounded on all sides, is interior.
  EXPECT_EQ(PaintingToolDabContour(square.data(), 3, 3).size(), 8u);  // all but the centre
  const std::vector<uint16_t> single{Out, Out, Out, Out, In, Out, Out, Out, Out};
  EXPECT_EQ(PaintingToolDabContour(single.data(), 3, 3), (std::vector<TPoint>{{1, 1}}));
  EXPECT_TRUE(PaintingToolDabContour(std::vector<uint16_t>(4, Out).data(), 2, 2).empty());
}

TEST(PresetConversionTest, ColourSetsWidenThroughTheChannelTable) {
  EXPECT_TRUE(ConvertColorSetData({}).empty());
  // The expected results fit v * 32768 / 255 rounded down: 255 gives 32768, 128 gives 16448.25,
  // truncated to 16448, and 0 gives 0.
  const std::vector<TColorRGB16> set = ConvertColorSetData({TColorRGB8{0, 128, 255}});
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].B, 0);
  EXPECT_EQ(set[0].G, 16448);
  EXPECT_EQ(set[0].R, 32768);
}

TEST(PresetConversionTest, AbsentLibrariesGiveEmptyDataAndNothingIsLoadedEarly) {
  TPaintingToolPreset preset(std::make_shared<TFakePresets>());
  auto captured = preset.GetCapturedData(false);
  // Captured data is available but only created when Data() is first read, as the next two checks
  // show.
  EXPECT_TRUE(captured.IsDataAvailable());
  EXPECT_FALSE(captured.IsDataCreated());
  EXPECT_TRUE(IsPaintCoreBufferEmpty(captured.Data()));
  EXPECT_TRUE(captured.IsDataCreated());
  EXPECT_TRUE(preset.GetGradientData(TColorRGB8{}, TColorRGB8{}).Data().empty());
  // The shared empty buffer reports no data at all, unlike the captured data above.
  EXPECT_FALSE(TPaintingToolPreset::EmptyBufferData().IsDataAvailable());
}

class HandOverTest : public PaintingTest {};

TEST_F(HandOverTest, TheInterfaceIsBlockedFromTheFirstStartToTheLastStop) {
  TDocumentData* doc = NewPaintDocument();
  auto window = OpenWindow(doc);
  // The callback tells the hand-over how many strokes are still queued. At 1, a stop point does
  // not end painting.
  int32_t queued = 1;
  TPaintingToolHandOver handOver(TToolName::Brush, Documents, UserInteraction, Frames, Messenger,
                                 [&] { return queued; });
  auto idle = Watch<TToolsIdleMessage>();
  handOver.OnStartPoint();
  handOver.OnStopPoint();  // another stroke is queued: still painting and blocked
  EXPECT_TRUE(handOver.IsPainting());
  handOver.OnStartPoint();
  queued = 0;
  handOver.OnStopPoint();
  EXPECT_FALSE(handOver.IsPainting());
  // One block at the first start and one matching unblock at the last stop leave the depth at 0.
  // Marching ants are resumed, there is one frame history tick per stop point, and one idle
  // message is sent.
  EXPECT_EQ(UserInteraction->Blocks.load(), 1);
  EXPECT_EQ(UserInteraction->Blocked.load(), 0);
  EXPECT_EQ(window->AntsPaused, 0);
  EXPECT_EQ(Frames->History.load(), 2);
  EXPECT_EQ(idle->size(), 1u);
}

}  // namespace
}  // namespace velvorin::painting_testing
