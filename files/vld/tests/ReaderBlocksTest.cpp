// The reader's rules for single blocks, on files put together block by block.
#include <gtest/gtest.h>

#include <cstring>

#include "files/vld/WriterVersion5Blocks.h"
#include "files/vld/tests/VLDTestSupport.h"

namespace velvorin::vld_testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds version-5 test files: a 40 x 30 header at resolution 72, of which only the first 24 bytes
// of TVLDFileHeader5 are copied, followed by blocks written as ID, size and data in host byte
// order.
class TFileBuilder {
 public:
  explicit TFileBuilder(uint32_t Mode = 0) {
    TVLDFileHeader5 header;
    header.DocumentWidth = 40;
    header.DocumentHeight = 30;
    header.Resolution = 72;
    header.ColorMode = Mode;
    FBytes.assign(reinterpret_cast<uint8_t*>(&header), reinterpret_cast<uint8_t*>(&header) + 24);
  }
  // Returns *this so blocks can be chained in file order.
  TFileBuilder& Block(uint32_t Id, const Bytes& Data) {
    Put(Id);
    Put(uint32_t(Data.size()));
    FBytes.insert(FBytes.end(), Data.begin(), Data.end());
    return *this;
  }
  // Block 1003 of a layer.
  TFileBuilder& Layer(uint8_t Kind, int32_t Id, int32_t Group, const std::string& Name, uint32_t Flags = 1) {
    // The 527-byte record holds the kind at 0, the ID at 1, the group at 5, the fixed name at 9
    // and the flags at 521.
    Bytes data(527, 0);
    data[0] = Kind;
    std::memcpy(&data[1], &Id, 4);
    std::memcpy(&data[5], &Group, 4);
    vld::PutFixedText(&data[9], Name);
    std::memcpy(&data[521], &Flags, 4);
    data[525] = 255;
    return Block(1003, data);
  }
  const Bytes& Bytes_() const { return FBytes; }

 private:
  void Put(uint32_t V) { FBytes.insert(FBytes.end(), reinterpret_cast<uint8_t*>(&V), reinterpret_cast<uint8_t*>(&V) + 4); }
  Bytes FBytes;
};

Bytes Ints(std::initializer_list<int32_t> Values) {
  Bytes b;
  for (int32_t v : Values) b.insert(b.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4);
  return b;
}

TEST_F(VLDTest, UnknownBlocksAreSkippedAndShortTailsIgnored) {
  TFileBuilder file;
  // Block 4242 is unknown and skipped. The 5 trailing bytes are too few for an 8-byte block header
  // and are ignored.
  file.Block(1001, Ints({1, 0})).Block(4242, Bytes(13, 7)).Layer(0, 0, -1, "Back");
  Bytes bytes = file.Bytes_();
  bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
  bool result = false;
  auto doc = LoadFromMemory(bytes, result);
  ASSERT_TRUE(result);
  EXPECT_EQ(doc->Layer()->Count(), 1);
}

TEST_F(VLDTest, LayerInformationOfWrongSizeStopsTheRead) {
  TFileBuilder file;
  // A 9-byte block 1001 makes LoadFromMemory return null and set result to false.
  file.Block(1001, Bytes(9, 0)).Layer(0, 0, -1, "Back");
  bool result = true;
  EXPECT_FALSE(LoadFromMemory(file.Bytes_(), result));
  EXPECT_FALSE(result);
}

TEST_F(VLDTest, UnknownLayerKindIsLeftOutAndItsBlocksAreNotFound) {
  TFileBuilder file;
  Bytes color = Ints({5});
  color.insert(color.end(), {1, 2, 3});
  // The layer of kind 5 is dropped, so block 1007 for ID 5 finds no layer and only one layer
  // remains, although block 1001 announced two.
  file.Block(1001, Ints({2, 0})).Layer(0, 0, -1, "Back").Layer(5, 5, -1, "Odd").Block(1007, color);
  bool result = false;
  auto doc = LoadFromMemory(file.Bytes_(), result);
  ASSERT_TRUE(result);
  EXPECT_EQ(doc->Layer()->Count(), 1);
}

TEST_F(VLDTest, WaitingLayersJoinTheNextGroupWhateverTheirGroupField) {
  TFileBuilder file;
  file.Block(1001, Ints({4, 0}))
      .Layer(1, 0, 7, "A")
      .Layer(1, 1, -1, "Free")
      .Layer(1, 2, 7, "B")
      .Layer(3, 3, -1, "G", vld::FlagVisible | vld::FlagGroup);
  bool result = false;
  auto doc = LoadFromMemory(file.Bytes_(), result);
  ASSERT_TRUE(result);
  auto* group = dynamic_cast<TGroupLayer*>(doc->Layer()->GetLayer(3));
  ASSERT_TRUE(group);
  // A and B name group 7, not G's ID 3, yet both join G, the latest first. Free, whose group field
  // is -1, stays without a master.
  EXPECT_EQ(group->LinkedLayers(),
            (std::vector<TPixelLayer*>{doc->Layer()->GetLayer(2), doc->Layer()->GetLayer(0)}));
  EXPECT_EQ(doc->Layer()->GetLayer(1)->Master(), nullptr);
}

