#include "ui/controls/TransparencyGrid.h"

#include <stdexcept>
#include <string>

#include "platform/Format.h"
#include "tessel/BackBuffer.h"

namespace velvorin {

void FillTransparencyGrid(TTesselBackBuffer& buffer, TTransparencyGridSize size, TTransparencyGridColor color) {
  const int shift = GetTransparencyGridShift(size);
  const TTransparencyGridColors colors = GetTransparencyGridColorPair(color);
  for (int y = 0; y < buffer.Height(); ++y)
    FillTransparencyGridRow(buffer.GetScanLine(y), buffer.Width(), y, shift, colors);
}

void FillTransparencyGrid(TTesselBackBuffer& buffer, IPreferences& preferences) {
  FillTransparencyGrid(buffer, GetTransparencyGridSize(preferences), GetTransparencyGridColor(preferences));
}

void FillSurfaceTransparencyGrid(QImage& surface, TTransparencyGridSize size, TTransparencyGridColor color) {
  const int shift = GetTransparencyGridShift(size);
  const TTransparencyGridColors colors = GetTransparencyGridColorPair(color);
  for (int y = 0; y < surface.height(); ++y) {
    switch (surface.format()) {
      case QImage::Format_RGBA8888:
      case QImage::Format_RGBA8888_Premultiplied:
      case QImage::Format_ARGB32:
      case QImage::Format_ARGB32_Premultiplied:
      case QImage::Format_RGB32:
        break;
      default:
        throw std::logic_error(Format("Transparency grid for PixelFormat %d", int(surface.format())));
    }
    FillTransparencyGridRow(surface.scanLine(y), surface.width(), y, shift, colors);
  }
}

void FillSurfaceTransparencyGridFromPreferences(QImage& surface, IPreferences& preferences) {
  FillSurfaceTransparencyGrid(surface, GetTransparencyGridSize(preferences), GetTransparencyGridColor(preferences));
}

}  // namespace velvorin
