/*
 * Checks SuperFastHash and XXHash64 against fixed values. SuperFastHash is also compared with a
 * plain reference version for every length from 0 to 300 and for unaligned starts. Non-positive
 * lengths, null data and empty UTF-16 views must all hash to 0.
 */
#include "services/Hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace velvorin {
namespace {

// Paul Hsieh's published C routine, written out plainly, with the tail bytes read
// unsigned as the system's tables expect.
uint32_t ReferenceSuperFastHash(const unsigned char* Data, int Len) {
  // The hash starts from the byte count. A zero or negative count, or null data, returns 0 before
  // any byte is read.
  uint32_t hash = static_cast<uint32_t>(Len), tmp;
  if (Len <= 0 || Data == nullptr) return 0;
  auto get16bits = [](const unsigned char* D) { return uint32_t(D[0]) + (uint32_t(D[1]) << 8); };
  // Counts bytes in whole 4-byte blocks plus a 0-3 byte tail. For Len 7 that is one block and a
  // 3-byte tail.
  int rem = Len & 3;
  Len >>= 2;
  // Each block is mixed as two little-endian 16-bit halves.
  for (; Len > 0; Len--) {
    hash += get16bits(Data);
    tmp = (get16bits(Data + 2) << 11) ^ hash;
    hash = (hash << 16) ^ tmp;
    Data += 4;
    hash += hash >> 11;
  }
  // The tail cases each mix in their bytes, with different shifts. For a 3-byte tail the third
  // byte enters unsigned at bit 18.
  switch (rem) {
    case 3:
      hash += get16bits(Data);
      hash ^= hash << 16;
      hash ^= uint32_t(Data[2]) << 18;
      hash += hash >> 11;
      break;
    case 2:
      hash += get16bits(Data);
      hash ^= hash << 11;
      hash += hash >> 17;
      break;
    case 1:
      hash += *Data;
      hash ^= hash << 10;
      hash += hash >> 1;
  }
  // A final avalanche spreads every input bit over the whole result.
  hash ^= hash << 3;
  hash += hash >> 5;
  hash ^= hash << 4;
  hash += hash >> 17;
  hash ^= hash << 25;
  hash += hash >> 6;
  return hash;
}

// Produces deterministic bytes i*7+3, wrapped to 8 bits: 3, 10, 17, and so on.
std::vector<uint8_t> Pattern(size_t N) {
  std::vector<uint8_t> data(N);
  for (size_t i = 0; i < N; ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
  return data;
}

TEST(SuperFastHashTest, EmptyAndAbsentInputGiveZero) {
  const char byte = 'x';
  EXPECT_EQ(SuperFastHash(&byte, 0), 0u);
  EXPECT_EQ(SuperFastHash(&byte, -5), 0u);
  EXPECT_EQ(SuperFastHash(nullptr, 10), 0u);
  EXPECT_EQ(SuperFastHash(std::u16string_view()), 0u);
}

TEST(SuperFastHashTest, KnownValues) {
  struct Case {
    std::string bytes;
    uint32_t hash;
  } cases[] = {
      {"\x80", 0x5d4c226bu},  // a high single byte counts as 128, not -128
      {"a", 0x115ea782u},
      {"ab", 0x516b8b44u},
      {"abc", 0xd2be198au},
      {"abcd", 0xdad8b8dbu},
      {"Hello, world!", 0x5ff295a7u},
      {"\xff\xfe\x80", 0xabff0267u},  // three-byte tail with a high last byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SuperFastHash(c.bytes.data(), static_cast<int64_t>(c.bytes.size())), c.hash)
        << c.bytes;
  }
  const auto data = Pattern(100);
  EXPECT_EQ(SuperFastHash(data.data(), 100), 0x6f260f13u);
  EXPECT_EQ(SuperFastHash(u"TMainForm"), 0x4b8260d1u);
}

// Every length from 0 to 300 runs through all four tail cases and many block counts, on fixed-seed
// random bytes.
TEST(SuperFastHashTest, MatchesReferenceForEveryLengthAndRandomBytes) {
  std::mt19937 random(1234);
  std::vector<uint8_t> data(300);
  for (auto& b : data) b = static_cast<uint8_t>(random());
  for (int len = 0; len <= 300; ++len) {
    ASSERT_EQ(SuperFastHash(data.data(), len), ReferenceSuperFastHash(data.data(), len)) << len;
  }
  // Unaligned starts read the same bytes.
  for (int offset = 1; offset < 4; ++offset) {
    // A 57-byte run is 14 blocks and a 1-byte tail, started one to three bytes past the vector's
    // start.
    EXPECT_EQ(SuperFastHash(data.data() + offset, 57),
              ReferenceSuperFastHash(data.data() + offset, 57));
  }
}

TEST(XXHash64Test, KnownValues) {
  EXPECT_EQ(XXHash64("", 0, 0), 0xef46db3751d8e999ull);
  // With length 0 a null pointer must hash the same as an empty string.
  EXPECT_EQ(XXHash64(nullptr, 0, 0), 0xef46db3751d8e999ull);
  EXPECT_EQ(XXHash64("a", 1, 0), 0xd24ec4f1a98c6e5bull);
  EXPECT_EQ(XXHash64("abc", 3, 0), 0x44bc2cf5ad770999ull);
  // Long enough for the four-accumulator stripes, plus 8-, 4- and 1-byte tails.
  const auto data = Pattern(100);
  EXPECT_EQ(XXHash64(data.data(), data.size(), 0), 0xa61f8d4c170fe531ull);
  // A different seed has to change the result for the same bytes.
  EXPECT_EQ(XXHash64(data.data(), data.size(), 123456789), 0xe4bf82860f902b9cull);
  EXPECT_EQ(XXHash64(u"Open"), 0x0503c321eecd220eull);
}

}  // namespace
}  // namespace velvorin
