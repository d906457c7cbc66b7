/*
 * Paints the two-grey checkerboard row by row into engine back buffers and framework images. The
 * cell size becomes a shift and the colour choice becomes a pair of greys. Each row is filled by
 * FillTransparencyGridRow, which is given the row index so rows can alternate. The preference
 * overloads only read both settings first.
 */
#include "ui/controls/TransparencyGrid.h"

#include <stdexcept>
#include <string>

#include "platform/Format.h"
#include "tessel/BackBuffer.h"

namespace velvorin {

void FillTransparencyGrid(TTesselBackBuffer& Buffer, TTransparencyGridSize Size, TTransparencyGridColor Color) {
  const int shift = GetTransparencyGridShift(Size);
  const TTransparencyGridColors colors = GetTransparencyGridColorPair(Color);
  for (int y = 0; y < Buffer.Height(); ++y)
    FillTransparencyGridRow(Buffer.GetScanLine(y), Buffer.Width(), y, shift, colors);
}

void FillTransparencyGrid(TTesselBackBuffer& Buffer, IPreferences& Preferences) {
  FillTransparencyGrid(Buffer, GetTransparencyGridSize(Preferences), GetTransparencyGridColor(Preferences));
}

void FillSurfaceTransparencyGrid(QImage& Surface, TTransparencyGridSize Size, TTransparencyGridColor Color) {
  const int shift = GetTransparencyGridShift(Size);
  const TTransparencyGridColors colors = GetTransparencyGridColorPair(Color);
  for (int y = 0; y < Surface.height(); ++y) {
    // The format is checked inside the row loop, so an image of height zero never throws, whatever
    // its format.
    switch (Surface.format()) {
      case QImage::Format_RGBA8888:
      case QImage::Format_RGBA8888_Premultiplied:
      case QImage::Format_ARGB32:
      case QImage::Format_ARGB32_Premultiplied:
      case QImage::Format_RGB32:
        break;
      default:
        // Any other layout, such as 24-bit or indexed, throws before a byte is written.
        throw std::logic_error(Format("Transparency grid for PixelFormat %d", int(Surface.format())));
    }
    FillTransparencyGridRow(Surface.scanLine(y), Surface.width(), y, shift, colors);
  }
}

void FillSurfaceTransparencyGridFromPreferences(QImage& Surface, IPreferences& Preferences) {
  FillSurfaceTransparencyGrid(Surface, GetTransparencyGridSize(Preferences), GetTransparencyGridColor(Preferences));
}

}  // namespace velvorin
