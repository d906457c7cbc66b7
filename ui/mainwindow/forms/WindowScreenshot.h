#pragma once
// Error-report screenshots: the main window ("MainForm") painted into a picture, the
// active window drawn over it where it stands on screen and framed, the mouse
// pointer ringed, saved as JPEG.
#include <QImage>
#include <string>

#include "services/interfaces/WindowScreenshot.h"

class QWidget;

namespace velvorin {

class TWindowScreenshot : public IWindowScreenshot {
 public:
  static constexpr int JpegQuality = 75;
  bool Capture(const std::string& FileName) override;

  // The picture itself (main thread); null when there is no main window.
  static QImage Paint();
  // The visible top-level window named "MainForm", or null.
  static QWidget* MainForm();
};

}  // namespace velvorin
