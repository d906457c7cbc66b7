// Every control of the set in one window, grabbed in the dark and the light style;
// the pixels the look depends on are checked, and the pictures are kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include "platform/ui/SvgImageList.h"
#include "ui/base/Styles.h"
#include "ui/controls/ColorSelector.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ColorWheel.h"
#include "ui/controls/ColorHueBar.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/Dialogs.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/tests/Gallery.h"

namespace velvorin {
namespace {

using testing::TGallery;

class GalleryTest : public ::testing::TestWithParam<TQDLFMXStyleType> {
 protected:
  void SetUp() override {
    // The application is set up first; the style, the shared resources and the gallery follow it
    // in this order, so every control is built and painted in the style under test.
    testing::TestApplication();
    SetStyleType(GetParam());
    // The shared resources are initialized before the gallery is built;
    // ToolIconsTakeTheForegroundColour reads them back later through TSharedResources::Instance.
    FShared = std::make_unique<TSharedResources>(std::make_shared<TGlyphImages>(nullptr, nullptr));
    FShared->Initialize();
    FGallery = std::make_unique<TGallery>();
    // The gallery is grabbed once per test, and At reads every pixel from this one image, so
    // anything changed on the gallery afterwards does not show in it.
    FImage = testing::GrabGallery(*FGallery);
  }
  // The gallery goes before the shared resources it was built with, the reverse of SetUp, and the
  // style is put back to Light so later suites start from the same style.
  void TearDown() override {
    FGallery.reset();
    FShared.reset();
    SetStyleType(TQDLFMXStyleType::Light);
  }

  // The gallery pixel at a point of a named control.
  QColor At(const char* Name, QPoint P) const {
    // A name with no control is reported as a failure and gives an invalid QColor, which then
    // differs from any expected colour.
    QWidget* w = FGallery->findChild<QWidget*>(QString::fromLatin1(Name));
    EXPECT_NE(w, nullptr) << Name;
    if (!w) return {};
    // P is local to the control and mapTo turns it into gallery coordinates, which are the image's
    // coordinates; a control at (40, 100) read at (2, 3) gives pixel (42, 103).
    return FImage.pixelColor(w->mapTo(FGallery.get(), P));
  }
  // Turns a style colour index into a QColor so it can be compared with pixels.
  QColor StyleColorAt(int Index) const { return ToQColor(GetStyleColor(Index)); }

