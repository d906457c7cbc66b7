#include "files/vld/RLE.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "tessel/InstructionSet.h"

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

template <uint32_t W>
inline void FillPixels(uint8_t* Dst, const uint8_t* Pixel, uint32_t N) {
  if constexpr (W == 1) {
    std::memset(Dst, *Pixel, N);
  } else {
    // Eight at a time while a pixel of the run follows them (StoreEight writes up to
    // three bytes into it), then one by one.
    const uint32_t v = LoadPixel<W>(Pixel);
    uint32_t i = 0;
    for (; i + 9 <= N; i += 8) StoreEight<W>(Dst + W * i, v);
    for (; i < N; ++i) StorePixel<W>(Dst + W * i, v);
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

// N copies of one pixel value, eight at a time: up to seven pixels and three bytes past
// the last are written too.
template <uint32_t W>
inline void StoreRun(uint8_t* Dest, uint32_t V, uint32_t N) {
  if constexpr (W == 1) {
    std::memset(Dest, int(V), N);
  } else {
    for (uint32_t i = 0; i < N; i += 8) StoreEight<W>(Dest + W * i, V);
  }
}

// The ends of the packed bytes, of the pixels asked for and of the room to write in.
struct TEnds {
  const uint8_t* Source;
  const uint8_t* Dest;
  const uint8_t* Room;
};

#if defined(__x86_64__)
// The writer's packets many at a time: a one-pixel literal for every pixel unlike its
// neighbour, a run for equal ones; both are a header and one pixel, so a 16-byte half
// holds P of them. A step takes two halves: where all their headers are 0 (literals) one
// byte shuffle moves their pixels together; where they are literals and runs of up to
// eight pixels, each packet stores its pixel eight times after the one before. A step
// is taken only while the most pixels it can give are still wanted, so no packet past
// the last pixel is consumed; it stops before any other packet.
template <uint32_t W>
struct TShortPackets {
  static constexpr uint32_t P = 16 / (W + 1);
  static constexpr uint32_t In = P * (W + 1), Out = P * W;

  // Bit k (W + 1) of a half's byte mask: packet k's header.
  static constexpr uint32_t HalfHeaders() {
    uint32_t mask = 0;
    for (uint32_t k = 0; k < P; ++k) mask |= 1u << (k * (W + 1));
    return mask;
  }
  static constexpr uint32_t Headers = HalfHeaders() | HalfHeaders() << 16;
  static constexpr uint32_t MixedSteps = 16;

  // Output byte j of a half is byte j mod W of packet j div W's pixel; the rest are 0.
  static constexpr char Gather(uint32_t J) { return J < Out ? char((J / W) * (W + 1) + 1 + J % W) : char(0x80); }
  template <size_t... J>
  [[gnu::target("avx2")]] static __m256i GatherControl(std::index_sequence<J...>) {
    return _mm256_setr_epi8(Gather(J % 16)...);
  }
  // 0x7F at the headers' bytes: their pixel counts less one.
  template <size_t... J>
  [[gnu::target("avx2")]] static __m256i HeaderBytes(std::index_sequence<J...>) {
    return _mm256_setr_epi8(char((Headers >> J) & 1 ? 0x7F : 0)...);
  }
  // Byte j of eight pixels of W bytes (32 bytes for three-byte pixels, whose 128-bit
  // halves start at byte 16 mod 3 of a pixel).
  template <size_t... J>
  [[gnu::target("avx2")]] static __m256i RepeatControl(std::index_sequence<J...>) {
    return _mm256_setr_epi8(char(J % W)...);
  }

  // Eight copies of the pixel at Pixel; bytes up to 32 past Dest may be written.
  [[gnu::target("avx2")]] static void StoreEight(uint8_t* Dest, const uint8_t* Pixel, __m256i Repeat) {
    if constexpr (W == 1) {
      const uint64_t eight = uint64_t(*Pixel) * 0x0101010101010101ull;
      std::memcpy(Dest, &eight, 8);
    } else {
      uint32_t v;
      std::memcpy(&v, Pixel, 4);
      const __m256i four = _mm256_set1_epi32(int(v));
      const __m256i eight = W == 4 ? four : _mm256_shuffle_epi8(four, Repeat);
      if constexpr (W == 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest), _mm256_castsi256_si128(eight));
      else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dest), eight);
    }
  }

  // The pointers are passed and returned by value: stores through a byte pointer could
  // otherwise change them, and every step would load them again.
  struct TAt {
    const uint8_t* Source;
    uint8_t* Dest;
  };
  // A step reads 32 bytes and writes 32 bytes past the start of its last pixel.
  static constexpr ptrdiff_t StepBytes = 32;

  [[gnu::target("avx2")]] static TAt Decode(const uint8_t* Source, uint8_t* Dest, const TEnds& Ends) {
    const __m256i gather = GatherControl(std::make_index_sequence<32>());
    const __m256i repeat = RepeatControl(std::make_index_sequence<32>());
    const __m256i runMask = _mm256_set1_epi8(char(0xF8)), shortRun = _mm256_set1_epi8(char(0x80));
    const __m256i counts = HeaderBytes(std::make_index_sequence<32>());
    // Steps to take packet by packet before whole steps of literals are tried again:
    // where literals and runs mix, choosing between the two would be mispredicted about
    // every other step.
    uint32_t mixed = 0;
    while (Ends.Source - Source >= StepBytes && Ends.Room - Dest >= StepBytes) {
      const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source));
      const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source + In));
      const __m256i packets = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
      const uint32_t literals =
          uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(packets, _mm256_setzero_si256()))) & Headers;
      if (mixed == 0 && literals == Headers && Ends.Dest - Dest >= ptrdiff_t(2 * Out)) {
        const __m256i pixels = _mm256_shuffle_epi8(packets, gather);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest), _mm256_castsi256_si128(pixels));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + Out), _mm256_extracti128_si256(pixels, 1));
        Source += 2 * In;
        Dest += 2 * Out;
        continue;
      }
      const uint32_t runs =
          uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(packets, runMask), shortRun))) & Headers;
      if ((literals | runs) != Headers) break;
      // The step's pixels: the sum of its headers' counts, each one less than its pixels.
      const __m256i sums = _mm256_sad_epu8(_mm256_and_si256(packets, counts), _mm256_setzero_si256());
      const __m128i sum = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
      const ptrdiff_t bytes =
          ptrdiff_t(uint64_t(_mm_cvtsi128_si64(sum)) + uint64_t(_mm_extract_epi64(sum, 1)) + 2 * P) * W;
      if (bytes > Ends.Dest - Dest || bytes + StepBytes > Ends.Room - Dest) break;
      for (uint32_t k = 0; k < 2 * P; ++k, Source += W + 1) {
        StoreEight(Dest, Source + 1, repeat);
        Dest += ((*Source & 0x7Fu) + 1) * W;
      }
      mixed = literals != Headers ? MixedSteps : mixed > 0 ? mixed - 1 : 0;
    }
    return TAt{Source, Dest};
  }
};
#endif

