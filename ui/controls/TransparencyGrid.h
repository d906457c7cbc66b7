#pragma once
// The checkerboard of two greys behind transparent pixels: cell size and grey pair
// come from the user's preferences.
#include <QImage>
#include <cstdint>
#include <memory>

#include "platform/EnumNames.h"

namespace velvorin {

class IPreferences;
class TTesselBackBuffer;

enum class TTransparencyGridSize { None, Small, Default, Large };
VELVORIN_ENUM_NAMES(TTransparencyGridSize, "None", "Small", "Default", "Large");
enum class TTransparencyGridColor { Light, Medium, Dark };
VELVORIN_ENUM_NAMES(TTransparencyGridColor, "Light", "Medium", "Dark");

struct TTransparencyGridColors {
  uint8_t First;  // the darker grey, in the top-left cell
  uint8_t Second;
};

TTransparencyGridColors GetTransparencyGridColorPair(TTransparencyGridColor color);
TTransparencyGridColors GetTransparencyGridColors(IPreferences& preferences);
// The cell's size is 1 << shift pixels; shift 0 means one grey without cells.
int GetTransparencyGridShift(TTransparencyGridSize size);
int GetTransparencyGridShift(IPreferences& preferences);
TTransparencyGridSize GetTransparencyGridSize(IPreferences& preferences);
TTransparencyGridColor GetTransparencyGridColor(IPreferences& preferences);

// Fills a 32-bit engine buffer (blue, green, red, alpha).
void FillTransparencyGrid(TTesselBackBuffer& buffer, TTransparencyGridSize size, TTransparencyGridColor color);
void FillTransparencyGrid(TTesselBackBuffer& buffer, IPreferences& preferences);
// Fills a framework image; only 32-bit RGBA or BGRA layouts are filled, others throw
// std::logic_error "Transparency grid for PixelFormat %d".
void FillSurfaceTransparencyGrid(QImage& surface, TTransparencyGridSize size, TTransparencyGridColor color);
void FillSurfaceTransparencyGridFromPreferences(QImage& surface, IPreferences& preferences);

}  // namespace velvorin