TEST_F(VLDTest, EventVersionGatesTheEventData) {
  TEvents events;
  events.Add(NewDocumentItem("Doc", 3, 2));
  TMemoryStream items;
  TEventsWriter::WriteItem(events.GetItem(0), &items);
  Bytes data{0, 1, 0, 0, 0};
  data.insert(data.end(), items.Bytes().begin(), items.Bytes().end());
  struct TCase {
    Bytes Version;
    TReaderBaseOptions Options;
    int32_t Count;
    bool Unsupported, Creator;
  };
  // Version bytes {8, 2} keep the event. {8, 3} drops it and reports UnsupportedEvents only with
  // the reader options on. {7, 2} keeps it but reports UnsupportedCreator.
  const TCase cases[] = {{{8, 2}, AllReaderOptions, 1, false, false},
                         {{8, 3}, AllReaderOptions, 0, true, false},
                         {{7, 2}, AllReaderOptions, 1, false, true},
                         {{8, 3}, TReaderBaseOptions{}, 0, false, false}};
  for (const auto& c : cases) {
    TFileBuilder file;
    file.Block(1001, Ints({1, 0})).Layer(0, 0, -1, "Back").Block(1108, c.Version).Block(1109, data);
    bool result = false;
    TReaderBaseMessages messages;
    auto doc = LoadFromMemory(file.Bytes_(), result, c.Options, nullptr, &messages);
    ASSERT_TRUE(result);
    EXPECT_EQ(doc->Events()->Count(), c.Count);
    EXPECT_EQ(messages.contains(TReaderBaseMessage::UnsupportedEvents), c.Unsupported);
    EXPECT_EQ(messages.contains(TReaderBaseMessage::UnsupportedCreator), c.Creator);
  }
}

TEST_F(VLDTest, ShortTextExtensionChangesOnlyStrikeOutAndUnderline) {
  Bytes text = Ints({0, 0, 0, 10, 10});
  text.resize(541 + 512, 0);
  text[539] = 1;
  Bytes ex = Ints({0});
  ex.insert(ex.end(), {1, 1});
  TFileBuilder file;
  file.Block(1001, Ints({1, 0})).Layer(2, 0, -1, "T").Block(1005, text).Block(1014, ex).Block(1110, Bytes(9, 2));
  bool result = false;
  auto doc = LoadFromMemory(file.Bytes_(), result);
  ASSERT_TRUE(result);
  auto* layer = static_cast<TTextLayer*>(doc->Layer()->GetLayer(0));
  // After blocks 1014 and 1110 the font options are exactly StrikeOut and Underline, and the
  // leading stays 100.
  EXPECT_EQ(layer->FontOptions(), (TLayerFontOptions{TLayerFontOption::StrikeOut, TLayerFontOption::Underline}));
  EXPECT_EQ(layer->FontLeading(), 100);
}

TEST_F(VLDTest, BitmapBlockWithoutSizeTakesTheDocumentSizeAndWarns) {
  Bytes bitmap = Ints({0, 3, 4, 0, 9});
  bitmap.insert(bitmap.end(), {2, 0});
  TFileBuilder file;
  // With no usable size in block 1004 the layer takes the document's 40-pixel width and is marked
  // Warning.
  file.Block(1001, Ints({1, 0})).Layer(1, 0, -1, "P").Block(1004, bitmap);
  bool result = false;
  auto doc = LoadFromMemory(file.Bytes_(), result);
  ASSERT_TRUE(result);
  TPixelLayer* layer = doc->Layer()->GetLayer(0);
  EXPECT_EQ(layer->Pixel()->Width(), 40);
  EXPECT_TRUE(layer->Options().Contains(TLayerOption::Warning));
}

TEST_F(VLDTest, ColorModesOneAndTwoReadAsEightBit) {
  for (uint32_t mode : {1u, 2u}) {
    TFileBuilder file(mode);
    file.Block(1001, Ints({1, 0})).Layer(0, 0, -1, "Back");
    bool result = false;
    auto doc = LoadFromMemory(file.Bytes_(), result);
    ASSERT_TRUE(result);
    EXPECT_EQ(doc->Mode(), TTesselColorMode::RGB8);
  }
  // A mode-4 header with no blocks after it fails to load.
  TFileBuilder four(4);
  bool result = true;
  EXPECT_FALSE(LoadFromMemory(four.Bytes_(), result));
}

TEST_F(VLDTest, ThumbnailSizes) {
  // The longer side becomes 128 and the shorter is scaled to the nearest whole number: 1.28 gives
  // 1, 12.8 gives 13, and 64 x 32 is scaled up to 128 x 64.
  EXPECT_EQ(ThumbnailSize(1000, 10), (TSize{128, 1}));
  EXPECT_EQ(ThumbnailSize(64, 32), (TSize{128, 64}));
  EXPECT_EQ(ThumbnailSize(30, 300), (TSize{13, 128}));
}

}  // namespace
}  // namespace velvorin::vld_testing
