#pragma once
// Engine memory for one test and small pixel helpers over tiled bitmaps.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tessel/Bitmap.h"
#include "tessel/TileManager.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin {

class DocumentBitmapTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(256 << 20);
  }
};

template <class T>
void PutPixel(TTesselBitmap& bitmap, int x, int y, const T& pixel) {
  ASSERT_EQ(sizeof(T), bitmap.Bpp());
  bitmap.TileManager()->WriteTileData(x, y, x, y, &pixel, bitmap.Bpp());
}

template <class T>
T GetPixel(TTesselBitmap& bitmap, int x, int y) {
  T pixel{};
  EXPECT_EQ(sizeof(T), bitmap.Bpp());
  bitmap.TileManager()->ReadTileData(x, y, x, y, &pixel, bitmap.Bpp());
  return pixel;
}

template <class T>
void FillAll(TTesselBitmap& bitmap, const T& pixel) {
  std::vector<T> row(size_t(bitmap.Width()), pixel);
  for (int y = 0; y < bitmap.Height(); ++y)
    bitmap.TileManager()->WriteTileData(0, y, bitmap.Width() - 1, y, row.data(), int64_t(bitmap.Width()) * sizeof(T));
}

inline int ValidTiles(TTesselBitmap& bitmap) {
  int n = 0;
  for (int i = 0; i < bitmap.TileManager()->NrTiles(); ++i) {
    TTesselTile* tile = bitmap.TileManager()->GetTile(i, 0);
    if (tile && tile->Has(TTesselTileFlag::Valid)) ++n;
  }
  return n;
}

inline bool operator==(const TColorRGB8& a, const TColorRGB8& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool operator==(const TColorRGBA8& a, const TColorRGBA8& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool operator==(const TColorRGB16& a, const TColorRGB16& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool operator==(const TColorRGBA16& a, const TColorRGBA16& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline std::ostream& operator<<(std::ostream& os, const TColorRGB8& c) {
  return os << "(B " << int(c.B) << ", G " << int(c.G) << ", R " << int(c.R) << ")";
}
inline std::ostream& operator<<(std::ostream& os, const TColorRGBA8& c) {
  return os << "(B " << int(c.B) << ", G " << int(c.G) << ", R " << int(c.R) << ", A " << int(c.A) << ")";
}
inline std::ostream& operator<<(std::ostream& os, const TColorRGB16& c) {
  return os << "(B " << c.B << ", G " << c.G << ", R " << c.R << ")";
}
inline std::ostream& operator<<(std::ostream& os, const TColorRGBA16& c) {
  return os << "(B " << c.B << ", G " << c.G << ", R " << c.R << ", A " << c.A << ")";
}

}  // namespace velvorin
