#pragma once
// Patterned layers, single dabs and a clone source document for the brush-method tests.
#include <functional>

#include "paintcore/tests/PaintTestSupport.h"
#include "tessel/EngineNames.h"

namespace velvorin::paint_testing {

// A sample that places exactly one dab at (X, Y), whatever the spacing.
inline TPaintCorePaintInput DabAt(double X, double Y, double Pressure = 1.0) {
  return InitPaintInput(TPaintCorePaintSpacing::Ignore, static_cast<int32_t>(X * 65536),
                        static_cast<int32_t>(Y * 65536), static_cast<int32_t>(Pressure * 65536), 0, 0);
}

using TPattern = std::function<TColorRGBA8(int32_t X, int32_t Y)>;

// Two opaque colours in square cells.
inline TPattern Checkerboard(int32_t Cell = 4, TColorRGBA8 A = {30, 60, 90, 255}, TColorRGBA8 B = {220, 180, 140, 255}) {
  return [=](int32_t X, int32_t Y) { return ((X / Cell + Y / Cell) % 2) ? A : B; };
}

// Every column its own grey (0, 3, 6, ...), so a horizontal shift shows.
inline TPattern ColumnRamp() {
  return [](int32_t X, int32_t) {
    const auto v = static_cast<uint8_t>((X * 3) % 256);
    return TColorRGBA8{v, uint8_t(255 - v), uint8_t(X % 7 * 30), 255};
  };
}

class MethodTest : public PaintCoreTest {
 protected:
  void TearDown() override {
    Source.reset();
    PaintCoreTest::TearDown();
  }

  // Writes Pattern into Bitmap; 16-bit formats get the 8-bit values widened, formats
  // without alpha ignore it.
  static void Fill(TTesselBitmap* Bitmap, const TPattern& Pattern) {
    const int32_t w = Bitmap->Width(), h = Bitmap->Height(), bpp = Bitmap->Bpp();
    const TTesselColorFormat f = Bitmap->ColorFormat();
    std::vector<uint8_t> pixels(size_t(w) * h * bpp);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const TColorRGBA8 c = Pattern(x, y);
        uint8_t* p = pixels.data() + (size_t(y) * w + x) * bpp;
        if (Is16BitFormat(f)) {
          const uint16_t v[4] = {Channel8To16Table[c.B], Channel8To16Table[c.G], Channel8To16Table[c.R],
                                 Channel8To16Table[c.A]};
          std::memcpy(p, v, size_t(bpp));
        } else {
          const uint8_t v[4] = {c.B, c.G, c.R, c.A};
          std::memcpy(p, v, size_t(bpp));
        }
      }
    Bitmap->TileManager()->WriteTileData(0, 0, w - 1, h - 1, pixels.data(), int64_t(w) * bpp);
  }

  TPixelLayer* NewPatternDocument(TTesselColorFormat Format, const TPattern& Pattern, int32_t Width = 160,
                                  int32_t Height = 100) {
    TPixelLayer* layer = NewPaintDocument(Format, Width, Height);
    Fill(layer->Pixel(), Pattern);
    return layer;
  }

  // A second document to clone from, its one layer filled with Pattern (none: left
  // as created).
  TDocumentData* NewSource(TTesselColorFormat Format, int32_t Width, int32_t Height, const TPattern& Pattern) {
    Source = NewLayerDocument(Format, Width, Height);
    if (Pattern) Fill(Source->Layer()->Active()->Pixel(), Pattern);
    return Source.get();
  }

  // The smallest rectangle holding every pixel that differs; empty when none does.
  static TRect ChangedBox(const std::vector<uint8_t>& Before, const std::vector<uint8_t>& After,
                          TTesselBitmap* Bitmap) {
    const int32_t w = Bitmap->Width(), bpp = Bitmap->Bpp();
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (size_t i = 0; i < Before.size(); i += size_t(bpp)) {
      if (std::memcmp(&Before[i], &After[i], size_t(bpp)) == 0) continue;
      const int32_t x = int32_t(i / size_t(bpp)) % w, y = int32_t(i / size_t(bpp)) / w;
      box = TRect{std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                  std::max(box.Bottom, y + 1)};
    }
    return box.Left == INT32_MAX ? TRect{} : box;
  }

  std::unique_ptr<TDocumentData> Source;
};

}  // namespace velvorin::paint_testing
