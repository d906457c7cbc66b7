// Hostile and damaged files for every reader: cut at every length, bytes flipped,
// huge counts and sizes, and a decompression bomb. Each must give a clear answer
// (a failed read, or a read that reports what it dropped), never a crash, and never
// an allocation beyond the cap below.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <random>

#include "files/events/Reader.h"
#include "files/vld/Flatten.h"
#include "files/vld/ReaderVersion4Compatibility.h"
#include "files/vld/ReaderVersion4Legacy.h"
#include "files/vld/WriterVersion4Compatability.h"
#include "testing/allocation/LargestAllocation.h"
#include "files/vld/tests/LegacyFixture.h"
#include "files/vld/tests/VLDTestSupport.h"

namespace velvorin::vld_testing {
namespace {

using velvorin::testing::LargestAllocation;
using velvorin::testing::ResetLargestAllocation;

using Bytes = std::vector<uint8_t>;

// No single allocation of a reader may exceed this, whatever the file says.
constexpr int64_t AllocationCap = int64_t(64) << 20;

// Name is also the key that FixturesReadWhole compares to pick each reader's own fixture, so it
// must match one of the strings tested there.
struct TReaderUnderTest {
  const char* Name;
  std::function<bool(const Bytes&, std::shared_ptr<ICheck>)> Read;
};

// Besides the boolean, this checks that the reader's result agrees with whether a document came
// back. A success with no document, or a document with a failure, fails the test even in the
// survival tests that ignore the return value.
template <class TReader>
bool ReadDocument(const Bytes& Bytes, std::shared_ptr<ICheck> Check) {
  TMemoryStream stream(Bytes);
  TReader reader(&stream, AllReaderOptions);
  reader.SetCheck(std::move(Check));
  bool result = false;
  auto doc = reader.ReadDocument("", "Open", 10, "Velvorin", result);
  EXPECT_EQ(result, doc != nullptr);
  return result;
}

// The check service is ignored. Only a result of Ok counts as a successful read.
bool ReadRecording(const Bytes& Bytes, std::shared_ptr<ICheck>) {
  TMemoryStream stream(Bytes);
  TEvents events;
  return TEventsReader(&events).ReadVLE(&stream, {}) == TEventsReaderResult::Ok;
}

// The reader table, in the same order and with the same names as Fixtures(). Each damaged file is
// tried by every reader, including the readers of other formats.
const TReaderUnderTest Readers[] = {
    {"version 5", ReadDocument<TReaderVersion5>},
    {"compatibility", ReadDocument<TReaderVersion4Compatibility>},
    {"legacy", ReadDocument<TReaderVersion4Legacy>},
    {"recording", ReadRecording},
};

// The offset of the data of the first block with the ID, or 0.
size_t BlockData(const Bytes& File, uint32_t Id) {
  // Starts past the 24-byte document header and walks the 8-byte block heads, jumping over each
  // block's data. 0 can mean "not found" because no block's data can start at 0. It is meant for
  // undamaged fixtures: a patched size only moves the walk, and the loop stops once fewer than 8
  // bytes remain.
  for (size_t at = 24; at + 8 <= File.size();) {
    TVLDBlockDescription5 block;
    // memcpy reads the head at any alignment. The first 8 bytes of the description are taken as
    // the ID followed by the Size.
    std::memcpy(&block, &File[at], 8);
    if (block.ID == Id) return at + 8;
    at += 8 + size_t(block.Size);
  }
  return 0;
}

// Writes in host byte order at any alignment. The caller must keep At + 4 within the file.
void Put32(Bytes& File, size_t At, uint32_t Value) { std::memcpy(&File[At], &Value, 4); }

class HostileFileTest : public VLDTest {
 protected:
  // Builds the four fixtures from one rich document: the version-5 file, the compatibility
  // writer's output, the legacy fixture and a recording of the document's events. The fake check
  // is given the same cap that the tests enforce.
  void SetUp() override {
    VLDTest::SetUp();
    // Default lighting: building light tables for every damaged copy would only cost time.
    auto doc = RichDocument(TTesselColorMode::RGB8, false);
    Version5 = SaveToMemory(*doc);
    TMemoryStream compat;
    TWriterVersion4Compatability writer(&compat, AllWriterOptions);
    writer.WriteDocument(doc.get());
    Compatibility = compat.Bytes();
    Legacy = LegacyFixture();
    TMemoryStream recording;
    TEventsWriter(doc->Events(), &doc->Events()->Protection()).WriteVLE(&recording, 3, {});
    Recording = recording.Bytes();
    Check = std::make_shared<TFakeCheck>(AllocationCap);
    // Comes last so that allocations made while building the fixtures do not count against the
    // cap.
    ResetLargestAllocation();
  }
  // Resets after each comparison, so every group of reads is measured on its own and one large
  // allocation is not blamed on later groups.
  void ExpectWithinCap(const std::string& What) {
    EXPECT_LE(LargestAllocation(), AllocationCap) << What;
    ResetLargestAllocation();
  }
  // The pointers point into this fixture's members and stay valid only for the length of the test.
  std::vector<std::pair<const char*, const Bytes*>> Fixtures() {
    return {{"version 5", &Version5}, {"compatibility", &Compatibility}, {"legacy", &Legacy},
            {"recording", &Recording}};
  }

