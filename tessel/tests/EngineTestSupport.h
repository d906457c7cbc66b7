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

inline std::vector<uint8_t> ReadAll(TTesselBitmap& bitmap) {
  std::vector<uint8_t> pixels(size_t(bitmap.Width()) * bitmap.Height() * bitmap.Bpp());
  TTesselBitmapHelper::ReadRect(bitmap, 0, 0, bitmap.Width(), bitmap.Height(), pixels.data());
  return pixels;
}

template <class T>
T PixelAt(TTesselBitmap& bitmap, int x, int y) {
  T value{};
  TTesselBitmapHelper::GetPixel(bitmap, x, y, &value);
  return value;
}

template <class T>
T BufferPixel(const TTesselBuffer& buffer, int x, int y) {
  T value;
  std::memcpy(&value, buffer.GetPixelPtr(x, y), sizeof(T));
  return value;
}

// Fills a bitmap so that pixel (x, y) holds Value(x, y).
template <class T, class TValue>
void Paint(TTesselBitmap& bitmap, TValue value) {
  std::vector<T> pixels(size_t(bitmap.Width()) * bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) pixels[size_t(y) * bitmap.Width() + x] = value(x, y);
  TTesselBitmapHelper::WriteRect(bitmap, 0, 0, bitmap.Width(), bitmap.Height(), pixels.data());
}

template <int TBpp>
void CopyLine(const void* src, void* dst, uint32_t count, uint16_t, TTesselPersistent*) {
  std::memcpy(dst, src, size_t(count) * TBpp);
}
template <int TBpp>
void CopyPixel(const void* f, void* b, uint16_t, TTesselPersistent*) {
  std::memcpy(b, f, TBpp);
}

// A 32-bit RGBA8 value whose channels encode a position.
inline uint32_t Code(int x, int y) { return 0xFF000000u | uint32_t(y & 0xFF) << 8 | uint32_t(x & 0xFF); }

class EngineTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(64 << 20);
  }
};

}  // namespace engine_testing
}  // namespace velvorin
