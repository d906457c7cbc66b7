// The main window's look in both styles, kept in build/artifacts: menu bar, document
// tabs, a document on the neutral background and its status bar.
#include <QDir>
#include <QImage>
#include <QMenuBar>

#include "ui/mainwindow/tests/MainWindowFixture.h"

namespace velvorin {
namespace {

class MainWindowGalleryTest : public testing::MainWindowTest,
                              public ::testing::WithParamInterface<TQDLFMXStyleType> {};

QString Artifact(const QString& Name) {
  QDir().mkpath(QStringLiteral(VELVORIN_ARTIFACT_DIR));
  return QStringLiteral(VELVORIN_ARTIFACT_DIR) + "/" + Name;
}

TEST_P(MainWindowGalleryTest, WindowWithTwoDocuments) {
  SetStyleType(GetParam());
  Open("sketch.vld", 500, 340);
  const auto shown = Open("study.vld", 420, 300);
  // A dark band on the shown document, so the canvas reads as a picture.
  TDocumentData& data = *shown->Data();
  AddPixel(data, "Ink", -1, 420, 300);
  shown->Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
  Form->resize(1000, 640);
  Settle();
  const QImage image = Form->grab().toImage();
  const QString name = QStringLiteral("main-window-%1-offscreen.png").arg(GetParam() == TQDLFMXStyleType::Dark ? "dark" : "light");
  ASSERT_TRUE(image.save(Artifact(name)));

  // The chrome follows the style: the menu bar is dark in the dark look, light in the light one.
  const QColor bar = image.pixelColor(Form->menuBar()->geometry().topRight() + QPoint(-4, 4));
  if (GetParam() == TQDLFMXStyleType::Dark)
    EXPECT_LT(bar.lightness(), 80) << bar.name().toStdString();
  else
    EXPECT_GT(bar.lightness(), 170) << bar.name().toStdString();
  // The canvas sits on the neutral background, centred in its window.
  const QColor around = image.pixelColor(Form->DocumentArea()->mapTo(Form.get(), QPoint(8, 60)));
  EXPECT_EQ(around.rgb() & 0xFFFFFF, GetStyleColor(StyleColor::EmptyBackground) & 0xFFFFFF);
}

INSTANTIATE_TEST_SUITE_P(Styles, MainWindowGalleryTest, ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light),
                         [](const auto& Info) { return std::string(EnumName(Info.param)); });

}  // namespace
}  // namespace velvorin
