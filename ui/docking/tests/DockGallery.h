#pragma once
// Main windows arranged as a painter would arrange them, for the gallery grabs: the
// dock area with palettes, a tool bar, a floating palette and the document area; and
// a plain manager with captioned panels, a slid-out side and a drop preview.
#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

#include "ui/docking/DockArea.h"
#include "ui/docking/PropertyBarArea.h"

namespace velvorin::testing {

class TDockAreaGallery {
 public:
  TDockAreaGallery();
  ~TDockAreaGallery();
  std::unique_ptr<QWidget> Window;
  TQDLDockArea* Area = nullptr;
  std::vector<TQDLDockFrame*> Frames;
  TFireDockControlPanel* Layers = nullptr;
  TFireDockControlPanel* Colors = nullptr;
  TFireDockControlPanel* Tools = nullptr;
  TFireDockControlPanel* Brush = nullptr;
};

class TCaptionGallery {
 public:
  TCaptionGallery();
  ~TCaptionGallery();
  std::unique_ptr<QWidget> Window;
  TFireDockPanelManager* Manager = nullptr;
  TFireDockControlPanel* Navigator = nullptr;
  TFireDockControlPanel* History = nullptr;
  TFireDockControlPanel* Brushes = nullptr;
  TFireDockControlPanel* Info = nullptr;
};

// The property bar strip under a menu bar: the tool options and a button bar in the
// top dock with the quick-access button at its right end, and a third bar floating.
class TPropertyBarGallery {
 public:
  TPropertyBarGallery();
  ~TPropertyBarGallery();
  std::unique_ptr<QWidget> Window;
  TQDLPropertyBarArea* Area = nullptr;
  std::vector<TQDLDockFrame*> Frames;
};

// Window as the screen shows it, with the program's other visible windows (floating
// panels, the drop preview) painted over it where they stand.
QImage GrabScreen(QWidget* Window);

}  // namespace velvorin::testing
