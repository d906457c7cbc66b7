/*
 * Each fixture deriving from DocumentBitmapTest starts the manager with 256 << 20 after the base
 * set-up. The pixel helpers read and write one pixel or whole rows through the bitmap's tile
 * manager, using inclusive coordinates and a stride in bytes. The colour operators let EXPECT_EQ
 * compare and print pixel structs.
 */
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
void PutPixel(TTesselBitmap& Bitmap, int X, int Y, const T& Pixel) {
  // ASSERT ends only this helper on a size mismatch, not the calling test; T must be exactly one
  // pixel of the bitmap's format.
  ASSERT_EQ(sizeof(T), Bitmap.Bpp());
  Bitmap.TileManager()->WriteTileData(X, Y, X, Y, &Pixel, Bitmap.Bpp());
}

template <class T>
T GetPixel(TTesselBitmap& Bitmap, int X, int Y) {
  T pixel{};
  // EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions returning
  // void.
  EXPECT_EQ(sizeof(T), Bitmap.Bpp());
  Bitmap.TileManager()->ReadTileData(X, Y, X, Y, &pixel, Bitmap.Bpp());
  return pixel;
}

template <class T>
void FillAll(TTesselBitmap& Bitmap, const T& Pixel) {
  // One row of Width pixels is written per line; the stride Width * sizeof(T) is widened to 64
  // bits before the call.
  std::vector<T> row(size_t(Bitmap.Width()), Pixel);
  for (int y = 0; y < Bitmap.Height(); ++y)
    Bitmap.TileManager()->WriteTileData(0, y, Bitmap.Width() - 1, y, row.data(), int64_t(Bitmap.Width()) * sizeof(T));
}

// Counts tiles that exist and carry the Valid flag; null tiles are skipped, so a sparse bitmap
// counts only what was written or filled.
inline int ValidTiles(TTesselBitmap& Bitmap) {
  int n = 0;
  for (int i = 0; i < Bitmap.TileManager()->NrTiles(); ++i) {
    TTesselTile* tile = Bitmap.TileManager()->GetTile(i, 0);
    if (tile && tile->Has(TTesselTileFlag::Valid)) ++n;
  }
  return n;
}

// Byte-wise equality and the printers below let EXPECT_EQ compare pixel structs and show failing
// values in field order B, G, R, A.
inline bool operator==(const TColorRGB8& A, const TColorRGB8& B) { return std::memcmp(&A, &B, sizeof A) == 0; }
inline bool operator==(const TColorRGBA8& A, const TColorRGBA8& B) { return std::memcmp(&A, &B, sizeof A) == 0; }
inline bool operator==(const TColorRGB16& A, const TColorRGB16& B) { return std::memcmp(&A, &B, sizeof A) == 0; }
inline bool operator==(const TColorRGBA16& A, const TColorRGBA16& B) { return std::memcmp(&A, &B, sizeof A) == 0; }
inline std::ostream& operator<<(std::ostream& Os, const TColorRGB8& C) {
  return Os << "(B " << int(C.B) << ", G " << int(C.G) << ", R " << int(C.R) << ")";
}
inline std::ostream& operator<<(std::ostream& Os, const TColorRGBA8& C) {
  return Os << "(B " << int(C.B) << ", G " << int(C.G) << ", R " << int(C.R) << ", A " << int(C.A) << ")";
}
inline std::ostream& operator<<(std::ostream& Os, const TColorRGB16& C) {
  return Os << "(B " << C.B << ", G " << C.G << ", R " << C.R << ")";
}
inline std::ostream& operator<<(std::ostream& Os, const TColorRGBA16& C) {
  return Os << "(B " << C.B << ", G " << C.G << ", R " << C.R << ", A " << C.A << ")";
}

}  // namespace velvorin
