/*
 * Reads the screen layout on the main thread through Synchronize, leaving the mode's defaults when
 * there is no GUI application or no primary screen.
 */
#include "platform/ui/QtDisplayInformation.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/Thread.h"

namespace velvorin {

TDisplayMode TQtDisplayInformation::GetDisplayMode() {
  TDisplayMode mode;
  Synchronize([&mode] {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    const QRect desktop = primary->virtualGeometry();
    mode.Width = desktop.width();
    mode.Height = desktop.height();
    // The scale is given as dots per inch against 96, so a device pixel ratio of 1.5 gives 144.
    mode.Dpi = static_cast<int32_t>(std::lround(primary->devicePixelRatio() * 96.0));
    mode.Count = static_cast<int32_t>(QGuiApplication::screens().size());
  });
  return mode;
}

}  // namespace velvorin
