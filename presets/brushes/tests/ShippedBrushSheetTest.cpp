// Every shipped variant's stroke on one sheet, each on its white page with colour bands
// and its name, written to the build's artifacts folder to be looked at as a painter
// would look at a brush set.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <filesystem>

#include "presets/brushes/tests/ShippedBrushSupport.h"

namespace velvorin::brush_testing {
namespace {

using ShippedBrushSheetTest = ShippedBrushTest;

constexpr int Columns = 4;
constexpr int Caption = 18;

QGuiApplication& Application() {
  static int argc = 1;
  static char name[] = "presets_brushes_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                    ? qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                    : new QGuiApplication(argc, argv);
  return *app;
}

TEST_F(ShippedBrushSheetTest, EveryVariantsStrokeOnOneSheet) {
  (void)Application();
  const auto variants = Variants();
  ASSERT_FALSE(variants.empty());
  const int rows = int(variants.size() + Columns - 1) / Columns;
  QImage sheet(Columns * (CellWidth + 8) + 8, rows * (CellHeight + Caption + 8) + 8, QImage::Format_RGB32);
  sheet.fill(QColor(96, 96, 96));
  QPainter painter(&sheet);
  QFont font = painter.font();
  font.setPixelSize(12);
  painter.setFont(font);
  for (size_t i = 0; i < variants.size(); ++i) {
    TPixelLayer* layer = NewCell(true);
    Errors.clear();
    EXPECT_TRUE(PaintStroke(variants[i])) << Shown(variants[i]);
    EXPECT_TRUE(Errors.empty()) << Shown(variants[i]);
    const std::vector<TColorRGB8> pixels = OverWhite(layer);
    QImage cell(CellWidth, CellHeight, QImage::Format_RGB32);
    for (int32_t y = 0; y < CellHeight; ++y)
      for (int32_t x = 0; x < CellWidth; ++x) {
        const TColorRGB8& p = pixels[size_t(y) * CellWidth + x];
        cell.setPixel(x, y, qRgb(p.R, p.G, p.B));
      }
    const int left = 8 + int(i % Columns) * (CellWidth + 8);
    const int top = 8 + int(i / Columns) * (CellHeight + Caption + 8);
    painter.fillRect(left, top, CellWidth, Caption, QColor(40, 40, 40));
    painter.setPen(Qt::white);
    painter.drawText(QRect(left + 4, top, CellWidth - 8, Caption), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::fromStdString(Shown(variants[i])));
    painter.drawImage(left, top + Caption, cell);
  }
  painter.end();
  std::filesystem::create_directories(VELVORIN_ARTIFACT_DIR);
  EXPECT_TRUE(sheet.save(QString::fromStdString(std::string(VELVORIN_ARTIFACT_DIR) + "/ShippedBrushes.png")));
}

}  // namespace
}  // namespace velvorin::brush_testing
