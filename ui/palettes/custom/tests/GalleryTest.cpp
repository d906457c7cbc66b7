// The custom palettes' windows in the dark and the light style: a palette with tool
// and menu buttons, an empty palette, the options and the manage window, side by side
// in build/artifacts/custom-palettes-<style>-<platform>.png. (The button window, made
// of the dialogs' selector frames, is pictured with them.)
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/Folders.h"
#include "platform/ui/tests/TestApplication.h"
#include "services/ApplicationFolders.h"
#include "testing/PrivateUserFolders.h"
#include "services/Messenger.h"
#include "ui/base/Styles.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/SharedResources.h"
#include "ui/palettes/custom/CustomPalette.h"
#include "ui/palettes/custom/CustomPaletteFile.h"
#include "ui/palettes/custom/CustomPaletteForms.h"
#include "ui/palettes/custom/tests/CustomFrameServices.h"
#include "testing/OneTool.h"

namespace velvorin {
namespace {

// Runs once for each style, dark and light.
class CustomPalettesGalleryTest : public ::testing::TestWithParam<TQDLFMXStyleType> {};

// Showing the widget and then processing events lets it lay out and paint before it is grabbed.
QImage Grab(QWidget& Widget) {
  Widget.show();
  QApplication::processEvents();
  return Widget.grab().toImage();
}

TEST_P(CustomPalettesGalleryTest, Windows) {
  testing::TestApplication();
  // Held until the test ends, around the palette files written and removed below.
  const testing::TPrivateUserFolders userFolders;
  // The style is global state; the last line sets it back to Light for the tests that follow.
  SetStyleType(GetParam());
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  shared.Initialize();
  const std::string folder = GetCustomPalettesFolder();
  QDir().mkpath(QString::fromStdString(folder));
  // Five tool buttons and one menu button for the first palette; the second palette is written
  // with no commands.
  const TCustomPaletteCommandPairs commands{{"SelectTool", "Brush"}, {"SelectTool", "Eraser"}, {"SelectTool", "Lasso"},
                                            {"SelectTool", "Text"},  {"SelectTool", "Hand"},   {"ClickMenu", "1"}};
  TCustomPalettesXMLWriter("Sketching", TGUID{1, 2, 3, {4}}, &commands).WriteFile(PathCombine(folder, "gallery.xml"));
  TCustomPalettesXMLWriter("Empty", TGUID{5, 2, 3, {4}}).WriteFile(PathCombine(folder, "gallery-empty.xml"));
  auto container = std::make_shared<TContainer>();
  container->RegisterInstance<IMessenger>(std::make_shared<TMessenger>());
  container->RegisterInstance<ITools>(std::make_shared<testing::TOneTool>());
  testing::RegisterCustomFrameServices(*container);

  std::vector<QImage> images;
  {
    TCustomFrame palette(container, PathCombine(folder, "gallery.xml"));
    palette.resize(230, 70);
    images.push_back(Grab(palette));
    TCustomFrame empty(container, PathCombine(folder, "gallery-empty.xml"));
    empty.resize(230, 36);
    images.push_back(Grab(empty));
  }
  TCustomFrameOptionsForm options;
  images.push_back(Grab(options));
  TManageCustomPalettesForm manage(nullptr, nullptr, nullptr);
  images.push_back(Grab(manage));

  // Each image takes its width plus an 8-pixel gap, after a left margin of 8: images 230 and 100
  // wide give 8 + 238 + 108 = 354. The height is that of the tallest image, plus 16 for the
  // margins above and below.
  int width = 8, height = 0;
  for (const QImage& image : images) {
    width += image.width() + 8;
    height = std::max(height, image.height());
  }
  QImage sheet(width, height + 16, QImage::Format_ARGB32);
  // The background takes a shade that matches the style.
  sheet.fill(GetParam() == TQDLFMXStyleType::Dark ? QColor(60, 60, 60) : QColor(200, 200, 200));
  QPainter painter(&sheet);
  int x = 8;
  for (const QImage& image : images) {
    painter.drawImage(x, 8, image);
    x += image.width() + 8;
  }
  painter.end();
  const QString out = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(out);
  // The file name carries the lowercase style name and the platform name, so each run writes its
  // own sheet per style.
  EXPECT_TRUE(sheet.save(out + QStringLiteral("/custom-palettes-%1-%2.png")
                                   .arg(QString::fromStdString(GetStyleName()).toLower(), QGuiApplication::platformName())));
  // The palette files are removed so the custom palettes folder holds no gallery files after the
  // test.
  QFile::remove(QString::fromStdString(PathCombine(folder, "gallery.xml")));
  QFile::remove(QString::fromStdString(PathCombine(folder, "gallery-empty.xml")));
  SetStyleType(TQDLFMXStyleType::Light);
}

// Each instance is named after its style.
INSTANTIATE_TEST_SUITE_P(Styles, CustomPalettesGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light),
                         [](const ::testing::TestParamInfo<TQDLFMXStyleType>& Info) { return GetStyleName(Info.param); });

}  // namespace
}  // namespace velvorin
