// A smoothed stroke paints each piece of its path only once the next pointer position
// is known. While the pen rests, the part held back shows on the view as the stroke's
// provisional tail; the layer, the history and the recording stay exactly those of the
// same stroke drawn without a rest.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "tessel/display/Image.h"
#include "tools/painting/Tail.h"
#include "tools/painting/brush/tests/BrushTestSupport.h"

namespace velvorin::painting_testing {
namespace {

class BrushTailTest : public BrushToolTest {
 protected:
  void SetUp() override {
    BrushToolTest::SetUp();
    Preferences->SetValue(TPreferencesEntry::BrushSmoothing, TValue(true));
    Presets->Brushes_->Variant->Input.Smoothing = 30;
  }
  static TPaintingToolTailOverlay* TailOf(TViewerWindow& Window) {
    return Window.Viewer->Overlays()->Get<TPaintingToolTailOverlay>();
  }
  // Presses and moves along Path, without the release.
  void Drag(int32_t DocumentID, const std::vector<TPoint>& Path) {
    Tool->MouseDown(DocumentID, At(Path.front().X, Path.front().Y));
    for (size_t i = 1; i < Path.size(); ++i) Tool->MouseMove(DocumentID, At(Path[i].X, Path[i].Y));
  }
  // Until the view shows a tail that ends at P.
  void WaitForTailAt(TViewerWindow& Window, TPoint P) {
    const TFloatPoint pen{float(P.X), float(P.Y)};
    ASSERT_TRUE(WaitServingFor(
        [&] {
          TPaintingToolTailOverlay* tail = TailOf(Window);
          return tail && !tail->Tail().Empty() && tail->Tail().Path.back() == pen;
        },
        std::chrono::seconds(20)));
  }
  // The view's pixel at document position P; the view is kept as Name.
  static QRgb ViewPixel(TViewerWindow& Window, TPoint P, const char* Name) {
    const QImage view = Window.Viewer->grab().toImage();
    QDir().mkpath(VELVORIN_ARTIFACT_DIR);
    view.save(QString(VELVORIN_ARTIFACT_DIR) + "/" + Name);
    const TPoint v = Window.Viewer->BitmapToControl(P, TRectRounding::Inside);
    return view.pixel(v.X, v.Y) & 0xFFFFFF;
  }
  QRgb Foreground() const { return qRgb(Colors->Foreground.R, Colors->Foreground.G, Colors->Foreground.B) & 0xFFFFFF; }

  const std::vector<TPoint> FPath{{20, 50}, {28, 50}, {36, 50}, {44, 50}, {52, 50},  {60, 50},
                                  {68, 50}, {76, 50}, {84, 50}, {92, 50}, {100, 50}, {108, 50}};
};

TEST_F(BrushTailTest, WhileThePenRestsTheViewShowsTheStrokeUpToThePenAndTheReleasePaintsAsWithoutTheRest) {
  auto held = NewPaintDocument();
  auto window = Open(held);
  const int stops = Frames->History.load();
  Drag(window->ID(), FPath);
  const TPoint pen = FPath.back();
  WaitForTailAt(*window, pen);
  // The layer ends short of the pen: the smoothing holds the last moves back ...
  EXPECT_EQ(PixelAt(*held, pen.X - 2, pen.Y).A, 0);
  // ... and the view shows the stroke up to it, in the brush's colour.
  EXPECT_EQ(ViewPixel(*window, TPoint{pen.X - 2, pen.Y}, "brush-tail-held.png"), Foreground());
  TPaintingToolTailOverlay* tail = TailOf(*window);
  EXPECT_FLOAT_EQ(tail->Tail().Width, float(Brush().Size_Size));
  EXPECT_GT(tail->Tail().Path.size(), 2u);

  Tool->MouseUp(window->ID(), At(pen.X, pen.Y));
  WaitForStrokes(stops + 1);
  EXPECT_EQ(TailOf(*window), nullptr);
  EXPECT_NE(PixelAt(*held, pen.X - 2, pen.Y).A, 0);
  EXPECT_EQ(ViewPixel(*window, TPoint{pen.X - 2, pen.Y}, "brush-tail-released.png"), Foreground());

  // The same drag without a rest, on a second document: the same samples, the same
  // pixels, one history entry each.
  auto plain = NewPaintDocument();
  auto plainWindow = Open(plain);
  Stroke(plainWindow->ID(), FPath);
  const auto a = RecordedSamples(*held), b = RecordedSamples(*plain);
  EXPECT_TRUE(a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
  EXPECT_EQ(LayerHash(*held), LayerHash(*plain));
  EXPECT_EQ(held->History()->EntryCount(), plain->History()->EntryCount());
  THistoryItemRestoreOptions options;
  ASSERT_TRUE(held->History()->StepBack(options));
  EXPECT_EQ(LayerHash(*held), LayerHash(*NewPaintDocument()));
}

// An eraser leaves no colour to continue: its tail would mislead, so none shows.
TEST_F(BrushTailTest, ABrushThatLaysNoColourShowsNoTail) {
  Brush().General_BrushMethod = PaintCoreMethodID::Eraser;
  auto doc = NewPaintDocument();
  auto window = Open(doc);
  const int stops = Frames->History.load();
  Drag(window->ID(), FPath);
  ASSERT_TRUE(WaitServingFor([&] { return Tool->Points().GetPointCount() == 0; }, std::chrono::seconds(20)));
  WaitServingFor([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(TailOf(*window), nullptr);
  Tool->MouseUp(window->ID(), At(FPath.back().X, FPath.back().Y));
  WaitForStrokes(stops + 1);
}

}  // namespace
}  // namespace velvorin::painting_testing
