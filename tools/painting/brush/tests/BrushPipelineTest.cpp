// The brush's producer and interpolators as tables: what each sequence of pointer
// positions becomes on the queue and at the engine.
#include <gtest/gtest.h>

#include "tools/painting/brush/BrushVariant.h"
#include "tools/painting/brush/CloneSource.h"
#include "tools/painting/brush/Interpolator.h"
#include "tools/painting/brush/Points.h"
#include "tools/painting/tests/PaintingTestSupport.h"

namespace velvorin::painting_testing {
namespace {

// In degrees. Directions are compared in 16.16 fixed point, so 45 becomes 45 * 65536.
constexpr float Deg45 = 45.0f;

class BrushPointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stroke clock reads Now as milliseconds from a fixed epoch, so a test sets the time by
    // assigning Now before each call.
    Points.SetClock([this] { return std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(Now); });
  }
  std::vector<TBrushToolPoint> Queued() {
    std::vector<TBrushToolPoint> result;
    TBrushToolPoint p;
    while (Points.Queue().Dequeue(p, 0) == TWaitResult::wrSignaled) result.push_back(p);
    return result;
  }
  TBrushToolPoints Points;
  int64_t Now = 0;
};

// A press and release at one spot. The loose point queues nothing until EndStroke. EndStroke then
// queues the Start, one sample with spacing Ignore, and the Stop.
TEST_F(BrushPointsTest, AClickIsQueuedWholeAtTheReleaseWithoutDirectionOrSpeed) {
  Points.BeginStroke(TBrushToolPointMode::Freehand, nullptr, TToolMouseEventSource::Mouse, 5, 5, 0.5f);
  Points.AddLoosePoint(5, 5, 0.5f);
  EXPECT_EQ(Points.GetPointCount(), 0);
  Points.EndStroke(5, 5, 0.5f);
  const auto q = Queued();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].Kind, TPaintingToolPointKind::Start);
  EXPECT_EQ(q[1].Data.Input.Spacing, TPaintCorePaintSpacing::Ignore);
  EXPECT_EQ(q[2].Kind, TPaintingToolPointKind::Stop);
  for (const auto& p : q) {
    EXPECT_EQ(p.Data.Input.Direction, 0);
    EXPECT_EQ(p.Data.Input.Speed, 0);
    // A pressure of 0.5 in 16.16 fixed point: 0.5 * 65536 = 32768.
    EXPECT_EQ(p.Data.Input.Pressure, 32768);
  }
}

// Points closer than seven pixels to the start are held back. (4, 5) is sqrt(41), about 6.4 away,
// and still waits. (8, 8) is sqrt(128), about 11.3 away, and releases the Start and all three
// moves at once, each with the 45 degree direction of the start-to-(8, 8) line.
TEST_F(BrushPointsTest, TheFirstSevenPixelsWaitForTheStrokesFirstDirection) {
  Points.BeginStroke(TBrushToolPointMode::Freehand, nullptr, TToolMouseEventSource::Tablet, 0, 0, 1);
  Points.AddPoint(3, 3, 1);
  Points.AddPoint(4, 5, 1);  // 6.4 pixels from the start
  EXPECT_EQ(Points.GetPointCount(), 0);
  Points.AddPoint(8, 8, 1);  // 11.3 pixels from the start
  const auto q = Queued();
  ASSERT_EQ(q.size(), 4u);
  for (const auto& p : q) EXPECT_EQ(p.Data.Input.Direction, int32_t(Deg45 * 65536)) << p.Data.Input.XPosition;
  EXPECT_EQ(q[0].Source, TToolMouseEventSource::Tablet);
  // Along an axis no angle is taken: the direction stays, measured from (8, 8) on.
  Points.AddPoint(30, 8, 1);
  Points.AddPoint(30, 40, 1);
  const auto next = Queued();
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[0].Data.Input.Direction, int32_t(Deg45 * 65536));
  // From (8, 8) to (30, 40) the change is 22 across and 32 down, so atan2(32, 22) gives about 55.5
  // degrees.
  EXPECT_NEAR(next[1].Data.Input.Direction / 65536.0, std::atan2(32.0, 22.0) * 180 / M_PI, 1e-3);
}

