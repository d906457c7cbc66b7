#pragma once
// The Color Set palette ("colorset"): the swatches of the colour set library under a
// strip of the recently used colours. A click on a swatch of either makes it the
// active colour (and the newest recent colour); hovering one shows its values in the
// Info palette; the buttons add the active colour to the set and take the last swatch
// away (a set never empties); the menu restores the default set.
//
// Threads: main thread; library messages are handed over.
#include <QMenu>
#include <optional>
#include <string>
#include <vector>

#include "ui/palettes/colorset/ColorSetPaletteModel.h"
#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/interfaces/Frames.h"

namespace velvorin {

// The colour-set files of the standard folder, then of the user folder, each sorted.
std::vector<std::string> ColorSetFiles();

class IColorSetLibrary;
class IDialogs;
class TQDLColorSetView;
class TQDLSpeedButton;

class TColorSetFrame : public TPaletteFrame {
  Q_OBJECT
 public:
  explicit TColorSetFrame(std::shared_ptr<TContainer> Container);

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  TQDLColorSetView* ColorSetView() const { return FView; }
  // The recent colours, newest first.
  TQDLColorSetView* RecentView() const { return FRecentView; }
  TQDLSpeedButton* AddBtn() const { return FAddBtn; }
  TQDLSpeedButton* DeleteBtn() const { return FDeleteBtn; }
  void AddColor();
  void DeleteColor();
  // Asks how, then sorts the set's swatches.
  void SortColors();
  // Takes a new set from the active document through the capture dialog.
  void CaptureNewSet();
  void SelectSwatch(int Index);
  void SelectRecentSwatch(int Index);
  // The Info palette shows the hovered colour; -1 (no swatch) clears its read-out.
  void SwatchHover(TQDLColorSetView* View, int Index);
  void UpdateView();
  void UpdateRecentView();
  // Yes replaces the set, Append adds to it, anything else keeps it.
  void ResetSet();
  void LoadListedSet(size_t Index);
  void LoadSet(bool Append);
  void SaveSet();
  void ShowOptions();
  // The colour-set files of the standard and the user folder, listed in the menu.
  void UpdateColorSets();
  const std::vector<std::string>& ColorSets() const { return FColorSets; }
  QMenu* Menu() const { return FMenu; }

 private:
  bool AskFile(bool Save, std::string& FileName);
  TColorSetStrip StripOf(const TQDLColorSetView* View) const;
  // A swatch of Strip becomes the active colour and the newest recent colour.
  void UseSwatch(TColorSetStrip Strip, int Index);
  TQDLColorSetView* FRecentView;
  TQDLColorSetView* FView;
  TQDLSpeedButton* FAddBtn;
  TQDLSpeedButton* FDeleteBtn;
  QMenu* FMenu;
  QAction* FSetsSeparator = nullptr;
  std::vector<std::string> FColorSets;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IColorSetLibrary> FLibrary;
  TColorSetPaletteModel FModel;
};

class TColorSetFrameAccess : public IColorSetFrame {};
using TColorSetFrameBlockablePalette = TFrameBlockablePalette<TColorSetFrame>;

}  // namespace velvorin
