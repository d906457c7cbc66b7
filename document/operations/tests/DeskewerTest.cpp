/*
 * Checks the skew detector: the whole-page angle DetectSkew reports, and the static steps it can
 * be tested by. Those steps are FindLines, which lets dark-over-light pixels vote for lines in
 * tenth-of-a-degree steps, MeanAngle and ApplyOtsuThreshold. The whole-page cases use pages from
 * the WholeDocumentTest fixture. The static cases paint small Gray8 bitmaps through GrayPage and
 * call the statics directly, so each one can set its own area, maximum angle and threshold.
 */
#include "document/operations/Deskewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "document/operations/tests/WholeDocumentSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;
using TLines = TDocumentDataDeskewer::TLines;

class DeskewerTest : public WholeDocumentTest {
 protected:
  // Builds a Gray8 bitmap of W by H and sets each pixel to Value(x, y), so a case can place single
  // dark pixels exactly.
  static std::unique_ptr<TTesselBitmap> GrayPage(int32_t W, int32_t H, const std::function<uint8_t(int, int)>& Value) {
    auto gray = std::make_unique<TTesselBitmap>();
    gray->SetSize(W, H, TTesselColorFormat::Gray8);
    Paint<uint8_t>(*gray, Value);
    return gray;
  }
};

TEST_F(DeskewerTest, DetectsTheSkewOfATurnedPage) {
  struct Case {
    double Degrees;
    int32_t MaxAngle;
    bool Auto;
    int32_t Threshold;
  };
  // Both signs of a turn are tried with a fixed threshold of 128, and automatic thresholding is
  // tried both on a turned page and on an unturned one, whose answer must stay near 0.
  const Case cases[] = {{3, 5, false, 128}, {-3, 5, false, 128}, {3, 10, true, 0}, {0, 5, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Degrees << " degrees, max " << c.MaxAngle);
    NewPage(400, 300, c.Degrees);
    std::vector<uint8_t> percents;
    TDocumentDataDeskewer deskewer(Doc.get());
    deskewer.SetOnProgress([&](uint8_t P) { percents.push_back(P); });
    // The tolerance of half a degree is five angle steps of a tenth.
    EXPECT_NEAR(deskewer.DetectSkew(c.Auto, c.MaxAngle, c.Threshold), c.Degrees, 0.5);
    ASSERT_FALSE(percents.empty());
    // Progress may repeat a value but must never go backwards.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  }
}

// Nothing dark above something light: no line has votes, so there is no skew (and
// no turn by -MaxAngle).
TEST_F(DeskewerTest, PagesWithoutVotesHaveNoSkew) {
  struct Case {
    const char* Name;
    bool Auto;
    int32_t Threshold;
  };
  NewPage(200, 150, 3);
  // With a threshold of 0 no pixel counts as dark, so the turned page still yields exactly 0.
  const Case skewed[] = {{"threshold 0: nothing is dark", false, 0}};
  for (const Case& c : skewed) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TDocumentDataDeskewer(Doc.get()).DetectSkew(c.Auto, 1, c.Threshold), 0.0f);
  }
  Doc = NewDocument(200, 150);
  ASSERT_TRUE(Doc->Layer()->NewBackground("Background", TColorRGB8{90, 90, 90}, TLayerColor::Default()));
  // A flat grey 90 page has no light-dark step; at threshold 200 every pixel is dark, and with no
  // light pixel below any of them there are still no votes.
  const Case uniform[] = {{"uniform page, automatic threshold", true, 0}, {"uniform dark page", false, 200}};
  for (const Case& c : uniform) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TDocumentDataDeskewer(Doc.get()).DetectSkew(c.Auto, 1, c.Threshold), 0.0f);
  }
}

TEST_F(DeskewerTest, AngleStepsRunFromMinusMaxAngleInTenthsOfADegree) {
  // One edge pixel at the origin puts one vote on every angle step at one distance;
  // the first 20 cells in index order win the ties.
  struct Case {
    int32_t MaxAngle;
    float FirstAlpha, LastAlpha;
  };
  // For MaxAngle 1 the twenty winners are -1.0, -0.9, ..., 0.9; for MaxAngle 5 they are -5.0 up to
  // -3.1, again twenty steps.
  const Case cases[] = {{1, -1.0f, 0.9f}, {5, -5.0f, -3.1f}};
  auto gray = GrayPage(30, 20, [](int X, int Y) { return X == 0 && Y == 0 ? uint8_t(0) : uint8_t(255); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.MaxAngle);
    const TLines lines = TDocumentDataDeskewer::FindLines(*gray, gray->BoundsRect(), c.MaxAngle, 128, nullptr);
    for (const auto& line : lines) ASSERT_EQ(line.Count, 1);
    EXPECT_FLOAT_EQ(lines.front().Alpha, c.FirstAlpha);
    EXPECT_NEAR(lines.back().Alpha, c.LastAlpha, 1e-5);
    EXPECT_EQ(lines.front().D, 0.0f);
    // The index of the first winner scales with the bitmap area and with MaxAngle: 30 * 20 * 1 =
    // 600 for MaxAngle 1.
    EXPECT_EQ(lines.front().Index, 30 * 20 * c.MaxAngle);  // distance cell Wa, step 0
  }
}

