// The five library file kinds: what the updaters write reads back through the
// readers, item positions, removal and renaming in place, conversion of older
// versions, and files that end early or announce more than they hold.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "presets/libraries/CBRUpdater.h"
#include "presets/libraries/GRDUpdater.h"
#include "presets/libraries/IMSUpdater.h"
#include "presets/libraries/PAPUpdater.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/VSHUpdater.h"
#include "presets/libraries/tests/PresetTestSupport.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

class PresetFileTest : public ::testing::Test {
 protected:
  // Joins a name onto the test's folder; names may include subfolders, which an insert creates.
  std::string File(const std::string& Name) { return FFolder + "/" + Name; }

  template <class TReader>
  std::vector<typename TReader::TRecord> Read(const std::string& FileName, bool* Ok = nullptr) {
    TFileStream stream(FileName, TFileMode::OpenRead);
    TReader reader(&stream);
    const bool ok = reader.ReadFile();
    if (Ok) *Ok = ok;
    return reader.FItems;
  }

  // Each test starts from an empty folder, which the temporary-file check in the failed migration
  // test relies on.
  std::string FFolder = FreshFolder("presetfile");
};

TEST_F(PresetFileTest, CapturedTipsRoundTripAndTheFirstLandsAfterTheHeader) {
  const std::string file = File("new folder/Custom Captured.cbr");  // the folder is made
  TPaintCoreBuffer a = GrayImage(7, 5, 1), b = GrayImage(3, 9, 2);
  TPaintCoreBufferHolder ha(a), hb(b);
  // FilePos points at the item's pixels: the 8-byte file header (three magic letters, version
  // byte, 32-bit count) plus the 535-byte head of an item, 543 in all.
  TCapturedCBRItem first = TCapturedCBRUpdater(file).Insert(TestId(1), "Tip", a);
  EXPECT_EQ(first.FilePos, 8u + 25 + 510);
  TCapturedCBRUpdater(file).Insert(TestId(2), "Second", b);
  const std::vector<uint8_t> bytes = FileBytes(file);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "CBR");
  // Byte 3 is the version, 50 for current captured files, and byte 4 the low byte of the count, 2
  // after two inserts.
  EXPECT_EQ(bytes[3], 50);
  EXPECT_EQ(bytes[4], 2);

  const auto items = Read<TCapturedCBRReader>(file);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Caption, "Tip");
  EXPECT_EQ(items[1].Caption, "Second");
  EXPECT_EQ(items[1].ID, TestId(2));
  EXPECT_EQ(items[1].Width, 3);
  EXPECT_EQ(items[1].Height, 9);
  TFileStream stream(file, TFileMode::OpenRead);
  // ReadItemData needs only the record and a stream on the file, so a newly opened stream reads
  // the second tip's pixels unchanged and as Gray8.
  TPaintCoreBuffer read = TCapturedCBRReader::ReadItemData(items[1], stream);
  TPaintCoreBufferHolder hr(read);
  EXPECT_EQ(read.Format, TTesselColorFormat::Gray8);
  EXPECT_EQ(BufferBytes(read), BufferBytes(b));
}

TEST_F(PresetFileTest, PapersKeepTheirAdjustmentsAndTheSecondPaperLiesWhereTheSizesSay) {
  const std::string file = File("Custom Paper.pap");
  TPaintCoreBuffer a = GrayImage(100, 100), b = GrayImage(4, 2, 9);
  TPaintCoreBufferHolder ha(a), hb(b);
  TPaperPAPUpdater(file).Insert(TestId(1), "Plain", a, 1.0f, false, 0, 0);
  const TPaperPAPItem second = TPaperPAPUpdater(file).Insert(TestId(2), "Rough", b, 0.5f, true, -20, 13);
  // The first paper ends at 8 + 544 + 10000 (header, its 544-byte head, 100 x 100 gray pixels),
  // and the second's pixels start another 544 bytes later: 11096.
  EXPECT_EQ(second.FilePos, 11096u);
  const auto items = Read<TPaperPAPReader>(file);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].FilePos, 11096u);
  EXPECT_EQ(items[1].Scale, 0.5f);
  EXPECT_TRUE(items[1].Invert);
  EXPECT_EQ(items[1].Contrast, -20);
  EXPECT_EQ(items[1].Brightness, 13);
  EXPECT_FALSE(items[0].Invert);
  TFileStream stream(file, TFileMode::OpenRead);
  TPaintCoreBuffer read = TPaperPAPReader::ReadItemData(items[1], stream);
  TPaintCoreBufferHolder hr(read);
  EXPECT_EQ(BufferBytes(read), BufferBytes(b));
}

