// Printing: where the image lands on the page for each setting (a table), and a
// document printed to PDF, read back with pdftoppm, shows its picture fitted to the
// page.
#include "ui/dialogs/DocumentPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "document/LayerAccess.h"
#include "document/tests/DocumentTestSupport.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

using O = TDocumentDataPrintSettingsOption;

// Builds settings marked valid, with the given options, a scale in percent (100 unless given) and
// a position (the origin unless given).
TDocumentDataPrintSettings Settings(TDocumentDataPrintSettingsOptions Options, int32_t Scale = 100,
                                    TPoint Position = {0, 0}) {
  TDocumentDataPrintSettings settings;
  settings.SetValid(true);
  settings.SetOptions(Options);
  settings.SetScale(Scale);
  settings.SetPosition(Position);
  return settings;
}

// Fitting takes the smaller of the two page-to-image ratios and centres the image on the other
// axis, even without Center. A 200 x 100 image on 1000 x 1400 scales by 5 to 1000 x 500 at top
// 450. A 100 square on 1400 x 1000 becomes 1000 at left 200, and with scale 10 a fit still fills
// 500 x 500.
TEST(PrintLayoutTest, DestinationAreaForEachSetting) {
  struct Case {
    const char* Name;
    TDocumentDataPrintSettings Settings;
    int32_t Width, Height, SourceDpi;
    double DeviceDpi;
    QSize Page;
    TRect Expected;
  };
  // Traces: 3000 pixels at 300 dpi is 10 inches, or 12000 at 1200 dpi. 300 x 200 at 100 dpi is 3 x
  // 2 inches; halved it is 1.5 x 1 inch, or 381 x 254 at 254 dpi, and the offsets 10 and 20 become
  // 100 and 200. Centring 100 x 50 on 400 x 600 gives (300 / 2, 550 / 2) = (150, 275).
  const Case cases[] = {
      {"scale only, 300 dpi at 1200", Settings({O::Scale}), 3000, 3000, 300, 1200, {9000, 13000},
       {0, 0, 12000, 12000}},
      {"half size at 10 mm, 20 mm", Settings({O::Scale}, 50, {10, 20}), 300, 200, 100, 254, {2000, 3000},
       {100, 200, 100 + 381, 200 + 254}},
      {"centred", Settings({O::Center}), 100, 50, 100, 100, {400, 600}, {150, 275, 250, 325}},
      {"fit a wide image to a portrait page", Settings({O::Center, O::FitToPaper}), 200, 100, 100, 100, {1000, 1400},
       {0, 450, 1000, 950}},
      // The height would fit at 1.4, but then the width would leave the page: the
      // smaller factor, 1.25, keeps it on.
      {"fit a tall image that is wide for the page", Settings({O::FitToPaper}), 800, 1000, 100, 100, {1000, 1400},
       {0, 75, 1000, 1325}},
      {"fit a square to a landscape page", Settings({O::FitToPaper}), 100, 100, 100, 100, {1400, 1000},
       {200, 0, 1200, 1000}},
      {"fit ignores the scale", Settings({O::FitToPaper, O::Scale}, 10), 100, 100, 100, 100, {500, 500},
       {0, 0, 500, 500}},
  };
  for (const Case& c : cases) {
    // The device resolution is passed as the same value on both axes.
    const TRect area =
        PrintDestinationArea(c.Settings, c.Width, c.Height, c.SourceDpi, QPointF(c.DeviceDpi, c.DeviceDpi), c.Page);
    EXPECT_EQ(area, c.Expected) << c.Name << ": " << area.Left << "," << area.Top << "," << area.Right << ","
                                << area.Bottom;
    // Whatever factor a fit picks, the area must stay inside the page.
    if (c.Settings.Options().Contains(O::FitToPaper)) {
      EXPECT_GE(area.Left, 0) << c.Name;
      EXPECT_GE(area.Top, 0) << c.Name;
      EXPECT_LE(area.Right, c.Page.width()) << c.Name;
      EXPECT_LE(area.Bottom, c.Page.height()) << c.Name;
    }
  }
  EXPECT_EQ(CropMarkDistances(300, 1200), (std::pair<int32_t, int32_t>{36, 120}));
}

class DocumentPrinterTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    testing::Application();
  }
  void TearDown() override {
    // Dropping the window releases the document before the base class tears down.
    FDocuments.reset();
    DocumentTest::TearDown();
  }
  // 200 x 100: blue on the left half, red on the right.
  std::shared_ptr<IDocument> TwoColourDocument() {
    // The layer named Blue is filled with {255, 0, 0, 255} over the background's {0, 0, 255}. The
    // printing tests expect the first on the right half and the second on the left.
    auto data = std::make_unique<TDocumentData>("/pictures/flags.vld", 200, 100, 100, TTesselColorMode::RGB8, "New",
                                                10, false, "Velvorin");
    EXPECT_TRUE(data->Layer()->NewBackground("Background", TColorRGB8{0, 0, 255}, TLayerColor::Default()));
    EXPECT_TRUE(data->Layer()->NewPixel("Blue", 100, 100, TTesselColorFormat::RGBA8, TColorRGBA8{255, 0, 0, 255}, 100,
                                        TLayerColor::Default(), TTesselBlendMode::Blend, false, -1));
    // The one window is kept in FDocuments and also returned, so the document lives until
    // TearDown.
    FDocuments = std::make_shared<testing::TDocumentWindow>(1, std::move(data));
    return FDocuments;
  }
  std::shared_ptr<testing::TDocumentWindow> FDocuments;
};

