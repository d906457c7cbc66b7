#include "services/TransparencyGrid.h"

#include <string>

#include "services/interfaces/Preferences.h"

namespace velvorin {

namespace {
std::string TextOf(const TValue& value) { return IsString(value) ? std::get<std::string>(value) : std::string(); }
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

void FillTransparencyGridRow(uint8_t* row, int width, int y, int shift, TTransparencyGridColors colors) {
  const int rowBit = shift ? (y >> shift) & 1 : 0;
  for (int x = 0; x < width; ++x) {
    const bool first = shift == 0 || ((x >> shift) & 1) == rowBit;
    const uint8_t grey = first ? colors.First : colors.Second;
    uint8_t* p = row + 4 * x;
    p[0] = p[1] = p[2] = grey;
    p[3] = 255;
  }
}

}  // namespace velvorin
