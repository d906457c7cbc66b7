#pragma once
// The checkerboard of two greys behind transparent pixels on engine buffers and
// framework images; cell size and grey pair come from the user's preferences.
#include <QImage>
#include <cstdint>
#include <memory>

#include "services/TransparencyGrid.h"

namespace velvorin {

class TTesselBackBuffer;

// Fills a 32-bit engine buffer (blue, green, red, alpha).
void FillTransparencyGrid(TTesselBackBuffer& Buffer, TTransparencyGridSize Size, TTransparencyGridColor Color);
void FillTransparencyGrid(TTesselBackBuffer& Buffer, IPreferences& Preferences);
// Fills a framework image; only 32-bit RGBA or BGRA layouts are filled, others throw
// std::logic_error "Transparency grid for PixelFormat %d".
void FillSurfaceTransparencyGrid(QImage& Surface, TTransparencyGridSize Size, TTransparencyGridColor Color);
void FillSurfaceTransparencyGridFromPreferences(QImage& Surface, IPreferences& Preferences);

}  // namespace velvorin
