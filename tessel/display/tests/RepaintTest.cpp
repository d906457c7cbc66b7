// Repaints leave no stale pixels: after each of many small random edits a view renders
// only its pending repaint area, as a paint event does, and must then equal a view of
// the same geometry that renders everything anew; over zooms from 1/8 to 32, angles of
// every quadrant and half-pixel offsets.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>

#include "tessel/BitmapHelper.h"
#include "tessel/Transfer.h"
#include "tessel/display/ImageRotatingViewer.h"
#include "tessel/display/tests/DisplayTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

struct TRepaintCase {
  float Zoom;
  int32_t Angle;
  friend void PrintTo(const TRepaintCase& C, std::ostream* Out) { *Out << "zoom " << C.Zoom << " angle " << C.Angle; }
};

std::string CaseName(const ::testing::TestParamInfo<TRepaintCase>& Info) {
  std::string zoom = std::to_string(Info.param.Zoom);
  zoom.erase(zoom.find_last_not_of('0') + 1);
  if (zoom.back() == '.') zoom.pop_back();
  for (char& c : zoom)
    if (c == '.') c = '_';
  const int32_t a = Info.param.Angle;
  return "Zoom" + zoom + "Angle" + (a < 0 ? "Minus" + std::to_string(-a) : std::to_string(a));
}

class RepaintTest : public DisplayTest, public ::testing::WithParamInterface<TRepaintCase> {
 protected:
  void TearDown() override {
    Partial.reset();
    Full.reset();
    DisplayTest::TearDown();
  }

  // Odd sizes, so that pyramid levels drop a last column and row.
  static constexpr int32_t DocumentWidth = 1001, DocumentHeight = 701;

  void MakeNoise(std::mt19937& Rng) {
    Document = std::make_unique<TTesselDocument>(nullptr, DocumentWidth, DocumentHeight, 72, TTesselColorMode::RGB8);
    Layer = Document->Layers()->Add<TTesselBitmapLayer>();
    Layer->SetSize(DocumentWidth, DocumentHeight, TTesselColorFormat::RGBA8);
    Paint<TColorRGBA8>(*Layer->Pixel(), [&](int, int) { return RandomPixel(Rng); });
  }

  static TColorRGBA8 RandomPixel(std::mt19937& Rng) {
    const uint32_t v = Rng();
    static constexpr uint8_t Alphas[] = {0, 255, 255, 128, 40};
    return TColorRGBA8{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), Alphas[(v >> 24) % 5]};
  }

  std::unique_ptr<TPaintProbe> MakeView(const TRepaintCase& Case, int32_t CentreX, int32_t CentreY) {
    auto view = std::make_unique<TPaintProbe>();
    view->resize(321, 241);  // odd: centring gives half-pixel offsets
    view->grab();           // delivers the resize
    view->SetDocument(Document.get());
    view->SetScale(Case.Zoom);
    view->SetAngle(Case.Angle);
    view->ScrollToCenter(CentreX, CentreY);
    return view;
  }

  // Pixels of the two views' buffers that differ.
  static int Differences(TTesselBackBuffer& A, TTesselBackBuffer& B) {
    int count = 0;
    for (int32_t y = 0; y < A.Height(); ++y)
      for (int32_t x = 0; x < A.Width(); ++x) count += std::memcmp(A.GetPixelPtr(x, y), B.GetPixelPtr(x, y), 4) != 0;
    return count;
  }

  TTesselBitmapLayer* Layer = nullptr;
  std::unique_ptr<TPaintProbe> Partial, Full;
};

TEST_P(RepaintTest, RepaintingThePendingAreaEqualsAFullRender) {
  const TRepaintCase c = GetParam();
  std::mt19937 rng(uint32_t(c.Zoom * 1000) ^ uint32_t(c.Angle + 720));
  MakeNoise(rng);
  // A centre away from the middle, so that turning moves the document under the view.
  const int32_t cx = DocumentWidth / 2 + 37, cy = DocumentHeight / 2 - 23;
  Partial = MakeView(c, cx, cy);
  Full = MakeView(c, cx, cy);
  ASSERT_EQ(Partial->OffsetHorz(), Full->OffsetHorz());
  ASSERT_EQ(Partial->OffsetVert(), Full->OffsetVert());
  Partial->PaintAll();
  Full->PaintAll();
  ASSERT_EQ(Differences(*Partial->Buffer(), *Full->Buffer()), 0);
  const TRect view = Partial->GetViewportRect();
  constexpr int Edits = 40;
  int stale = 0;
  for (int edit = 0; edit < Edits; ++edit) {
    // A small rectangle around a document point that some view pixel shows.
    const TPoint at = Partial->ControlToBitmap(
        TPoint{int32_t(rng() % uint32_t(view.Width())), int32_t(rng() % uint32_t(view.Height()))},
        TRectRounding::Closest);
    const int32_t w = 1 + int32_t(rng() % 6), h = 1 + int32_t(rng() % 6);
    const TRect r = IntersectRect(TRect{at.X - w / 2, at.Y - h / 2, at.X - w / 2 + w, at.Y - h / 2 + h},
                                  TRect{0, 0, DocumentWidth, DocumentHeight});
    if (r.IsEmpty()) continue;
    std::vector<TColorRGBA8> pixels(size_t(r.Width()) * size_t(r.Height()));
    for (TColorRGBA8& p : pixels) p = RandomPixel(rng);
    TTesselBitmapHelper::WriteRect(*Layer->Pixel(), r.Left, r.Top, r.Right, r.Bottom, pixels.data());
    // Both ways callers report a change: invalidate and repaint, or rebuild at once.
    if (edit % 2 == 0) {
      Partial->Invalidate(r);
      Partial->Repaint(r, TTesselImageCoordinates::Image);
    } else {
      Partial->Rebuild(r, RebuildRepaint);
    }
    Partial->PaintPending();
    Full->PaintAll();
    const int differing = Differences(*Partial->Buffer(), *Full->Buffer());
    stale += differing != 0;
    EXPECT_EQ(differing, 0) << "edit " << edit << " at " << r.Left << "," << r.Top << " " << r.Width() << "x"
                            << r.Height();
  }
  RecordProperty("StaleEdits", stale);
}

INSTANTIATE_TEST_SUITE_P(Views, RepaintTest,
                         ::testing::ValuesIn(std::vector<TRepaintCase>{
                             {0.125f, 0}, {0.2f, 0}, {0.3f, 0}, {0.45f, 0}, {0.5f, 0}, {0.66f, 0}, {0.77f, 0},
                             {0.9f, 0}, {1, 0}, {1.7f, 0}, {4, 0}, {32, 0}, {0.125f, 30}, {0.2f, 200},
                             {0.3f, 90}, {0.5f, -45}, {0.66f, 45}, {0.77f, 137}, {1, 180}, {1, 33}, {1.7f, 270},
                             {2, 315}, {4, -100}, {32, 17}, {32, 90}}),
                         CaseName);

}  // namespace
}  // namespace velvorin
