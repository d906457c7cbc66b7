/*
 * Reads legacy version-4 files and checks what comes back. ReadLegacy wraps a
 * TReaderVersion4Legacy over an in-memory stream, with an optional font check and a copy of the
 * messages. The tests cover every part of LegacyFixture, font replacement, files from the
 * compatibility writer, relief decoding at a row's end and the legacy code tables.
 */
#include <gtest/gtest.h>

#include "files/vld/Flatten.h"
#include "files/vld/ReaderVersion4Legacy.h"
#include "files/vld/WriterVersion4Compatability.h"
#include "files/vld/tests/LegacyFixture.h"
#include "files/vld/tests/VLDTestSupport.h"

namespace velvorin::vld_testing {
namespace {

// Messages are copied only after ReadDocument returns, so they include every message raised during
// the read.
std::unique_ptr<TDocumentData> ReadLegacy(const std::vector<uint8_t>& Bytes, bool& Result,
                                          TReaderValidateFontEvent Fonts = {}, TReaderBaseMessages* Messages = nullptr) {
  TMemoryStream stream(Bytes);
  TReaderVersion4Legacy reader(&stream, TReaderBaseOptions{TReaderBaseOption::Legacy});
  reader.SetOnValidateFont(std::move(Fonts));
  auto doc = reader.ReadDocument("", "Open", 10, "Velvorin", Result);
  if (Messages) *Messages = reader.Messages();
  return doc;
}

// Reads one 32-bit pixel. For the 8-bit RGB layers here that is 0xAARRGGBB, so blue 10, green 20,
// red 30 reads as 0x1E140A under the alpha byte.
uint32_t Pixel(TTesselBitmap& Bitmap, int32_t X, int32_t Y) {
  uint32_t value = 0;
  TTesselBitmapHelper::GetPixel(Bitmap, X, Y, &value);
  return value;
}

TEST_F(VLDTest, LegacyFixtureOpensWithEveryPart) {
  bool result = false;
  TReaderBaseMessages messages;
  auto doc = ReadLegacy(LegacyFixture(), result, {}, &messages);
  ASSERT_TRUE(result);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->Width(), 64);
  EXPECT_EQ(doc->Height(), 48);
  EXPECT_EQ(doc->Mode(), TTesselColorMode::RGB8);
  TLayerAccess& layers = *doc->Layer();
  ASSERT_EQ(layers.Count(), 4);
  EXPECT_EQ(layers.ActiveIndex(), 1);

  TPixelLayer* background = layers.GetLayer(0);
  EXPECT_TRUE(background->IsBackground());
  EXPECT_EQ(background->Name(), "Paper");
  EXPECT_EQ(Pixel(*background->Pixel(), 63, 47) & 0xFFFFFF, 0x1E140Au);

  TPixelLayer* green = layers.GetLayer(1);
  EXPECT_EQ(green->Name(), "Grün");
  EXPECT_EQ(green->Opacity(), 50);
  EXPECT_EQ(green->BlendMode(), TTesselBlendMode::Screen);
  EXPECT_EQ(green->Color(), TLayerColor::Create(10, 20, 30));
  EXPECT_EQ(green->Locking(), TLayerLocking{TLayerLock::Position});
  EXPECT_EQ(green->Location().Left, 4);
  EXPECT_EQ(green->Location().Top, 2);
  EXPECT_EQ(Pixel(*green->Pixel(), 15, 7), 0x8000C800u);
  ASSERT_TRUE(green->HasImpasto());
  uint8_t relief[3];
  TTesselBitmapHelper::GetPixel(*green->Impasto(), 3, 5, relief);
  EXPECT_EQ(relief[2], 55);

  auto* group = dynamic_cast<TGroupLayer*>(layers.GetLayer(2));
  ASSERT_TRUE(group);
  EXPECT_EQ(group->Name(), "Folder");
  EXPECT_FALSE(group->Expanded());
  EXPECT_EQ(group->LinkedLayers(), std::vector<TPixelLayer*>{green});

  auto* text = dynamic_cast<TTextLayer*>(layers.GetLayer(3));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->FontName(), "Liberation Serif");
  EXPECT_EQ(text->FontSize(), 40);
  EXPECT_EQ(text->FontStyle(), TLayerFontStyle::Bold);
  EXPECT_EQ(text->BlendMode(), TTesselBlendMode::Average);
  // The wide lines of block 14 replace the short "short line", with trailing spaces trimmed.
  EXPECT_EQ(text->TextData(), (std::vector<std::string>{"First wide line", "Second"}));
  EXPECT_TRUE(messages.contains(TReaderBaseMessage::TextLayerConvert));

  ASSERT_EQ(doc->Grid()->GuidesCount(), 2);
  EXPECT_EQ(doc->Grid()->GetGuide(1).Position, 30);
  EXPECT_TRUE(doc->PrintSettings()->Options().Contains(TDocumentDataPrintSettingsOption::Negative));
  EXPECT_EQ(doc->PrintSettings()->Background().R, 7);
  EXPECT_FLOAT_EQ(doc->Data()->Impasto()->LightPositionX(), 0.5f);
  ASSERT_EQ(doc->Selections()->Count(), 1);
  TSelectionItem* kept = doc->Selections()->Get(0);
  EXPECT_EQ(kept->Name(), "Kept");
  EXPECT_EQ(kept->Location(), (TRect{3, 4, 11, 6}));
  EXPECT_EQ(Pixel(*kept->Mask(), 7, 1) & 0xFF, 200u);
}