TEST_F(PresetFileTest, ImageStampsKeepSegmentsAndPixels) {
  const std::string file = File("Custom Imagestamp.ims");
  TPaintCoreImagestamp stamp = StampImage(64, 32, 32, 32, 2, 5);
  const TImagestampIMSItem written = TImagestampIMSUpdater(file).Insert(TestId(3), "Leaves", stamp);
  // A stamp item's head is 547 bytes, so the first stamp's pixels start at 555.
  EXPECT_EQ(written.FilePos, 8u + 547);
  const auto items = Read<TImagestampIMSReader>(file);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Caption, "Leaves");
  EXPECT_EQ(items[0].Width, 64);
  EXPECT_EQ(items[0].Height, 32);
  EXPECT_EQ(items[0].SegmentWidth, 32);
  EXPECT_EQ(items[0].SegmentHeight, 32);
  EXPECT_EQ(items[0].SegmentCount, 2);
  TFileStream stream(file, TFileMode::OpenRead);
  TPaintCoreImagestamp read = TImagestampIMSReader::ReadItemData(items[0], stream);
  EXPECT_EQ(read.SegmentCount, 2);
  EXPECT_EQ(BufferBytes(read.Stamp), BufferBytes(stamp.Stamp));
  // 64 x 32 pixels at four bytes each are 8192 bytes.
  EXPECT_EQ(BufferBytes(read.Stamp).size(), 8192u);
  FreePaintCoreImagestamp(read);
  FreePaintCoreImagestamp(stamp);
}

TEST_F(PresetFileTest, StampWithoutSegmentsReadsAsNoStamp) {
  // A record with sizes but no segment count, over a stream of ones, must not yield a stamp.
  TImagestampIMSItem item;
  item.FilePos = 8;
  item.Width = 4;
  item.Height = 4;
  TMemoryStream stream(std::vector<uint8_t>(100, 1));
  const TPaintCoreImagestamp read = TImagestampIMSReader::ReadItemData(item, stream);
  EXPECT_TRUE(IsPaintCoreImagestampEmpty(read));
}

TGradientData CustomGradient() {
  // Two segments with differing styles, colours and alpha, so the round trip checks every segment
  // field.
  TGradientData g = TGradientData::Create(TGradientType::SpiralCW, -45, TGradientBlendMode::Custom);
  g.AddSegment(0, 0.25f, 0.5f, TGradientColor::Create(1, 0, 0, 1), TGradientColor::Create(0, 1, 0, 0.5f),
               TGradientSegmentStyle::Sine);
  g.AddSegment(0.5f, 0.75f, 1, TGradientColor::Create(0, 0, 1, 1), TGradientColor::Create(1, 1, 1, 0),
               TGradientSegmentStyle::SphereDec);
  return g;
}

TPaintCoreBuffer Preview() {
  // Bytes count up from 0 and wrap at 256, so a byte's value tells its original position.
  TPaintCoreBuffer p = CreatePaintCoreBuffer(24, 24, TTesselColorFormat::RGBA8);
  auto* bytes = static_cast<uint8_t*>(p.Data);
  for (int i = 0; i < 24 * 24 * 4; ++i) bytes[i] = uint8_t(i);
  return p;
}

TEST_F(PresetFileTest, GradientsRoundTripAndOnlyCustomOnesKeepTheirSegments) {
  const std::string file = File("Custom Gradient.grd");
  TPaintCoreBuffer preview = Preview();
  TPaintCoreBufferHolder hp(preview);
  TGradientData transparent = CustomGradient();
  // Only the blend mode differs from the custom gradient, so the first item shows a non-custom
  // gradient reads back as Plain with no segments.
  transparent.BlendMode = TGradientBlendMode::Transparent;
  TGradientGRDUpdater(file).Insert(TestId(1), "Fade", preview, transparent);
  TGradientGRDUpdater(file).Insert(TestId(2), "Spiral", preview, CustomGradient());
  const auto items = Read<TGradientGRDReader>(file);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Data.BlendMode, TGradientBlendMode::Plain);
  EXPECT_EQ(items[0].Data.SegmentCount(), 0);
  const TGradientData& g = items[1].Data;
  EXPECT_EQ(g.Typ, TGradientType::SpiralCW);
  EXPECT_EQ(g.Angle, -45);
  EXPECT_EQ(g.BlendMode, TGradientBlendMode::Custom);
  ASSERT_EQ(g.SegmentCount(), 2);
  EXPECT_EQ((*g.Segments)[1].Style, TGradientSegmentStyle::SphereDec);
  EXPECT_EQ((*g.Segments)[0].RightColor.A, 0.5f);
  EXPECT_EQ((*g.Segments)[1].Middle, 0.75f);
  TFileStream stream(file, TFileMode::OpenRead);
  TPaintCoreBuffer read = TGradientGRDReader::ReadItemPreview(items[1], stream);
  TPaintCoreBufferHolder hr(read);
  // The 24 x 24 RGBA preview comes back as RGB8.
  ASSERT_EQ(read.Format, TTesselColorFormat::RGB8);
  const auto bytes = BufferBytes(read);
  EXPECT_EQ(bytes[3], 4);  // the second pixel's first byte: its alpha was dropped
  // Index 5, the third byte of the second pixel, held 6 before, so each dropped alpha shifts later
  // bytes by one more.
  EXPECT_EQ(bytes[5], 6);
}

