/*
 * SuperFastHash reads the input in 4-byte blocks, each as two little-endian 16-bit halves. It
 * mixes the 0 to 3 leftover bytes in a tail step and finishes with a cascade of shifts. XXHash64
 * wraps the xxHash library. The UTF-16 overloads hash the raw bytes of the code units.
 */
#include "services/Hash.h"

#include <bit>
#include <cstring>

#include <xxhash.h>

static_assert(std::endian::native == std::endian::little,
              "UTF-16 texts are hashed as their little-endian bytes");

namespace velvorin {

namespace {

// Builds the 16-bit value from two single bytes, so reads need no alignment.
uint32_t Get16(const uint8_t* P) { return static_cast<uint32_t>(P[0]) | static_cast<uint32_t>(P[1]) << 8; }

}  // namespace

uint32_t SuperFastHash(const void* Data, int64_t Len) {
  if (Data == nullptr || Len <= 0) return 0;
  const auto* p = static_cast<const uint8_t*>(Data);
  // Seeded with the length; for example, 5 bytes start at h = 5, run one block and leave one tail
  // byte.
  uint32_t h = static_cast<uint32_t>(Len);
  const int remainder = static_cast<int>(Len & 3);
  for (int64_t k = Len >> 2; k > 0; --k) {
    h += Get16(p);
    const uint32_t t = (Get16(p + 2) << 11) ^ h;
    h = (h << 16) ^ t;
    p += 4;
    h += h >> 11;
  }
  switch (remainder) {
    case 3:
      h += Get16(p);
      h ^= h << 16;
      h ^= static_cast<uint32_t>(p[2]) << 18;
      h += h >> 11;
      break;
    case 2:
      h += Get16(p);
      h ^= h << 11;
      h += h >> 17;
      break;
    case 1:
      h += p[0];
      h ^= h << 10;
      h += h >> 1;
      break;
    default:
      break;
  }
  h ^= h << 3;
  h += h >> 5;
  h ^= h << 4;
  h += h >> 17;
  h ^= h << 25;
  h += h >> 6;
  return h;
}

uint64_t XXHash64(const void* Data, size_t Len, uint64_t Seed) {
  // A null pointer hashes as empty input, and XXH64 still receives a valid pointer.
  if (Data == nullptr) Len = 0;
  return XXH64(Len ? Data : "", Len, Seed);
}

uint32_t SuperFastHash(std::u16string_view Text) {
  return SuperFastHash(Text.data(), static_cast<int64_t>(Text.size() * sizeof(char16_t)));
}

uint64_t XXHash64(std::u16string_view Text, uint64_t Seed) {
  return XXHash64(Text.data(), Text.size() * sizeof(char16_t), Seed);
}

}  // namespace velvorin
