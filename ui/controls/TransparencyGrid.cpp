#include "ui/controls/TransparencyGrid.h"

#include <stdexcept>
#include <string>

#include "platform/Format.h"
#include "services/interfaces/Preferences.h"
#include "tessel/BackBuffer.h"

namespace velvorin {

namespace {
std::string TextOf(const TValue& value) { return IsString(value) ? std::get<std::string>(value) : std::string(); }

// One row of 4-byte pixels; the grey bytes are the same in any channel order.
void FillRow(uint8_t* row, int width, int y, int shift, TTransparencyGridColors colors) {
  const int rowBit = shift ? (y >> shift) & 1 : 0;
  for (int x = 0; x < width; ++x) {
    const bool first = shift == 0 || ((x >> shift) & 1) == rowBit;
    const uint8_t grey = first ? colors.First : colors.Second;
    uint8_t* p = row + 4 * x;
    p[0] = p[1] = p[2] = grey;
    p[3] = 255;
  }
}
}  // namespace

TTransparencyGridColors GetTransparencyGridColorPair(TTransparencyGridColor color) {
  switch (color) {
    case TTransparencyGridColor::Medium: return {102, 153};
    case TTransparencyGridColor::Dark: return {0, 102};
    default: return {204, 255};
  }
}

int GetTransparencyGridShift(TTransparencyGridSize size) {
  switch (size) {
    case TTransparencyGridSize::None: return 0;
    case TTransparencyGridSize::Small: return 1;
    case TTransparencyGridSize::Large: return 3;
    default: return 2;
  }
}

TTransparencyGridSize GetTransparencyGridSize(IPreferences& preferences) {
  return EnumFromNameDef(TextOf(preferences.GetValue(TPreferencesEntry::TransparencyGridSize)),
                         TTransparencyGridSize::Default);
}

TTransparencyGridColor GetTransparencyGridColor(IPreferences& preferences) {
  return EnumFromNameDef(TextOf(preferences.GetValue(TPreferencesEntry::TransparencyGridColor)),
                         TTransparencyGridColor::Light);
}

TTransparencyGridColors GetTransparencyGridColors(IPreferences& preferences) {
  return GetTransparencyGridColorPair(GetTransparencyGridColor(preferences));
}

int GetTransparencyGridShift(IPreferences& preferences) {
  return GetTransparencyGridShift(GetTransparencyGridSize(preferences));
}

void FillTransparencyGrid(TTesselBackBuffer& buffer, TTransparencyGridSize size, TTransparencyGridColor color) {
  const int shift = GetTransparencyGridShift(size);
  const TTransparencyGridColors colors = GetTransparencyGridColorPair(color);
  for (int y = 0; y < buffer.Height(); ++y) FillRow(buffer.GetScanLine(y), buffer.Width(), y, shift, colors);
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
    FillRow(surface.scanLine(y), surface.width(), y, shift, colors);
  }
}

void FillSurfaceTransparencyGridFromPreferences(QImage& surface, IPreferences& preferences) {
  FillSurfaceTransparencyGrid(surface, GetTransparencyGridSize(preferences), GetTransparencyGridColor(preferences));
}

}  // namespace velvorin