// Packets with one bound check each for both sides and one form for runs and the
// writer's single-pixel literals (a pixel value stored eight times, the rest of a
// longer run filled eight at a time after it, up to seven pixels and three bytes past
// its end), while they fit. With Vector, the writer's short packets are decoded many at
// a time, as long as there is room for a step of them.
template <uint32_t W, bool Vector>
[[gnu::always_inline]] inline void DecodeFast(const uint8_t*& SourceAt, uint8_t*& DestAt, const TEnds& Ends) {
  // Kept in registers: stores through Dest could otherwise change the references.
  const uint8_t* Source = SourceAt;
  uint8_t* Dest = DestAt;
  while (Dest < Ends.Dest && Source < Ends.Source) {
#if defined(__x86_64__)
    if constexpr (Vector) {
      if (Ends.Source - Source >= TShortPackets<W>::StepBytes && (*Source == 0 || (*Source & 0xF8) == 0x80)) {
        const auto at = TShortPackets<W>::Decode(Source, Dest, Ends);
        if (at.Source != Source) {
          Source = at.Source, Dest = at.Dest;
          continue;
        }
      }
    }
#endif
    const uint32_t h = *Source;
    const uint32_t n = (h & 0x7F) + 1;
    const bool one = h >= 0x80 || n == 1;
    const ptrdiff_t reads = one ? 1 + W : 1 + ptrdiff_t(n) * W;
    const ptrdiff_t writes = one ? ptrdiff_t((n + 7) / 8 * 8 * W + 4) : ptrdiff_t(n) * W;
    if (Ends.Source - Source < reads || Ends.Room - Dest < writes) break;
    if (one) {
      const uint32_t v = LoadPixel<W>(Source + 1);
      StoreEight<W>(Dest, v);
      if (n > 8) StoreRun<W>(Dest + 8 * W, v, n - 8);
    } else {
      std::memcpy(Dest, Source + 1, size_t(n) * W);
    }
    Source += reads;
    Dest += size_t(n) * W;
  }
  SourceAt = Source;
  DestAt = Dest;
}

template <uint32_t W>
void DecodeFastScalar(const uint8_t*& Source, uint8_t*& Dest, const TEnds& Ends) {
  DecodeFast<W, false>(Source, Dest, Ends);
}

#if defined(__x86_64__)
template <uint32_t W>
[[gnu::target("avx2")]] void DecodeFastAvx2(const uint8_t*& Source, uint8_t*& Dest, const TEnds& Ends) {
  DecodeFast<W, true>(Source, Dest, Ends);
}
#endif

// Packets in two loops: the fast one while they fit with room to spare, then the last
// packets with every bound checked exactly.
template <uint32_t W>
bool DecodePixels(const uint8_t*& Source, uint8_t* Dest, int64_t Available, int64_t Remaining, int64_t Room) {
  const uint8_t* const start = Source;
  uint8_t* const first = Dest;
  if (Available > 0 && Room > 0) {
    const TEnds ends{Source + Available, Dest + std::min(std::max<int64_t>(Remaining, 0) * W, Room), Dest + Room};
#if defined(__x86_64__)
    if (InstructionSet() >= TTesselInstructionSet::AVX2)
      DecodeFastAvx2<W>(Source, Dest, ends);
    else
#endif
      DecodeFastScalar<W>(Source, Dest, ends);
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
