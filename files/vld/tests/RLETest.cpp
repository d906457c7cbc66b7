#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "files/vld/RLE.h"

namespace velvorin {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(uint32_t Depth, const Bytes& Pixels) {
  const TRLEDecoder rle(Depth);
  const uint32_t count = uint32_t(Pixels.size() / rle.PixelWidth());
  Bytes out(size_t(count) * (rle.PixelWidth() + 1));
  uint32_t stored = 0;
  rle.Encode(Pixels.data(), out.data(), count, stored);
  out.resize(stored);
  return out;
}

struct TEncodeCase {
  const char* Name;
  uint32_t Depth;
  Bytes Pixels;
  Bytes Packed;
};

TEST(RLECoder, EncodesRunsAndSinglePixelsAsTheFormatSays) {
  const uint8_t v = 0x5A, a = 1, b = 2;
  const TEncodeCase cases[] = {
      {"nothing", 8, {}, {}},
      {"one pixel", 8, {v}, {0x00, v}},
      {"130 equal", 8, Bytes(130, v), {0xFF, v, 0x81, v}},
      {"129 equal", 8, Bytes(129, v), {0xFF, v, 0x00, v}},
      {"alternating is twice raw", 8, {a, b, a, b}, {0, a, 0, b, 0, a, 0, b}},
      {"three equal 3-byte pixels", 24, {1, 2, 3, 1, 2, 3, 1, 2, 3}, {0x82, 1, 2, 3}},
      {"4-byte run then single", 32, {9, 9, 9, 9, 9, 9, 9, 9, 1, 2, 3, 4}, {0x81, 9, 9, 9, 9, 0, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(Encode(c.Depth, c.Pixels), c.Packed) << c.Name;
}

TEST(RLECoder, DecodesLiteralAndAdvancesSource) {
  const Bytes packed = {0x02, 'a', 'b', 'c'};
  Bytes out(3);
  const uint8_t* source = packed.data();
  EXPECT_TRUE(TRLEDecoder(8).Decode(source, out.data(), 4, 3, 3));
  EXPECT_EQ(out, (Bytes{'a', 'b', 'c'}));
  EXPECT_EQ(source, packed.data() + 4);
}

TEST(RLECoder, RefusesPacketsBeyondRoomOrDataForEveryWidth) {
  for (uint32_t depth : {8u, 16u, 24u, 32u}) {
    const uint32_t w = (depth + 1) / 8;
    Bytes packed(1 + w, 7);
    packed[0] = 0x83;  // a run of 4 pixels
    Bytes out(16, 0xEE);
    const uint8_t* source = packed.data();
    EXPECT_FALSE(TRLEDecoder(depth).Decode(source, out.data(), int32_t(packed.size()), 4, int32_t(3 * w)));
    EXPECT_EQ(out, Bytes(16, 0xEE)) << depth;
    source = packed.data();
    EXPECT_FALSE(TRLEDecoder(depth).Decode(source, out.data(), int32_t(w), 4, int32_t(4 * w))) << depth;
    packed[0] = 0x03;  // a literal of 4 pixels with only one there
    source = packed.data();
    EXPECT_FALSE(TRLEDecoder(depth).Decode(source, out.data(), int32_t(packed.size()), 4, 64)) << depth;
  }
}

TEST(RLECoder, RandomRowsRoundTripAndConsumeExactlyWhatWasStored) {
  std::mt19937 random(17);
  for (uint32_t depth : {8u, 16u, 24u, 32u}) {
    const TRLEDecoder rle(depth);
    const uint32_t w = rle.PixelWidth();
    for (int trial = 0; trial < 50; ++trial) {
      const uint32_t count = random() % 400;
      Bytes row(size_t(count) * w);
      // Few distinct values make runs of every length.
      for (auto& byte : row) byte = uint8_t(random() % 3);
      if (trial % 2)
        for (uint32_t i = 0; i < count; ++i)
          if (i % 7) std::copy_n(&row[0], w, &row[size_t(i) * w]);
      const Bytes packed = Encode(depth, row);
      ASSERT_LE(packed.size(), size_t(count) * (w + 1));
      Bytes out(row.size());
      const uint8_t* source = packed.data();
      ASSERT_TRUE(rle.Decode(source, out.data(), int32_t(packed.size()), int32_t(count), int32_t(row.size())));
      EXPECT_EQ(out, row);
      EXPECT_EQ(source, packed.data() + packed.size());
    }
  }
}

// The plain reading of the format, one packet after the other.
Bytes DecodeSimply(uint32_t W, const Bytes& Packed, uint32_t Count) {
  Bytes out;
  for (size_t at = 0; out.size() < size_t(Count) * W;) {
    const uint32_t h = Packed[at++], n = (h & 0x7F) + 1;
    for (uint32_t i = 0; i < n; ++i)
      out.insert(out.end(), Packed.begin() + ptrdiff_t(at + ((h & 0x80) ? 0 : i * W)),
                 Packed.begin() + ptrdiff_t(at + ((h & 0x80) ? 0 : i * W) + W));
    at += (h & 0x80) ? W : n * W;
  }
  return out;
}

// Packets of any kind and length, literals of many pixels too (other writers make
// them), decode as the plain reading says, consume exactly their bytes and write
// nothing past the room they are given, however long the row.
TEST(RLECoder, AnyPacketsDecodeAsWrittenAndStayInsideTheirRoom) {
  std::mt19937 random(2026);
  for (uint32_t depth : {8u, 16u, 24u, 32u}) {
    const TRLEDecoder rle(depth);
    const uint32_t w = rle.PixelWidth();
    for (int trial = 0; trial < 200; ++trial) {
      Bytes packed;
      uint32_t count = 0;
      const uint32_t target = random() % 3000;
      while (count < target) {
        const bool run = random() % 2;
        const uint32_t n = std::min<uint32_t>(target - count, random() % 3 ? 1 + random() % 9 : 1 + random() % 128);
        packed.push_back(uint8_t((n - 1) | (run ? 0x80 : 0)));
        for (uint32_t i = 0; i < (run ? w : n * w); ++i) packed.push_back(uint8_t(random()));
        count += n;
      }
      constexpr size_t Guard = 64;
      Bytes out(size_t(count) * w + Guard, 0xEE);
      const uint8_t* source = packed.data();
      ASSERT_TRUE(rle.Decode(source, out.data(), int32_t(packed.size()), int32_t(count), int32_t(count * w)));
      EXPECT_EQ(source, packed.data() + packed.size()) << "depth " << depth << " trial " << trial;
      EXPECT_EQ(Bytes(out.begin(), out.begin() + ptrdiff_t(count * w)), DecodeSimply(w, packed, count))
          << "depth " << depth << " trial " << trial;
      EXPECT_EQ(Bytes(out.end() - Guard, out.end()), Bytes(Guard, 0xEE)) << "depth " << depth << " trial " << trial;
    }
  }
}

}  // namespace
}  // namespace velvorin