TEST_F(PresetFileTest, GradientInsertRefusesBadPreviewsWithoutTouchingTheFile) {
  const std::string file = File("Custom Gradient.grd");
  TPaintCoreBuffer preview = Preview();
  TPaintCoreBufferHolder hp(preview);
  TGradientGRDUpdater(file).Insert(TestId(1), "Kept", preview, CustomGradient());
  const auto before = FileBytes(file);
  // A preview one column short, a gradient whose segment list was released, and a gray preview:
  // the first two return an empty id, the third throws invalid_argument, and none of them changes
  // the file.
  TPaintCoreBuffer small = CreateZeroPaintCoreBuffer(23, 24, TTesselColorFormat::RGBA8);
  TPaintCoreBuffer gray = CreateZeroPaintCoreBuffer(24, 24, TTesselColorFormat::Gray8);
  TPaintCoreBufferHolder hs(small), hg(gray);
  TGradientData noList = CustomGradient();
  noList.Release();
  EXPECT_TRUE(IsEmptyId(TGradientGRDUpdater(file).Insert(TestId(2), "Small", small, CustomGradient()).ID));
  EXPECT_TRUE(IsEmptyId(TGradientGRDUpdater(file).Insert(TestId(2), "NoList", preview, noList).ID));
  EXPECT_THROW(TGradientGRDUpdater(file).Insert(TestId(2), "Gray", gray, CustomGradient()), std::invalid_argument);
  EXPECT_EQ(FileBytes(file), before);
}

// A custom shape file as the shipped ones are made: figures with paths.
std::vector<uint8_t> ShapeFile(const std::vector<std::vector<int32_t>>& Shapes, int32_t Count = -1) {
  TMemoryStream s;
  TStreamHelper h(s);
  for (char c : {'V', 'S', 'H'}) h.WriteByte(uint8_t(c));
  h.WriteByte(3);
  // A given Count writes a header count that differs from the shapes that follow.
  h.WriteInteger(Count >= 0 ? Count : int32_t(Shapes.size()));
  uint32_t n = 1;
  for (const auto& paths : Shapes) {
    h.WriteGUID(TestId(n++));
    h.WriteFixedString("Shape", PresetNameLength);
    h.WriteInteger(int32_t(paths.size()));
    for (int32_t count : paths) {
      // Every figure has colour 10 and opacity 200, and every point kind p % 9 followed by the
      // floats 0, 0.25 up to 2.25.
      h.WriteByte(10);
      h.WriteByte(200);
      h.WriteInteger(count);
      for (int32_t p = 0; p < count; ++p) {
        h.WriteByte(uint8_t(p % 9));  // 8 is outside the table
        for (int k = 0; k < 10; ++k) h.WriteSingle(float(k) / 4);
      }
    }
  }
  return s.Bytes();
}

TEST_F(PresetFileTest, CustomShapesReadFiguresAndEmptyOnes) {
  const std::string file = File("Shapes.vsh");
  // The first shape has figures of 2, 0 and 9 points; the second has no figures and reads as
  // empty.
  WriteBytes(file, ShapeFile({{2, 0, 9}, {}}));
  const auto items = Read<TCustomShapeVSHReader>(file);
  ASSERT_EQ(items.size(), 2u);
  const auto& figures = items[0].Data.Figures();
  ASSERT_EQ(figures.size(), 3u);
  EXPECT_EQ(figures[0].Color, 10);
  EXPECT_EQ(figures[0].Opacity, 200);
  EXPECT_EQ(figures[0].Path.size(), 2u);
  EXPECT_TRUE(figures[1].Path.empty());
  EXPECT_EQ(figures[2].Path[1].Kind, TVectorFigurePathKind::Line);
  // Point 8 carries kind 8 and reads as Unknown instead of failing the file.
  EXPECT_EQ(figures[2].Path[8].Kind, TVectorFigurePathKind::Unknown);
  // P5.Y is the tenth float, 9 / 4 = 2.25.
  EXPECT_EQ(figures[0].Path[0].P5.Y, 2.25f);
  EXPECT_TRUE(items[1].Data.IsEmpty());
  // FilePos lies 530 bytes into the first shape, past its id, name and figure count.
  EXPECT_EQ(items[0].FilePos, 8u + 530);
}

TEST_F(PresetFileTest, RemovedItemsStayInTheFileButAreNoLongerListed) {
  const std::string file = File("Custom Captured.cbr");
  TPaintCoreBuffer a = GrayImage(5, 5);
  TPaintCoreBufferHolder ha(a);
  std::vector<TCapturedCBRItem> written;
  for (uint32_t i = 1; i <= 3; ++i) written.push_back(TCapturedCBRUpdater(file).Insert(TestId(i), "Tip", a));
  const size_t size = FileBytes(file).size();
  // Removal keeps the file's size and its count byte at 3; the removed item is just skipped when
  // listing.
  TCapturedCBRUpdater(file).Remove(written[1].FilePos);
  const auto bytes = FileBytes(file);
  EXPECT_EQ(bytes.size(), size);
  EXPECT_EQ(bytes[4], 3);
  const auto items = Read<TCapturedCBRReader>(file);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].ID, TestId(1));
  EXPECT_EQ(items[1].ID, TestId(3));
}

