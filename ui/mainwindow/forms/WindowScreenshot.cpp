/*
 * Paints the visible main window into an image and draws the active window over it at its
 * on-screen position, with a frame. When the mouse pointer is over the main window, it is marked
 * with a ring. Capture saves the result as JPEG, and Paint returns a null image when MainForm
 * finds no visible window of that name.
 */
#include "ui/mainwindow/forms/WindowScreenshot.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QWidget>

#include "platform/Thread.h"

namespace velvorin {

namespace {

const QColor FrameColor(0x9A, 0xCD, 0x32);

QImage PaintWindow(QWidget* Window) {
  QImage image(Window->size(), QImage::Format_ARGB32_Premultiplied);
  // The image is filled black first, so parts the render leaves transparent come out black in the
  // JPEG, which has no alpha.
  image.fill(QColor(0, 0, 0));
  Window->render(&image, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
  return image;
}

}  // namespace

QWidget* TWindowScreenshot::MainForm() {
  // The first matching window is returned, and hidden windows are skipped.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "MainForm" && widget->isVisible()) return widget;
  return nullptr;
}

QImage TWindowScreenshot::Paint() {
  QWidget* main = MainForm();
  if (!main) return {};
  QImage image = PaintWindow(main);
  QPainter painter(&image);
  QWidget* active = QApplication::activeWindow();
  if (active && active != main) {
    // For example, with the main window at (100, 100) on screen and a dialog at (300, 250), the
    // dialog is drawn at (200, 150); any part outside the main window's image is cut off.
    const QPoint offset = active->mapToGlobal(QPoint()) - main->mapToGlobal(QPoint());
    const QRect frame(offset, active->size());
    painter.drawImage(frame.topLeft(), PaintWindow(active));
    painter.setOpacity(0.75);
    painter.setPen(FrameColor);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.setOpacity(1);
  }
  const QPoint pointer = main->mapFromGlobal(QCursor::pos());
  // A pointer outside the main window's rectangle gets no ring.
  if (main->rect().contains(pointer)) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 0));
    painter.setOpacity(0.25);
    // The ring has radius 12: it is filled at 25% opacity, then outlined at 75% in the frame
    // colour.
    painter.drawEllipse(pointer, 12, 12);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(FrameColor);
    painter.setOpacity(0.75);
    painter.drawEllipse(pointer, 12, 12);
  }
  return image;
}

bool TWindowScreenshot::Capture(const std::string& FileName) {
  bool saved = false;
  // Widgets are painted only on the main thread.
  Synchronize([&] {
    const QImage image = Paint();
    // saved stays false when there is no visible main window or the save fails; JPEG quality is
    // 75.
    saved = !image.isNull() && image.save(QString::fromStdString(FileName), "JPG", JpegQuality);
  });
  return saved;
}

}  // namespace velvorin
