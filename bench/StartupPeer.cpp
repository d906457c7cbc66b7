// The start-up bench's peer: the least a Qt Widgets program does to put a main window
// on screen. It prints "shown" once its window's show event has run, then ends.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

namespace {

class TPeerWindow : public QMainWindow {
 protected:
  void showEvent(QShowEvent* Event) override {
    QMainWindow::showEvent(Event);
    std::printf("shown\n");
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }
};

}  // namespace

int main(int Argc, char** Argv) {
  QApplication application(Argc, Argv);
  TPeerWindow window;
  window.resize(1140, 630);
  window.show();
  return QApplication::exec();
}
