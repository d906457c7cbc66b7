// Every shipped variant's stroke on one sheet, each on its white page with colour bands
// and its name, written to the build's artifacts folder to be looked at as a painter
// would look at a brush set; each category also gets a sheet of its own at twice the
// size, where edges, grain and beading show.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <map>

#include "presets/brushes/tests/ShippedBrushSupport.h"

namespace velvorin::brush_testing {
namespace {

constexpr int Caption = 18;
constexpr int Gap = 8;

QGuiApplication& Application() {
  static int argc = 1;
  static char name[] = "presets_brushes_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                    ? qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                    : new QGuiApplication(argc, argv);
  return *app;
}

class ShippedBrushSheetTest : public ShippedBrushTest {
 protected:
  // The variant's stroke over its cell, as an image.
  QImage Cell(const std::shared_ptr<IBrushVariant>& Variant) {
    TPixelLayer* layer = NewCell(DrawsRelief(Variant));
    Errors.clear();
    EXPECT_TRUE(PaintStroke(Variant)) << Shown(Variant);
    EXPECT_TRUE(Errors.empty()) << Shown(Variant);
    const std::vector<TColorRGB8> pixels = OverWhite(layer);
    QImage cell(CellWidth, CellHeight, QImage::Format_RGB32);
    for (int32_t y = 0; y < CellHeight; ++y)
      for (int32_t x = 0; x < CellWidth; ++x) {
        const TColorRGB8& p = pixels[size_t(y) * CellWidth + x];
        cell.setPixel(x, y, qRgb(p.R, p.G, p.B));
      }
    return cell;
  }

  // The cell of Variant, painted once for all the sheets it is on.
  const QImage& CellOf(const std::shared_ptr<IBrushVariant>& Variant) {
    auto found = FCells.find(Variant.get());
    if (found == FCells.end()) found = FCells.emplace(Variant.get(), Cell(Variant)).first;
    return found->second;
  }

  // The cells of Variants in Columns, captioned, each scaled by Scale without smoothing.
  QImage Sheet(const std::vector<std::shared_ptr<IBrushVariant>>& Variants, int Columns, int Scale) {
    const int width = CellWidth * Scale, height = CellHeight * Scale;
    const int rows = int(Variants.size() + Columns - 1) / Columns;
    QImage sheet(Columns * (width + Gap) + Gap, rows * (height + Caption + Gap) + Gap, QImage::Format_RGB32);
    sheet.fill(QColor(96, 96, 96));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    for (size_t i = 0; i < Variants.size(); ++i) {
      const int left = Gap + int(i % Columns) * (width + Gap);
      const int top = Gap + int(i / Columns) * (height + Caption + Gap);
      painter.fillRect(left, top, width, Caption, QColor(40, 40, 40));
      painter.setPen(Qt::white);
      painter.drawText(QRect(left + 4, top, width - 8, Caption), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::fromStdString(Shown(Variants[i])));
      painter.drawImage(left, top + Caption, CellOf(Variants[i]).scaled(width, height));
    }
    return sheet;
  }

  static bool Save(const QImage& Image, const std::string& Name) {
    std::filesystem::create_directories(VELVORIN_ARTIFACT_DIR);
    return Image.save(QString::fromStdString(std::string(VELVORIN_ARTIFACT_DIR) + "/" + Name + ".png"));
  }

  std::map<const IBrushVariant*, QImage> FCells;
};

TEST_F(ShippedBrushSheetTest, EveryVariantsStrokeOnOneSheet) {
  (void)Application();
  ASSERT_FALSE(Variants().empty());
  EXPECT_TRUE(Save(Sheet(Variants(), 4, 1), "ShippedBrushes"));
  for (const auto& category : Library->Categories()) {
    std::string name = category->GetName();
    std::erase(name, '!');
    EXPECT_TRUE(Save(Sheet(category->Variants(), 2, 2), "ShippedBrushes-" + name)) << name;
  }
}

}  // namespace
}  // namespace velvorin::brush_testing
