// Files put together byte by byte from the format's layouts, not by the program's own
// writers: a version-5 document with raw rows, the same with run-length rows, a
// version-4 compatibility file and a recording. Each table below says what every
// field is; the committed copies under data/ must equal them byte for byte (so a
// change of a table is a change of the golden file), and the program's readers must
// take them as the layouts say. VELVORIN_WRITE_GOLDEN=1 writes the copies anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/events/Reader.h"
#include "files/events/UnknownItem.h"
#include "files/vld/FileLoader.h"
#include "files/vld/ReaderVersion4Legacy.h"
#include "files/vld/tests/VLDTestSupport.h"
#include "services/Hash.h"

namespace velvorin::vld_testing {
namespace {

using Bytes = std::vector<uint8_t>;

struct TLayout {
  Bytes B;
  void U8(uint8_t V) { B.push_back(V); }
  void U16(uint16_t V) { Raw(&V, 2); }
  void U32(uint32_t V) { Raw(&V, 4); }
  void I32(int32_t V) { Raw(&V, 4); }
  void Text(const char* S) { Raw(S, std::strlen(S)); }
  void Raw(const void* P, size_t N) { B.insert(B.end(), static_cast<const uint8_t*>(P), static_cast<const uint8_t*>(P) + N); }
  void Append(const Bytes& More) { B.insert(B.end(), More.begin(), More.end()); }
  // A fixed text field: 256 UTF-16LE code units, zero-padded (ASCII names only here).
  void Fixed(const char* S) {
    Bytes field(512, 0);
    for (size_t i = 0; S[i]; ++i) field[2 * i] = uint8_t(S[i]);
    Append(field);
  }
  // A block: its uint32 id, its uint32 data size, its data.
  void Block(uint32_t ID, const Bytes& Data) {
    U32(ID);
    U32(uint32_t(Data.size()));
    Append(Data);
  }
};

std::string DataFile(const std::string& Name) {
  return std::string(std::getenv("VELVORIN_SOURCE_DIR")) + "/files/vld/tests/data/" + Name;
}

// The committed copy equals the table; with VELVORIN_WRITE_GOLDEN set it is written.
void ExpectGolden(const std::string& Name, const Bytes& Built) {
  const std::string path = DataFile(Name);
  if (std::getenv("VELVORIN_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(Built.data()), std::streamsize(Built.size()));
  std::ifstream in(path, std::ios::binary);
  const Bytes committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(committed, Built) << Name;
}

// The picture of every document here: 4 x 2 RGB8, row 0 four pixels of B 1, G 2, R 3,
// row 1 alternating (10, 20, 30) and (40, 50, 60).
const uint8_t Row0[12] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
const uint8_t Row1[12] = {10, 20, 30, 40, 50, 60, 10, 20, 30, 40, 50, 60};

// Header and property blocks of the version-5 document.
Bytes Version5Properties(bool Version4Header) {
  TLayout f;
  f.Text("VLD");
  if (Version4Header) {
    f.U8(4);           // version
    f.U32(2);          // height first in a version-4 header
    f.U32(4);          // width
    f.U32(72);         // dpi
    f.U32(2);          // mode, as the compatibility writer stores it
    f.U32(0x636F6D70);  // the compatibility tag, "pmoc"
  } else {
    f.U8(5);   // version
    f.U32(4);  // document width
    f.U32(2);  // document height
    f.U32(72);  // resolution
    f.U32(0);   // colour mode 0: 8-bit channels
    f.U32(0);   // reserved
  }
  TLayout info;
  info.I32(1);  // number of layers
  info.I32(0);  // active layer
  f.Block(1001, info.B);
  TLayout general;
  general.U8(0);    // kind 0: the background layer
  general.I32(0);   // layer id
  general.I32(-1);  // no group
  general.Fixed("Paper");
  general.U32(1);    // flags: visible
  general.U8(255);  // opacity
  general.U8(0);    // blend mode: Blend
  f.Block(1003, general.B);
  TLayout bitmap;
  bitmap.I32(0);  // layer id
  bitmap.I32(0);  // top
  bitmap.I32(0);  // left
  bitmap.I32(4);  // width
  bitmap.I32(2);  // height
  bitmap.U8(1);   // format RGB8
  bitmap.U8(0);   // no impasto
  f.Block(1004, bitmap.B);
  return f.B;
}

// The pixel-data block of the layer: raw rows, or run-length rows of 3-byte pixels.
Bytes PixelData(uint8_t Encoding) {
  TLayout d;
  d.I32(0);     // owner: layer id 0
  d.U8(1);      // format RGB8
  d.U8(Encoding);
  d.U32(24);    // data size: 4 x 2 x 3 bytes before encoding
  d.U8(1);      // one row per packet
  if (Encoding == 0) {
    d.Raw(Row0, 12);
    d.Raw(Row1, 12);
  } else {
    d.U32(4);                      // row 0: one run ...
    d.Append({0x83, 1, 2, 3});     // ... of four pixels (1, 2, 3)
    d.U32(16);                     // row 1: four single-pixel literals
    d.Append({0x00, 10, 20, 30, 0x00, 40, 50, 60, 0x00, 10, 20, 30, 0x00, 40, 50, 60});
  }
  TLayout f;
  f.Block(1008, d.B);
  return f.B;
}

Bytes Version5File(uint8_t Encoding) {
  Bytes f = Version5Properties(false);
  const Bytes data = PixelData(Encoding);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

// The compatibility file: the version-5 blocks behind the tagged version-4 header,
// then the legacy blocks 0 and 2 after the properties and block 4 after the data.
Bytes CompatibilityFile() {
  TLayout f;
  f.Append(Version5Properties(true));
  TLayout image;
  image.I32(1);                 // layers
  image.I32(0);                 // active layer
  image.U8(2);                  // rows run-length coded
  image.Append({255, 255, 255});  // background R, G, B
  f.Block(0, image.B);
  TLayout layer;
  layer.U8(0);  // pixel layer
  Bytes name(51, 0);
  name[0] = 10;
  std::memcpy(&name[1], "Background", 10);
  layer.Append(name);
  layer.Append({0, 0, 255, 255, 0, 255, 255, 255, 0});  // not grouped, -, visible, opacity, blend, locks, -
  f.Block(2, layer.B);
  f.Append(PixelData(1));
  TLayout normal;
  normal.I32(0);  // top
  normal.I32(0);  // left
  normal.I32(2);  // height
  normal.I32(4);  // width
  // Each row in four planes of four bytes (B, G, R, then 255), run-length coded with
  // one-byte pixels.
  normal.U32(8);
  normal.Append({0x83, 1, 0x83, 2, 0x83, 3, 0x83, 255});
  normal.U32(26);
  normal.Append({0x00, 10, 0x00, 40, 0x00, 10, 0x00, 40, 0x00, 20, 0x00, 50, 0x00, 20, 0x00, 50, 0x00, 30, 0x00, 60,
                 0x00, 30, 0x00, 60, 0x83, 255});
  f.Block(4, normal.B);
  return f.B;
}

void ExpectThePicture(TDocumentData& Doc) {
  ASSERT_EQ(Doc.Width(), 4);
  ASSERT_EQ(Doc.Height(), 2);
  ASSERT_EQ(Doc.Layer()->Count(), 1);
  TTesselBitmap& pixels = *Doc.Layer()->GetLayer(0)->Pixel();
  ASSERT_EQ(pixels.ColorFormat(), TTesselColorFormat::RGB8);
  uint8_t rows[24];
  TTesselBitmapHelper::ReadRect(pixels, 0, 0, 4, 2, rows);
  EXPECT_EQ(Bytes(rows, rows + 12), Bytes(Row0, Row0 + 12));
  EXPECT_EQ(Bytes(rows + 12, rows + 24), Bytes(Row1, Row1 + 12));
}

TEST_F(VLDTest, GoldenDocumentsReadAsTheirLayoutsSay) {
  const struct {
    const char* Name;
    Bytes File;
    TFileLoaderVersion Version;
  } files[] = {{"raw.vld", Version5File(0), TFileLoaderVersion::Version5},
               {"run-length.vld", Version5File(1), TFileLoaderVersion::Version5},
               {"compatibility.vld", CompatibilityFile(), TFileLoaderVersion::Version4Compatibility}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.Name);
    ExpectGolden(f.Name, f.File);
    TFileLoader loader(DataFile(f.Name), AllReaderOptions);
    std::unique_ptr<TDocumentData> doc;
    ASSERT_TRUE(loader.LoadDocument(doc, "Open", 10, "Velvorin"));
    EXPECT_EQ(loader.Version(), f.Version);
    EXPECT_EQ(doc->Layer()->GetLayer(0)->Name(), "Paper");
    ExpectThePicture(*doc);
  }
  // The legacy reader takes the compatibility file's own blocks 0, 2 and 4.
  TMemoryStream stream(CompatibilityFile());
  TReaderVersion4Legacy legacy(&stream, AllReaderOptions);
  bool result = false;
  auto flat = legacy.ReadDocument("", "Open", 10, "Velvorin", result);
  ASSERT_TRUE(result);
  EXPECT_EQ(flat->Layer()->GetLayer(0)->Name(), "Background");
  ExpectThePicture(*flat);
}

// A recording: header, information record, protection, history count and one item of
// a kind this program has not registered, kept as it was stored.
TEST(GoldenRecordingTest, RecordingReadsAsItsLayoutSays) {
  TLayout f;
  f.Text("VLE");
  f.U8(1);   // header version
  f.I32(3);  // records after the information record
  TLayout info;
  info.U8(2);     // record format version
  info.U8(8);     // creator
  info.U8(0);     // not protected
  info.U8(0);     // not compressed
  info.U8(0x5A);  // scrambling key
  const uint32_t infoHash = SuperFastHash(info.B.data(), 5);
  info.U32(infoHash);
  f.Append(info.B);
  // Protection record (kind 3, 26 bytes): fillers 0, nothing enabled, the two hashes.
  Bytes protection(26, 0);
  const uint32_t inverted = ~infoHash;
  std::memcpy(&protection[6], &inverted, 4);
  const uint32_t inner = SuperFastHash(protection.data(), 22);
  std::memcpy(&protection[22], &inner, 4);
  const uint32_t outer = SuperFastHash(protection.data() + 4, 22);
  std::memcpy(&protection[0], &outer, 4);
  f.U8(3);
  f.I32(26);
  f.Append(protection);
  f.U8(4);  // history count record
  f.I32(4);
  f.I32(17);
  // Item record (kind 2), scrambled with the key: id 1041, 4 payload bytes (no properties).
  TLayout item;
  item.I32(1041);
  item.I32(4);
  item.I32(0);
  f.U8(2);
  f.I32(int32_t(item.B.size()));
  for (uint8_t b : item.B) f.U8(b ^ 0x5A);
  const std::string path = DataFile("recording.vle");
  ExpectGolden("recording.vle", f.B);

  TEvents events;
  TEventsReader reader(&events);
  ASSERT_EQ(reader.ReadVLE(path, {}), TEventsReaderResult::Ok);
  EXPECT_EQ(reader.HistoryCount(), 17);
  EXPECT_EQ(events.Protection().Kind(), TEventsProtectionKind::None);
  ASSERT_EQ(events.Count(), 1);
  auto* unknown = dynamic_cast<TUnknownEventsItem*>(events.GetItem(0));
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->ID(), 1041);
  EXPECT_EQ(unknown->Bytes(), (Bytes{0, 0, 0, 0}));
}

}  // namespace
}  // namespace velvorin::vld_testing