TEST_F(BrushPointsTest, SpeedIsSmoothedPerMillisecondAndNeverAboveOne) {
  struct TCase {
    int64_t At;
    int32_t X;
    float Speed;  // pixels per millisecond, averaged with the last value
  };
  // Traced: 4 px in 10 ms is 0.4, averaged with 0 gives 0.2. The second point at the same
  // millisecond keeps 0.2. From x 4 at 10 ms to x 9 at 20 ms, 0.5 averaged with 0.2 gives 0.35.
  // Then 491 px in 1 ms is capped at 1.
  const TCase cases[] = {{0, 0, 0.0f}, {10, 4, 0.2f}, {10, 9, 0.2f}, {20, 9, 0.35f}, {21, 500, 1.0f}};
  Points.BeginStroke(TBrushToolPointMode::Freehand, nullptr, TToolMouseEventSource::Mouse, 0, 0, 1);
  for (size_t i = 1; i < std::size(cases); ++i) {
    Now = cases[i].At;
    Points.AddPoint(cases[i].X, 0, 1);
  }
  Points.EndStroke(500, 0, 1);
  const auto q = Queued();
  // One entry per case, the first being the Start at x 0, plus the Stop that EndStroke adds.
  ASSERT_EQ(q.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(q[i].Data.Input.Speed / 65536.0, cases[i].Speed, 1e-4) << i;
  // The third queued point was added with Now at 10, so its timestamp is the clock's milliseconds.
  EXPECT_EQ(q[2].Data.Timestamp, 10u);
}

TEST_F(BrushPointsTest, ClearingDropsAStrokeNotYetStartedAndStopsOneUnderWay) {
  Points.ClearStrokes();  // nothing queued: nothing happens
  EXPECT_EQ(Points.GetPointCount(), 0);
  Points.BeginStroke(TBrushToolPointMode::Freehand, nullptr, TToolMouseEventSource::Mouse, 0, 0, 1);
  Points.AddPoint(20, 20, 1);
  Points.AddPoint(30, 25, 1);
  Points.ClearStrokes();
  EXPECT_EQ(Points.GetPointCount(), 0);  // the Start was still queued: the stroke is gone
  Points.EndStroke(30, 25, 1);
  // Empties whatever EndStroke queued after the clear, so the second stroke starts on an empty
  // queue.
  Queued();
  Points.BeginStroke(TBrushToolPointMode::Freehand, nullptr, TToolMouseEventSource::Mouse, 0, 0, 1);
  Points.AddPoint(20, 20, 1);
  TBrushToolPoint start;
  ASSERT_EQ(Points.Queue().Dequeue(start, 0), TWaitResult::wrSignaled);  // the thread took the Start
  Points.AddPoint(30, 25, 0.5f);
  Points.ClearStrokes();
  const auto q = Queued();
  // Only a Stop remains, which closes the stroke whose Start was already taken. It sits at (20,
  // 20), not at the later (30, 25).
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Kind, TPaintingToolPointKind::Stop);
  EXPECT_EQ(q[0].Data.Input.XPosition, 20 * 65536);
  EXPECT_EQ(q[0].Data.Input.YPosition, 20 * 65536);
}

// Drives interpolators directly against a recording paint core, without the points queue or its
// thread. Recorder keeps each engine call with a kind letter, 'S' first and 'E' last as asserted
// below.
class BrushInterpolatorTest : public PaintingTest {
 protected:
  void SetUp() override {
    PaintingTest::SetUp();
    CloneSource = std::make_unique<TBrushToolCloneSource>(Documents);
    Variant = std::make_unique<TBrushToolBrushVariant>(CloneSource.get(), Colors, Presets, nullptr);
    Repainter = std::make_unique<TPaintingToolRepainter>(Preferences);
  }
  template <class T>
  std::unique_ptr<T> Make() {
    // Every interpolator gets the recorder as its paint core and shares the fixture's variant,
    // repainter and preferences.
    return std::make_unique<T>(&Recorder, Variant.get(), Repainter.get(), Preferences);
  }
  static TBrushToolPointData At(int32_t X, int32_t Y, uint32_t Time = 0) {
    // Positions in 16.16, as the X * 65536 checks below assume. Time is the sample's timestamp.
    return TBrushToolPointData{Time, Fixed(X, Y)};
  }
  // Start, the moves, Stop at the last move.
  void Run(TBrushToolInterpolator& I, const std::vector<TPoint>& Path) {
    TDocumentData* doc = NewPaintDocument();
    I.StartPoint(doc, At(Path[0].X, Path[0].Y), TToolMouseEventSource::Mouse, 1.0f);
    // Moves get timestamps 10, 20 and so on. The Stop gets 10 times the path length, after the
    // last move.
    for (size_t i = 1; i < Path.size(); ++i) I.PaintToPoint(At(Path[i].X, Path[i].Y, uint32_t(10 * i)));
    I.StopPoint(At(Path.back().X, Path.back().Y, uint32_t(10 * Path.size())));
  }
  TRecordingPaintCore Recorder;
  std::unique_ptr<TBrushToolCloneSource> CloneSource;
  std::unique_ptr<TBrushToolBrushVariant> Variant;
  std::unique_ptr<TPaintingToolRepainter> Repainter;
};