  Bytes Version5, Compatibility, Legacy, Recording;
  std::shared_ptr<TFakeCheck> Check;
};

// Each reader must read its own undamaged file first. Otherwise the damage tests could not tell
// refusal of damage from a reader that fails on everything.
TEST_F(HostileFileTest, FixturesReadWhole) {
  for (const auto& reader : Readers) {
    // Name is a const char*, so each comparison builds a std::string to compare text instead of
    // pointers.
    const Bytes& own = reader.Name == std::string("version 5")       ? Version5
                       : reader.Name == std::string("compatibility") ? Compatibility
                       : reader.Name == std::string("legacy")        ? Legacy
                                                                     : Recording;
    EXPECT_TRUE(reader.Read(own, Check)) << reader.Name;
  }
}

TEST_F(HostileFileTest, EveryReaderSurvivesEveryTruncation) {
  for (const auto& reader : Readers)
    for (const auto& [name, fixture] : Fixtures()) {
      // Every length over the headers and first blocks, then a stride over the rest.
      for (size_t length = 0; length < fixture->size(); length += length < 2048 ? 1 : 97) {
        // Lengths 0 to 2047 are tried one by one, then every 97th: 2048, 2145, 2242 and so on. The
        // full length is never tried, since FixturesReadWhole covers it.
        const Bytes cut(fixture->begin(), fixture->begin() + std::ptrdiff_t(length));
        // The result is ignored. Only surviving the read and staying within the cap count.
        reader.Read(cut, Check);
      }
      ExpectWithinCap(std::string(reader.Name) + " on cut " + name);
    }
}

TEST_F(HostileFileTest, EveryReaderSurvivesFlippedBytes) {
  // A fixed seed makes every trial, and so every failure, repeat exactly.
  std::mt19937 random(20261212);
  // Boundary values for 32-bit fields: zero, one, the signed and unsigned limits and the 16-bit
  // limits.
  const uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFF, 65536, 30001};
  for (const auto& reader : Readers)
    for (const auto& [name, fixture] : Fixtures()) {
      for (int trial = 0; trial < 200; ++trial) {
        Bytes file = *fixture;
        // Each trial makes from one to four changes to a fresh copy of the fixture.
        const int flips = 1 + int(random() % 4);
        for (int i = 0; i < flips; ++i) {
          const size_t at = random() % file.size();
          // Half the time, a whole 4-byte extreme is written if it fits before the end; otherwise
          // a single random byte is written.
          if (random() % 2 && at + 4 <= file.size())
            Put32(file, at, extremes[random() % std::size(extremes)]);
          else
            file[at] = uint8_t(random());
        }
        reader.Read(file, Check);
      }
      ExpectWithinCap(std::string(reader.Name) + " on flipped " + name);
    }
}

// One field to corrupt: Offset is counted from the start of the data of the first block with that
// ID, and Readable is the load result that must follow.
struct TPatch {
  const char* Name;
  uint32_t Block;
  size_t Offset;
  uint32_t Value;
  bool Readable;  // the document still opens (with the damage reported)
  // 0 means no second field, so a second field can never be at offset 0 of the data.
  size_t Offset2 = 0;  // a second field set to Value, when not 0
};

TEST_F(HostileFileTest, HugeCountsAndSizesAreRefusedBeforeAllocation) {
  // "block size" uses size_t(-4), which wraps when added to the data offset: data + size_t(-4) is
  // data - 4, the size word in that block's own head.
  const TPatch patches[] = {
      {"layer count", 1001, 0, 0x7FFFFFFF, true},
      {"bitmap width", 1004, 12, 0x7FFFFFFF, false},
      {"bitmap beyond memory", 1004, 12, 30000, false, 16},
      {"negative height", 1004, 16, 0x80000000, false},
      {"text lines", 1005, 539, 0xFFFF, true},
      {"guides", 1009, 0, 0xFFFF, true},
      {"saved selections", 1011, 0, 0xFFFF, true},
      {"selection mask", 1011, 4 + 522, 0x7FFFFFFF, false},
      {"text data lines", 1111, 4, 0xFFFF, true},
      {"rows per packet 0", 1008, 10, 0, true},
      {"packed row length", 1008, 11, 0xFFFFFFFF, true},
      {"row encoding", 1008, 5, 9, true},
      {"event count", 1109, 1, 0x7FFFFFFF, true},
      {"block size", 1102, size_t(-4), 0xFFFFFFFF, true},
  };
  for (const auto& patch : patches) {
    Bytes file = Version5;
    const size_t data = BlockData(file, patch.Block);
    ASSERT_NE(data, 0u) << patch.Name;
    // Offsets 5 and 10 of block 1008 are single bytes (encoding and rows per packet), so only the
    // low byte of Value is written, 9 and 0 here.
    if (patch.Offset == 10 || patch.Offset == 5)
      file[data + patch.Offset] = uint8_t(patch.Value);
    else if (patch.Block == 1009 || patch.Block == 1011 || patch.Offset == 539 || patch.Block == 1111)
      file[data + patch.Offset] = 0xFF, file[data + patch.Offset + 1] = 0xFF;
    else
      Put32(file, data + patch.Offset, patch.Value);
    // For "bitmap beyond memory", this sets width and height both to 30000, which is 900,000,000
    // pixels.
    if (patch.Offset2) Put32(file, data + patch.Offset2, patch.Value);
    bool result = false;
    TReaderBaseMessages messages;
    // The load result must match Readable, and the cap is checked for each patch separately.
    auto doc = LoadFromMemory(file, result, AllReaderOptions, Check, &messages);
    EXPECT_EQ(result, patch.Readable) << patch.Name;
    ExpectWithinCap(patch.Name);
  }
}

TEST_F(HostileFileTest, DamagedPixelsOpenBlankAndAreReported) {
  Bytes file = Version5;
  const size_t data = BlockData(file, 1008);
  // Offset 10 of the pixel data is the rows-per-packet byte.
  file[data + 10] = 0;  // rows per packet 0 would loop for ever
  bool result = false;
  TReaderBaseMessages messages;
  auto doc = LoadFromMemory(file, result, AllReaderOptions, Check, &messages);
  ASSERT_TRUE(result);
  ASSERT_TRUE(messages.contains(TReaderBaseMessage::DamagedLayers));
  EXPECT_EQ(messages[TReaderBaseMessage::DamagedLayers], std::vector<std::string>{"Background"});
  TPixelLayer* background = doc->Layer()->GetLayer(0);
  EXPECT_TRUE(background->Options().Contains(TLayerOption::Warning));
  uint8_t white[3];
  // A layer whose pixels are dropped reads back as white, so the three channels sum to 765.
  TTesselBitmapHelper::GetPixel(*background->Pixel(), 20, 20, white);
  EXPECT_EQ(white[0] + white[1] + white[2], 3 * 255);
}

TEST_F(HostileFileTest, DamagedExifCostsOnlyTheMetadata) {
  Bytes file = Version5;
  const size_t data = BlockData(file, 1104);
  // Fills the first 8 bytes of the EXIF block's data with 0xEE.
  std::memset(&file[data], 0xEE, 8);
  bool result = false;
  TReaderBaseMessages messages;
  auto doc = LoadFromMemory(file, result, AllReaderOptions, Check, &messages);
  ASSERT_TRUE(result);
  EXPECT_TRUE(messages.contains(TReaderBaseMessage::DamagedExif));
  // All six layers of the rich document still open; only the metadata is lost.
  EXPECT_EQ(doc->Layer()->Count(), 6);
}

// A version-5 file whose events block inflates to far more than any recording.
TEST_F(HostileFileTest, DecompressionBombInEventsIsRefused) {
  // Deflates 300 chunks of 1 MiB of zeros into one stream, so the events block inflates to 300
  // MiB.
  z_stream z{};
  ASSERT_EQ(deflateInit(&z, Z_BEST_SPEED), Z_OK);
  const Bytes zeros(size_t(1) << 20, 0);
  Bytes packed(size_t(1) << 20);
  size_t used = 0;
  for (int mb = 0; mb < 300; ++mb) {
    z.next_in = const_cast<Bytef*>(zeros.data());
    z.avail_in = uInt(zeros.size());
    do {
      // The output buffer doubles whenever less than 64 KiB is free. packed.data() may move, so
      // next_out is set again on every pass.
      if (packed.size() - used < 65536) packed.resize(packed.size() * 2);
      z.next_out = packed.data() + used;
      z.avail_out = uInt(packed.size() - used);
      // The stream is finished only with the last chunk, so everything before it stays one stream.
      deflate(&z, mb == 299 ? Z_FINISH : Z_NO_FLUSH);
      // The loop repeats while input remains, and on the last chunk also while a pass filled the
      // whole output, since more output may still be pending.
      used = packed.size() - z.avail_out;
    } while (z.avail_in > 0 || (mb == 299 && z.avail_out == 0));
  }
  deflateEnd(&z);
  packed.resize(used);
  // The file stays under 4 MiB while its content inflates to 75 times that or more.
  ASSERT_LT(packed.size(), size_t(4) << 20);

  // Keeps only the 24-byte header, then appends the few blocks needed around the events block.
  Bytes file(Version5.begin(), Version5.begin() + 24);
  auto block = [&file](uint32_t Id, const Bytes& Data) {
    Bytes head(8);
    const uint32_t size = uint32_t(Data.size());
    std::memcpy(&head[0], &Id, 4);
    std::memcpy(&head[4], &size, 4);
    file.insert(file.end(), head.begin(), head.end());
    file.insert(file.end(), Data.begin(), Data.end());
  };
  // Block 1001 with 8 zero bytes: a layer count of 0 and an active layer of 0.
  block(1001, Bytes(8, 0));
  block(1108, {8, 2});
  Bytes events{2, 100, 0, 0, 0};
  events.insert(events.end(), packed.begin(), packed.end());
  block(1109, events);
  // Without a check service the bomb stops at the events cap; with one, at its budget.
  for (std::shared_ptr<ICheck> check : {std::shared_ptr<ICheck>(), std::shared_ptr<ICheck>(Check)}) {
    bool result = false;
    // Run once without a check service and once with the capped fake one. Both must open the
    // document and drop every event.
    auto doc = LoadFromMemory(file, result, AllReaderOptions, check);
    ASSERT_TRUE(result);
    EXPECT_EQ(doc->Events()->Count(), 0);
    // Without a check, the bound is the 300 MiB of the inflated data; with one, it is the cap.
    EXPECT_LE(LargestAllocation(), check ? AllocationCap : int64_t(300) << 20);
    ResetLargestAllocation();
  }
}

// One zlib row that would inflate far past its one raw row.
TEST_F(HostileFileTest, ZlibRowBombStopsAfterOneRow) {
  // An 8 x 4 RGB16 document, whose pixel block the assertion below expects to be saved with
  // encoding 2.
  auto doc = NewDocument(8, 4, TTesselColorMode::RGB16);
  doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  Bytes file = SaveToMemory(*doc);
  const size_t data = BlockData(file, 1008);
  ASSERT_EQ(file[data + 5], 2);
  // 8 MiB of zeros stand in for row 0, whose raw size is only 8 pixels.
  const Bytes zeros(size_t(8) << 20, 0);
  uLongf length = compressBound(uLong(zeros.size()));
  Bytes packed(length);
  ASSERT_EQ(compress(packed.data(), &length, zeros.data(), uLong(zeros.size())), Z_OK);
  packed.resize(length);
  // Row 0 becomes the bomb; the block size follows.
  Bytes bombed(file.begin(), file.begin() + std::ptrdiff_t(data + 11));
  const uint32_t packedLength = uint32_t(packed.size());
  bombed.insert(bombed.end(), reinterpret_cast<const uint8_t*>(&packedLength),
                reinterpret_cast<const uint8_t*>(&packedLength) + 4);
  bombed.insert(bombed.end(), packed.begin(), packed.end());
  // data - 4 is the block's size word; it is set to the new data length so that the block head
  // matches the bytes.
  Put32(bombed, data - 4, uint32_t(bombed.size() - data));
  bool result = false;
  TReaderBaseMessages messages;
  auto loaded = LoadFromMemory(bombed, result, AllReaderOptions, Check, &messages);
  ASSERT_TRUE(result);
  EXPECT_TRUE(messages.contains(TReaderBaseMessage::DamagedLayers));
  ExpectWithinCap("row bomb");
}

// Counts the text layers rendered while it lives; the renderer sizes the layer as the
// real one would for its bound, so a refused layer shows its stored size untouched.
class TCountingTextRenderer {
 public:
  // Installs a global renderer callback that counts calls and gives the layer a 4 x 4 size. The
  // destructor clears it, so only one of these may be alive at a time.
  TCountingTextRenderer() {
    TTextLayer::SetTextRenderer([this](TTextLayer& Layer) {
      ++Rendered;
      Layer.Pixel()->SetSize(4, 4, Layer.Pixel()->ColorFormat());
    });
  }
  ~TCountingTextRenderer() { TTextLayer::SetTextRenderer(nullptr); }
  int Rendered = 0;
};

// A version-5 file of the first text engine asks for its text layers to be rendered
// again; a font size of 65,535 would make a layer of gigabytes.
TEST_F(HostileFileTest, HugeTextOfAnOlderEngineKeepsItsStoredPixels) {
  // Size 1 must be rendered; size 65535 must be refused and keep its stored pixels.
  for (const uint16_t size : {uint16_t(1), uint16_t(65535)}) {
    Bytes file = Version5;
    const size_t engine = BlockData(file, 1110);
    ASSERT_NE(engine, 0u);
    // engine - 8 is the ID word of block 1110. Giving it another ID leaves the file without an
    // engine block.
    Put32(file, engine - 8, 1106);  // no engine block: the text counts as the first engine's
    const size_t text = BlockData(file, 1005);
    // Sets the two-byte field at offset 532 of the text block's data to the size.
    std::memcpy(&file[text + 532], &size, 2);
    TCountingTextRenderer renderer;
    bool result = false;
    TReaderBaseMessages messages;
    auto doc = LoadFromMemory(file, result, AllReaderOptions, Check, &messages);
    ASSERT_TRUE(result) << size;
    TPixelLayer* layer = nullptr;
    for (int32_t i = 0; i < doc->Layer()->Count(); ++i)
      if (doc->Layer()->GetLayer(i)->Style() == TLayerStyle::Text) layer = doc->Layer()->GetLayer(i);
    ASSERT_TRUE(layer);
    if (size == 1) {
      EXPECT_EQ(renderer.Rendered, 1);
      EXPECT_FALSE(messages.contains(TReaderBaseMessage::DamagedLayers));
    } else {
      EXPECT_EQ(renderer.Rendered, 0);
      EXPECT_TRUE(layer->Options().Contains(TLayerOption::Warning));
      EXPECT_EQ(messages[TReaderBaseMessage::DamagedLayers], std::vector<std::string>{layer->Name()});
      int32_t storedWidth;
      // The stored width is the int32 at offset 12 of the text block's data; a refused layer must
      // keep it.
      std::memcpy(&storedWidth, &file[text + 12], 4);
      EXPECT_EQ(layer->Pixel()->Width(), storedWidth);
    }
  }
}

// A legacy text layer of 255 lines of 255 characters at the largest size code would
// render to some 15 gigapixels.
TEST_F(HostileFileTest, HugeLegacyTextIsNotRendered) {
  using B = TLegacyFileBuilder;
  // Code 10 with one short line must render; code 255 with 255 full lines must not.
  for (const uint8_t code : {uint8_t(10), uint8_t(255)}) {
    B file(64, 48);
    file.Block(2, B::LayerData(0, "Paper", false, 255, 0, false));
    file.Block(2, B::LayerData(1, "Words", false, 255, 0, false));
    const int lines = code == 10 ? 1 : 255;
    // 101 bytes of text head, then 256 bytes per line. The font name is at 16, the size code at 67
    // and the line count at 100.
    std::vector<uint8_t> text(101 + 256 * size_t(lines), 0);
    B::PutShort(text, 16, "Arial");
    text[67] = code;
    text[100] = uint8_t(lines);
    for (int i = 0; i < lines; ++i) B::PutShort(text, 101 + 256 * size_t(i), std::string(code == 10 ? 4 : 255, 'W'));
    file.Block(5, text);
    TCountingTextRenderer renderer;
    TMemoryStream stream(file.Bytes());
    TReaderVersion4Legacy reader(&stream, AllReaderOptions);
    reader.SetCheck(Check);
    bool result = false;
    auto doc = reader.ReadDocument("", "Open", 10, "Velvorin", result);
    ASSERT_TRUE(result);
    TPixelLayer* layer = doc->Layer()->GetLayer(1);
    EXPECT_EQ(renderer.Rendered, code == 10 ? 1 : 0) << int(code);
    EXPECT_EQ(layer->Options().Contains(TLayerOption::Warning), code != 10);
    EXPECT_EQ(reader.Messages().contains(TReaderBaseMessage::DamagedLayers), code != 10);
  }
}

// Positions at the int32 limits would overflow every offset drawn from them.
TEST_F(HostileFileTest, LayerPositionsAreBoundedWhenRead) {
  Bytes file = Version5;
  const size_t bitmap = BlockData(file, 1004);
  // Top goes to the int32 minimum and left to the int32 maximum, at offsets 4 and 8 of the bitmap
  // data.
  Put32(file, bitmap + 4, 0x80000000);  // top
  Put32(file, bitmap + 8, 0x7FFFFFFF);  // left
  const size_t text = BlockData(file, 1005);
  // The text block's field at offset 4 also gets the int32 minimum.
  Put32(file, text + 4, 0x80000000);
  bool result = false;
  auto doc = LoadFromMemory(file, result, AllReaderOptions, Check);
  ASSERT_TRUE(result);
  for (int32_t i = 0; i < doc->Layer()->Count(); ++i) {
    const TFloatRect location = doc->Layer()->GetLayer(i)->Location();
    // Each position is clamped to ±ReaderMaxPosition while reading.
    EXPECT_GE(location.Top, -float(ReaderMaxPosition)) << i;
    EXPECT_LE(location.Left, float(ReaderMaxPosition)) << i;
  }
  // Flattening must succeed on the clamped positions, since their offsets no longer overflow.
  EXPECT_TRUE(FlattenDocument(*doc));

  using B = TLegacyFileBuilder;
  B legacy(64, 48);
  legacy.Block(2, B::LayerData(0, "Paper", false, 255, 0, false));
  legacy.Block(2, B::LayerData(0, "Far", false, 255, 0, false));
  // The legacy pixel block starts with top and left both at the int32 minimum.
  std::vector<uint8_t> pixels = B::Ints({int32_t(0x80000000), int32_t(0x80000000), 1, 2});
  B::Append(pixels, std::vector<uint8_t>(8, 200));
  legacy.Block(4, pixels);
  TMemoryStream stream(legacy.Bytes());
  TReaderVersion4Legacy reader(&stream, AllReaderOptions);
  auto old = reader.ReadDocument("", "Open", 10, "Velvorin", result);
  ASSERT_TRUE(result);
  // The legacy reader clamps the same way: the top comes back as -ReaderMaxPosition.
  EXPECT_EQ(old->Layer()->GetLayer(1)->Location().Top, -float(ReaderMaxPosition));
  EXPECT_TRUE(FlattenDocument(*old));
}

}  // namespace
}  // namespace velvorin::vld_testing
