// The painting latency bench's peer: a trivial Qt canvas. A white window that paints a
// round red stroke of the given diameter between successive pointer positions while the
// button is held, and repaints only the area it changed. It prints "shown" once its
// window has been painted.
// Usage: bench_latency_peer <diameter>
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

class TPeerCanvas : public QWidget {
 public:
  explicit TPeerCanvas(int Diameter) : FDiameter(Diameter) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(1200, 800);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    FImage = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    FImage.fill(Qt::white);
  }
  void paintEvent(QPaintEvent* Event) override {
    QPainter painter(this);
    painter.drawImage(Event->rect(), FImage, Event->rect());
    if (!FShown) {
      FShown = true;
      std::printf("shown\n");
      std::fflush(stdout);
    }
  }
  void mousePressEvent(QMouseEvent* Event) override {
    FLast = Event->position();
    StrokeTo(FLast);
  }
  void mouseMoveEvent(QMouseEvent* Event) override {
    if (Event->buttons() & Qt::LeftButton) StrokeTo(Event->position());
  }

 private:
  void StrokeTo(QPointF P) {
    QPainter painter(&FImage);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(225, 51, 57), FDiameter, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(FLast, P);
    const int r = FDiameter / 2 + 2;
    update(QRectF(FLast, P).normalized().toAlignedRect().adjusted(-r, -r, r, r));
    FLast = P;
  }

  int FDiameter;
  QImage FImage;
  QPointF FLast;
  bool FShown = false;
};

}  // namespace

int main(int Argc, char** Argv) {
  QApplication application(Argc, Argv);
  TPeerCanvas canvas(Argc > 1 ? std::max(1, std::atoi(Argv[1])) : 120);
  canvas.show();
  return QApplication::exec();
}