TEST_F(BrushInterpolatorTest, LinesAsTheyArePaintedAtTheStrokesEnd) {
  struct TCase {
    TPoint From, To;
    size_t Samples;
    float Direction;
  };
  // One sample per pixel along the longer axis: 10 for (10, 0) and for (10, 10), 15 for the
  // leftward line from 20 to 5. The 4 by 4 line, about 5.7 pixels long, keeps direction 0, not 45.
  // A zero-length line yields no PaintTo samples at all.
  const TCase cases[] = {{{0, 0}, {10, 0}, 10, 0}, {{0, 0}, {10, 10}, 10, 45}, {{0, 0}, {4, 4}, 4, 0},
                         {{3, 3}, {3, 3}, 0, 0}, {{20, 5}, {5, 5}, 15, 0}};
  for (const TCase& c : cases) {
    Recorder.Calls.clear();
    auto line = Make<TBrushToolInterpolatorLine>();
    // The move one pixel below the start does not show in the samples: the line is taken from the
    // start to the last position only.
    Run(*line, {c.From, TPoint{c.From.X, c.From.Y + 1}, c.To});
    const auto samples = Recorder.PaintTos();
    ASSERT_EQ(samples.size(), c.Samples) << c.To.X;
    ASSERT_EQ(Recorder.Calls.front().Kind, 'S');
    EXPECT_EQ(Recorder.Calls.back().Kind, 'E');
    for (const auto& s : samples) {
      EXPECT_EQ(s.Input.Direction, int32_t(c.Direction * 65536));
      // 65536 is a speed of 1.0 in 16.16, the same for every line sample.
      EXPECT_EQ(s.Input.Speed, 65536);
    }
    // The last sample lands exactly on the line's end.
    if (!samples.empty()) EXPECT_EQ(samples.back().Input.XPosition, c.To.X * 65536);
  }
}

TEST_F(BrushInterpolatorTest, WithoutSmoothingEveryNewPositionIsPaintedAsItComes) {
  Preferences->SetValue(TPreferencesEntry::BrushSmoothing, TValue(false));
  auto freehand = Make<TBrushToolInterpolatorFreehand>();
  // (12, 10) arrives twice. The second copy paints nothing, so three moves give two samples.
  Run(*freehand, {{10, 10}, {12, 10}, {12, 10}, {15, 11}});
  const auto samples = Recorder.PaintTos();
  ASSERT_EQ(samples.size(), 2u);  // the repeated position is ignored
  EXPECT_EQ(samples[0].Input.XPosition, 12 * 65536);
  EXPECT_EQ(samples[1].Input.XPosition, 15 * 65536);
  EXPECT_EQ(freehand->EventsItemHelper().Points().size(), 0u);  // handed to the document
}

TEST_F(BrushInterpolatorTest, SmoothedCurvesRunOnePointBehindAndStayOnAStraightPath) {
  Presets->Brushes_->Variant->Input.Smoothing = 0;  // curves without averaging
  auto freehand = Make<TBrushToolInterpolatorFreehand>();
  TDocumentData* doc = NewPaintDocument();
  freehand->StartPoint(doc, At(0, 0), TToolMouseEventSource::Mouse, 1.0f);
  EXPECT_TRUE(freehand->Smoothing());
  freehand->PaintToPoint(At(20, 0, 10));
  EXPECT_TRUE(Recorder.PaintTos().empty());  // the first move paints nothing
  freehand->PaintToPoint(At(40, 0, 20));
  const auto samples = Recorder.PaintTos();
  ASSERT_FALSE(samples.empty());
  for (const auto& s : samples) {
    EXPECT_EQ(s.Input.YPosition, 0);
    EXPECT_GE(s.Input.XPosition, 0);
    EXPECT_LE(s.Input.XPosition, 20 * 65536);
  }
  // The curve runs one point behind: after the move to x 40 it ends at x 20, the previous
  // position, and never leaves y 0.
  EXPECT_EQ(samples.back().Input.XPosition, 20 * 65536);
  // At most 21 samples for the 20 pixels from x 0 to x 20.
  EXPECT_LE(samples.size(), 21u);
}