  std::unique_ptr<TSharedResources> FShared;
  std::unique_ptr<TGallery> FGallery;
  QImage FImage;
};

TEST_P(GalleryTest, KeepsAScreenshot) {
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  // mkpath makes the folder and any missing parents, and also succeeds when the folder is already
  // there.
  QDir().mkpath(folder);
  // One picture per style and platform: "gallery-dark-xcb.png" is the one taken under Xvfb.
  const QString file = folder + QStringLiteral("/gallery-%1-%2.png")
                                    .arg(QString::fromStdString(GetStyleName()).toLower(), QGuiApplication::platformName());
  EXPECT_TRUE(FImage.save(file));
}

TEST_P(GalleryTest, MessageBoxInTheStyle) {
  // Four buttons with Yes as the default; the lambda hands every text back unchanged.
  std::unique_ptr<TMessageForm> box(CreateMessageDialog(
      "The document \"Untitled-1\" has unsaved changes. Save them before closing?", "Layers: 3\nSize: 2480 x 3508",
      TQDLMsgDlgType::Confirmation, {TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No, TQDLMsgDlgBtn::Cancel, TQDLMsgDlgBtn::DoNotShowAgain},
      TQDLMsgDlgBtn::Yes, [](const std::string& S) { return S; }, false));
  box->show();
  // Serving events lets the shown box lay out and paint before it is grabbed.
  QApplication::processEvents();
  const QImage image = box->grab().toImage();
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  image.save(folder + QStringLiteral("/messagebox-%1-%2.png")
                          .arg(QString::fromStdString(GetStyleName()).toLower(), QGuiApplication::platformName()));
  // ASSERT ends the test here, so the mapTo calls below never run on a null Frame.
  ASSERT_NE(box->Frame, nullptr);
  // Three pixels in from the frame's top-right corner, mapped into box coordinates to match the
  // grabbed image.
  const QPoint inFrame = box->Frame->mapTo(box.get(), QPoint(box->Frame->width() - 3, 3));
  EXPECT_EQ(image.pixelColor(inFrame), StyleColorAt(StyleColor::PreviewBackground));
  // The middle of the frame's top row, y 0, where its border lies.
  const QPoint onBorder = box->Frame->mapTo(box.get(), QPoint(box->Frame->width() / 2, 0));
  EXPECT_EQ(image.pixelColor(onBorder), StyleColorAt(StyleColor::PreviewBorder));
  // The confirmation symbol in its own colour.
  QWidget* symbol = box->findChild<QWidget*>(QStringLiteral("Image"));
  EXPECT_EQ(image.pixelColor(symbol->mapTo(box.get(), QPoint(16, 28))), QColor(0x00, 0x78, 0xD7));
}

TEST_P(GalleryTest, HandPaintedPartsUseTheStyleColours) {
  // Window background of an opaque label, dock content panel fill and border,
  // separator line, tool bar separator line.
  EXPECT_EQ(At("WindowLabel", {114, 1}), StyleColorAt(StyleColor::WindowBackground));
  EXPECT_EQ(At("ToolsPanel", {2, 515}), StyleColorAt(StyleColor::WindowBackground));
  // The dock panel's border is checked against fixed colours, one per style, not against a style
  // colour.
  EXPECT_EQ(At("ToolsPanel", {0, 300}), GetStyleType() == TQDLFMXStyleType::Dark ? QColor(0x47, 0x47, 0x47)
                                                                                  : QColor(0xCC, 0xCC, 0xCC));
  EXPECT_EQ(At("Separator", {100, 0}), StyleColorAt(StyleColor::Bevel));
  EXPECT_EQ(At("ToolbarSeparator", {6, 18}), StyleColorAt(StyleColor::PanelBorder));
  EXPECT_EQ(At("ColorSetView", {60, 0}), StyleColorAt(StyleColor::PreviewBorder));
  // Three pixels in from the gallery's bottom-right corner, where only window background is
  // expected.
  EXPECT_EQ(FImage.pixelColor(FGallery->width() - 3, FGallery->height() - 3), StyleColorAt(StyleColor::WindowBackground));
}

TEST_P(GalleryTest, MessageGlyphsKeepTheirColours) {
  // A point inside each symbol's shape, outside its cut-out mark.
  const struct {
    const char* Name;
    QPoint Point;
    QColor Color;
  } glyphs[] = {{"ErrorGlyph", {16, 26}, QColor(0xF0, 0x3A, 0x17)},
                {"WarningGlyph", {16, 26}, QColor(0xFF, 0xB9, 0x00)},
                {"InformationGlyph", {16, 26}, QColor(0x00, 0x78, 0xD7)},
                {"ConfirmationGlyph", {16, 28}, QColor(0x00, 0x78, 0xD7)}};
  // The message names the glyph, because all four checks share one line.
  for (const auto& g : glyphs) EXPECT_EQ(At(g.Name, g.Point), g.Color) << g.Name;
}

TEST_P(GalleryTest, ToolIconsTakeTheForegroundColour) {
  ASSERT_NE(TSharedResources::Instance(), nullptr);
  // Tool image 0, drawn at 36 x 36.
  const QImage icon = TSharedResources::Instance()->ToolImages->Pixmap(0, QSize(36, 36)).toImage();
  int opaque = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const QColor c = icon.pixelColor(x, y);
      // Only fully opaque pixels are checked, so antialiased edges blended towards transparency
      // are skipped.
      if (c.alpha() != 255) continue;
      ++opaque;
      // Alpha is masked off on both sides, so only RGB is compared.
      EXPECT_EQ(c.rgb() & 0xFFFFFF, GetStyleColor(StyleColor::Foreground) & 0xFFFFFF) << x << "," << y;
    }
  // More than 20 opaque pixels are required so that an empty icon cannot pass the loop above by
  // checking nothing.
  EXPECT_GT(opaque, 20);
}

TEST_P(GalleryTest, ColourWheelAtFixedRadiiAndHueBarEnds) {
  auto* picker = FGallery->Get<TQDLColorPicker>("ColorPicker");
  auto* wheel = picker->WheelSelector();
  const QImage& image = wheel->ColorBitmap();
  // The ring's drawing is centred on this pixel.
  const int x0 = image.width() - 1 - image.width() / 2, y0 = image.height() - 1 - image.height() / 2;
  // On the middle of the ring: red at the top, hue 90 at the right, cyan at the bottom.
  const int ring = wheel->Radius() - 9;
  EXPECT_EQ(image.pixel(x0, y0 - ring), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(x0 + ring, y0), 0xFF7FFF00u);
  EXPECT_EQ(image.pixel(x0, y0 + ring), 0xFF00FFFFu);
  // Outside the ring the image is clear.
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  auto* quadPicker = FGallery->Get<TQDLColorPicker>("ColorPickerQuad");
  TQDLColorHueBar* bar = quadPicker->QuadTrackbar();
  const QImage& hues = bar->Bitmap();
  // Column 3 is read at the bar's top, bottom and middle rows.
  EXPECT_EQ(hues.pixel(3, 0), 0xFFF20D0Du);
  // The mask keeps only alpha and red, so green and blue at the last row may take any value.
  EXPECT_EQ(hues.pixel(3, hues.height() - 1) & 0xFFFF0000u, 0xFFF20000u);
  EXPECT_EQ(hues.pixel(3, hues.height() / 2), 0xFF0DF2F2u);
}

TEST_P(GalleryTest, CheckerboardCells) {
  // With 4-pixel cells, (0,0) and (3,3) share the first cell, (4,0) and (0,4) are its neighbours,
  // and (4,4) is diagonal again and so has the first cell's colour.
  EXPECT_EQ(At("TransparencyGrid", {0, 0}), QColor(204, 204, 204));
  EXPECT_EQ(At("TransparencyGrid", {3, 3}), QColor(204, 204, 204));
  EXPECT_EQ(At("TransparencyGrid", {4, 0}), QColor(255, 255, 255));
  EXPECT_EQ(At("TransparencyGrid", {0, 4}), QColor(255, 255, 255));
  EXPECT_EQ(At("TransparencyGrid", {4, 4}), QColor(204, 204, 204));
}

TEST_P(GalleryTest, ColourSelectorGeometry) {
  auto* selector = FGallery->Get<TQDLColorSelector>("ColorSelector");
  // The foreground swatch is offset by 14 on 27-pixel swatches, so the two overlap by 13; the swap
  // and reset buttons sit in the two corners left free.
  EXPECT_EQ(selector->BackgroundPanel()->geometry(), QRect(0, 0, 27, 27));
  EXPECT_EQ(selector->ForegroundPanel()->geometry(), QRect(14, 14, 27, 27));
  EXPECT_EQ(selector->SwapButton()->geometry(), QRect(1, 29, 11, 11));
  EXPECT_EQ(selector->ResetButton()->geometry(), QRect(29, 1, 11, 11));
  // The foreground swatch lies over the background one and shows its colour.
  EXPECT_EQ(At("ColorSelector", {30, 30}), QColor(0xE0, 0x40, 0x20));
  EXPECT_EQ(At("ColorSelector", {5, 5}), QColor(0xF0, 0xF0, 0xF0));
}

// Each instance is named after its style name, so the two runs can be told apart in the output.
INSTANTIATE_TEST_SUITE_P(Styles, GalleryTest, ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light),
                         [](const auto& info) { return GetStyleName(info.param); });

}  // namespace
}  // namespace velvorin
