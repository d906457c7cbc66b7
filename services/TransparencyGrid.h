#pragma once
// The checkerboard of two greys behind transparent pixels, as the preferences set it:
// cell size and grey pair, and the filling of one row of 32-bit pixels. Free of the
// user-interface framework, so previews below the control set draw the same grid.
#include <cstdint>

#include "platform/EnumNames.h"

namespace velvorin {

class IPreferences;

enum class TTransparencyGridSize { None, Small, Default, Large };
VELVORIN_ENUM_NAMES(TTransparencyGridSize, "None", "Small", "Default", "Large");
enum class TTransparencyGridColor { Light, Medium, Dark };
VELVORIN_ENUM_NAMES(TTransparencyGridColor, "Light", "Medium", "Dark");

struct TTransparencyGridColors {
  uint8_t First;  // the darker grey, in the top-left cell
  uint8_t Second;
};

TTransparencyGridColors GetTransparencyGridColorPair(TTransparencyGridColor Color);
TTransparencyGridColors GetTransparencyGridColors(IPreferences& Preferences);
// The cell's size is 1 << shift pixels; shift 0 means one grey without cells.
int GetTransparencyGridShift(TTransparencyGridSize Size);
int GetTransparencyGridShift(IPreferences& Preferences);
TTransparencyGridSize GetTransparencyGridSize(IPreferences& Preferences);
TTransparencyGridColor GetTransparencyGridColor(IPreferences& Preferences);

// Row y of 4-byte pixels (any channel order: the greys are the same in every channel;
// alpha 255).
void FillTransparencyGridRow(uint8_t* Row, int Width, int Y, int Shift, TTransparencyGridColors Colors);

}  // namespace velvorin