TEST_F(BrushInterpolatorTest, AveragesApplyAlsoOnTheDocumentsFirstColumn) {
  Presets->Brushes_->Variant->Input.Smoothing = 50;
  auto freehand = Make<TBrushToolInterpolatorFreehand>();
  TDocumentData* doc = NewPaintDocument();
  freehand->StartPoint(doc, At(0, 0), TToolMouseEventSource::Mouse, 1.0f);
  const int32_t ys[] = {10, 20, 30, 60, 90};
  for (size_t i = 0; i < std::size(ys); ++i) freehand->PaintToPoint(At(0, ys[i], uint32_t(10 * (i + 1))));
  const auto samples = Recorder.PaintTos();
  ASSERT_FALSE(samples.empty());
  // The smoothed path lags behind the pointer: its last sample is short of y = 60.
  EXPECT_LT(samples.back().Input.YPosition, 60 * 65536);
  // x stays exactly 0: the averaging moves samples only along the path, never off the first
  // column.
  for (const auto& s : samples) EXPECT_EQ(s.Input.XPosition, 0);
}

TEST_F(BrushInterpolatorTest, SmoothingForMouseOnlyLeavesTabletStrokesAlone) {
  // Only mouse strokes are smoothed, and the choice is made at each StartPoint from the stroke's
  // source.
  Preferences->SetValue(TPreferencesEntry::BrushSmoothingFor, TValue(std::string("MouseOnly")));
  auto freehand = Make<TBrushToolInterpolatorFreehand>();
  TDocumentData* doc = NewPaintDocument();
  freehand->StartPoint(doc, At(0, 0), TToolMouseEventSource::Tablet, 1.0f);
  EXPECT_FALSE(freehand->Smoothing());
  freehand->StopPoint(At(0, 0));
  freehand->StartPoint(doc, At(0, 0), TToolMouseEventSource::Mouse, 1.0f);
  EXPECT_TRUE(freehand->Smoothing());
  freehand->StopPoint(At(0, 0));
}

TEST_F(BrushInterpolatorTest, AStopThatFailsStillClosesTheStroke) {
  auto freehand = Make<TBrushToolInterpolatorFreehand>();
  // A Stop without a stroke begun: the events helper refuses, the engine is still told.
  EXPECT_THROW(freehand->StopPoint(At(1, 1)), std::logic_error);
  ASSERT_FALSE(Recorder.Calls.empty());
  // 'E' is still the last call, so the engine's stop is issued even though StopPoint throws.
  EXPECT_EQ(Recorder.Calls.back().Kind, 'E');
}

TEST(LineFTest, SegmentsIntersectBoundedOrNot) {
  TFloatPoint p;
  const TLineF a{{0, 0}, {10, 10}};
  // The diagonals of the 10 by 10 square cross at (5, 5), inside both segments.
  EXPECT_EQ(a.Intersect(TLineF{{0, 10}, {10, 0}}, p), TLineF::TIntersection::Bounded);
  EXPECT_EQ(p, (TFloatPoint{5, 5}));
  // (20, 0) to (30, -10) lies on x + y = 20 and meets a's line at (10, 10), outside this segment.
  EXPECT_EQ(a.Intersect(TLineF{{20, 0}, {30, -10}}, p), TLineF::TIntersection::Unbounded);
  // Both lines have slope 1 and do not coincide, so they never meet.
  EXPECT_EQ(a.Intersect(TLineF{{1, 0}, {11, 10}}, p), TLineF::TIntersection::None);
  TLineF b{{0, 0}, {3, 4}};
  // P1 and the direction stay the same: the 3-4-5 segment grows to length 10 and ends at (6, 8).
  b.SetLength(10);
  EXPECT_FLOAT_EQ(b.P2.X, 6);
  EXPECT_FLOAT_EQ(b.P2.Y, 8);
}

}  // namespace
}  // namespace velvorin::painting_testing
