#pragma once
// The Colors palette ("colors"): shows the current colours in the colour pair, lets
// the user pick the active colour on the wheel or hue cube and on the three channel
// bars, swap and reset the colours, pick either colour in the colour dialog (double
// click), switch the clone-colour mode and copy the active colour as a hex code or an
// HTML attribute. A drag on the wheel or a bar adds one entry to the recent colours
// once the mouse button is up.
//
// Threads: main thread. Colour messages come from the main thread (the service is set
// there); the start-up message is handed over.
#include <QTimer>

#include "ui/palettes/ColorSelectorBinding.h"
#include "ui/palettes/colors/ColorsPaletteView.h"
#include "ui/palettes/PaletteFrame.h"
#include "workspace/interfaces/Colors.h"
#include "ui/palettes/interfaces/Frames.h"

class QMenu;

namespace velvorin {

class IColorsHistory;
class IFrames;

class TColorsFrame : public TPaletteFrame {
  Q_OBJECT
 public:
  explicit TColorsFrame(std::shared_ptr<TContainer> Container);
  ~TColorsFrame() override;

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  TColorsPaletteView* View() const { return FView; }
  QMenu* PopupMenu() const { return FPopupMenu; }
  // The active colour as the clipboard gets it: "FF8000" or color="#FF8000".
  std::string ActiveColorText(bool Html);
  void CopyColor(bool Html);
  void SwapColors();
  void ResetColors();

 private:
  void UpdateColors();
  void UpdateCloneMode();
  // The clone button offers itself only for a variant whose brush can clone colour.
  void UpdateCloneModeEnabled();
  // The colour under the pointer on the wheel or cube goes to the Info palette; 0 clears it.
  void ColorPickerPreview(TAlphaColor Color);
  void SetActiveColor(TAlphaColor Color);
  void StartColorsHistoryTimer() { FHistoryTimer.start(); }
  void ColorsHistoryTimerTick();
  void EditColor(bool Foreground);
  void Listen(const TMessage& Message);

  TColorsPaletteView* FView;
  std::unique_ptr<TColorSelectorBinding> FSelectorBinding;
  QMenu* FPopupMenu;
  QTimer FHistoryTimer;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<IColorsHistory> FColorsHistory;
  std::shared_ptr<IFrames> FFrames;
};

class TColorsFrameAccess : public IColorsFrame {};
using TColorsFrameBlockablePalette = TFrameBlockablePalette<TColorsFrame>;

}  // namespace velvorin
