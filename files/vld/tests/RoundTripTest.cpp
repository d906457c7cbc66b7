/*
 * Checks that documents written by the version-5 writer come back unchanged, in 8-bit and 16-bit
 * colour modes, through memory and through files on disk. The cases cover rows with and without
 * compression, rows that do not pack, and event kinds the program cannot interpret. Loaded and
 * original documents are compared through Describe, so every part Describe covers must match
 * exactly. Other tests inspect the written bytes directly. They walk the blocks after the 24-byte
 * header, each an 8-byte id and size followed by its payload, to check which blocks are written,
 * the stored active-selection index, the thumbnail pixels and the memory asked of the check
 * callback.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "document/operations/Renderer.h"
#include "files/events/UnknownItem.h"
#include "files/vld/FileLoader.h"
#include "files/vld/FileSaver.h"
#include "files/vld/TypesVersion5.h"
#include "files/vld/tests/VLDTestSupport.h"
#include "tessel/BackBuffer.h"

namespace velvorin::vld_testing {
namespace {

// Parameterised on the document colour mode and instantiated below for RGB8 and RGB16.
class VLDRoundTrip : public VLDTest, public ::testing::WithParamInterface<TTesselColorMode> {};

TEST_P(VLDRoundTrip, EveryPartOfTheDocumentComesBack) {
  auto original = RichDocument(GetParam());
  const std::vector<uint8_t> bytes = SaveToMemory(*original);
  bool result = false;
  TReaderBaseMessages messages;
  // Collects the reader's warnings; a clean round trip must leave the set empty.
  auto loaded = LoadFromMemory(bytes, result, AllReaderOptions, nullptr, &messages);
  ASSERT_TRUE(result);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Describe(*loaded), Describe(*original));
  EXPECT_TRUE(messages.empty());
  // The long line was cut in the text block but comes back whole from the text data.
  auto* text = static_cast<TTextLayer*>(loaded->Layer()->GetLayer(2));
  EXPECT_EQ(text->TextData()[1].size(), 300u);
}

TEST_P(VLDRoundTrip, RawAndCompressedRowsReadTheSame) {
  auto original = RichDocument(GetParam());
  TWriterBaseOptions raw = AllWriterOptions;
  // A copy of the full option set without compression, so the two saves differ only in row
  // encoding and the packed one must be strictly smaller.
  raw.Exclude(TWriterBaseOption::Compression);
  const auto packed = SaveToMemory(*original);
  const auto plain = SaveToMemory(*original, raw);
  EXPECT_LT(packed.size(), plain.size());
  bool a = false, b = false;
  auto fromPacked = LoadFromMemory(packed, a);
  auto fromPlain = LoadFromMemory(plain, b);
  ASSERT_TRUE(a && b);
  // Save time is stripped from both descriptions because the two saves are made at different
  // moments.
  EXPECT_EQ(WithoutSaveTime(Describe(*fromPacked)), WithoutSaveTime(Describe(*fromPlain)));
  // Checks the helper itself: the DateTime entry and the space after it go, and the other EXIF
  // entries stay.
  EXPECT_EQ(WithoutSaveTime("exif Exif.Image.DateTime=2026:12:12 22:56:43 Exif.Image.Orientation=1"),
            "exif Exif.Image.Orientation=1");
}

TEST_P(VLDRoundTrip, FilesOnDiskThroughSaverAndLoader) {
  auto original = RichDocument(GetParam());
  // Both formats are saved to the same path, each overwriting the last, and loaded back through
  // the file loader, which chooses its reader from the header.
  for (TFileSaverVersion version : {TFileSaverVersion::Version5, TFileSaverVersion::Version4Compatibility}) {
    const std::string file = PathOf("doc.vld");
    TFileSaver saver(file, AllWriterOptions);
    ASSERT_TRUE(saver.SaveDocument(original.get(), version));
    TFileLoader loader(file, AllReaderOptions);
    std::unique_ptr<TDocumentData> loaded;
    ASSERT_TRUE(loader.LoadDocument(loaded, "Open", 10, "Velvorin"));
    // Only an 8-bit document saved in compatibility form loads as version-4 compatibility. A
    // 16-bit document saved with that choice still loads as version 5.
    const bool compatible = version == TFileSaverVersion::Version4Compatibility &&
                            GetParam() == TTesselColorMode::RGB8;
    EXPECT_EQ(loader.Version(),
              compatible ? TFileLoaderVersion::Version4Compatibility : TFileLoaderVersion::Version5);
    EXPECT_EQ(Describe(*loaded), Describe(*original));
  }
}

// Test names end in RGB8 or RGB16 instead of a parameter index.
INSTANTIATE_TEST_SUITE_P(Depths, VLDRoundTrip, ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16),
                         [](const auto& info) { return info.param == TTesselColorMode::RGB8 ? "RGB8" : "RGB16"; });

// Rows the coders cannot shrink: one-byte pixels without two alike side by side, and
// 16-bit bitmaps one or two pixels wide.
TEST_F(VLDTest, BitmapsWhoseRowsDoNotPackComeBackWhole) {
  for (TTesselColorMode mode : {TTesselColorMode::RGB8, TTesselColorMode::RGB16}) {
    for (int32_t width : {1, 2, 3, 64}) {
      auto doc = NewDocument(width, 8, mode);
      doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
      TSelectionItem* item = doc->Selections()->Add("Noise", TRect{0, 0, width, 8});
      for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < width; ++x) {
          // In RGB8 the mask alternates 200 and 7 by the parity of x+y, so neighbours never match.
          // In RGB16 each pixel is x*9973 + y*31337 cut to 16 bits; for example, x=1, y=1 gives
          // 41310.
          if (mode == TTesselColorMode::RGB8)
            TTesselBitmapHelper::FillRectGray8(*item->Mask(), x, y, x + 1, y + 1, uint8_t((x + y) % 2 ? 200 : 7));
          else
            TTesselBitmapHelper::FillRectGray16(*item->Mask(), x, y, x + 1, y + 1, uint16_t(x * 9973 + y * 31337));
        }
      const auto bytes = SaveToMemory(*doc);
      const std::string before = Describe(*doc);
      bool result = false;
      TReaderBaseMessages messages;
      auto loaded = LoadFromMemory(bytes, result, AllReaderOptions, nullptr, &messages);
      ASSERT_TRUE(result);
      EXPECT_EQ(Describe(*loaded), before) << int(mode) << " width " << width;
      // A row stored unpacked must not be taken for damage.
      EXPECT_FALSE(messages.contains(TReaderBaseMessage::DamagedLayers));
    }
  }
}

// A document recorded by a program that knows more kinds of events than this one:
// the events open, are counted, and a second save keeps every one byte for byte.
TEST_F(VLDTest, EventsOfKindsThisProgramLacksSurviveOpenAndSave) {
  auto doc = NewDocument(16, 8, TTesselColorMode::RGB8);
  doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  // Three ids with payloads of 4, 500 and 11 bytes, kept as unknown items.
  const std::vector<std::pair<int32_t, std::vector<uint8_t>>> kinds = {
      {1041, {0, 0, 0, 0}}, {2014, std::vector<uint8_t>(500, 0x3C)}, {3003, {1, 0, 0, 0, 0, 0, 17, 16, 0, 0, 0}}};
  for (const auto& [id, bytes] : kinds) doc->Events()->Add(std::make_unique<TUnknownEventsItem>(id, bytes));
  // Tried with all options and with events alone. Each time the loaded copy is saved and loaded
  // again, so the bytes must survive two writes and two reads.
  for (const TWriterBaseOptions options : {AllWriterOptions, TWriterBaseOptions{TWriterBaseOption::Events}}) {
    bool result = false;
    auto first = LoadFromMemory(SaveToMemory(*doc, options), result);
    ASSERT_TRUE(result);
    ASSERT_EQ(first->Events()->Count(), 3);
    auto second = LoadFromMemory(SaveToMemory(*first, options), result);
    ASSERT_TRUE(result);
    ASSERT_EQ(second->Events()->Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
      auto* item = dynamic_cast<TUnknownEventsItem*>(second->Events()->GetItem(i));
      ASSERT_TRUE(item);
      // Order is kept: item i of the second load matches entry i of the list.
      EXPECT_EQ(item->ID(), kinds[size_t(i)].first);
      EXPECT_EQ(item->Bytes(), kinds[size_t(i)].second);
    }
  }
}

// Saved selections without an active one (as undo puts them back) store the index
// 65535, which a reader clamps to the last; an active one is stored as it is.
TEST_F(VLDTest, NoActiveSavedSelectionIsStoredAs65535) {
  // -1 leaves no selection active; 0 makes the first one active.
  for (const int32_t active : {-1, 0}) {
    auto doc = NewDocument(16, 8, TTesselColorMode::RGB8);
    doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    for (int32_t i = 0; i < 2; ++i) {
      // Two selections with 4x4 Gray8 masks, placed at offsets 0 and 1.
      TSelectionItem* item = doc->Selections()->Add(100 + i, i);
      item->SetLocation(TRect{i, i, i + 4, i + 4});
      item->Mask()->SetSize(4, 4, TTesselColorFormat::Gray8);
    }
    if (active >= 0) doc->Selections()->SetActiveIndex(active);
    ASSERT_EQ(doc->Selections()->ActiveIndex(), active);
    const std::vector<uint8_t> file = SaveToMemory(*doc);
    // Blocks start after the 24-byte header, each an 8-byte id and size followed by its payload.
    // The walk stops at id 1011, whose payload holds the stored index at byte offset 2.
    size_t at = 24;
    uint32_t id = 0, size = 0;
    for (; at + 8 <= file.size(); at += 8 + size) {
      std::memcpy(&id, &file[at], 4);
      std::memcpy(&size, &file[at + 4], 4);
      if (id == 1011) break;
    }
    ASSERT_EQ(id, 1011u);
    uint16_t stored;
    std::memcpy(&stored, &file[at + 8 + 2], 2);
    EXPECT_EQ(stored, active < 0 ? 65535 : active);
    bool result = false;
    auto back = LoadFromMemory(file, result);
    ASSERT_TRUE(result);
    // On reading, 65535 is clamped to 1, the last of the two selections; a stored 0 comes back as
    // 0.
    EXPECT_EQ(back->Selections()->ActiveIndex(), active < 0 ? 1 : active);
  }
}

TEST_F(VLDTest, OpacityPercentagesAllReadBackUnchanged) {
  // Every percentage from 0 to 100 must survive the trip through a byte.
  for (int32_t percent = 0; percent <= 100; ++percent)
    EXPECT_EQ(vld::OpacityFromByte(vld::OpacityToByte(percent)), percent);
  // percent*255/100 is 127.5 for 50 and 2.55 for 1, and both are expected rounded down.
  EXPECT_EQ(vld::OpacityToByte(50), 127);
  EXPECT_EQ(vld::OpacityToByte(100), 255);
  EXPECT_EQ(vld::OpacityToByte(1), 2);
}

TEST_F(VLDTest, WriterLeavesOutWhatTheDocumentDoesNotHave) {
  auto doc = NewDocument(64, 32);
  doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  TMemoryStream stream;
  // Only compression is on, so a document with just a background writes exactly the five blocks
  // listed below.
  TWriterVersion5 writer(&stream, TWriterBaseOptions{TWriterBaseOption::Compression});
  ASSERT_TRUE(writer.WriteDocument(doc.get()));
  std::vector<uint32_t> ids;
  const auto& bytes = stream.Bytes();
  // The walk ends once fewer than eight bytes remain for another block description.
  for (size_t at = 24; at + 8 <= bytes.size();) {
    TVLDBlockDescription5 block;
    std::memcpy(&block, &bytes[at], 8);
    ids.push_back(block.ID);
    at += 8 + block.Size;
  }
  EXPECT_EQ(ids, (std::vector<uint32_t>{1102, 1001, 1003, 1004, 1008}));
  // The creator id is the product name as 8-bit text.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[32]), 8), "Velvorin");
}

TEST_F(VLDTest, MissingDocumentIsRefused) {
  TMemoryStream stream;
  TWriterVersion5 writer(&stream, AllWriterOptions);
  // A null document is refused before anything reaches the stream, with InvalidDocument as its
  // only error.
  EXPECT_FALSE(writer.WriteDocument(nullptr));
  EXPECT_EQ(writer.Errors(), TWriterBaseErrors{TWriterBaseError::InvalidDocument});
  EXPECT_EQ(stream.Size(), 0);
}

TEST_F(VLDTest, LowMemoryLeavesOutThumbnailAndImage) {
  auto doc = RichDocument(TTesselColorMode::RGB8);
  TWriterBaseOptions options = AllWriterOptions;
  // Thumbnail and image are asked for explicitly; the memory callback below decides whether they
  // are written.
  options.Include(TWriterBaseOption::Thumbnail);
  options.Include(TWriterBaseOption::Image);
  for (bool low : {false, true}) {
    TMemoryStream stream;
    TWriterVersion5 writer(&stream, options);
    int64_t asked = 0;
    // Records the size of any virtual-memory request and refuses when low. A refusal must drop
    // both the thumbnail block 1000 and the image block 1101 while the save still succeeds.
    writer.SetOnCheckMemory([&](TWriterBaseMemory Memory, int64_t Size) {
      if (Memory == TWriterBaseMemory::Virtual) asked = Size;
      return !low;
    });
    ASSERT_TRUE(writer.WriteDocument(doc.get()));
    // When memory is granted the request is 160*120*3 = 57600 bytes. When refused, no virtual
    // request is ever recorded, so asked stays 0.
    EXPECT_EQ(asked, low ? 0 : 160 * 120 * 3);
    bool thumbnail = false, image = false;
    const auto& bytes = stream.Bytes();
    for (size_t at = 24; at + 8 <= bytes.size();) {
      TVLDBlockDescription5 block;
      std::memcpy(&block, &bytes[at], 8);
      thumbnail |= block.ID == 1000;
      image |= block.ID == 1101;
      at += 8 + block.Size;
    }
    EXPECT_EQ(thumbnail, !low);
    EXPECT_EQ(image, !low);
  }
}

TEST_F(VLDTest, LargeDocumentAsksForItsMemoryWithoutWrapping) {
  // 40000 * 40000 * 3 = 4800000000 bytes, beyond 32-bit range, so the size must arrive as the full
  // 64-bit product.
  auto doc = NewDocument(40000, 40000);
  TMemoryStream stream;
  TWriterVersion5 writer(&stream, TWriterBaseOptions{});
  int64_t asked = 0;
  writer.SetOnCheckMemory([&](TWriterBaseMemory Memory, int64_t Size) {
    if (Memory == TWriterBaseMemory::Virtual) asked = Size;
    return true;
  });
  writer.WriteDocument(doc.get());
  EXPECT_EQ(asked, int64_t(40000) * 40000 * 3);
}

}  // namespace
}  // namespace velvorin::vld_testing

namespace velvorin::vld_testing {
namespace {

// The thumbnail is the document as the display shows it, at thumbnail size, over
// white, each pixel stored as its first three bytes.
TEST_F(VLDTest, ThumbnailShowsTheComposedDocumentOverWhite) {
  auto doc = RichDocument(TTesselColorMode::RGB8);
  TWriterBaseOptions options = AllWriterOptions;
  options.Include(TWriterBaseOption::Thumbnail);
  TMemoryStream stream;
  TWriterVersion5 writer(&stream, options);
  ASSERT_TRUE(writer.WriteDocument(doc.get()));
  const auto& bytes = stream.Bytes();
  std::vector<uint8_t> pixels;
  for (size_t at = 24; at + 8 <= bytes.size();) {
    TVLDBlockDescription5 block;
    std::memcpy(&block, &bytes[at], 8);
    // The thumbnail's pixels start 6 bytes into the block payload, three bytes each.
    if (block.ID == 1000) pixels.assign(bytes.begin() + at + 8 + 6, bytes.begin() + at + 8 + block.Size);
    at += 8 + block.Size;
  }
  // The rich document's thumbnail is 128 x 96, so 128*96*3 = 36864 pixel bytes.
  ASSERT_EQ(pixels.size(), size_t(128 * 96 * 3));
  TTesselBackBuffer expected;
  expected.SetSize(128, 96, TTesselColorFormat::RGBA8);
  // The reference starts all white, so the render composes over white as the thumbnail does.
  std::memset(expected.Bits(), 0xFF, size_t(expected.Size()));
  // Rendered with the display's renderer at thumbnail size. Each thumbnail pixel must equal the
  // first three bytes of the matching buffer pixel.
  TDocumentDataRenderer(doc.get()).RenderTo(expected, TRenderOptions::AutoImpasto, 255);
  int differing = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x)
      differing += std::memcmp(expected.GetPixelPtr(x, y), &pixels[size_t(y * 128 + x) * 3], 3) != 0;
  EXPECT_EQ(differing, 0) << "multiply layer, group and relief as the display composes them";

  // A transparent document shows white.
  auto clear = NewDocument(40, 20, TTesselColorMode::RGB8);
  // A 40 x 20 document with only a transparent layer. Its thumbnail is 128 x 64, keeping the 2:1
  // shape, and every pixel byte must be 255.
  clear->Layer()->NewPixel("Clear", 40, 20, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  TMemoryStream clearStream;
  TWriterVersion5 clearWriter(&clearStream, options);
  ASSERT_TRUE(clearWriter.WriteDocument(clear.get()));
  const auto& clearBytes = clearStream.Bytes();
  bool found = false;
  for (size_t pos = 24; pos + 8 <= clearBytes.size();) {
    TVLDBlockDescription5 block;
    std::memcpy(&block, &clearBytes[pos], 8);
    if (block.ID == 1000) {
      found = true;
      EXPECT_EQ(block.Size, 6u + 128 * 64 * 3);
      for (size_t i = pos + 8 + 6; i < pos + 8 + block.Size; ++i) ASSERT_EQ(clearBytes[i], 255) << i;
    }
    pos += 8 + block.Size;
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace velvorin::vld_testing
