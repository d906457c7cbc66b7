/*
 * Keeps one process-wide cursor table behind the static Create, Destroy and Instance, and turns
 * cursor numbers into QCursors. Positive numbers index cursors added from SVG or raster image
 * files, while 0, negative numbers and unknown numbers fall through to a fixed switch over Qt
 * shapes. The static Add entry points return 0 until Create has run. SetWidgetCursor goes through
 * the table when it exists and skips setCursor when the widget already shows the same cursor.
 */
#include "platform/ui/CursorTable.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>
#include <memory>

namespace velvorin {

namespace {
// A function-local static, so the holder is built on first use whatever the order of static
// initialization.
std::unique_ptr<TCursorTable>& Table() {
  static std::unique_ptr<TCursorTable> table;
  return table;
}

constexpr int CursorSize = 32;

// SVG files are rendered into a transparent 32 by 32 premultiplied ARGB image, and any other file
// goes to QImage's own readers. An unreadable file or an invalid SVG yields a null image.
QImage LoadCursorImage(const QString& FileName) {
  if (FileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QSvgRenderer renderer(file.readAll());
    if (!renderer.isValid()) return {};
    QImage image(CursorSize, CursorSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, CursorSize, CursorSize));
    return image;
  }
  return QImage(FileName);
}
}  // namespace

TCursorTable* TCursorTable::Instance() { return Table().get(); }
void TCursorTable::Create() {
  // A second Create keeps the existing table and the numbers already handed out.
  if (!Table()) Table() = std::make_unique<TCursorTable>();
}
void TCursorTable::Destroy() { Table().reset(); }

TCursorNumber TCursorTable::AddIconAsCursorFromResource(const QString& Name, QPoint HotSpot) {
  if (!Instance()) return 0;
  return Instance()->Add(QStringLiteral(":/cursors/%1.svg").arg(Name), HotSpot);
}

TCursorNumber TCursorTable::AddIconAsCursorFromFile(const QString& FileName, QPoint HotSpot) {
  if (!Instance()) return 0;
  return Instance()->Add(FileName, HotSpot);
}

TCursorNumber TCursorTable::Add(const QString& FileName, QPoint HotSpot) {
  const QImage image = LoadCursorImage(FileName);
  // Nothing is appended on failure, so the numbers of earlier and later cursors stay consecutive.
  if (image.isNull()) return crNo;
  FCursors.emplace_back(QPixmap::fromImage(image), HotSpot.x(), HotSpot.y());
  // The new cursor sits at index Count() - 1, so its number is Count(): the first one added gets
  // 1, the second gets 2.
  return Count();
}

QCursor TCursorTable::Cursor(TCursorNumber Number) const {
  // Numbers 1..Count() index FCursors one below, so number 3 reads FCursors[2]. Any other number,
  // including one above Count(), goes to FrameworkCursor.
  if (Number >= 1 && Number <= Count()) return FCursors[size_t(Number - 1)];
  return FrameworkCursor(Number);
}

QCursor FrameworkCursor(TCursorNumber Number) {
  // Unlisted numbers, 0 and every positive number give the arrow. Both -17 and -19 give the busy
  // cursor.
  switch (Number) {
    case -2: return QCursor(Qt::CrossCursor);
    case -3: return QCursor(Qt::IBeamCursor);
    case -6: return QCursor(Qt::SizeBDiagCursor);
    case -7: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case -10: return QCursor(Qt::UpArrowCursor);
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case -12: return QCursor(Qt::DragMoveCursor);
    case -14: return QCursor(Qt::SplitVCursor);
    case -15: return QCursor(Qt::SplitHCursor);
    case -17: return QCursor(Qt::BusyCursor);
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case -19: return QCursor(Qt::BusyCursor);
    case -20: return QCursor(Qt::WhatsThisCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case -22: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}

void SetWidgetCursor(QWidget* Widget, TCursorNumber Number) {
  if (!Widget) return;
  const TCursorTable* table = TCursorTable::Instance();
  const QCursor cursor = table ? table->Cursor(Number) : FrameworkCursor(Number);
  // Qt asks the window system again for every setCursor, and the views set theirs on
  // every pointer move.
  if (Widget->testAttribute(Qt::WA_SetCursor) && Widget->cursor() == cursor) return;
  Widget->setCursor(cursor);
}

// Checks left, right, then middle, so when several buttons are held the first of these is
// reported. Button is left untouched when none is down.
bool GetPressedMouseButton(Qt::MouseButton& Button) {
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    if (buttons & b) {
      Button = b;
      return true;
    }
  return false;
}

}  // namespace velvorin
