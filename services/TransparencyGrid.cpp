/*
 * Turns the grid preferences into a pair of greys and a cell shift, and fills one row of 4-byte
 * pixels with the resulting checkerboard. The preference readers fall back to Default size and
 * Light colour, then pass the value to the enum mappings, so callers may start from either the
 * enums or the preferences.
 */
#include "services/TransparencyGrid.h"

#include <string>

#include "services/interfaces/Preferences.h"

namespace velvorin {

// Each pair has the smaller grey first: Medium gives {102, 153}, Dark gives {0, 102}, and Light or
// any other value gives {204, 255}.
TTransparencyGridColors GetTransparencyGridColorPair(TTransparencyGridColor Color) {
  switch (Color) {
    case TTransparencyGridColor::Medium: return {102, 153};
    case TTransparencyGridColor::Dark: return {0, 102};
    default: return {204, 255};
  }
}

// The cell edge is 1 << shift pixels: Small is 2, Default 4 and Large 8. Any unlisted value gets
// the Default shift.
int GetTransparencyGridShift(TTransparencyGridSize Size) {
  switch (Size) {
    case TTransparencyGridSize::None: return 0;
    case TTransparencyGridSize::Small: return 1;
    case TTransparencyGridSize::Large: return 3;
    default: return 2;
  }
}

TTransparencyGridSize GetTransparencyGridSize(IPreferences& Preferences) {
  return Preferences.GetValueAs<TTransparencyGridSize>(TPreferencesEntry::TransparencyGridSize,
                                                       TTransparencyGridSize::Default);
}

TTransparencyGridColor GetTransparencyGridColor(IPreferences& Preferences) {
  return Preferences.GetValueAs<TTransparencyGridColor>(TPreferencesEntry::TransparencyGridColor,
                                                        TTransparencyGridColor::Light);
}

TTransparencyGridColors GetTransparencyGridColors(IPreferences& Preferences) {
  return GetTransparencyGridColorPair(GetTransparencyGridColor(Preferences));
}

int GetTransparencyGridShift(IPreferences& Preferences) {
  return GetTransparencyGridShift(GetTransparencyGridSize(Preferences));
}

void FillTransparencyGridRow(uint8_t* Row, int Width, int Y, int Shift, TTransparencyGridColors Colors) {
  // Example: with Shift 2 and Y 5, rowBit is (5 >> 2) & 1 = 1, so columns 4..7 take First and
  // columns 0..3 take Second.
  const int rowBit = Shift ? (Y >> Shift) & 1 : 0;
  for (int x = 0; x < Width; ++x) {
    const bool first = Shift == 0 || ((x >> Shift) & 1) == rowBit;
    const uint8_t grey = first ? Colors.First : Colors.Second;
    // Row must hold at least 4 * Width bytes.
    uint8_t* p = Row + 4 * x;
    p[0] = p[1] = p[2] = grey;
    p[3] = 255;
  }
}

}  // namespace velvorin