TEST_F(PresetFileTest, RenamingFillsTheFieldAndDropsTrailingSpaces) {
  const std::string file = File("Custom Paper.pap");
  TPaintCoreBuffer a = GrayImage(5, 5);
  TPaintCoreBufferHolder ha(a);
  const auto item = TPaperPAPUpdater(file).Insert(TestId(1), "Old", a, 1, false, 0, 0);
  const std::string full(255, 'x');
  // A 255-character name fills the field exactly; a later shorter name replaces it and loses its
  // trailing spaces.
  TPaperPAPUpdater(file).Rename(item.FilePos, full);
  EXPECT_EQ(Read<TPaperPAPReader>(file)[0].Caption, full);
  TPaperPAPUpdater(file).Rename(item.FilePos, "Name  ");
  EXPECT_EQ(Read<TPaperPAPReader>(file)[0].Caption, "Name");
  const auto before = FileBytes(file);
  // FilePos 0 points at no item, so the rename leaves the file byte for byte unchanged.
  TPaperPAPUpdater(file).Rename(0, "Nothing");
  EXPECT_EQ(FileBytes(file), before);
}

TEST_F(PresetFileTest, LongNamesAreCutToTheFieldWithoutSplittingACharacter) {
  const std::string file = File("Custom Captured.cbr");
  TPaintCoreBuffer a = GrayImage(2, 2);
  TPaintCoreBufferHolder ha(a);
  // 254 units, then a character of two units that does not fit whole.
  const std::string name = std::string(254, 'a') + "\xF0\x9F\x8E\xA8" + "tail";
  const auto written = TCapturedCBRUpdater(file).Insert(TestId(1), name, a);
  EXPECT_EQ(written.Caption, std::string(254, 'a'));
  const auto items = Read<TCapturedCBRReader>(file);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Caption, std::string(254, 'a'));
  EXPECT_EQ(items[0].Width, 2);  // the fields after the name are intact
  // PresetNameField cuts plain text to 255 characters and leaves short names as they are.
  EXPECT_EQ(PresetNameField(std::string(300, 'b')).size(), 255u);
  EXPECT_EQ(PresetNameField("short"), "short");
}

TEST_F(PresetFileTest, InsertRefusesWhatTheReadersWouldNotRead) {
  const std::string file = File("Custom Captured.cbr");
  TPaintCoreBuffer gray = GrayImage(3, 3), rgba = CreateZeroPaintCoreBuffer(3, 3, TTesselColorFormat::RGBA8);
  TPaintCoreBuffer wide = CreateZeroPaintCoreBuffer(25001, 1, TTesselColorFormat::Gray8);
  TPaintCoreBufferHolder h1(gray), h2(rgba), h3(wide);
  TCapturedCBRUpdater(file).Insert(TestId(1), "Kept", gray);
  const auto before = FileBytes(file);
  // Each refused insert returns an empty id and leaves the file unchanged: no id, empty name, an
  // RGBA tip, a side of 25001, an empty buffer.
  EXPECT_TRUE(IsEmptyId(TCapturedCBRUpdater(file).Insert(TGUID{}, "No id", gray).ID));
  EXPECT_TRUE(IsEmptyId(TCapturedCBRUpdater(file).Insert(TestId(2), "", gray).ID));
  EXPECT_TRUE(IsEmptyId(TCapturedCBRUpdater(file).Insert(TestId(2), "Colour", rgba).ID));
  EXPECT_TRUE(IsEmptyId(TCapturedCBRUpdater(file).Insert(TestId(2), "Wide", wide).ID));
  EXPECT_TRUE(IsEmptyId(TCapturedCBRUpdater(file).Insert(TestId(2), "Empty", TPaintCoreBuffer{}).ID));
  EXPECT_EQ(FileBytes(file), before);
  // A file of another kind is never appended to.
  const std::string paper = File("Foreign.cbr");
  // A paper file under a .cbr name has another magic, so the captured updater refuses to append to
  // it.
  TPaperPAPUpdater(paper).Insert(TestId(1), "Paper", gray, 1, false, 0, 0);
  const auto foreign = FileBytes(paper);
  EXPECT_TRUE(IsEmptyId(TCapturedCBRUpdater(paper).Insert(TestId(2), "Tip", gray).ID));
  EXPECT_EQ(FileBytes(paper), foreign);
}

TEST_F(PresetFileTest, HeadersAloneWrongMagicsAndOtherVersionsAreNotRead) {
  const std::string file = File("a.cbr");
  // Each file fails ReadFile and lists nothing: only the 8-byte header with count 0, a lower-case
  // magic, version 40, or just two bytes.
  for (const auto& bytes : std::vector<std::vector<uint8_t>>{
           {'C', 'B', 'R', 50, 0, 0, 0, 0},        // exactly the header: nothing to read
           {'c', 'b', 'r', 50, 1, 0, 0, 0, 0},     // magic compared with case
           {'C', 'B', 'R', 40, 1, 0, 0, 0, 0},     // an older version
           {'C', 'B'}}) {
    WriteBytes(file, bytes);
    bool ok = true;
    EXPECT_TRUE(Read<TCapturedCBRReader>(file, &ok).empty());
    EXPECT_FALSE(ok);
  }
  // A reader without a stream fails too.
  TCapturedCBRReader none(nullptr);
  EXPECT_FALSE(none.ReadFile());
}