TEST_F(DeskewerTest, TheLastAngleStepIsMaxAngleLessATenth) {
  // An edge pixel far right: the larger the angle, the lower its distance cell, so
  // the strongest lines come from the largest angles down.
  struct Case {
    int32_t MaxAngle;
    float First, Last;
  };
  // For MaxAngle 5 the twenty winners run down from 4.9 to 3.0; for MaxAngle 2 from 1.9 to 0.0. In
  // both cases the top step is MaxAngle less 0.1.
  const Case cases[] = {{5, 4.9f, 3.0f}, {2, 1.9f, 0.0f}};
  auto gray = GrayPage(1001, 3, [](int X, int Y) { return X == 1000 && Y == 0 ? uint8_t(0) : uint8_t(255); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.MaxAngle);
    const TLines lines = TDocumentDataDeskewer::FindLines(*gray, gray->BoundsRect(), c.MaxAngle, 128, nullptr);
    EXPECT_NEAR(lines.front().Alpha, c.First, 1e-5);
    EXPECT_NEAR(lines.back().Alpha, c.Last, 1e-5);
  }
}

TEST_F(DeskewerTest, WhichPixelsVote) {
  struct Case {
    const char* Name;
    std::function<uint8_t(int, int)> Value;
    TRect Area;
    int32_t Strongest;  // votes of the strongest line
    float Alpha;
  };
  // A dark bottom row has no row below it to compare with, so it gets 0 votes. A dark row 10 gives
  // one vote per column (30). An area that starts at y = -4 treats the rows above the bitmap as
  // dark over the white row 0, so its 20 columns vote. An area 10 wide gets 10 votes.
  const Case cases[] = {
      {"the last row never votes", [](int, int Y) { return Y == 19 ? uint8_t(0) : uint8_t(255); }, {0, 0, 30, 20}, 0,
       0},
      {"a dark row over light votes flat", [](int, int Y) { return Y == 10 ? uint8_t(0) : uint8_t(255); },
       {0, 0, 30, 20}, 30, 0},
      {"above the picture counts as dark", [](int, int) { return uint8_t(255); }, {5, -4, 25, 10}, 20, 0},
      {"inside the area only", [](int, int Y) { return Y == 10 ? uint8_t(0) : uint8_t(255); }, {3, 0, 13, 20}, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto gray = GrayPage(30, 20, c.Value);
    const TLines lines = TDocumentDataDeskewer::FindLines(*gray, c.Area, 2, 128, nullptr);
    EXPECT_EQ(lines.front().Count, c.Strongest);
    if (c.Strongest > 0) EXPECT_NEAR(lines.front().Alpha, c.Alpha, 0.15);  // ties: the lower distance cell first
  }
}

TEST_F(DeskewerTest, MeanAngleCountsOnlyLinesWithVotes) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int32_t, float>> Lines;  // count, alpha
    float Mean;
  };
  // Lines with 9, 5 and 1 votes at 3, 2 and 1 degrees average to 2.0, which is the plain mean of
  // the angles. A weighting by Count would give about 2.53. With no votes the mean is 0.
  const Case cases[] = {{"no votes", {}, 0.0f},
                        {"one line", {{4, 2.5f}}, 2.5f},
                        {"three lines", {{9, 3.0f}, {5, 2.0f}, {1, 1.0f}}, 2.0f},
                        {"twenty lines", std::vector<std::pair<int32_t, float>>(20, {3, -1.5f}), -1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TLines lines{};
    for (size_t i = 0; i < c.Lines.size(); ++i) {
      lines[i].Count = c.Lines[i].first;
      lines[i].Alpha = c.Lines[i].second;
    }
    EXPECT_FLOAT_EQ(TDocumentDataDeskewer::MeanAngle(lines), c.Mean);
  }
}

TEST_F(DeskewerTest, OtsuSplitsTheModesAndMakesTheGreyBlackAndWhite) {
  struct Case {
    const char* Name;
    std::function<uint8_t(int, int)> Value;
    int32_t Low, High;  // the threshold lies above Low and at most High
  };
  // The dark mode holds 40 to 42 and the light mode 200 to 204, so the split must fall between
  // them. On a uniform 77 page the threshold is 0, and every pixel, being at least 0, turns white.
  const Case cases[] = {
      {"two modes", [](int X, int) { return X < 10 ? uint8_t(40 + X % 3) : uint8_t(200 + X % 5); }, 42, 200},
      {"uniform: threshold 0, all white", [](int, int) { return uint8_t(77); }, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto gray = GrayPage(30, 8, c.Value);
    const uint8_t t = TDocumentDataDeskewer::ApplyOtsuThreshold(*gray, nullptr);
    EXPECT_GT(t, c.Low);
    EXPECT_LE(t, c.High);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 30; ++x)
        ASSERT_EQ(PixelAt<uint8_t>(*gray, x, y), c.Value(x, y) >= t ? 255 : 0);
  }
}

}  // namespace
}  // namespace velvorin