TEST_F(VLDTest, LegacyFontCheckMarksMissingFonts) {
  bool result = false;
  // The callback renames the font and returns false. The reader keeps the new name and marks the
  // layer with Warning.
  auto doc = ReadLegacy(LegacyFixture(), result, [](std::string& Font, TLayerFontStyle& Style) {
    Font = "Arial";
    Style = TLayerFontStyle::Regular;
    return false;
  });
  ASSERT_TRUE(result);
  auto* text = static_cast<TTextLayer*>(doc->Layer()->GetLayer(3));
  EXPECT_EQ(text->FontName(), "Arial");
  EXPECT_TRUE(text->Options().Contains(TLayerOption::Warning));
}

TEST_F(VLDTest, CompatibilityFileReadsAsOneFlattenedLayerThroughTheLegacyReader) {
  auto original = RichDocument(TTesselColorMode::RGB8);
  TMemoryStream stream;
  TWriterVersion4Compatability writer(&stream, AllWriterOptions);
  ASSERT_TRUE(writer.WriteDocument(original.get()));
  bool result = false;
  auto legacy = ReadLegacy(stream.Bytes(), result);
  ASSERT_TRUE(result);
  // The compatibility writer's output reaches the legacy reader as one layer named "Background",
  // with the pixels FlattenDocument gives for the original.
  ASSERT_EQ(legacy->Layer()->Count(), 1);
  TPixelLayer* layer = legacy->Layer()->GetLayer(0);
  EXPECT_EQ(layer->Name(), "Background");
  const auto flat = FlattenDocument(*original);
  EXPECT_EQ(history_testing::BitmapState(layer->Pixel()), history_testing::BitmapState(flat.get()));
}

TEST_F(VLDTest, SixteenBitCompatibilitySaveIsTheVersion5File) {
  auto doc = RichDocument(TTesselColorMode::RGB16);
  // Both writers stamp the save time into the Exif block: a pair written across a
  // second boundary differs there alone, so such a pair is written again.
  for (int attempt = 0;; ++attempt) {
    TMemoryStream compat, plain;
    TWriterVersion4Compatability a(&compat, AllWriterOptions);
    TWriterVersion5 b(&plain, AllWriterOptions);
    ASSERT_TRUE(a.WriteDocument(doc.get()));
    ASSERT_TRUE(b.WriteDocument(doc.get()));
    // Attempts 0, 1 and 2 are tried, and after the third the comparison is asserted whatever the
    // outcome.
    if (compat.Bytes() == plain.Bytes() || attempt == 2) {
      EXPECT_EQ(compat.Bytes(), plain.Bytes());
      break;
    }
  }
}

// A relief row holds three bytes a pixel, but its last run may overshoot the row up to
// the four-plane capacity the decoder is given: 143 bytes in all, the overshoot must
// land inside the row buffer (AddressSanitizer saw 128 bytes written past it).
TEST_F(VLDTest, LegacyReliefRowWhoseLastRunOvershootsStaysInItsBuffer) {
  using B = TLegacyFileBuilder;
  // A layer record with no pixel block, followed by a relief block for a 128 x 1 image, so each
  // relief row needs 384 bytes.
  B file(128, 1);
  std::vector<uint8_t> image(12, 0);
  B::Put32(image, 0, 1);
  image[8] = 2;
  file.Block(0, image);
  file.Block(2, B::LayerData(0, "Paper", false, 255, 0, false));
  // 128 + 128 + 126 + 1 bytes leave one of the 384 to produce; the run of 128 after
  // them writes 127 bytes beyond the row, within 4 x 128.
  std::vector<uint8_t> relief = B::Ints({128, 1, 10});
  // In order these are runs of 128 of 128, 128 of 129 and 126 of 60, a one-byte literal 61, then a
  // run of 128 of 62 of which only the first byte is inside the row. Pixel 127 therefore reads 60,
  // 61, 62.
  B::Append(relief, {0xFF, 128, 0xFF, 129, 0xFD, 60, 0x00, 61, 0xFF, 62});
  file.Block(10, relief);
  // 24 header bytes, plus 8 + 12 for block 0, 8 + 61 for block 2 and 8 + 22 for block 10, give
  // 143.
  ASSERT_EQ(file.Bytes().size(), 143u);
  bool result = false;
  auto doc = ReadLegacy(file.Bytes(), result);
  ASSERT_TRUE(result);
  TPixelLayer* layer = doc->Layer()->GetLayer(0);
  ASSERT_TRUE(layer->HasImpasto());
  EXPECT_FALSE(layer->Options().Contains(TLayerOption::Warning));
  uint8_t first[3], last[3];
  TTesselBitmapHelper::GetPixel(*layer->Impasto(), 0, 0, first);
  TTesselBitmapHelper::GetPixel(*layer->Impasto(), 127, 0, last);
  EXPECT_EQ((std::vector<uint8_t>{first[0], first[1], first[2]}), (std::vector<uint8_t>{128, 128, 128}));
  EXPECT_EQ((std::vector<uint8_t>{last[0], last[1], last[2]}), (std::vector<uint8_t>{60, 61, 62}));
}

TEST_F(VLDTest, LegacyCodeTables) {
  EXPECT_EQ(vld4::OpacityFromByte(255), 100);
  EXPECT_EQ(vld4::OpacityFromByte(128), 50);
  // Opacity bytes 127 and 128 both map to 50 percent.
  EXPECT_EQ(vld4::OpacityFromByte(127), 50);
  EXPECT_EQ(vld4::FontSizeFromCode(10), 14);
  EXPECT_EQ(vld4::FontSizeFromCode(12), 16);
  EXPECT_EQ(vld4::FontSizeFromCode(30), 40);
  EXPECT_EQ(vld4::BlendModeFromCode(7), TTesselBlendMode::Average);
  EXPECT_EQ(vld4::BlendModeFromCode(17), TTesselBlendMode::Blend);
}

}  // namespace
}  // namespace velvorin::vld_testing