TEST_F(PresetFileTest, IsValidChecksMagicAndVersions) {
  const std::string file = File("a.ims");
  // IsValid with no version list rejects version 30 but accepts it when 20, 30 and 40 are passed;
  // 50, a missing file and an IMS magic for the captured reader all fail.
  WriteBytes(file, {'I', 'M', 'S', 30, 0, 0, 0, 0});
  EXPECT_FALSE(TImagestampIMSReader::IsValid(file));
  EXPECT_TRUE(TImagestampIMSReader::IsValid(file, {20, 30, 40}));
  WriteBytes(file, {'I', 'M', 'S', 50, 0, 0, 0, 0});
  EXPECT_FALSE(TImagestampIMSReader::IsValid(file, {20, 30, 40}));
  EXPECT_FALSE(TImagestampIMSReader::IsValid(File("missing.ims")));
  EXPECT_FALSE(TCapturedCBRReader::IsValid(file, {50}));
}

TEST_F(PresetFileTest, ItemsThatDoNotFitWhatRemainsEndTheListing) {
  const std::string file = File("a.cbr");
  TPaintCoreBuffer a = GrayImage(10, 10);
  TPaintCoreBufferHolder ha(a);
  TCapturedCBRUpdater(file).Insert(TestId(1), "One", a);
  TCapturedCBRUpdater(file).Insert(TestId(2), "Two", a);
  std::vector<uint8_t> bytes = FileBytes(file);
  struct Case {
    const char* What;
    std::function<void(std::vector<uint8_t>&)> Change;
    size_t Listed;
  };
  // The second item starts after the header, the first item's 535-byte head and its 100 pixels; an
  // item's bytes 0 to 3 hold its height and 4 to 7 its width, little-endian.
  const size_t second = 8 + 535 + 100;
  // Each damage ends the listing at the last whole item while ReadFile still succeeds; 0xA9, 0x61
  // turn width 10 into 25001, one past the side limit.
  const Case cases[] = {
      {"count beyond the items", [](auto& B) { B[4] = 200; }, 2},
      {"count of two billion", [](auto& B) { B[4] = 0; B[7] = 0x7F; }, 2},
      {"cut inside the second name", [&](auto& B) { B.resize(second + 100); }, 1},
      {"cut inside the second's pixels", [](auto& B) { B.pop_back(); }, 1},
      {"second height huge", [&](auto& B) { B[second + 3] = 0x7F; }, 1},
      {"second width negative", [&](auto& B) { B[second + 7] = 0xFF; }, 1},
      {"second side above 25000", [&](auto& B) { B[second + 4] = 0xA9; B[second + 5] = 0x61; }, 1},
      {"first bytes per pixel 4", [](auto& B) { B[8 + 8] = 4; }, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> changed = bytes;
    c.Change(changed);
    WriteBytes(file, changed);
    bool ok = false;
    EXPECT_EQ(Read<TCapturedCBRReader>(file, &ok).size(), c.Listed) << c.What;
    EXPECT_TRUE(ok) << c.What;
  }
}

// An append that a full disk or a kill cut short leaves bytes behind the last item, or
// a header that counts an item the file does not hold whole. The next append starts
// right after the last complete item, counts only complete items and ends the file
// with its own, so nothing listed is lost or damaged.
TEST_F(PresetFileTest, AppendsStartAfterTheLastCompleteItem) {
  TPaintCoreBuffer a = GrayImage(10, 10, 1), b = GrayImage(6, 4, 2);
  TPaintCoreBufferHolder ha(a), hb(b);
  TPaintCoreBuffer preview = Preview();
  TPaintCoreBufferHolder hp(preview);
  struct TDamage {
    const char* What;
    std::function<void(std::vector<uint8_t>&)> Change;
  };
  // Each damage hits a tips file and a gradients file holding one item each: junk after the item,
  // junk with a raised count, or a count of 90.
  const TDamage damages[] = {
      {"half an item behind the last", [](auto& B) { B.insert(B.end(), 300, 0x5C); }},
      {"a counted item cut short", [](auto& B) { B.insert(B.end(), 300, 0x5C); ++B[4]; }},
      {"a count beyond every item", [](auto& B) { B[4] = 90; }},
  };
  for (const TDamage& damage : damages) {
    const std::string tips = File("tips.cbr"), gradients = File("gradients.grd");
    // Both files are removed so each damage starts from one freshly written item.
    std::filesystem::remove(tips);
    std::filesystem::remove(gradients);
    TCapturedCBRUpdater(tips).Insert(TestId(1), "One", a);
    TGradientGRDUpdater(gradients).Insert(TestId(1), "One", preview, CustomGradient());
    const size_t tipsSize = FileBytes(tips).size(), gradientsSize = FileBytes(gradients).size();
    for (const std::string& file : {tips, gradients}) {
      std::vector<uint8_t> bytes = FileBytes(file);
      damage.Change(bytes);
      WriteBytes(file, bytes);
    }
    const TCapturedCBRItem second = TCapturedCBRUpdater(tips).Insert(TestId(2), "Two", b);
    // The second tip lands right after the first complete item, its pixels 535 head bytes past
    // that point, and the file ends after its 24 pixels, so the junk is gone.
    EXPECT_EQ(second.FilePos, tipsSize + 535) << damage.What;
    const auto items = Read<TCapturedCBRReader>(tips);
    ASSERT_EQ(items.size(), 2u) << damage.What;
    EXPECT_EQ(items[1].Caption, "Two");
    TFileStream stream(tips, TFileMode::OpenRead);
    TPaintCoreBuffer read = TCapturedCBRReader::ReadItemData(items[1], stream);
    TPaintCoreBufferHolder hr(read);
    EXPECT_EQ(BufferBytes(read), BufferBytes(b)) << damage.What;
    EXPECT_EQ(FileBytes(tips).size(), tipsSize + 535 + 24) << damage.What;
    // The count byte is 2: the complete item plus the new one.
    EXPECT_EQ(FileBytes(tips)[4], 2) << damage.What;

    TGradientGRDUpdater(gradients).Insert(TestId(2), "Two", preview, CustomGradient());
    const auto grads = Read<TGradientGRDReader>(gradients);
    ASSERT_EQ(grads.size(), 2u) << damage.What;
    EXPECT_EQ(grads[1].Data.SegmentCount(), CustomGradient().SegmentCount());
    // Both gradient items are the same size and share one 8-byte header, so the file is twice the
    // one-item size less 8.
    EXPECT_EQ(FileBytes(gradients).size(), 2 * gradientsSize - 8) << damage.What;
  }
}

// An item of another pixel width (a later or foreign writer) is passed over whole:
// the items after it are still listed, and appends go after all of them.
TEST_F(PresetFileTest, GreyItemsOfAnotherPixelWidthArePassedOver) {
  TPaintCoreBuffer a = GrayImage(10, 10, 1), c = GrayImage(4, 3, 3);
  TPaintCoreBufferHolder ha(a), hc(c);
  for (const bool paper : {false, true}) {
    const std::string file = File(paper ? "wide.pap" : "wide.cbr");
    if (paper)
      TPaperPAPUpdater(file).Insert(TestId(1), "One", a, 1, false, 0, 0);
    else
      TCapturedCBRUpdater(file).Insert(TestId(1), "One", a);
    // A copy of the first item, four bytes a pixel, under another id.
    std::vector<uint8_t> bytes = FileBytes(file);
    // Item heads are 544 bytes in paper files and 535 in captured ones; bytes 8 and 9 of the
    // copied head, the pixel width and a byte of the id, are set to 4 and 0x77.
    const size_t head = paper ? 544 : 535;
    std::vector<uint8_t> wide(bytes.begin() + 8, bytes.begin() + 8 + std::ptrdiff_t(head));
    wide[8] = 4;
    wide[9] = 0x77;
    // The copy holds 10 x 10 pixels at four bytes each, 400 bytes.
    wide.resize(head + 10 * 10 * 4, 0x42);
    bytes.insert(bytes.end(), wide.begin(), wide.end());
    bytes[4] = 2;
    WriteBytes(file, bytes);
    if (paper)
      TPaperPAPUpdater(file).Insert(TestId(3), "Three", c, 1, false, 0, 0);
    else
      TCapturedCBRUpdater(file).Insert(TestId(3), "Three", c);
    std::vector<std::string> names;
    if (paper)
      for (const auto& item : Read<TPaperPAPReader>(file)) names.push_back(item.Caption);
    else
      for (const auto& item : Read<TCapturedCBRReader>(file)) names.push_back(item.Caption);
    EXPECT_EQ(names, (std::vector<std::string>{"One", "Three"})) << file;
    // Header, item One (head + 100), the wide item (head + 400) and item Three appended after it
    // (head + 12 for 4 x 3 pixels).
    EXPECT_EQ(FileBytes(file).size(), 8 + 2 * head + 100 + 400 + head + 12) << file;
  }
}

TEST_F(PresetFileTest, PixelsOfACutOffFileComeBackAsZeros) {
  const std::string file = File("a.cbr");
  TPaintCoreBuffer a = GrayImage(10, 10, 1);
  TPaintCoreBufferHolder ha(a);
  const auto item = TCapturedCBRUpdater(file).Insert(TestId(1), "One", a);
  std::vector<uint8_t> bytes = FileBytes(file);
  // Cutting the last 50 bytes leaves half the pixels, yet the whole buffer comes back as 100
  // zeros, not partly filled.
  bytes.resize(bytes.size() - 50);
  TMemoryStream stream(bytes);
  TPaintCoreBuffer read = TCapturedCBRReader::ReadItemData(item, stream);
  TPaintCoreBufferHolder hr(read);
  EXPECT_EQ(read.Width, 10);
  EXPECT_EQ(BufferBytes(read), std::vector<uint8_t>(100, 0));
  // A record with FilePos 0 and no sizes reads as an empty buffer.
  TCapturedCBRItem removed = item;
  removed.FilePos = 0;
  removed.Width = removed.Height = 0;
  EXPECT_TRUE(IsPaintCoreBufferEmpty(TCapturedCBRReader::ReadItemData(removed, stream)));
}

TEST_F(PresetFileTest, FitOffersEveryItemAndWritesBackNamesAndIds) {
  const std::string file = File("Import.ims");
  TPaintCoreImagestamp stamp = StampImage(8, 8, 8, 8, 1);
  for (uint32_t i = 1; i <= 3; ++i) TImagestampIMSUpdater(file).Insert(TestId(i), "Stamp", stamp);
  FreePaintCoreImagestamp(stamp);
  const auto items = Read<TImagestampIMSReader>(file);
  // Removing the first stamp shows that Fit also offers removed items, with an empty id and an
  // empty name.
  TImagestampIMSUpdater(file).Remove(items[0].FilePos);
  std::vector<std::string> offered;
  TImagestampIMSUpdater(file).Fit([&](std::string& Name, TGUID& Id) {
    offered.push_back(Name + (IsEmptyId(Id) ? " removed" : ""));
    // Each name gets its offer number and id 3 becomes 9; both are written back, while the removed
    // item stays unlisted.
    Name += " " + std::to_string(offered.size());
    if (Id == TestId(3)) Id = TestId(9);
  });
  EXPECT_EQ(offered, (std::vector<std::string>{" removed", "Stamp", "Stamp"}));
  const auto after = Read<TImagestampIMSReader>(file);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].Caption, "Stamp 2");
  EXPECT_EQ(after[1].Caption, "Stamp 3");
  EXPECT_EQ(after[1].ID, TestId(9));
  // The segment count survives Fit's rewrite.
  EXPECT_EQ(after[1].SegmentCount, 1);
}

