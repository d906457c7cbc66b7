#pragma once
// A colour pair (foreground/background with its swap and reset buttons) bound to the
// current colours, as the Colors and Tools palettes show it: choosing a side makes it
// the active colour, swap exchanges the colours (the new active colour joins the
// recent colours), reset restores black on white, a double click edits a colour in
// the program's colour picker (which also picks from the canvas), and Show writes the
// current colours back into the pair.
//
// Threads: main thread.
#include <functional>
#include <memory>

class QWidget;

namespace velvorin {

class IColorDialog;
class IColors;
class IColorsHistory;
class TQDLColorSelector;

class TColorSelectorBinding {
 public:
  // Idle: false while the owner writes its own controls (clicks then do nothing).
  TColorSelectorBinding(TQDLColorSelector* Selector, std::shared_ptr<IColors> Colors,
                        std::shared_ptr<IColorsHistory> ColorsHistory, std::shared_ptr<IColorDialog> ColorDialog,
                        std::function<bool()> Idle);
  void Show();
  // Faded while clone mode takes the colour from the clone source.
  void ShowCloneMode();
  void Swap();
  void Reset();
  // The colour dialog for one side; the chosen colour joins the recent colours.
  void Edit(bool Foreground);

 private:
  TQDLColorSelector* FSelector;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<IColorsHistory> FColorsHistory;
  std::shared_ptr<IColorDialog> FColorDialog;
  std::function<bool()> FIdle;
  int FShowing = 0;
};

}  // namespace velvorin
