#include "files/vld/RLE.h"

#include <cstring>

namespace velvorin {

namespace {

inline uint32_t LoadPixel(const uint8_t* P, uint32_t W) {
  uint32_t v = 0;
  std::memcpy(&v, P, W);
  return v;
}

// Equal pixels from p on, at most 128 and at most left.
inline uint32_t RunLength(const uint8_t* P, uint32_t W, uint32_t Left) {
  const uint32_t first = LoadPixel(P, W);
  const uint32_t limit = Left < 128 ? Left : 128;
  uint32_t r = 1;
  while (r < limit && LoadPixel(P + r * W, W) == first) ++r;
  return r;
}

inline void FillPixels(uint8_t* Dst, const uint8_t* Pixel, uint32_t W, uint32_t N) {
  if (W == 1) {
    std::memset(Dst, *Pixel, N);
  } else if (W == 4) {
    uint32_t v;
    std::memcpy(&v, Pixel, 4);
    for (uint32_t i = 0; i < N; ++i) std::memcpy(Dst + 4 * i, &v, 4);
  } else {
    for (uint32_t i = 0; i < N; ++i) std::memcpy(Dst + W * i, Pixel, W);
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
