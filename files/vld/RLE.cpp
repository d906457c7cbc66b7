#include "files/vld/RLE.h"

#include <cstring>

namespace velvorin {

namespace {

inline uint32_t LoadPixel(const uint8_t* p, uint32_t w) {
  uint32_t v = 0;
  std::memcpy(&v, p, w);
  return v;
}

// Equal pixels from p on, at most 128 and at most left.
inline uint32_t RunLength(const uint8_t* p, uint32_t w, uint32_t left) {
  const uint32_t first = LoadPixel(p, w);
  const uint32_t limit = left < 128 ? left : 128;
  uint32_t r = 1;
  while (r < limit && LoadPixel(p + r * w, w) == first) ++r;
  return r;
}

inline void FillPixels(uint8_t* dst, const uint8_t* pixel, uint32_t w, uint32_t n) {
  if (w == 1) {
    std::memset(dst, *pixel, n);
  } else if (w == 4) {
    uint32_t v;
    std::memcpy(&v, pixel, 4);
    for (uint32_t i = 0; i < n; ++i) std::memcpy(dst + 4 * i, &v, 4);
  } else {
    for (uint32_t i = 0; i < n; ++i) std::memcpy(dst + w * i, pixel, w);
  }
}

}  // namespace

void TRLEDecoder::Encode(const uint8_t* Source, uint8_t* Dest, uint32_t Count, uint32_t& BytesStored) const {
  BytesStored = 0;
  const uint32_t w = PixelWidth();
  if (w < 1 || w > 4) return;
  uint32_t done = 0;
  while (done < Count) {
    const uint8_t* p = Source + size_t(done) * w;
    const uint32_t r = RunLength(p, w, Count - done);
    *Dest++ = r >= 2 ? uint8_t((r - 1) | 0x80) : uint8_t(0);
    std::memcpy(Dest, p, w);
    Dest += w;
    BytesStored += 1 + w;
    done += r;
  }
}

bool TRLEDecoder::Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize,
                         int32_t MaxSize) const {
  const int64_t w = PixelWidth();
  if (w < 1 || w > 4) return true;
  int64_t remaining = UnpackedSize;
  int64_t room = MaxSize;
  int64_t available = PackedSize;
  while (remaining > 0) {
    if (available < 1) return false;
    const uint8_t h = *Source;
    const int64_t n = (h & 0x7F) + 1;
    const int64_t need = n * w;
    const bool run = (h & 0x80) != 0;
    const int64_t body = run ? w : need;
    if (need > room || 1 + body > available) {
      ++Source;
      return false;
    }
    ++Source;
    if (run) {
      FillPixels(Dest, Source, uint32_t(w), uint32_t(n));
    } else {
      std::memcpy(Dest, Source, size_t(need));
    }
    Source += body;
    available -= 1 + body;
    Dest += need;
    room -= need;
    remaining -= n;
  }
  return true;
}

}  // namespace velvorin
