#include "files/vld/RLE.h"

#include <cstring>
#include <type_traits>

namespace velvorin {

namespace {

// Pixels of W bytes as integers: fixed-size copies the compiler turns into one load
// or store, so the coder makes no call per pixel.
template <uint32_t W>
inline uint32_t LoadPixel(const uint8_t* P) {
  if constexpr (W == 3) {
    return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16;
  } else {
    using TWord = std::conditional_t<W == 1, uint8_t, std::conditional_t<W == 2, uint16_t, uint32_t>>;
    TWord v;
    std::memcpy(&v, P, W);
    return v;
  }
}

template <uint32_t W>
inline void StorePixel(uint8_t* P, uint32_t V) {
  if constexpr (W == 3) {
    P[0] = uint8_t(V);
    P[1] = uint8_t(V >> 8);
    P[2] = uint8_t(V >> 16);
  } else {
    using TWord = std::conditional_t<W == 1, uint8_t, std::conditional_t<W == 2, uint16_t, uint32_t>>;
    const TWord v = TWord(V);
    std::memcpy(P, &v, W);
  }
}

// Equal pixels from P on, at most 128 and at most Left.
template <uint32_t W>
inline uint32_t RunLength(const uint8_t* P, uint32_t Left) {
  const uint32_t first = LoadPixel<W>(P);
  const uint32_t limit = Left < 128 ? Left : 128;
  uint32_t r = 1;
  if constexpr (W == 1) {
    // Eight one-byte pixels at a time while they all equal the first.
    uint64_t pattern = 0x0101010101010101ull * first;
    while (r + 8 <= limit) {
      uint64_t next;
      std::memcpy(&next, P + r, 8);
      if (next != pattern) break;
      r += 8;
    }
  }
  while (r < limit && LoadPixel<W>(P + r * W) == first) ++r;
  return r;
}

template <uint32_t W>
uint32_t EncodePixels(const uint8_t* Source, uint8_t* Dest, uint32_t Count) {
  uint8_t* out = Dest;
  uint32_t done = 0;
  while (done < Count) {
    const uint8_t* p = Source + size_t(done) * W;
    const uint32_t r = RunLength<W>(p, Count - done);
    *out++ = r >= 2 ? uint8_t((r - 1) | 0x80) : uint8_t(0);
    StorePixel<W>(out, LoadPixel<W>(p));
    out += W;
    done += r;
  }
  return uint32_t(out - Dest);
}

template <uint32_t W>
inline void FillPixels(uint8_t* Dst, const uint8_t* Pixel, uint32_t N) {
  if constexpr (W == 1) {
    std::memset(Dst, *Pixel, N);
  } else {
    const uint32_t v = LoadPixel<W>(Pixel);
    for (uint32_t i = 0; i < N; ++i) StorePixel<W>(Dst + W * i, v);
  }
}

// One packet with every bound checked: false when it would write beyond Room or read
// beyond Available.
template <uint32_t W>
bool DecodePacket(const uint8_t*& Source, uint8_t*& Dest, int64_t& Available, int64_t& Remaining, int64_t& Room) {
  if (Available < 1) return false;
  const uint8_t h = *Source;
  const int64_t n = (h & 0x7F) + 1;
  const int64_t need = n * W;
  const bool run = (h & 0x80) != 0;
  const int64_t body = run ? W : need;
  ++Source;
  if (need > Room || 1 + body > Available) return false;
  if (run)
    FillPixels<W>(Dest, Source, uint32_t(n));
  else
    std::memcpy(Dest, Source, size_t(need));
  Source += body;
  Available -= 1 + body;
  Dest += need;
  Room -= need;
  Remaining -= n;
  return true;
}

// Eight copies of one pixel value from Dest on, the bytes past the first N * W left
// for later packets: Dest needs room for eight pixels and three bytes.
template <uint32_t W>
inline void StoreEight(uint8_t* Dest, uint32_t V) {
  if constexpr (W == 4) {
    typedef uint32_t TFour __attribute__((vector_size(16)));
    const TFour four = {V, V, V, V};
    std::memcpy(Dest, &four, 16);
    std::memcpy(Dest + 16, &four, 16);
  } else if constexpr (W == 1) {
    const uint64_t eight = uint64_t(V) * 0x0101010101010101ull;
    std::memcpy(Dest, &eight, 8);
  } else {
    for (uint32_t k = 0; k < 8; ++k) std::memcpy(Dest + W * k, &V, 4);  // the fourth byte is overwritten or spare
  }
}

// The largest packet reads 1 + 128 W bytes and writes 128 W, and a short run stores
// eight pixels and three bytes: packets decode without bound checks while this much is
// left on both sides.
template <uint32_t W>
constexpr int64_t UncheckedMargin = 1 + 128 * W + 8 * W + 4;

// Packets in two loops: while every packet fits whatever it holds, without bound checks
// and with one form for runs and the writer's single-pixel literals (a pixel value
// stored eight times, the rest of a longer run filled after it); then the last packets
// with every bound checked.
template <uint32_t W>
bool DecodePixels(const uint8_t*& Source, uint8_t* Dest, int64_t Available, int64_t Remaining, int64_t Room) {
  // Bounds as pointers, so a packet only moves the two of them.
  const uint8_t* const start = Source;
  uint8_t* const first = Dest;
  constexpr int64_t margin = UncheckedMargin<W>;
  const uint8_t* const sourceLimit = Available >= margin ? Source + (Available - margin) : nullptr;
  const uint8_t* const destLimit = Room >= margin ? Dest + (Room - margin) : nullptr;
  const uint8_t* const destEnd = Remaining > 0 ? Dest + Remaining * W : Dest;
  if (sourceLimit && destLimit)
    while (Dest < destEnd && Source <= sourceLimit && Dest <= destLimit) {
      const uint32_t h = *Source;
      const uint32_t n = (h & 0x7F) + 1;
      if (h >= 0x80 || n == 1) {
        const uint32_t v = LoadPixel<W>(Source + 1);
        StoreEight<W>(Dest, v);
        if (n > 8) FillPixels<W>(Dest + 8 * W, Source + 1, n - 8);
        Source += 1 + W;
      } else {
        std::memcpy(Dest, Source + 1, size_t(n) * W);
        Source += 1 + size_t(n) * W;
      }
      Dest += size_t(n) * W;
    }
  const int64_t decoded = Dest - first;
  Available -= Source - start;
  Room -= decoded;
  Remaining -= decoded / W;
  while (Remaining > 0)
    if (!DecodePacket<W>(Source, Dest, Available, Remaining, Room)) return false;
  return true;
}

}  // namespace

void TRLEDecoder::Encode(const uint8_t* Source, uint8_t* Dest, uint32_t Count, uint32_t& BytesStored) const {
  switch (PixelWidth()) {
    case 1: BytesStored = EncodePixels<1>(Source, Dest, Count); break;
    case 2: BytesStored = EncodePixels<2>(Source, Dest, Count); break;
    case 3: BytesStored = EncodePixels<3>(Source, Dest, Count); break;
    case 4: BytesStored = EncodePixels<4>(Source, Dest, Count); break;
    default: BytesStored = 0;
  }
}

bool TRLEDecoder::Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize,
                         int32_t MaxSize) const {
  switch (PixelWidth()) {
    case 1: return DecodePixels<1>(Source, Dest, PackedSize, UnpackedSize, MaxSize);
    case 2: return DecodePixels<2>(Source, Dest, PackedSize, UnpackedSize, MaxSize);
    case 3: return DecodePixels<3>(Source, Dest, PackedSize, UnpackedSize, MaxSize);
    case 4: return DecodePixels<4>(Source, Dest, PackedSize, UnpackedSize, MaxSize);
    default: return true;
  }
}

}  // namespace velvorin
