/*
 * Builds version-4 legacy VLD files in memory for the reader tests. TLegacyFileBuilder writes the
 * file header once, then appends each block as ID, payload length and payload through a
 * TStreamHelper over its own TMemoryStream, so blocks land in the file in the order Block is
 * called. The static helpers fill fixed-offset payload records, and PlanarRunRow produces
 * length-prefixed run-length rows. LegacyFixture chains all of these into one complete file whose
 * contents LegacyReaderTest checks part by part.
 */
#pragma once
// A version-4 legacy file put together block by block from the layout the legacy
// reader understands: a background, a grouped pixel layer with a wide name and a
// colour tag, its group, a text layer with wide lines and font name, guides, print
// settings, saved selections and impasto.
#include <cstring>
#include <string>
#include <vector>

#include "services/StreamHelper.h"

namespace velvorin::vld_testing {

class TLegacyFileBuilder {
 public:
  // The header is the three-byte signature and version byte 4, then height before width,
  // resolution 72, the colour mode and a zero cardinal.
  explicit TLegacyFileBuilder(uint32_t Width, uint32_t Height, uint32_t Mode = 0) {
    FOut.WriteBuffer("VLD", 3);
    FHelper.WriteByte(4);
    FHelper.WriteCardinal(Height);
    FHelper.WriteCardinal(Width);
    FHelper.WriteCardinal(72);
    FHelper.WriteCardinal(Mode);
    FHelper.WriteCardinal(0);
  }

  // An empty Data still writes its ID and a zero length.
  void Block(uint32_t ID, const std::vector<uint8_t>& Data) {
    FHelper.WriteCardinal(ID);
    FHelper.WriteCardinal(uint32_t(Data.size()));
    FOut.WriteBuffer(Data.data(), Data.size());
  }
  const std::vector<uint8_t>& Bytes() const { return FOut.Bytes(); }

  // Writes V in host byte order with no bounds check, so At + 4 must not exceed B.size().
  static void Put32(std::vector<uint8_t>& B, size_t At, int32_t V) { std::memcpy(&B[At], &V, 4); }
  // Writes a length byte, then the characters with no terminator. Text must be at most 255 bytes
  // and fit in B, and the rest of the field keeps B's zero fill.
  static void PutShort(std::vector<uint8_t>& B, size_t At, const std::string& Text) {
    B[At] = uint8_t(Text.size());
    std::memcpy(&B[At + 1], Text.data(), Text.size());
  }
  // Writes each UTF-16 unit low byte first whatever the host order. Nothing ends the string but
  // B's zero fill, so "Grün" takes 8 of its 100 bytes.
  static void PutWide(std::vector<uint8_t>& B, size_t At, const std::u16string& Text) {
    for (size_t i = 0; i < Text.size(); ++i) {
      B[At + 2 * i] = uint8_t(Text[i] & 0xFF);
      B[At + 2 * i + 1] = uint8_t(Text[i] >> 8);
    }
  }
  // Packs each value in four bytes, so Ints({0, 0, 48, 64}) gives 16 bytes.
  static std::vector<uint8_t> Ints(std::initializer_list<int32_t> Values) {
    std::vector<uint8_t> b(Values.size() * 4);
    size_t at = 0;
    for (int32_t v : Values) Put32(b, (at++) * 4, v);
    return b;
  }
  static void Append(std::vector<uint8_t>& B, const std::vector<uint8_t>& More) { B.insert(B.end(), More.begin(), More.end()); }

  // Block 2: style, name, group flag, visible, opacity, blend code, locks.
  static std::vector<uint8_t> LayerData(uint8_t Style, const std::string& Name, bool Grouped, uint8_t Opacity,
                                        uint8_t Blend, bool LockPosition) {
    // In the 61-byte record the name's length byte and characters sit in bytes 1 to 51, and bytes
    // 53 and 58 to 60 stay zero.
    std::vector<uint8_t> b(61, 0);
    b[0] = Style;
    PutShort(b, 1, Name);
    b[52] = Grouped ? 1 : 0;
    b[54] = 255;
    b[55] = Opacity;
    b[56] = Blend;
    b[57] = LockPosition ? 255 : 0;
    return b;
  }

