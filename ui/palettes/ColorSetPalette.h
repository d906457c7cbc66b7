#pragma once
// The Color Set palette ("colorset"): the swatches of the colour set library. A click
// on a swatch makes it the active colour (and a recent colour); the buttons add the
// active colour to the set and take the last swatch away (a set never empties); the
// menu restores the default set.
//
// Threads: main thread; library messages are handed over.
#include <QMenu>

#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/interfaces/Frames.h"

namespace velvorin {

class IColorSetLibrary;
class IColors;
class IColorsHistory;
class TQDLColorSetView;
class TQDLSpeedButton;

class TColorSetFrame : public TPaletteFrame {
  Q_OBJECT
 public:
  explicit TColorSetFrame(std::shared_ptr<TContainer> Container);

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  TQDLColorSetView* ColorSetView() const { return FView; }
  TQDLSpeedButton* AddBtn() const { return FAddBtn; }
  TQDLSpeedButton* DeleteBtn() const { return FDeleteBtn; }
  void AddColor();
  void DeleteColor();
  // Asks how, then sorts the set's swatches.
  void SortColors();
  // Takes a new set from the active document through the capture dialog.
  void CaptureNewSet();
  void SelectSwatch(int Index);
  void UpdateView();

 private:
  TQDLColorSetView* FView;
  TQDLSpeedButton* FAddBtn;
  TQDLSpeedButton* FDeleteBtn;
  QMenu* FMenu;
  std::shared_ptr<IColorSetLibrary> FLibrary;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<IColorsHistory> FColorsHistory;
};

using TColorSetFrameBlockablePalette = TFrameBlockablePalette<TColorSetFrame>;

}  // namespace velvorin
