#pragma once
// Small helpers for tests of the engine document, transfers and transformations:
// whole-bitmap pixel access and copy-only combine routines independent of the
// compositor tables.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tessel/Bitmap.h"
#include "tessel/BitmapHelper.h"
#include "tessel/Buffer.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin {
namespace engine_testing {

inline std::vector<uint8_t> ReadAll(TTesselBitmap& Bitmap) {
  std::vector<uint8_t> pixels(size_t(Bitmap.Width()) * Bitmap.Height() * Bitmap.Bpp());
  TTesselBitmapHelper::ReadRect(Bitmap, 0, 0, Bitmap.Width(), Bitmap.Height(), pixels.data());
  return pixels;
}

template <class T>
T PixelAt(TTesselBitmap& Bitmap, int X, int Y) {
  T value{};
  TTesselBitmapHelper::GetPixel(Bitmap, X, Y, &value);
  return value;
}

template <class T>
T BufferPixel(const TTesselBuffer& Buffer, int X, int Y) {
  T value;
  std::memcpy(&value, Buffer.GetPixelPtr(X, Y), sizeof(T));
  return value;
}

// Fills a bitmap so that pixel (x, y) holds Value(x, y).
template <class T, class TValue>
void Paint(TTesselBitmap& Bitmap, TValue Value) {
  std::vector<T> pixels(size_t(Bitmap.Width()) * Bitmap.Height());
  for (int y = 0; y < Bitmap.Height(); ++y)
    for (int x = 0; x < Bitmap.Width(); ++x) pixels[size_t(y) * Bitmap.Width() + x] = Value(x, y);
  TTesselBitmapHelper::WriteRect(Bitmap, 0, 0, Bitmap.Width(), Bitmap.Height(), pixels.data());
}

template <int TBpp>
void CopyLine(const void* Src, void* Dst, uint32_t Count, uint16_t, TTesselPersistent*) {
  std::memcpy(Dst, Src, size_t(Count) * TBpp);
}
template <int TBpp>
void CopyPixel(const void* F, void* B, uint16_t, TTesselPersistent*) {
  std::memcpy(B, F, TBpp);
}

// A 32-bit RGBA8 value whose channels encode a position.
inline uint32_t Code(int X, int Y) { return 0xFF000000u | uint32_t(Y & 0xFF) << 8 | uint32_t(X & 0xFF); }

class EngineTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(64 << 20);
  }
};

}  // namespace engine_testing
}  // namespace velvorin
