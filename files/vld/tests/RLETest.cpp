#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "files/vld/RLE.h"
#include "testing/InstructionSetLevels.h"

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

// The packets of a row: of any kind and length (other writers make literals of many
// pixels), or the writer's own, one-pixel literals and runs, mostly short, which the
// vector decoder takes many at a time. Ends holds where each packet ends.
enum class TMix { Any, Writer };

struct TPacketEnd {
  uint32_t Pixels;
  size_t Bytes;
};

Bytes RandomPackets(std::mt19937& Random, TMix Mix, uint32_t W, uint32_t Target, std::vector<TPacketEnd>& Ends) {
  Bytes packed;
  uint32_t count = 0;
  while (count < Target) {
    bool run = Random() % 2;
    uint32_t n = Random() % 3 ? 1 + Random() % 9 : 1 + Random() % 128;
    if (Mix == TMix::Writer) {
      run = Random() % 4 == 0;
      n = !run ? 1 : Random() % 8 ? 2 + Random() % 7 : 2 + Random() % 127;
    }
    n = std::min(Target - count, n);
    packed.push_back(uint8_t((n - 1) | (run ? 0x80 : 0)));
    for (uint32_t i = 0; i < (run ? W : n * W); ++i) packed.push_back(uint8_t(Random()));
    count += n;
    Ends.push_back(TPacketEnd{count, packed.size()});
  }
  return packed;
}

// At every instruction-set level, packets decode as the plain reading says, consume
// exactly the bytes of the pixels asked for (packets after them stay unread, whatever
// room there is) and write nothing past the room they are given, however long the row.
TEST(RLECoder, PacketsDecodeAsWrittenAndStayInsideTheirRoomAtEveryLevel) {
  const testing::TInstructionSetGuard guard;
  for (TTesselInstructionSet level : testing::InstructionSetLevels) {
    if (SetInstructionSet(level) != level) continue;
    std::mt19937 random(2026);
    for (TMix mix : {TMix::Any, TMix::Writer})
      for (uint32_t depth : {8u, 16u, 24u, 32u}) {
        const TRLEDecoder rle(depth);
        const uint32_t w = rle.PixelWidth();
        for (int trial = 0; trial < 200; ++trial) {
          std::vector<TPacketEnd> ends;
          const Bytes packed = RandomPackets(random, mix, w, random() % 3000, ends);
          // Every other trial asks for the pixels of the first packets only.
          const size_t last = ends.empty() || trial % 2 ? ends.size() : random() % ends.size() + 1;
          const TPacketEnd end = last ? ends[last - 1] : TPacketEnd{0, 0};
          const Bytes all = DecodeSimply(w, packed, ends.empty() ? 0 : ends.back().Pixels);
          const std::string where = "level " + std::to_string(int(level)) + " depth " + std::to_string(depth) +
                                    " trial " + std::to_string(trial);
          // Room past the pixels asked for may be written but must not make the decoder
          // take packets past them.
          constexpr size_t Guard = 64;
          const size_t bytes = size_t(end.Pixels) * w, room = bytes + (trial % 3 ? 0 : 1000);
          Bytes out(room + Guard, 0xEE);
          const uint8_t* source = packed.data();
          ASSERT_TRUE(rle.Decode(source, out.data(), int32_t(packed.size()), int32_t(end.Pixels), int32_t(room)))
              << where;
          EXPECT_EQ(source, packed.data() + end.Bytes) << where;
          EXPECT_EQ(Bytes(out.begin(), out.begin() + ptrdiff_t(bytes)),
                    Bytes(all.begin(), all.begin() + ptrdiff_t(bytes)))
              << where;
          EXPECT_EQ(Bytes(out.end() - Guard, out.end()), Bytes(Guard, 0xEE)) << where;
        }
      }
  }
}

}  // namespace
}  // namespace velvorin
