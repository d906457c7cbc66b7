// The colour set library: the list operations and their messages, files, the
// default set, capture from bitmaps and sorting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "presets/libraries/ColorSetLibrary.h"
#include "services/Messenger.h"
#include "services/StandardResources.h"
#include "tessel/tests/EngineTestSupport.h"

namespace velvorin {
namespace {

namespace fs = std::filesystem;
using namespace engine_testing;

// RGB and Value undo each other, so Value(RGB(0x123456)) is 0x123456 and the tests can write
// colours as hex.
TColorRGB8 RGB(uint32_t V) { return TColorRGB8{uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16)}; }
uint32_t Value(const TColorRGB8& C) { return uint32_t(C.R) << 16 | uint32_t(C.G) << 8 | C.B; }

std::vector<uint32_t> Values(IColorSetLibrary& Library) {
  std::vector<uint32_t> values;
  for (const auto& c : Library.Swatches()) values.push_back(Value(c));
  return values;
}

class ColorSetLibraryTest : public EngineTest {
 protected:
  // Every TColorSetChangedMessage raises Messages, which lets each test count the changes the
  // library announced.
  void SetUp() override {
    EngineTest::SetUp();
    Folder = fs::path(Dir) / "sets";
    fs::create_directories(Folder);
    FMessenger->SubscribeToMessage(MessageClassOf<TColorSetChangedMessage>(),
                                   MakeListener<TColorSetChangedMessage>(
                                       [this](const void*, const TColorSetChangedMessage&) { ++Messages; }));
  }
  void TearDown() override {
    Bitmap.Delete();
    EngineTest::TearDown();
  }
  // Paths point into the per-test "sets" folder made in SetUp.
  std::string PathOf(const std::string& Name) const { return (Folder / Name).string(); }
  void WriteBytes(const std::string& Name, const std::vector<uint8_t>& Bytes) {
    std::ofstream(PathOf(Name), std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
  }
  std::vector<uint8_t> ReadBytes(const std::string& Name) {
    std::ifstream in(PathOf(Name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  fs::path Folder;
  std::shared_ptr<TMessenger> FMessenger = std::make_shared<TMessenger>();
  TColorSetLibrary Library{std::make_shared<TStandardResources>(), FMessenger};
  int Messages = 0;
  TTesselBitmap Bitmap;
};

TEST_F(ColorSetLibraryTest, DefaultSet) {
  Library.AddSwatch(RGB(0x123456));
  // Loading without append replaces the list, so the added swatch is gone and exactly 122 defaults
  // remain.
  Library.LoadDefault(false);
  ASSERT_EQ(Library.SwatchCount(), 122);
  EXPECT_EQ(Value(Library.GetSwatch(0)), 0xFF0000u);
  EXPECT_EQ(Value(Library.GetSwatch(16)), 0xDF0029u);
  EXPECT_EQ(Value(Library.GetSwatch(121)), 0x5B3714u);
  Library.LoadDefault(true);
  // With append the defaults are added again, giving 244. The add and each of the two loads sent
  // one message, three in all.
  EXPECT_EQ(Library.SwatchCount(), 244);
  EXPECT_EQ(Messages, 3);
}

TEST_F(ColorSetLibraryTest, ListOperations) {
  // AddSwatch returns the index of the new swatch.
  EXPECT_EQ(Library.AddSwatch(RGB(1)), 0);
  EXPECT_EQ(Library.AddSwatch(RGB(2)), 1);
  EXPECT_EQ(Library.AddSwatch(RGB(2)), 2);  // duplicates are kept
  EXPECT_TRUE(Library.SetSwatch(1, RGB(5)));
  EXPECT_FALSE(Library.SetSwatch(3, RGB(5)));
  EXPECT_FALSE(Library.SetSwatch(-1, RGB(5)));
  EXPECT_TRUE(Library.DeleteSwatch(0));
  // After deleting index 0 only two swatches remain, so index 2 is out of range. Refused calls
  // send no message.
  EXPECT_FALSE(Library.DeleteSwatch(2));
  EXPECT_EQ(Values(Library), (std::vector<uint32_t>{5, 2}));
  EXPECT_THROW(Library.GetSwatch(2), std::out_of_range);
  EXPECT_THROW(Library.GetSwatch(-1), std::out_of_range);
  EXPECT_EQ(Messages, 5);  // three adds, one set, one delete
}

TEST_F(ColorSetLibraryTest, SaveAndLoadRoundTrip) {
  Library.LoadDefault(false);
  Library.AddSwatch(RGB(0x010203));
  ASSERT_TRUE(Library.SaveToFile(PathOf("Color Set.aco")));
  // 122 defaults plus one added swatch give 123 records of 10 bytes after the 4-byte header.
  EXPECT_EQ(ReadBytes("Color Set.aco").size(), 4u + 123u * 10u);

  TColorSetLibrary other(std::make_shared<TStandardResources>(), FMessenger);
  other.AddSwatch(RGB(0xABCDEF));
  // Loading without append drops other's own swatch; loading again with append doubles the list to
  // 246.
  ASSERT_TRUE(other.LoadFromFile(PathOf("Color Set.aco"), false));
  EXPECT_EQ(Values(other), Values(Library));
  ASSERT_TRUE(other.LoadFromFile(PathOf("Color Set.aco"), true));
  EXPECT_EQ(other.SwatchCount(), 246);
  // No temporary file is left beside the saved one.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
}

TEST_F(ColorSetLibraryTest, FailedLoads) {
  Library.AddSwatch(RGB(7));
  const int before = Messages;
  EXPECT_FALSE(Library.LoadFromFile(PathOf("missing.aco"), false));
  EXPECT_EQ(Library.SwatchCount(), 1);  // a missing file changes nothing

  // Version 1 with a single CMYK record, which the reader refuses.
  WriteBytes("cmyk.aco", {0, 1, 0, 1, 0, 2, 0, 1, 0, 2, 0, 3, 0, 4});
  EXPECT_FALSE(Library.LoadFromFile(PathOf("cmyk.aco"), true));
  EXPECT_EQ(Library.SwatchCount(), 1);
  // Without append the list is emptied before the read fails, while the appending load left it
  // alone. None of the failed loads sent a message.
  EXPECT_FALSE(Library.LoadFromFile(PathOf("cmyk.aco"), false));
  EXPECT_EQ(Library.SwatchCount(), 0);  // emptied before the read failed
  EXPECT_EQ(Messages, before);
}

TEST_F(ColorSetLibraryTest, FailedSaveKeepsThePreviousFile) {
  Library.AddSwatch(RGB(0x112233));
  ASSERT_TRUE(Library.SaveToFile(PathOf("keep.aco")));
  const std::vector<uint8_t> saved = ReadBytes("keep.aco");
  Library.AddSwatch(RGB(0x445566));
  EXPECT_ANY_THROW(Library.SaveToFile(PathOf("no such folder/keep.aco")));
  fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec);
  // The read-only save is checked only when the folder really became unwritable, since some users
  // can still write to it.
  if (::access(Folder.c_str(), W_OK) != 0) {
    EXPECT_ANY_THROW(Library.SaveToFile(PathOf("keep.aco")));
  }
  fs::permissions(Folder, fs::perms::owner_all);
  EXPECT_EQ(ReadBytes("keep.aco"), saved);
}

TEST_F(ColorSetLibraryTest, Sorting) {
  // Sorting an empty list fails and sends no message.
  EXPECT_FALSE(Library.SortSwatches(TColorSetSortOrder::Hue, false));
  EXPECT_EQ(Messages, 0);
  for (uint32_t v : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x808080u}) Library.AddSwatch(RGB(v));
  ASSERT_TRUE(Library.SortSwatches(TColorSetSortOrder::Hue, false));
  // Grey has hue 0 like red and stays behind it: equal keys keep their order.
  EXPECT_EQ(Values(Library), (std::vector<uint32_t>{0xFF0000, 0x808080, 0x00FF00, 0x0000FF}));
  ASSERT_TRUE(Library.SortSwatches(TColorSetSortOrder::Hue, true));
  // The descending list is the ascending one reversed, which puts grey ahead of red.
  EXPECT_EQ(Values(Library), (std::vector<uint32_t>{0x0000FF, 0x00FF00, 0x808080, 0xFF0000}));
  ASSERT_TRUE(Library.SortSwatches(TColorSetSortOrder::Luminance, false));
  EXPECT_EQ(Value(Library.GetSwatch(3)), 0x808080u);
  ASSERT_TRUE(Library.SortSwatches(TColorSetSortOrder::Saturation, false));
  EXPECT_EQ(Value(Library.GetSwatch(0)), 0x808080u);
}

TEST_F(ColorSetLibraryTest, CaptureRefusesNothingToRead) {
  EXPECT_FALSE(Library.CaptureSwatches(nullptr, {0, 0, 4, 4}, 0, false));
  EXPECT_FALSE(Library.CaptureSwatches(&Bitmap, {0, 0, 4, 4}, 0, false));
  Bitmap.SetSize(8, 8, TTesselColorFormat::RGB8);
  // Besides a null bitmap and an unsized one, an empty area is refused, and none of these sends a
  // message.
  EXPECT_FALSE(Library.CaptureSwatches(&Bitmap, {2, 2, 2, 6}, 0, false));
  EXPECT_EQ(Messages, 0);
}

TEST_F(ColorSetLibraryTest, CaptureTolerance) {
  Bitmap.SetSize(70, 70, TTesselColorFormat::RGB8);
  // Left half 10,10,10, right half 160,160,160, one pixel 11,10,10 across a block border.
  Paint<TColorRGB8>(Bitmap, [](int X, int Y) {
    if (X == 66 && Y == 66) return TColorRGB8{10, 10, 11};
    const uint8_t v = X < 35 ? 10 : 160;
    return TColorRGB8{v, v, v};
  });
  ASSERT_TRUE(Library.CaptureSwatches(&Bitmap, {0, 0, 70, 70}, 0, false));
  // At tolerance 0 every distinct colour is kept, in the order the capture met them. The one odd
  // pixel adds 0x0B0A0A.
  EXPECT_EQ(Values(Library), (std::vector<uint32_t>{0x0A0A0A, 0xA0A0A0, 0x0B0A0A}));
  ASSERT_TRUE(Library.CaptureSwatches(&Bitmap, {0, 0, 70, 70}, 200, false));
  // Between 199 and 200 the 10 and 160 greys merge. The 0x0B0A0A pixel joins 0x0A0A0A at both
  // tolerances. Each capture without append replaces the list.
  EXPECT_EQ(Values(Library), (std::vector<uint32_t>{0x0A0A0A}));  // every channel within 150
  ASSERT_TRUE(Library.CaptureSwatches(&Bitmap, {0, 0, 70, 70}, 199, false));
  EXPECT_EQ(Values(Library), (std::vector<uint32_t>{0x0A0A0A, 0xA0A0A0}));
  // Areas reaching past the bitmap read only its pixels.
  ASSERT_TRUE(Library.CaptureSwatches(&Bitmap, {60, 60, 500, 500}, 0, false));
  // Pixels from 60 to 69 lie in the right half, plus the odd pixel at 66,66.
  EXPECT_EQ(Values(Library), (std::vector<uint32_t>{0xA0A0A0, 0x0B0A0A}));
}

TEST_F(ColorSetLibraryTest, CaptureTransparentAndSixteenBit) {
  Bitmap.SetSize(10, 10, TTesselColorFormat::RGBA8);
  Paint<TColorRGBA8>(Bitmap, [](int, int) { return TColorRGBA8{50, 60, 70, 0}; });
  ASSERT_TRUE(Library.CaptureSwatches(&Bitmap, {0, 0, 10, 10}, 0, false));
  // A fully transparent 8-bit area is captured as black.
  EXPECT_EQ(Values(Library), (std::vector<uint32_t>{0x000000}));
  Library.SetSwatch(0, RGB(0x123456));
  ASSERT_TRUE(Library.CaptureSwatches(&Bitmap, {0, 0, 10, 10}, 0, true));
  // With append, the transparent area adds nothing to the existing swatch.
  EXPECT_EQ(Values(Library), (std::vector<uint32_t>{0x123456}));

  Bitmap.SetSize(4, 4, TTesselColorFormat::RGBA16);
  Paint<TColorRGBA16>(Bitmap, [](int X, int) {
    return X == 0 ? TColorRGBA16{0, 16384, 32768, 32768} : TColorRGBA16{1, 2, 3, 0};
  });
  ASSERT_TRUE(Library.CaptureSwatches(&Bitmap, {0, 0, 4, 4}, 0, false));
  // Red 32768 and green 16384 at alpha 32768 come out as FF and 80, and the result is the single
  // swatch 0xFF8000.
  EXPECT_EQ(Values(Library), (std::vector<uint32_t>{0xFF8000}));
}

TEST_F(ColorSetLibraryTest, CaptureStopsAtTheFileLimit) {
  Bitmap.SetSize(512, 256, TTesselColorFormat::RGB8);
  Paint<TColorRGB8>(Bitmap, [](int X, int Y) {
    const uint32_t n = uint32_t(Y) * 512 + uint32_t(X);  // 131,072 distinct colours
    return TColorRGB8{uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16)};
  });
  ASSERT_TRUE(Library.CaptureSwatches(&Bitmap, {0, 0, 512, 256}, 0, false));
  // 131,072 distinct colours are cut to 65535, the most an ACO count can hold, so the set saves
  // and loads back unchanged.
  EXPECT_EQ(Library.SwatchCount(), 65535);
  ASSERT_TRUE(Library.SaveToFile(PathOf("large.aco")));
  TColorSetLibrary other(std::make_shared<TStandardResources>(), FMessenger);
  ASSERT_TRUE(other.LoadFromFile(PathOf("large.aco"), false));
  EXPECT_EQ(Values(other), Values(Library));
}

}  // namespace
}  // namespace velvorin
