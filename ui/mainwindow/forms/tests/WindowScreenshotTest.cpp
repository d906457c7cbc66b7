/*
 * Tests the window screenshot: with no main window nothing is painted or saved, and with one the
 * picture has the main window's size with the active dialog drawn framed over it. The main window
 * is a plain widget given the object name MainForm and a solid colour, and pixel colours are
 * compared with a tolerance because JPEG saving is lossy. A capture started from a worker thread
 * is also checked, with the test thread serving events through WaitServing until it finishes.
 */
#include "ui/mainwindow/forms/WindowScreenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <future>

#include "platform/Thread.h"
#include "ui/mainwindow/forms/tests/FormsApplication.h"

namespace velvorin {
namespace {

// Twenty rounds of event processing let showing and activating windows take effect before the
// checks.
void Settle() {
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

QWidget* NewMainForm(QColor Colour) {
  auto* form = new QWidget();
  form->setObjectName("MainForm");
  form->setAutoFillBackground(true);
  QPalette palette = form->palette();
  palette.setColor(QPalette::Window, Colour);
  form->setPalette(palette);
  form->setGeometry(100, 100, 320, 200);
  return form;
}

// Each colour channel may differ by at most 11.
bool Near(QColor A, QColor B) {
  return std::abs(A.red() - B.red()) < 12 && std::abs(A.green() - B.green()) < 12 && std::abs(A.blue() - B.blue()) < 12;
}

TEST(WindowScreenshotTest, NoMainWindowNoPicture) {
  testing::FormsApplication();
  EXPECT_TRUE(TWindowScreenshot::Paint().isNull());
  QTemporaryDir folder;
  const QString file = folder.filePath("shot.jpg");
  // The target file already exists, yet Capture still answers false without a main window.
  QFile(file).open(QIODevice::WriteOnly);
  EXPECT_FALSE(TWindowScreenshot().Capture(file.toStdString()));
}

TEST(WindowScreenshotTest, MainWindowWithTheActiveWindowFramedOverIt) {
  testing::FormsApplication();
  std::unique_ptr<QWidget> main(NewMainForm(QColor(200, 30, 30)));
  main->show();
  QDialog dialog(main.get());
  dialog.setAutoFillBackground(true);
  QPalette palette = dialog.palette();
  palette.setColor(QPalette::Window, QColor(30, 30, 200));
  dialog.setPalette(palette);
  dialog.setGeometry(main->x() + 100, main->y() + 50, 80, 60);
  dialog.show();
  dialog.activateWindow();
  Settle();
  ASSERT_EQ(QApplication::activeWindow(), &dialog);

  const QImage image = TWindowScreenshot::Paint();
  ASSERT_EQ(image.size(), main->size());
  // The dialog's position inside the main window, from the two windows' global origins.
  const QPoint offset = dialog.mapToGlobal(QPoint()) - main->mapToGlobal(QPoint());
  EXPECT_TRUE(Near(image.pixelColor(5, 5), QColor(200, 30, 30)));
  // (40, 30) is the middle of the 80 by 60 dialog, which must show the dialog's blue.
  EXPECT_TRUE(Near(image.pixelColor(offset + QPoint(40, 30)), QColor(30, 30, 200)));
  // The dialog's top-left pixel is not its fill colour, because a frame is drawn around it.
  EXPECT_FALSE(Near(image.pixelColor(offset), QColor(30, 30, 200))) << "framed";

  // From a worker: painted on the main thread, saved as a JPEG of the window's size.
  QTemporaryDir folder;
  const QString file = folder.filePath("shot.jpg");
  QFile(file).open(QIODevice::WriteOnly);
  auto done = std::async(std::launch::async, [&] { return TWindowScreenshot().Capture(file.toStdString()); });
  // Keeps the test thread processing events while the worker waits for the picture to be painted
  // on the main thread.
  WaitServing(done);
  EXPECT_TRUE(done.get());
  // Read back as a JPEG, which must have the main window's size and colour.
  QImage saved(file, "JPG");
  EXPECT_EQ(saved.size(), main->size());
  EXPECT_TRUE(Near(saved.pixelColor(5, 5), QColor(200, 30, 30)));
}

}  // namespace
}  // namespace velvorin