// An older captured or paper file: Height, Width, [number,] name, pixels.
std::vector<uint8_t> OldGrayFile(const char* Magic, uint8_t Version, const std::vector<uint32_t>& Numbers,
                                 int32_t Count = -1) {
  TMemoryStream s;
  TStreamHelper h(s);
  for (int i = 0; i < 3; ++i) h.WriteByte(uint8_t(Magic[i]));
  h.WriteByte(Version);
  h.WriteInteger(Count >= 0 ? Count : int32_t(Numbers.size()));
  for (uint32_t n : Numbers) {
    h.WriteInteger(2);  // height
    h.WriteInteger(3);  // width
    // Only version 40 holds a 32-bit number between width and name.
    if (Version == 40) h.WriteCardinal(n);
    h.WriteFixedString("Old " + std::to_string(n), PresetNameLength);
    // A 3 x 2 item's six pixels count up from its number, so item 8 holds 8 to 13.
    for (int p = 0; p < 6; ++p) h.WriteByte(uint8_t(n + p));
  }
  return s.Bytes();
}

TEST_F(PresetFileTest, MigrationConvertsOlderGrayFiles) {
  const std::string captured = File("Old.cbr");
  WriteBytes(captured, OldGrayFile("CBR", 40, {7, 8}));
  // Version 40 items carry a number and their migrated id is expected to be the same fixed value
  // on every run, while version 30 papers have none and receive fresh random ids.
  TCapturedCBRUpdater::Migrate(captured);
  auto items = Read<TCapturedCBRReader>(captured);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(IdToString(items[0].ID), "{722582D5-077E-4178-B1FD-374507000000}");
  EXPECT_EQ(items[1].Caption, "Old 8");
  TFileStream stream(captured, TFileMode::OpenRead);
  TPaintCoreBuffer pixels = TCapturedCBRReader::ReadItemData(items[1], stream);
  TPaintCoreBufferHolder hp(pixels);
  EXPECT_EQ(BufferBytes(pixels), (std::vector<uint8_t>{8, 9, 10, 11, 12, 13}));

  const std::string paper = File("Old.pap");
  WriteBytes(paper, OldGrayFile("PA2", 30, {1, 2}));
  TPaperPAPUpdater::Migrate(paper);
  const auto papers = Read<TPaperPAPReader>(paper);
  ASSERT_EQ(papers.size(), 2u);
  EXPECT_FALSE(papers[0].ID == papers[1].ID);  // fresh random ids
  // Migrated papers get scale 1, contrast 0 and no inversion.
  EXPECT_EQ(papers[1].Scale, 1.0f);
  EXPECT_EQ(papers[1].Contrast, 0);
  EXPECT_FALSE(papers[1].Invert);
  EXPECT_EQ(papers[1].Width, 3);

  // A current file is left alone.
  const auto current = FileBytes(captured);
  // Migrate leaves a current file untouched and creates no file for a missing path.
  TCapturedCBRUpdater::Migrate(captured);
  EXPECT_EQ(FileBytes(captured), current);
  TCapturedCBRUpdater::Migrate(File("missing.cbr"));
  EXPECT_FALSE(std::filesystem::exists(File("missing.cbr")));
}

