#pragma once
// The Color Set palette's rules, apart from its widgets: the swatches of the colour
// set and of the recent colours strip, what a click, a hover and the buttons do to
// the colours, the set and the Info palette, and the swatch size kept in the
// session. No Qt here.
#include <cstdint>
#include <memory>
#include <optional>

#include "presets/interfaces/ColorSetLibrary.h"
#include "services/interfaces/SessionStore.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class IColors;
class IColorsHistory;
class IFrames;

// The two strips of swatches: the colour set, and the recent colours (newest first).
enum class TColorSetStrip : uint8_t { Set, Recent };

class TColorSetPaletteModel {
 public:
  // Any service may be missing: what needs it then does nothing.
  TColorSetPaletteModel(std::shared_ptr<IColorSetLibrary> Library, std::shared_ptr<IColors> Colors,
                        std::shared_ptr<IColorsHistory> History, std::shared_ptr<IFrames> Frames);

  int SwatchCount(TColorSetStrip Strip) const;
  // The colour of a swatch, nothing for an index outside the strip.
  std::optional<TColorRGB8> Swatch(TColorSetStrip Strip, int Index) const;
  // The Info palette shows the hovered colour; an index of no swatch clears it.
  void Hover(TColorSetStrip Strip, int Index) const;
  // A click on a swatch: its colour becomes the active one and the newest recent
  // colour. False when there was nothing to use.
  bool Use(TColorSetStrip Strip, int Index) const;

  // The active colour joins the set.
  bool CanAdd() const { return FLibrary && FColors; }
  bool AddActiveColor() const;
  // The last swatch goes; a set never empties from here.
  bool CanDelete() const { return SwatchCount(TColorSetStrip::Set) > 1; }
  bool DeleteLast() const;

 private:
  std::shared_ptr<IColorSetLibrary> FLibrary;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<IColorsHistory> FHistory;
  std::shared_ptr<IFrames> FFrames;
};

// The swatch sizes by their session names.
enum class TColorSetSwatchSize : uint8_t { Tiny, Small, Large };
// The swatch size the session values name (in any letter case), if they name one.
std::optional<TColorSetSwatchSize> LoadColorSetSwatchSize(const TSessionValues& Values);
void SaveColorSetSwatchSize(TSessionValues& Values, TColorSetSwatchSize Size);

}  // namespace velvorin
