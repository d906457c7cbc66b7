// The Brush palette after a change of style looks as one made in that style: every
// picture of its controls is drawn again in the new style's colours.
#include <QGuiApplication>

#include "platform/Thread.h"
#include "ui/base/Styles.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/SharedResources.h"
#include "ui/tooloptions/brush/BrushPalette.h"
#include "ui/tooloptions/brush/BrushPresetPickers.h"
#include "ui/tooloptions/brush/tests/BrushTestSupport.h"

namespace velvorin::brush_testing {
namespace {

// Where the two pictures differ, as "N pixels in x0..x1 × y0..y1"; empty when alike.
std::string Difference(const QImage& A, const QImage& B) {
  if (A.size() != B.size()) return "the sizes differ";
  int count = 0;
  QRect box;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x)
      if (A.pixel(x, y) != B.pixel(x, y)) {
        ++count;
        box |= QRect(x, y, 1, 1);
      }
  if (count == 0) return {};
  return std::to_string(count) + " pixels in " + std::to_string(box.left()) + ".." + std::to_string(box.right()) +
         " x " + std::to_string(box.top()) + ".." + std::to_string(box.bottom());
}

class BrushStyleSwitchTest : public BrushTest {
 protected:
  void TearDown() override {
    SetStyleType(TQDLFMXStyleType::Light);
    BrushTest::TearDown();
  }
  // The palette with every section open, its previews painted; SwitchTo, when given,
  // is the style it changes to once it is shown.
  QImage Picture(TQDLFMXStyleType Start, std::optional<TQDLFMXStyleType> SwitchTo) {
    SetStyleType(Start);
    TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
    shared.Initialize();
    TBrushPresetServices services;
    services.Preview = std::make_shared<tooloptions_testing::TShadePreview>();
    services.Captured = std::make_shared<tooloptions_testing::TFakeCapturedLibrary>(Messenger);
    services.Papers = std::make_shared<tooloptions_testing::TFakePaperLibrary>(Messenger);
    services.SelectorHelper = std::make_shared<tooloptions_testing::TFakeSelectorHelper>();
    TBrushFrame palette(Messenger, Helper, Types, Methods, nullptr, nullptr,
                        [&services](TBrushPresetPicker Picker, QWidget* Parent, std::function<void()>& Refresh) {
                          return MakeBrushPickerRow(services, Picker, Parent, Refresh);
                        });
    palette.resize(320, 2400);
    palette.show();
    EXPECT_TRUE(WaitServingFor([&] { return palette.PreviewsShown() >= 1; }, std::chrono::seconds(20)));
    palette.UpdateControls();
    EXPECT_TRUE(WaitServingFor([&] { return palette.PreviewsShown() >= 2; }, std::chrono::seconds(20)));
    if (SwitchTo) SetStyleType(*SwitchTo);
    QCoreApplication::processEvents();
    return palette.grab().toImage();
  }
};

TEST_F(BrushStyleSwitchTest, ThePaletteRedrawsItsPicturesInTheNewStyle) {
  SetMainThread();
  for (const auto& [from, to] : {std::pair{TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light},
                                 std::pair{TQDLFMXStyleType::Light, TQDLFMXStyleType::Dark}}) {
    SCOPED_TRACE(GetStyleName(from) + " to " + GetStyleName(to));
    const QImage switched = Picture(from, to);
    const QImage made = Picture(to, std::nullopt);
    EXPECT_EQ(Difference(switched, made), "");
  }
}

}  // namespace
}  // namespace velvorin::brush_testing
