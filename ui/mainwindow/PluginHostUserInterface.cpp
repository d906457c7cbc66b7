/*
 * Answers plug-in requests about the program's window. The colour, progress and colour-dialog
 * services are resolved from the container on each call, and the main form, cursor and screen are
 * read through Qt. Reads that touch the window run inside Synchronize, which writes into a local
 * that is returned after Synchronize comes back.
 */
#include "ui/mainwindow/PluginHostUserInterface.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "platform/Thread.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "workspace/interfaces/Progress.h"
#include "ui/mainwindow/MainForm.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

namespace {

// Fills the host colour from B, G and R in that order. ShowColorDialog builds its TColorRGB8 from
// the host colour's B, G and R the same way, so a colour the user leaves unchanged comes back with
// the same components.
TPluginHostColor HostColor(const TColorRGB8& Color) { return TPluginHostColor{Color.B, Color.G, Color.R}; }

}  // namespace

TPluginHostColor TPluginHostUserInterface::GetForegroundColor() {
  TPluginHostColor color;
  Synchronize([&] { color = HostColor(FContainer->Resolve<IColors>()->GetForegroundColor()); });
  return color;
}

TPluginHostColor TPluginHostUserInterface::GetBackgroundColor() {
  TPluginHostColor color;
  Synchronize([&] { color = HostColor(FContainer->Resolve<IColors>()->GetBackgroundColor()); });
  return color;
}

bool TPluginHostUserInterface::ProgressVisible() { return FContainer->Resolve<IProgress>()->Visible(); }

void TPluginHostUserInterface::ShowProgress(const std::string& Text, int32_t Steps) {
  FContainer->Resolve<IProgress>()->Show(Text, Steps);
}

void TPluginHostUserInterface::UpdateProgress(int32_t Step) { FContainer->Resolve<IProgress>()->Update(Step); }

void TPluginHostUserInterface::HideProgress() { FContainer->Resolve<IProgress>()->Hide(); }

bool TPluginHostUserInterface::ShowColorDialog(const std::string& Caption, TPluginHostColor& Color) {
  TColorRGB8 color{Color.B, Color.G, Color.R};
  if (!FContainer->Resolve<IColorDialog>()->Show(Caption, color)) return false;
  Color = HostColor(color);
  return true;
}

// Stays 0 when MainForm() gives no form.
uint64_t TPluginHostUserInterface::MainWindowHandle() {
  uint64_t handle = 0;
  Synchronize([&] {
    if (TMainForm* form = MainForm()) handle = form->winId();
  });
  return handle;
}

TRect TPluginHostUserInterface::MainWindowBounds() {
  TRect bounds{};
  Synchronize([&] {
    if (TMainForm* form = MainForm()) {
      const QRect r = form->frameGeometry();
      // Qt gives a width and height, while the host rect wants right and bottom edges. A frame at
      // 100,50 sized 800 by 600 becomes 100,50,900,650. With no main form the rect stays all zero.
      bounds = TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
  });
  return bounds;
}

void TPluginHostUserInterface::CursorPos(double& X, double& Y) {
  QPoint position;
  Synchronize([&] { position = QCursor::pos(); });
  X = position.x();
  Y = position.y();
}

double TPluginHostUserInterface::ScreenScale() {
  double scale = 0;
  Synchronize([&] {
    // The primary screen's ratio, not that of the screen the window is on; 0 when there is no
    // primary screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) scale = screen->devicePixelRatio();
  });
  return scale;
}

}  // namespace velvorin
