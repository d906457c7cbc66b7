/*
 * Writes a PNG of the primary screen when the environment asks for one. When the platform cannot
 * grab the screen, it paints the visible top-level windows onto a black picture of the screen's
 * size instead.
 */
#include "platform/ui/Screenshot.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace velvorin {

QString ScreenshotFileName() { return qEnvironmentVariable("VELVORIN_SCREENSHOT"); }

bool SaveScreenshotIfRequested(const QString& Tag) {
  QString fileName = ScreenshotFileName();
  if (fileName.isEmpty()) return false;
  if (!Tag.isEmpty()) {
    const QFileInfo info(fileName);
    // The tag goes after the complete base name: "out/run.1.png" with tag "start" gives
    // "out/run.1-start.png".
    fileName = info.path() + "/" + info.completeBaseName() + "-" + Tag + "." + info.suffix();
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  QPixmap picture = screen->grabWindow(0);
  if (picture.isNull()) {
    // Platforms without a frame buffer to read: compose the visible windows.
    picture = QPixmap(screen->geometry().size());
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible())
        painter.drawPixmap(widget->frameGeometry().topLeft() - screen->geometry().topLeft(),
                           widget->grab());
  }
  return picture.save(fileName, "PNG");
}

}  // namespace velvorin
