#pragma once
// Layers with known content for the filter and warp strokes: a checkerboard gives every
// pixel sharp neighbours, so any change under the brush shows, and so does any change
// outside the stroke's band.
#include <algorithm>
#include <functional>
#include <vector>

#include "paintcore/tests/PaintTestSupport.h"
#include "tessel/ChannelConversation.h"

namespace velvorin::paint_testing {

// Fill(X, Y, Channels) gives B, G, R, A of one pixel on the 8-bit scale; 16-bit layers
// get them through the engine's conversion table, layers without alpha drop A.
inline void FillLayer(TTesselBitmap* Bitmap, const std::function<void(int32_t, int32_t, uint8_t (&)[4])>& Fill) {
  const int32_t w = Bitmap->Width(), h = Bitmap->Height(), bpp = Bitmap->Bpp();
  const bool wide = Is16BitFormat(Bitmap->ColorFormat());
  const int channels = wide ? bpp / 2 : bpp;
  std::vector<uint8_t> pixels(size_t(w) * h * bpp);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint8_t c[4] = {0, 0, 0, 255};
      Fill(x, y, c);
      uint8_t* p = pixels.data() + (size_t(y) * w + x) * bpp;
      for (int i = 0; i < channels; ++i) {
        if (wide) {
          const uint16_t v = Channel8To16Table[c[i]];
          std::memcpy(p + 2 * i, &v, 2);
        } else {
          p[i] = c[i];
        }
      }
    }
  }
  Bitmap->TileManager()->WriteTileData(0, 0, w - 1, h - 1, pixels.data(), int64_t(w) * bpp);
}

// Opaque squares of Cell pixels in two colours that differ in every channel.
inline void FillCheckerboard(TTesselBitmap* Bitmap, int32_t Cell = 4) {
  FillLayer(Bitmap, [Cell](int32_t X, int32_t Y, uint8_t(&C)[4]) {
    const bool dark = ((X / Cell + Y / Cell) & 1) != 0;
    C[0] = dark ? 30 : 220;
    C[1] = dark ? 60 : 200;
    C[2] = dark ? 90 : 180;
  });
}

// The smallest rectangle of pixels that differ between two readings of a layer; empty
// when they are equal.
inline TRect ChangedArea(const std::vector<uint8_t>& Before, const std::vector<uint8_t>& After, int32_t Width,
                         int32_t Bpp) {
  TRect area{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (size_t i = 0; i < std::min(Before.size(), After.size()); ++i) {
    if (Before[i] == After[i]) continue;
    const int32_t pixel = int32_t(i / size_t(Bpp));
    const int32_t x = pixel % Width, y = pixel / Width;
    area =
        TRect{std::min(area.Left, x), std::min(area.Top, y), std::max(area.Right, x + 1), std::max(area.Bottom, y + 1)};
  }
  return area.IsEmpty() ? TRect{} : area;
}

inline bool Contains(const TRect& Outer, const TRect& Inner) {
  return Inner.IsEmpty() || (Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
                             Inner.Bottom <= Outer.Bottom);
}

// A pen sample painted as one dab right where it lies, without spacing.
inline TPaintCorePaintInput Dab(double X, double Y, double Pressure = 1.0) {
  return InitPaintInput(TPaintCorePaintSpacing::Ignore, static_cast<int32_t>(X * 65536),
                        static_cast<int32_t>(Y * 65536), static_cast<int32_t>(Pressure * 65536), 0, 0);
}

struct TFormatName {
  TTesselColorFormat Format;
  const char* Name;
};

inline const TFormatName PaintFormats[] = {{TTesselColorFormat::RGBA8, "RGBA8"},
                                           {TTesselColorFormat::RGBA16, "RGBA16"},
                                           {TTesselColorFormat::RGB8, "RGB8"},
                                           {TTesselColorFormat::RGB16, "RGB16"}};

}  // namespace velvorin::paint_testing