 private:
  TMemoryStream FOut;
  // FHelper is declared after FOut, so it is built on a stream that already exists.
  TStreamHelper FHelper{FOut};
};

// The bytes of one planar row of run-length packets: each plane one run of one value.
inline std::vector<uint8_t> PlanarRunRow(int32_t Width, const uint8_t (&Planes)[4]) {
  // Each plane is cut into runs of at most 128. A run of n >= 2 gets header 0x80 | (n - 1), and a
  // single pixel gets a one-byte literal header 0. Width 64 gives {0xBF, value} per plane, 8
  // packet bytes in all.
  std::vector<uint8_t> packets;
  for (uint8_t value : Planes) {
    for (int32_t left = Width; left > 0;) {
      const int32_t n = std::min(left, 128);
      if (n >= 2) {
        packets.push_back(uint8_t(0x80 | (n - 1)));
      } else {
        packets.push_back(0);
      }
      packets.push_back(value);
      left -= n;
    }
  }
  // The four-byte prefix counts only the packet bytes, so a 64-wide row is 4 + 8 = 12 bytes.
  std::vector<uint8_t> row(4);
  const uint32_t length = uint32_t(packets.size());
  std::memcpy(row.data(), &length, 4);
  row.insert(row.end(), packets.begin(), packets.end());
  return row;
}

inline std::vector<uint8_t> LegacyFixture() {
  using B = TLegacyFileBuilder;
  B file(64, 48);
  std::vector<uint8_t> image(12, 0);
  // The reader test expects four layers with layer 1 active, which matches these first two
  // integers.
  B::Put32(image, 0, 4);
  B::Put32(image, 4, 1);
  image[8] = 2;
  file.Block(0, image);
  // The background: 64 x 48 of B 10, G 20, R 30 from 0, 0.
  file.Block(2, B::LayerData(1, "Paper", false, 255, 0, true));
  // The bounds read as top, left, height, width, as the 16 x 8 layer at (4, 2) below shows with
  // {2, 4, 8, 16}. Planes go B, G, R, alpha, and the test reads 0x1E140A back.
  std::vector<uint8_t> normal = B::Ints({0, 0, 48, 64});
  for (int y = 0; y < 48; ++y) B::Append(normal, PlanarRunRow(64, {10, 20, 30, 255}));
  file.Block(4, normal);
  // A grouped pixel layer of 16 x 8 at (4, 2), half opaque green, Screen, locked.
  file.Block(2, B::LayerData(0, "ignored", true, 128, 4, true));
  std::vector<uint8_t> pixels = B::Ints({2, 4, 8, 16});
  // The test reads this pixel as 0x8000C800, that is alpha 128, red 0, green 200 and blue 0.
  for (int y = 0; y < 8; ++y) B::Append(pixels, PlanarRunRow(16, {0, 200, 0, 128}));
  file.Block(4, pixels);
  // The relief header holds width 16 and height 8. Each row is a 49-byte length-prefixed packet:
  // literal header 0x2F (48 bytes) followed by 16 interleaved triples. Row 5 ends in 55, which the
  // test reads at (3, 5).
  std::vector<uint8_t> relief = B::Ints({16, 8});
  for (int y = 0; y < 8; ++y) {
    std::vector<uint8_t> packets{0x2F};
    for (int x = 0; x < 16; ++x) B::Append(packets, {128, 128, uint8_t(50 + y)});
    B::Append(relief, B::Ints({int32_t(packets.size())}));
    B::Append(relief, packets);
  }
  // Blocks 10, 11 and 13 follow the grouped layer's blocks 2 and 4, and the test finds the relief,
  // the name and the colour on that layer.
  file.Block(10, relief);
  std::vector<uint8_t> name(100, 0);
  B::PutWide(name, 0, u"Grün");
  file.Block(11, name);
  // The bytes are stored as 30, 20, 10, and the test expects TLayerColor::Create(10, 20, 30).
  file.Block(13, {30, 20, 10});
  std::vector<uint8_t> group(58, 0);
  // The test expects this group, named "Folder", to be collapsed and linked to the pixel layer
  // whose block 2 set the grouped flag.
  B::PutShort(group, 4, "Folder");
  group[55] = 1;
  group[56] = 255;
  file.Block(3, group);
  // A text layer.
  file.Block(2, B::LayerData(1, "Words", false, 255, 7, false));
  // In this text record the short font name "Arial" and the line "short line" are replaced in the
  // test's reading by the wide font of block 15 and the wide lines of block 14.
  std::vector<uint8_t> text(101 + 256, 0);
  B::Put32(text, 0, 5);
  B::Put32(text, 4, 6);
  B::Put32(text, 8, 20);
  B::Put32(text, 12, 40);
  B::PutShort(text, 16, "Arial");
  text[67] = 30;
  text[68] = 2;
  text[69] = 255;
  text[70] = 1, text[71] = 2, text[72] = 3;
  text[100] = 1;
  B::PutShort(text, 101, "short line");
  file.Block(5, text);
  std::vector<uint8_t> lines(1 + 2 * 512, 0);
  lines[0] = 2;
  B::PutWide(lines, 1, u"First wide line");
  B::PutWide(lines, 513, u"Second  ");
  file.Block(14, lines);
  std::vector<uint8_t> font(200, 0);
  B::PutWide(font, 0, u"Liberation Serif");
  file.Block(15, font);
  // Guides, print settings, impasto lighting, one saved selection with RLE mask rows.
  std::vector<uint8_t> guides = B::Ints({3});
  guides.push_back(1);
  for (auto [o, p] : {std::pair{0, 12}, {1, 30}, {7, 5}}) {
    guides.push_back(uint8_t(o));
    B::Append(guides, B::Ints({p}));
  }
  file.Block(6, guides);
  std::vector<uint8_t> print(44, 0);
  print[25] = 255;
  print[43] = 255;
  // The test reads the background's R as 7, the last of these three bytes.
  print[37] = 9, print[38] = 8, print[39] = 7;
  file.Block(7, print);
  std::vector<uint8_t> impasto(21, 0);
  // Five host-order floats and a trailing byte, where the test reads the first float as
  // LightPositionX 0.5.
  const float light[5] = {0.5f, 0.25f, 2.0f, 0.6f, 0.3f};
  std::memcpy(impasto.data(), light, 20);
  impasto[20] = 1;
  file.Block(9, impasto);
  std::vector<uint8_t> selections = B::Ints({1, 0});
  std::vector<uint8_t> record(100, 0);
  B::PutWide(record, 0, u"Kept");
  B::Append(selections, record);
  // Left 3, top 4, width 8, height 2, which the test reads as TRect{3, 4, 11, 6}. The mask rows
  // that follow have no length prefix: each is {0x87, 200}, a run of 8 pixels of 200 across the
  // 8-pixel width.
  B::Append(selections, B::Ints({3, 4, 8, 2}));
  B::Append(selections, std::vector<uint8_t>(256, 0));
  for (int y = 0; y < 2; ++y) B::Append(selections, {0x87, 200});
  file.Block(12, selections);
  return file.Bytes();
}

}  // namespace velvorin::vld_testing
