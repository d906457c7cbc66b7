#pragma once
// A palette's preset box bound to one kind of preset: the box lists the kind's entries
// by identifier with their names and pictures, shows the active entry, makes a chosen
// entry the active one, and takes its view style, drop-down size, menu and
// custom-palette command from the selector service shared by every preset box.
#include <QImage>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "presets/interfaces/PresetPreview.h"
#include "ui/dialogs/interfaces/PresetSelector.h"
#include "ui/palettes/PresetKinds.h"

namespace velvorin {

class TQDLPresetComboBox;

// A preset picture as an image; null for an empty one.
QImage SurfaceImage(const TBitmapSurface& Surface);

class TPaletteBoxBinding : public QObject {
 public:
  // Runs a write into the library under the owner's guard, or refuses it (while the
  // owner writes its own controls, or is blocked).
  using TGuardedWrite = std::function<void(const std::function<void()>& Write)>;

  // Made as the box's child; sets the box's item events.
  TPaletteBoxBinding(TQDLPresetComboBox* Box, std::unique_ptr<TPresetKind> Kind,
                     std::shared_ptr<IPresetManagerSelectorHelper> Selectors, TPresetManagerSelector Selector,
                     TGuardedWrite Write);

  TPresetKind& Kind() { return *FKind; }
  // The box selects the kind's active entry; nothing goes back to the library.
  void ShowActive();
  // The settings of the pictures in the drop-down (and, sized, on the box).
  TPreviewSettings ItemSettings = TPreviewSettings::Default();

 private:
  TQDLPresetComboBox* FBox;
  std::unique_ptr<TPresetKind> FKind;
  std::shared_ptr<IPresetManagerSelectorHelper> FSelectors;
  TPresetManagerSelector FSelector;
  TGuardedWrite FWrite;
  // The entries as the drop-down's items were counted.
  std::vector<TPresetEntry> FEntries;
  int FShowing = 0;
};

}  // namespace velvorin
