// The ACO swatch format: byte layout of written files, decoding of records, refusal
// of damaged files, the 16-bit count limit, and mutated files.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "presets/libraries/ColorSetACOReader.h"
#include "presets/libraries/ColorSetACOWriter.h"
#include "testing/allocation/LargestAllocation.h"

namespace velvorin {
namespace {

// Fails the test if the writer reports failure, and returns the bytes written to the memory
// stream.
std::vector<uint8_t> Write(const std::vector<TColorRGB8>& Colors) {
  TMemoryStream stream;
  EXPECT_TRUE(TColorSetACOWriter(&stream).WriteFile(&Colors));
  return stream.Bytes();
}

struct TReadResult {
  bool Ok;
  std::vector<TColorRGB8> Colors;
};

// Returns both the result of ReadFile and whatever Colors() holds afterwards, so the tests can
// check that a refused file leaves no colours behind.
TReadResult Read(const std::vector<uint8_t>& Bytes) {
  std::istringstream in(std::string(Bytes.begin(), Bytes.end()));
  TColorSetACOReader reader(in);
  const bool ok = reader.ReadFile();
  return {ok, reader.Colors()};
}

// Builds a file by hand out of big-endian 16-bit words: the version, the count, then each record's
// words. A non-negative Announced replaces the real count, so the header can lie. For example,
// File(1, {{0,1,2,3,0}}) gives 00 01 00 01 00 00 00 01 00 02 00 03 00 00.
std::vector<uint8_t> File(uint16_t Version, std::vector<std::vector<uint16_t>> Records, int Announced = -1) {
  std::vector<uint8_t> bytes;
  auto word = [&](uint16_t V) {
    bytes.push_back(uint8_t(V >> 8));
    bytes.push_back(uint8_t(V));
  };
  word(Version);
  word(uint16_t(Announced >= 0 ? Announced : int(Records.size())));
  for (const auto& r : Records)
    for (uint16_t v : r) word(v);
  return bytes;
}

// Compares only the three channels.
bool Same(const TColorRGB8& A, const TColorRGB8& B) { return A.R == B.R && A.G == B.G && A.B == B.B; }

TEST(ColorSetFormatTest, WrittenFileLayout) {
  const std::vector<TColorRGB8> three = {{0x03, 0x02, 0x01}, {0x00, 0x00, 0xFF}, {0xAB, 0x00, 0x10}};
  // A record is five words: space 0, then each channel as its byte repeated in both halves, then a
  // zero. The bytes show that {0x03, 0x02, 0x01} is stored as red 01, green 02, blue 03.
  const std::vector<uint8_t> expected = {
      0x00, 0x01, 0x00, 0x03,                                            // version 1, count 3
      0x00, 0x00, 0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x00, 0x00,        // RGB 01 02 03
      0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // RGB FF 00 00
      0x00, 0x00, 0x10, 0x10, 0x00, 0x00, 0xAB, 0xAB, 0x00, 0x00};       // RGB 10 00 AB
  EXPECT_EQ(Write(three), expected);

  const std::vector<uint8_t> many = Write(std::vector<TColorRGB8>(300));
  // 300 records take 4 + 300*10 bytes, and the count 300 is written as 0x012C.
  EXPECT_EQ(many.size(), 4u + 3000u);
  EXPECT_EQ(many[2], 0x01);
  EXPECT_EQ(many[3], 0x2C);
}

TEST(ColorSetFormatTest, RecordsDecode) {
  struct TCase {
    std::vector<uint16_t> Record;
    bool Taken;
    uint8_t R, G, B;
  } cases[] = {
      {{0, 0x1234, 0xFFFF, 0x0000, 0}, true, 18, 255, 0},
      {{0, 0x8080, 0x7F7F, 0x0101, 0}, true, 128, 127, 1},
      {{1, 65535, 0, 0x8000, 0}, true, 127, 127, 127},     // hue wraps to 0; grey, truncated
      {{1, 0, 65535, 65535, 0}, true, 255, 0, 0},          // hue 0: red
      {{1, 32768, 65535, 65535, 0}, true, 0, 255, 255},    // 180 degrees: cyan
      {{1, 21845, 65535, 65535, 0}, true, 0, 255, 0},      // 120 degrees: green
      {{2, 1, 2, 3, 4}, false, 0, 0, 0},                   // CMYK skipped
      {{0x0100, 1, 2, 3, 0}, true, 0, 0, 0},               // only the low byte names the space
  };
  for (const auto& c : cases) {
    const TReadResult r = Read(File(1, {c.Record}));
    SCOPED_TRACE(c.Record[0]);
    ASSERT_EQ(r.Ok, c.Taken);
    // A file holding only a skipped record fails to read, so Ok is false and there is nothing more
    // to check.
    if (!c.Taken) continue;
    ASSERT_EQ(r.Colors.size(), 1u);
    EXPECT_EQ(int(r.Colors[0].R), c.R);
    EXPECT_EQ(int(r.Colors[0].G), c.G);
    EXPECT_EQ(int(r.Colors[0].B), c.B);
  }
}

TEST(ColorSetFormatTest, DamagedFilesAreRefused) {
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      {"empty", {}},
      {"header only", {0, 1, 0, 0}},
      {"version 2", File(2, {{0, 1, 2, 3, 0}})},
      {"only CMYK", File(1, {{2, 1, 2, 3, 4}, {2, 5, 6, 7, 8}})},
      {"fewer records than announced", File(1, {{0, 1, 2, 3, 0}}, 2)},
      {"announces 65535, holds one", File(1, {{0, 1, 2, 3, 0}}, 65535)},
      {"cut inside a record", [] {
         auto b = File(1, {{0, 1, 2, 3, 0}});
         b.pop_back();
         return b;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every damaged file is refused with an empty list. The 65535-count case shows the count is
    // not trusted beyond the bytes actually present.
    const TReadResult r = Read(c.Bytes);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Colors.empty());
  }
}

TEST(ColorSetFormatTest, NamesSectionAfterTheColoursIsIgnored) {
  std::vector<uint8_t> bytes = File(1, {{0, 0xFFFF, 0, 0, 0}});
  // A second header (version 2, count 1) and a name record follow the version 1 colours; only the
  // first section's single red is returned.
  const std::vector<uint8_t> second = File(2, {}, 1);
  bytes.insert(bytes.end(), second.begin(), second.end());
  bytes.insert(bytes.end(), {0, 0, 0, 4, 0, 'R', 0, 'e', 0, 'd', 0, 0});
  const TReadResult r = Read(bytes);
  ASSERT_TRUE(r.Ok);
  ASSERT_EQ(r.Colors.size(), 1u);
  EXPECT_EQ(r.Colors[0].R, 255);
}

TEST(ColorSetFormatTest, EveryChannelValueSurvivesTheRoundTrip) {
  std::vector<TColorRGB8> colors;
  // v*7 wraps in uint8_t, and because 7 and 256 share no factor, blue also takes all 256 values.
  for (int v = 0; v < 256; ++v) colors.push_back({uint8_t(v), uint8_t(255 - v), uint8_t(v * 7)});
  const TReadResult r = Read(Write(colors));
  ASSERT_TRUE(r.Ok);
  ASSERT_EQ(r.Colors.size(), colors.size());
  for (size_t i = 0; i < colors.size(); ++i) EXPECT_TRUE(Same(r.Colors[i], colors[i])) << i;
}

TEST(ColorSetFormatTest, WritingStopsAtTheCountLimit) {
  std::vector<TColorRGB8> colors(70000, TColorRGB8{1, 2, 3});
  // Index 65534 is the last colour that fits under the 16-bit count of 0xFFFF, so it must be the
  // last one read back.
  colors[65534] = {9, 9, 9};
  const std::vector<uint8_t> bytes = Write(colors);
  EXPECT_EQ(bytes.size(), 4u + 65535u * 10u);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(bytes[3], 0xFF);
  const TReadResult r = Read(bytes);
  ASSERT_EQ(r.Colors.size(), 65535u);
  EXPECT_TRUE(Same(r.Colors.back(), TColorRGB8{9, 9, 9}));
}

TEST(ColorSetFormatTest, WriterNeedsStreamAndList) {
  TMemoryStream stream;
  std::vector<TColorRGB8> colors;
  // A null stream or a null list fails, and nothing is written.
  EXPECT_FALSE(TColorSetACOWriter(nullptr).WriteFile(&colors));
  EXPECT_FALSE(TColorSetACOWriter(&stream).WriteFile(nullptr));
  EXPECT_EQ(stream.Size(), 0);
}

// Mutated files never crash the reader, and it never allocates more than the
// records a file can announce.
TEST(ColorSetFormatTest, MutatedFiles) {
  std::vector<TColorRGB8> colors;
  for (int i = 0; i < 40; ++i) colors.push_back({uint8_t(i * 5), uint8_t(i * 3), uint8_t(255 - i)});
  const std::vector<uint8_t> original = Write(colors);
  // A fixed seed makes every run apply the same mutations.
  std::mt19937 random(20261212);
  testing::ResetLargestAllocation();
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = original;
    const int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits; ++e) {
      // The four edits are: overwrite a byte, truncate, insert a byte, or rewrite the count word.
      switch (random() % 4) {
        case 0: bytes[random() % bytes.size()] = uint8_t(random()); break;
        case 1: bytes.resize(random() % (bytes.size() + 1)); break;
        case 2: bytes.insert(bytes.begin() + random() % (bytes.size() + 1), uint8_t(random())); break;
        default: if (bytes.size() > 3) bytes[2] = uint8_t(random()), bytes[3] = uint8_t(random()); break;
      }
      // At least one byte is kept so the next random() % bytes.size() never divides by zero.
      if (bytes.empty()) bytes.push_back(0);
    }
    const TReadResult r = Read(bytes);
    if (r.Ok) {
      // A file accepted after mutation can hold no more colours than whole 10-byte records after
      // its 4-byte header.
      EXPECT_LE(r.Colors.size(), (bytes.size() - 4) / 10);
    }
  }
  // No allocation may exceed twice the size of 65535 three-byte colours plus 4096, so a forged
  // count cannot make the reader reserve more.
  EXPECT_LE(testing::LargestAllocation(), 65535 * 3 * 2 + 4096);
}

}  // namespace
}  // namespace velvorin
