// One library file of each kind put together byte by byte from the layouts, not by
// the program's updaters: the tables below say what every field is, the committed
// copies under data/ must equal them byte for byte, and the readers must take them
// as the layouts say. VELVORIN_WRITE_GOLDEN=1 writes the copies anew.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "presets/libraries/CBRReader.h"
#include "presets/libraries/GRDReader.h"
#include "presets/libraries/IMSReader.h"
#include "presets/libraries/PAPReader.h"
#include "presets/libraries/VSHReader.h"
#include "presets/libraries/tests/PresetTestSupport.h"

namespace velvorin {
namespace {

using Bytes = std::vector<uint8_t>;

struct TLayout {
  Bytes B;
  void U8(uint8_t V) { B.push_back(V); }
  void I16(int16_t V) { Raw(&V, 2); }
  void I32(int32_t V) { Raw(&V, 4); }
  void F32(float V) { Raw(&V, 4); }
  void Raw(const void* P, size_t N) { B.insert(B.end(), static_cast<const uint8_t*>(P), static_cast<const uint8_t*>(P) + N); }
  // The 8-byte header: magic, version, item count.
  void Header(const char* Magic, uint8_t Version, int32_t Count) {
    Raw(Magic, 3);
    U8(Version);
    I32(Count);
  }
  // Identifier {D1, 0x2222, 0x3333, 1..8} in its memory layout.
  void Id(uint32_t D1) {
    const TGUID id{D1, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
    Raw(&id, 16);
  }
  // A name: 255 UTF-16LE code units, zero-padded (ASCII here).
  void Name(const char* S) {
    Bytes field(510, 0);
    for (size_t i = 0; S[i]; ++i) field[2 * i] = uint8_t(S[i]);
    B.insert(B.end(), field.begin(), field.end());
  }
};

std::string DataFile(const std::string& Name) {
  return std::string(std::getenv("VELVORIN_SOURCE_DIR")) + "/presets/libraries/tests/data/" + Name;
}

// The committed copy equals the table; with VELVORIN_WRITE_GOLDEN set it is written.
std::string Golden(const std::string& Name, const Bytes& Built) {
  const std::string path = DataFile(Name);
  if (std::getenv("VELVORIN_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(Built.data()), std::streamsize(Built.size()));
  std::ifstream in(path, std::ios::binary);
  const Bytes committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(committed, Built) << Name;
  return path;
}

template <class TReader>
std::vector<typename TReader::TRecord> ReadAll(const std::string& Path) {
  TFileStream stream(Path, TFileMode::OpenRead);
  TReader reader(&stream);
  EXPECT_TRUE(reader.ReadFile()) << Path;
  return reader.FItems;
}

TGUID Id(uint32_t D1) { return TGUID{D1, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}}; }

TEST(GoldenPresetFileTest, CapturedTipsAndPapers) {
  TLayout cbr;
  cbr.Header("CBR", 50, 1);
  cbr.I32(2);  // height
  cbr.I32(3);  // width
  cbr.U8(1);   // bytes per pixel
  cbr.Id(7);
  cbr.Name("Tip");
  cbr.Raw("\x00\x40\x80\xC0\xE0\xFF", 6);  // 3 x 2 grey pixels, row after row
  const std::string tips = Golden("tips.cbr", cbr.B);
  const auto tip = ReadAll<TCapturedCBRReader>(tips);
  ASSERT_EQ(tip.size(), 1u);
  EXPECT_EQ(tip[0].Caption, "Tip");
  EXPECT_EQ(tip[0].ID, Id(7));
  EXPECT_EQ(tip[0].FilePos, 8u + 535);
  TFileStream stream(tips, TFileMode::OpenRead);
  TPaintCoreBuffer pixels = TCapturedCBRReader::ReadItemData(tip[0], stream);
  TPaintCoreBufferHolder hold(pixels);
  ASSERT_EQ(pixels.Width, 3);
  EXPECT_EQ(testing::BufferBytes(pixels), (Bytes{0x00, 0x40, 0x80, 0xC0, 0xE0, 0xFF}));

  TLayout pap;
  pap.Header("PA2", 50, 1);
  pap.I32(1);      // height
  pap.I32(2);      // width
  pap.U8(1);       // bytes per pixel
  pap.Id(8);
  pap.F32(0.5f);   // scale
  pap.U8(1);       // inverted
  pap.I16(-20);    // contrast
  pap.I16(13);     // brightness
  pap.Name("Rough");
  pap.Raw("\x10\x20", 2);
  const auto paper = ReadAll<TPaperPAPReader>(Golden("paper.pap", pap.B));
  ASSERT_EQ(paper.size(), 1u);
  EXPECT_EQ(paper[0].Caption, "Rough");
  EXPECT_EQ(paper[0].FilePos, 8u + 544);
  EXPECT_FLOAT_EQ(paper[0].Scale, 0.5f);
  EXPECT_TRUE(paper[0].Invert);
  EXPECT_EQ(paper[0].Contrast, -20);
  EXPECT_EQ(paper[0].Brightness, 13);
}

TEST(GoldenPresetFileTest, ImageStampsGradientsAndShapes) {
  TLayout ims;
  ims.Header("IMS", 40, 1);
  ims.Name("Leaves");  // the name comes first here
  ims.Id(9);
  ims.I32(1);  // height of the whole stamp
  ims.I32(4);  // width
  ims.U8(3);   // pixel format code: RGBA8
  ims.I32(1);  // segment height
  ims.I32(2);  // segment width
  ims.I32(2);  // segments
  for (uint8_t p = 0; p < 4; ++p) ims.Raw(std::array<uint8_t, 4>{uint8_t(10 * p), 1, 2, 255}.data(), 4);  // R, G, B, A
  const auto stamp = ReadAll<TImagestampIMSReader>(Golden("stamps.ims", ims.B));
  ASSERT_EQ(stamp.size(), 1u);
  EXPECT_EQ(stamp[0].Caption, "Leaves");
  EXPECT_EQ(stamp[0].FilePos, 8u + 547);
  EXPECT_EQ(stamp[0].SegmentWidth, 2);
  EXPECT_EQ(stamp[0].SegmentCount, 2);

  TLayout grd;
  grd.Header("GRD", 50, 1);
  grd.U8(2);    // type: Radial
  grd.I16(45);  // angle
  grd.U8(2);    // blend mode: Custom, so the segments are kept
  grd.I32(1);   // segment records
  grd.Id(10);
  grd.Name("Sunset");
  grd.B.insert(grd.B.end(), 24 * 24 * 3, 0x7F);  // preview
  grd.U8(1);        // segment style: Curved
  grd.F32(0);       // left
  grd.F32(0.25f);   // middle
  grd.F32(1);       // right
  for (float c : {1.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.5f}) grd.F32(c);  // left, right colours R, G, B, A
  const auto gradient = ReadAll<TGradientGRDReader>(Golden("gradients.grd", grd.B));
  ASSERT_EQ(gradient.size(), 1u);
  EXPECT_EQ(gradient[0].Caption, "Sunset");
  EXPECT_EQ(gradient[0].Data.Typ, TGradientType::Radial);
  EXPECT_EQ(gradient[0].Data.Angle, 45);
  ASSERT_EQ(gradient[0].Data.SegmentCount(), 1);
  const TGradientDataSegment& segment = gradient[0].Data.Segments->front();
  EXPECT_EQ(segment.Style, TGradientSegmentStyle::Curved);
  EXPECT_FLOAT_EQ(segment.Middle, 0.25f);
  EXPECT_FLOAT_EQ(segment.RightColor.B, 1.0f);

  TLayout vsh;
  vsh.Header("VSH", 3, 1);
  vsh.Id(11);
  vsh.Name("Arrow");
  vsh.I32(1);    // figures
  vsh.U8(255);   // colour: background
  vsh.U8(200);   // opacity
  vsh.I32(1);    // path elements
  vsh.U8(1);     // a line
  for (float v : {0.0f, 0.0f, 10.0f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}) vsh.F32(v);  // P1 to P5
  const auto shape = ReadAll<TCustomShapeVSHReader>(Golden("shapes.vsh", vsh.B));
  ASSERT_EQ(shape.size(), 1u);
  EXPECT_EQ(shape[0].Caption, "Arrow");
  ASSERT_EQ(shape[0].Data.Figures().size(), 1u);
  EXPECT_EQ(shape[0].Data.Figures()[0].Color, 255);
  ASSERT_EQ(shape[0].Data.Figures()[0].Path.size(), 1u);
}

}  // namespace
}  // namespace velvorin