TEST_F(DocumentPrinterTest, RefusesWithoutADocument) {
  TDocumentPrinter printer;
  // A null document is refused.
  EXPECT_FALSE(printer.Print(nullptr));
  printer.SetOutputFileName("");
  // Whether a system printer exists is the machine's; an output file always prints.
  printer.SetOutputFileName("/tmp/x.pdf");
  // With an output file name set, CanPrint is true on any machine.
  EXPECT_TRUE(printer.CanPrint());
}

TEST_F(DocumentPrinterTest, APrintedPageShowsTheDocumentFittedToThePaper) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  // The test is skipped, not failed, when pdftoppm is not found on the path.
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm is missing (poppler-utils)";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
  TDocumentPrinter printer;
  printer.SetOutputFileName(pdf.toStdString());
  const auto document = TwoColourDocument();
  // A fresh document has invalid print settings. Print fills in defaults, FitToPaper among them,
  // and stores them on the document.
  ASSERT_FALSE(document->Data()->PrintSettings()->Valid());
  ASSERT_TRUE(printer.Print(document));
  EXPECT_TRUE(document->Data()->PrintSettings()->Valid()) << "the defaults stay with the document";
  EXPECT_TRUE(document->Data()->PrintSettings()->Options().Contains(O::FitToPaper));

  QProcess render;
  // pdftoppm renders the page at 30 dpi into a single PNG named after the given stem, so "page"
  // becomes page.png.
  render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                          pdf, folder.filePath(QStringLiteral("page"))});
  // The render has 30 seconds to finish. A non-zero exit code reports pdftoppm's error output.
  ASSERT_TRUE(render.waitForFinished(30000));
  ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
  const QImage page(folder.filePath(QStringLiteral("page.png")));
  ASSERT_FALSE(page.isNull());
  // A copy goes into the artefact folder next to the dialog grabs.
  page.save(QStringLiteral(VELVORIN_ARTIFACT_DIR) + QStringLiteral("/dialogs/printed-page.png"));

  // The picture is the only thing on the page that is not white.
  QRect box;
  // Every pixel darker than grey 230 widens the box, so the box ends up bounding the printed
  // picture.
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 230) box |= QRect(x, y, 1, 1);
  ASSERT_FALSE(box.isEmpty());
  // A 200 x 100 document gives a ratio of 2, allowed 0.1 either way.
  EXPECT_NEAR(double(box.width()) / box.height(), 2.0, 0.1) << "the document's proportions";
  EXPECT_GT(box.width(), page.width() * 8 / 10) << "fitted to the printable width";
  EXPECT_NEAR(box.center().y(), page.height() / 2, 3) << "centred";
  // Samples a quarter and three quarters of the way across the box, on its middle row, so one
  // sample lands in each half.
  const QColor left = page.pixelColor(box.left() + box.width() / 4, box.center().y());
  const QColor right = page.pixelColor(box.left() + box.width() * 3 / 4, box.center().y());
  EXPECT_GT(left.blue(), 200);
  EXPECT_LT(left.red(), 60);
  EXPECT_GT(right.red(), 200);
  EXPECT_LT(right.blue(), 60);
}

TEST_F(DocumentPrinterTest, NegativePagesAreBlackWithTheImageInverted) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm is missing (poppler-utils)";
  QTemporaryDir folder;
  const QString pdf = folder.filePath(QStringLiteral("negative.pdf"));
  TDocumentPrinter printer;
  printer.SetOutputFileName(pdf.toStdString());
  const auto document = TwoColourDocument();
  // Defaults come first; then the options replace the default ones with centred, negative, caption
  // and cut marks, without FitToPaper.
  document->Data()->PrintSettings()->SetDefaults();
  document->Data()->PrintSettings()->SetOptions({O::Center, O::Negative, O::Caption, O::CutMarks});
  ASSERT_TRUE(printer.Print(document));
  QProcess render;
  render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                          pdf, folder.filePath(QStringLiteral("negative"))});
  ASSERT_TRUE(render.waitForFinished(30000));
  const QImage page(folder.filePath(QStringLiteral("negative.png")));
  ASSERT_FALSE(page.isNull());
  // Inside the printable area, away from the image.
  EXPECT_LT(qGray(page.pixel(page.width() / 2, page.height() / 8)), 20) << "the white page prints black";
  const QPoint centre(page.width() / 2, page.height() / 2);
  // The picture is centred, so a point 8 pixels left of the page centre falls in its left half.
  const QColor left = page.pixelColor(centre - QPoint(8, 0));
  EXPECT_GT(left.red(), 200) << "blue inverted is yellow";
  EXPECT_GT(left.green(), 200);
}

}  // namespace
}  // namespace velvorin