TEST_F(PresetFileTest, FailedMigrationKeepsTheFileAndLeavesNoTemporaryFile) {
  const std::string file = File("Broken.cbr");
  // The header counts three items but holds one, so Migrate throws EReadError, the file keeps its
  // bytes and the folder holds only that file.
  const auto bytes = OldGrayFile("CBR", 40, {1}, 3);  // says three, holds one
  WriteBytes(file, bytes);
  EXPECT_THROW(TCapturedCBRUpdater::Migrate(file), EReadError);
  EXPECT_EQ(FileBytes(file), bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FFolder), {}), 1);
}

TEST_F(PresetFileTest, MigrationConvertsOlderStampsGradientsAndShapes) {
  // Image stamps 30: name, number, Height, Width, segment height, width, count, pixels.
  TMemoryStream ims;
  TStreamHelper h(ims);
  for (char c : {'I', 'M', 'S'}) h.WriteByte(uint8_t(c));
  h.WriteByte(30);
  h.WriteInteger(1);
  h.WriteFixedString("Stamp", PresetNameLength);
  // Number 5, height 1, width 2, segment height 1, segment width 1, count 2; the 8 pixel bytes are
  // 1 x 2 pixels at four bytes each.
  for (int32_t v : {5, 1, 2, 1, 1, 2}) h.WriteInteger(v);
  for (int p = 0; p < 8; ++p) h.WriteByte(uint8_t(p));
  WriteBytes(File("Old.ims"), ims.Bytes());
  TImagestampIMSUpdater::Migrate(File("Old.ims"));
  const auto stamps = Read<TImagestampIMSReader>(File("Old.ims"));
  ASSERT_EQ(stamps.size(), 1u);
  EXPECT_EQ(IdToString(stamps[0].ID), "{9646CDB8-7A07-4DD5-8FEC-B53405000000}");
  EXPECT_EQ(stamps[0].Width, 2);
  EXPECT_EQ(stamps[0].SegmentCount, 2);
  EXPECT_EQ(FileBytes(File("Old.ims"))[8 + 526 + 8], 3);  // the colour format byte

  // Gradients 40: the current head without id, a number, then the rest.
  TMemoryStream grd;
  TStreamHelper g(grd);
  for (char c : {'G', 'R', 'D'}) g.WriteByte(uint8_t(c));
  g.WriteByte(40);
  g.WriteInteger(1);
  g.WriteByte(2);
  g.WriteWord(90);
  g.WriteByte(2);
  g.WriteInteger(1);
  g.WriteCardinal(3);
  g.WriteFixedString("Old gradient", PresetNameLength);
  // 1728 bytes are a 24 x 24 preview at three bytes a pixel, followed by one segment of a byte and
  // eleven floats.
  for (int i = 0; i < 1728; ++i) g.WriteByte(0);
  g.WriteByte(1);
  for (int i = 0; i < 11; ++i) g.WriteSingle(0.5f);
  WriteBytes(File("Old.grd"), grd.Bytes());
  TGradientGRDUpdater::Migrate(File("Old.grd"));
  const auto gradients = Read<TGradientGRDReader>(File("Old.grd"));
  ASSERT_EQ(gradients.size(), 1u);
  EXPECT_EQ(IdToString(gradients[0].ID), "{0375A428-E9BB-4872-906C-5E5203000000}");
  // The old header's type and angle and its one custom segment survive conversion.
  EXPECT_EQ(gradients[0].Data.Typ, TGradientType::Radial);
  EXPECT_EQ(gradients[0].Data.Angle, 90);
  ASSERT_EQ(gradients[0].Data.SegmentCount(), 1);
  EXPECT_EQ((*gradients[0].Data.Segments)[0].Style, TGradientSegmentStyle::Curved);

  // Custom shapes 2: a number where the id now stands.
  std::vector<uint8_t> shapes = ShapeFile({{1, 2}});
  shapes[3] = 2;
  // Twelve of the id's sixteen bytes are cut, leaving a four-byte field at offset 8 that is set to
  // the number 4, as version 2 stores it.
  shapes.erase(shapes.begin() + 8 + 4, shapes.begin() + 8 + 16);
  shapes[8] = 4;
  shapes[9] = shapes[10] = shapes[11] = 0;
  WriteBytes(File("Old.vsh"), shapes);
  TCustomShapeVSHUpdater::Migrate(File("Old.vsh"));
  const auto converted = Read<TCustomShapeVSHReader>(File("Old.vsh"));
  ASSERT_EQ(converted.size(), 1u);
  EXPECT_EQ(IdToString(converted[0].ID), "{821F7958-2D17-43B7-A5E6-B38204000000}");
  EXPECT_EQ(converted[0].Data.Figures().size(), 2u);
  EXPECT_EQ(converted[0].Data.Figures()[1].Path.size(), 2u);
}

TEST_F(PresetFileTest, ShapeUpdaterNeedsAnExistingFile) {
  // Unlike the captured updater, which makes its file and folder on insert, the shape updater
  // throws EFOpenError for a missing file.
  EXPECT_THROW(TCustomShapeVSHUpdater(File("missing.vsh")), EFOpenError);
  const std::string file = File("Shapes.vsh");
  WriteBytes(file, ShapeFile({{1}, {2}}));
  const auto items = Read<TCustomShapeVSHReader>(file);
  // Renaming the second shape and then removing the first leaves one listed shape with the new
  // name and its two-point path.
  TCustomShapeVSHUpdater(file).Rename(items[1].FilePos, "Renamed");
  TCustomShapeVSHUpdater(file).Remove(items[0].FilePos);
  const auto after = Read<TCustomShapeVSHReader>(file);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].Caption, "Renamed");
  EXPECT_EQ(after[0].Data.Figures()[0].Path.size(), 2u);
}

}  // namespace
}  // namespace velvorin
