#pragma once
// Layers, stamps and tips for the tests of the picture, spray, pixel, bristle and wash
// brush types.
#include <cmath>
#include <cstring>
#include <vector>

#include "paintcore/Imagestamp.h"
#include "paintcore/tests/PaintTestSupport.h"

namespace velvorin::paint_testing {

// Two colours in 8-pixel squares, one of them half transparent.
inline void FillCheckerboard(TTesselBitmap* Bitmap) {
  const int32_t w = Bitmap->Width(), h = Bitmap->Height(), bpp = Bitmap->Bpp();
  std::vector<uint8_t> pixels(size_t(w) * h * bpp);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = &pixels[(size_t(y) * w + x) * bpp];
      const bool dark = ((x / 8) + (y / 8)) % 2 != 0;
      if (bpp == 4) {
        const uint8_t c[4] = {uint8_t(dark ? 30 : 210), uint8_t(dark ? 60 : 200), uint8_t(dark ? 90 : 190),
                              uint8_t(dark ? 128 : 255)};
        std::memcpy(p, c, 4);
      } else {
        const uint16_t c[4] = {uint16_t(dark ? 3855 : 27000), uint16_t(dark ? 7710 : 25700),
                               uint16_t(dark ? 11565 : 24400), uint16_t(dark ? 16448 : 32768)};
        std::memcpy(p, c, size_t(bpp));
      }
    }
  Bitmap->TileManager()->WriteTileData(0, 0, w - 1, h - 1, pixels.data(), int64_t(w) * bpp);
}

// A strip of Count square segments of Side pixels, stored R, G, B, A: segment i is one
// colour, opaque but for a transparent top-left quarter.
inline TPaintCoreImagestamp MakeStamp(int32_t Side, int32_t Count, int32_t StatedCount = -1) {
  TPaintCoreImagestamp stamp =
      CreatePaintCoreImagestamp(Side * Count, Side, Side, Side, StatedCount < 0 ? Count : StatedCount);
  ZeroPaintCoreImagestamp(stamp);
  for (int32_t i = 0; i < Count; ++i)
    for (int32_t y = 0; y < Side; ++y)
      for (int32_t x = 0; x < Side; ++x) {
        uint8_t* p = stamp.Stamp.Row(y) + (i * Side + x) * 4;
        p[0] = uint8_t(200 - 60 * i);  // R
        p[1] = uint8_t(40 + 50 * i);   // G
        p[2] = uint8_t(10 + 30 * i);   // B
        p[3] = (x < Side / 2 && y < Side / 2) ? 0 : 255;
      }
  return stamp;
}

// A grey disc tip of Side pixels, bright in the middle.
inline TPaintCoreBuffer MakeCapturedTip(int32_t Width, int32_t Height) {
  TPaintCoreBuffer tip = CreatePaintCoreBuffer(Width, Height, TTesselColorFormat::Gray8);
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) {
      const double dx = (x + 0.5) / Width - 0.5, dy = (y + 0.5) / Height - 0.5;
      const double d = std::sqrt(dx * dx + dy * dy) * 2;
      tip.Row(y)[x] = d >= 1 ? 0 : uint8_t(255 * (1 - d));
    }
  return tip;
}

class BrushTypeTestBase : public PaintCoreTest {
 protected:
  // Brush settings of Type with the pictures it needs (owned by the stroke's copy).
  TPaintCorePaintSettings TypeSettings(TPaintCoreType Type, uint16_t Size = 20) {
    TPaintCorePaintSettings s = Settings(PaintCoreMethodID::Cover, 1, Size);
    s.BrushSettings.General_BrushType = Type;
    if (Type == PaintCoreTypeID::Imagestamp) {
      s.ImagestampData = TPaintCorePreset<TPaintCoreImagestamp>([] { return MakeStamp(16, 2); });
      s.Options.Include(TPaintCorePaintSettingsOption::ReleaseImagestampData);
    }
    if (Type == PaintCoreTypeID::Captured) {
      s.CapturedData = TPaintCorePreset<TPaintCoreBuffer>([] { return MakeCapturedTip(24, 24); });
      s.Options.Include(TPaintCorePaintSettingsOption::ReleaseCapturedData);
    }
    if (Type == PaintCoreTypeID::Watercolor) s.BrushSettings.Water_Flow = 20;
    if (Type == PaintCoreTypeID::Airbrush || Type == PaintCoreTypeID::PixelAirbrush)
      s.BrushSettings.Airbrush_Flow = 100;
    return s;
  }
};

}  // namespace velvorin::paint_testing
