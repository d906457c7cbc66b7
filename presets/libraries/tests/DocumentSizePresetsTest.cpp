// The new-document size presets: the built-in default, shipped and user files, the
// clipboard and desktop presets and the list's edits.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <locale>

#include "commands/ClipboardData.h"
#include "platform/DisplayInformation.h"
#include "platform/Folders.h"
#include "presets/libraries/DocumentSizePresets.h"
#include "presets/libraries/tests/PresetTestSupport.h"
#include "tessel/tests/EngineTestSupport.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;
using namespace engine_testing;

// Fake clipboard driven only by the Bitmap field: it reports bitmap content and hands out the
// bitmap wrapped in TClipboardBitmapData while Bitmap is set, and reports None with a null data
// pointer otherwise, so a test changes what the presets see just by setting or resetting Bitmap.
class TFakeClipboard : public IClipboard {
 public:
  // Set by a test and deleted by TearDown, so a test that fills it needs no cleanup of its own.
  std::shared_ptr<TTesselBitmap> Bitmap;
  bool ClearData() override { return false; }
  TClipboardContent GetContent() override { return Bitmap ? TClipboardContent::Bitmap : TClipboardContent::None; }
  std::shared_ptr<IClipboardData> GetData() override {
    return Bitmap ? std::make_shared<TClipboardBitmapData>(Bitmap) : nullptr;
  }
};

// Display with a fixed mode; the desktop preset test expects width 2560, height 1440 and Dpi 144
// from it.
class TFakeDisplay : public IDisplayInformation {
 public:
  TDisplayMode GetDisplayMode() override { return {2560, 1440, 144, 2}; }
};

// Wraps entries in the XML declaration, a comment and the root element; an empty Entries gives a
// file with an empty root, which the loader still accepts.
std::string PresetsFile(const std::string& Entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Velvorin 8.0 New Document Presets -->\n"
         "<Velvorin-NewDocument-Presets>\n" + Entries + "</Velvorin-NewDocument-Presets>\n";
}

// The caption is the element name itself, so Entry("Mine", "\t\tWidth=\"640\"") yields
// "\t<Mine\n\t\tWidth=\"640\">\n\t</Mine>\n", and captions such as "!A4!" become tag names.
std::string Entry(const std::string& Caption, const std::string& Attributes) {
  return "\t<" + Caption + "\n" + Attributes + ">\n\t</" + Caption + ">\n";
}

// The engine is up for the clipboard's bitmaps.
class DocumentSizePresetsTest : public EngineTest {
 protected:
  // The engine comes up before anything else, and the presets are built over the in-memory
  // resources, the fake clipboard and a screen of unknown size; the clipboard is created at member
  // initialisation so it already exists here.
  void SetUp() override {
    EngineTest::SetUp();
    FResources = std::make_shared<TMemoryResources>();
    FPresets = std::make_shared<TDocumentSizePresets>(std::make_shared<TPresetLocalization>(), FResources, FClipboard,
                                                      std::make_shared<TUnknownScreen>());
  }
  // The bitmap is deleted while the engine is still up, which is why this runs before
  // EngineTest::TearDown.
  void TearDown() override {
    if (FClipboard->Bitmap) FClipboard->Bitmap->Delete();
    FClipboard->Bitmap.reset();
    EngineTest::TearDown();
  }
  // Stores the text as bytes under Name; LoadFromFile reads the "/memory/..." paths from these
  // resources, not from disk.
  void File(const std::string& Name, const std::string& Text) { FResources->Files[Name] = {Text.begin(), Text.end()}; }

  std::shared_ptr<TMemoryResources> FResources;
  std::shared_ptr<TFakeClipboard> FClipboard = std::make_shared<TFakeClipboard>();
  std::shared_ptr<TDocumentSizePresets> FPresets;
};

// A missing file returns false and leaves only the built-in preset (300 x 300, 72 dpi, RGB16,
// pixels); indexes 1 and -1 are both outside a one-item list and throw.
TEST_F(DocumentSizePresetsTest, WithoutFilesOnlyTheBuiltInPresetIsThere) {
  EXPECT_FALSE(FPresets->LoadFromFile("/memory/missing.xml", {TPresetFlag::Default}));
  ASSERT_EQ(FPresets->PresetCount(), 1);
  const TSizePreset p = FPresets->GetPreset(0);
  EXPECT_EQ(p.Caption, "Default");
  EXPECT_EQ(p.Width, 300);
  EXPECT_EQ(p.Height, 300);
  EXPECT_EQ(p.Dpi, 72);
  EXPECT_EQ(p.Mode, TPresetMode::RGB16);
  EXPECT_EQ(p.Format, TPresetFormat::Pixel);
  EXPECT_EQ(p.Flags, TPresetFlags{TPresetFlag::Default});
  EXPECT_THROW(FPresets->GetPreset(1), std::out_of_range);
  EXPECT_THROW(FPresets->GetPreset(-1), std::out_of_range);
}

// An empty shipped file loads but keeps the built-in preset; a shipped file with entries replaces
// it, and a user file loaded afterwards appends, giving 2 shipped + 1 user = 3.
TEST_F(DocumentSizePresetsTest, ShippedFileReplacesTheBuiltInPresetAndUserPresetsFollow) {
  File("/memory/empty.xml", PresetsFile(""));
  EXPECT_TRUE(FPresets->LoadFromFile("/memory/empty.xml", {TPresetFlag::Default}));
  EXPECT_EQ(FPresets->PresetCount(), 1) << "an empty shipped file keeps the built-in preset";

  File("/memory/shipped.xml", PresetsFile(Entry("!A4!", "\t\tWidth=\"2480\"\n\t\tHeight=\"3508\"\n\t\tDPI=\"300\"") +
                                          Entry("!Screen!", "\t\tDynamicValue=\"Desktop\"")));
  File("/memory/user.xml", PresetsFile(Entry("Mine", "\t\tWidth=\"640\"\n\t\tFormat=\"inch\"")));
  FPresets->LoadFromFile("/memory/shipped.xml", {TPresetFlag::Default});
  FPresets->LoadFromFile("/memory/user.xml", {TPresetFlag::Custom});
  ASSERT_EQ(FPresets->PresetCount(), 3);
  EXPECT_EQ(FPresets->GetPreset(0).Caption, "A4") << "shown translated";
  EXPECT_EQ(FPresets->GetPreset(0).Width, 2480);
  // IndexOf compares with the stored caption "!A4!" ignoring case, so the translated "A4" shown to
  // the user is not found.
  EXPECT_EQ(FPresets->IndexOf("!a4!"), 0) << "stored captions, any case";
  EXPECT_EQ(FPresets->IndexOf("A4"), -1);
  EXPECT_EQ(FPresets->GetPreset(2).Caption, "Mine");
  EXPECT_EQ(FPresets->GetPreset(2).Flags, TPresetFlags{TPresetFlag::Custom});
  EXPECT_EQ(FPresets->GetPreset(2).Format, TPresetFormat::Inch);
}

// Each bad value falls back: "wide" is not a number and 99999999999 does not fit in 32 bits, so
// both sizes become 300; "$60" gives Dpi 96 (a read preset's default, not the built-in 72);
// "Inches" does not match "inch"; an empty DynamicValue is None. "TRANSPARENCY" and "rgb8" are
// still read, so those names match regardless of case.
TEST_F(DocumentSizePresetsTest, BadAttributeValuesFallBackToTheirDefaults) {
  File("/memory/odd.xml",
       PresetsFile(Entry("Odd", "\t\tWidth=\"wide\"\n\t\tHeight=\"99999999999\"\n\t\tDPI=\"$60\"\n"
                                "\t\tFormat=\"Inches\"\n\t\tContent=\"TRANSPARENCY\"\n\t\tContentValue=\"R:1 G:2 B:3\"\n"
                                "\t\tDynamicValue=\"\"\n\t\tMode=\"rgb8\"")));
  FPresets->LoadFromFile("/memory/odd.xml", {TPresetFlag::Custom});
  // Index 1 because the user file appends after the built-in preset at 0.
  const TSizePreset p = FPresets->GetPreset(1);
  EXPECT_EQ(p.Width, 300);
  EXPECT_EQ(p.Height, 300);
  EXPECT_EQ(p.Dpi, 96);
  EXPECT_EQ(p.Format, TPresetFormat::Default);
  EXPECT_EQ(p.Content, TPresetContent::Transparency);
  EXPECT_EQ(p.ContentValue.R, 1);
  EXPECT_EQ(p.ContentValue.G, 2);
  EXPECT_EQ(p.ContentValue.B, 3);
  EXPECT_EQ(p.DynamicValue, TPresetDynamicValue::None);
  EXPECT_EQ(p.Mode, TPresetMode::RGB8);
}

// A damaged user file must not keep the program from starting, and stays as it was.
TEST_F(DocumentSizePresetsTest, ADamagedUserFileIsReportedAndLeavesTheShippedPresets) {
  // The shipped file first, so there is a list for the failed user load to leave untouched.
  File("/memory/shipped.xml", PresetsFile(Entry("!A4!", "\t\tWidth=\"2480\"")));
  ASSERT_TRUE(FPresets->LoadFromFile("/memory/shipped.xml", {TPresetFlag::Default}));
  // Far beyond what a settings document may hold.
  const std::string huge = PresetsFile(Entry("Mine", "\t\tWidth=\"640\"") + std::string(9 << 20, ' '));
  // 9 << 20 adds 9437184 spaces, about 9 MiB, to a valid file.
  File("/memory/user.xml", huge);
  // The load must report failure rather than throw, and add nothing.
  EXPECT_NO_THROW(EXPECT_FALSE(FPresets->LoadFromFile("/memory/user.xml", {TPresetFlag::Custom})));
  ASSERT_EQ(FPresets->PresetCount(), 1);
  EXPECT_EQ(FPresets->GetPreset(0).Width, 2480);
  // The file in resources keeps its full size, so the failed load did not rewrite or truncate it.
  EXPECT_EQ(FResources->Files["/memory/user.xml"].size(), huge.size());
}

TEST_F(DocumentSizePresetsTest, SavingWritesOnlyTheGivenFlagsAndKeepsAFileWhenThereAreNone) {
  const std::string file = PathCombine(FreshFolder("sizes"), "New Document Presets.xml");
  WriteBytes(file, {'o', 'l', 'd'});
  // No preset carries the Custom flag yet, so saving returns false and must not touch the existing
  // three-byte file.
  EXPECT_FALSE(FPresets->SaveToFile(file, {TPresetFlag::Custom}));
  EXPECT_EQ(FileBytes(file), (std::vector<uint8_t>{'o', 'l', 'd'}));

  // The caption holds < and >, so the save has to escape it for the reload to give it back
  // unchanged.
  TSizePreset mine;
  mine.Caption = "Poster <big>";
  mine.Width = 7016;
  mine.Height = 9933;
  mine.Dpi = 600;
  mine.Format = TPresetFormat::Millimeter;
  mine.Content = TPresetContent::Transparency;
  mine.ContentValue = TColorRGB8{30, 20, 10};
  mine.Flags = {TPresetFlag::Custom};
  mine.Mode = TPresetMode::RGB8;
  // The new preset lands at 1, after the built-in preset.
  EXPECT_EQ(FPresets->AddPreset(mine), 1);
  EXPECT_TRUE(FPresets->SaveToFile(file, {TPresetFlag::Custom}));
  const auto bytes = FileBytes(file);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("<Velvorin-NewDocument-Presets>"), std::string::npos);
  EXPECT_EQ(text.find("Default"), std::string::npos) << "the shipped preset stays out";
  // Width is written before Mode in the saved element.
  EXPECT_LT(text.find("Width="), text.find("Mode="));

  // A second object reads the saved file back: built-in preset plus the one user preset, 2 in all.
  TDocumentSizePresets again(std::make_shared<TPresetLocalization>(), FResources, FClipboard,
                             std::make_shared<TUnknownScreen>());
  again.LoadFromFile(file, {TPresetFlag::Custom});
  ASSERT_EQ(again.PresetCount(), 2);
  const TSizePreset read = again.GetPreset(1);
  EXPECT_EQ(read.Caption, mine.Caption);
  EXPECT_EQ(again.IndexOf(mine), 1);
  EXPECT_EQ(read.Format, TPresetFormat::Millimeter);
  EXPECT_EQ(read.Content, TPresetContent::Transparency);
}

// Without a clipboard bitmap the clipboard preset reads as 300 wide, RGB8 and the default format;
// once a 40 x 30 RGBA16 bitmap is on the clipboard, the same index reads 40 x 30 and RGB16,
// keeping its caption and dynamic value.
TEST_F(DocumentSizePresetsTest, ClipboardAndDesktopPresetsTakeTheirSizeWhenRead) {
  TSizePreset clip;
  clip.Caption = "Clipboard";
  clip.DynamicValue = TPresetDynamicValue::Clipboard;
  const int32_t index = FPresets->AddPreset(clip);
  TSizePreset p = FPresets->GetPreset(index);
  EXPECT_EQ(p.Width, 300);
  EXPECT_EQ(p.Mode, TPresetMode::RGB8);
  EXPECT_EQ(p.Format, TPresetFormat::Default);

  FClipboard->Bitmap = std::make_shared<TTesselBitmap>();
  FClipboard->Bitmap->SetSize(40, 30, TTesselColorFormat::RGBA16);
  p = FPresets->GetPreset(index);
  EXPECT_EQ(p.Width, 40);
  EXPECT_EQ(p.Height, 30);
  EXPECT_EQ(p.Mode, TPresetMode::RGB16);
  EXPECT_EQ(p.Caption, "Clipboard");
  EXPECT_EQ(p.DynamicValue, TPresetDynamicValue::Clipboard);

  // The stored clipboard preset takes the current size when it is looked up.
  TSizePreset wanted = p;
  wanted.Caption = "other";
  // The match succeeds although the caption is "other".
  EXPECT_EQ(FPresets->IndexOf(wanted), index);

  TSizePreset desktop;
  desktop.DynamicValue = TPresetDynamicValue::Desktop;
  // With TUnknownScreen the desktop preset falls back to 96 dpi.
  const int32_t d = FPresets->AddPreset(desktop);
  p = FPresets->GetPreset(d);
  // The fixture's screen has no known size.
  EXPECT_EQ(p.Dpi, 96);
  // Same desktop preset over the fake display; it is at index 1, after the built-in preset.
  TDocumentSizePresets withScreen(std::make_shared<TPresetLocalization>(), FResources, FClipboard,
                                  std::make_shared<TFakeDisplay>());
  withScreen.AddPreset(desktop);
  p = withScreen.GetPreset(1);
  EXPECT_EQ(p.Width, 2560);
  EXPECT_EQ(p.Height, 1440);
  EXPECT_EQ(p.Dpi, 144);
  EXPECT_EQ(p.Mode, TPresetMode::RGB8);
}

// Numbers in the file are the same whatever the process locale is.
TEST_F(DocumentSizePresetsTest, FilesReadTheSameUnderAGermanLocale) {
  // Both the C locale and the global C++ locale are saved; they are restored before any ASSERT,
  // since an ASSERT returns early and would leave the German locale in place for later tests.
  const std::string old = setlocale(LC_ALL, nullptr);
  const std::locale oldGlobal;
  if (!setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale here";
  std::locale::global(std::locale("de_DE.UTF-8"));
  const std::string file = PathCombine(FreshFolder("sizes-de"), "s.xml");
  TSizePreset big;
  big.Caption = "Big";
  // Under a German locale, number formatting that follows the locale could group digits or change
  // the sign; the exact text Width="1234567" and the read-back values check both directions.
  big.Width = 1234567;
  big.Height = -20000;
  big.Flags = {TPresetFlag::Custom};
  FPresets->AddPreset(big);
  EXPECT_TRUE(FPresets->SaveToFile(file, {TPresetFlag::Custom}));
  TDocumentSizePresets again(std::make_shared<TPresetLocalization>(), FResources, FClipboard,
                             std::make_shared<TUnknownScreen>());
  again.LoadFromFile(file, {TPresetFlag::Custom});
  std::locale::global(oldGlobal);
  setlocale(LC_ALL, old.c_str());
  const auto bytes = FileBytes(file);
  EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("Width=\"1234567\""), std::string::npos);
  ASSERT_EQ(again.PresetCount(), 2);
  EXPECT_EQ(again.GetPreset(1).Width, 1234567);
  EXPECT_EQ(again.GetPreset(1).Height, -20000);
}

// The list is Default, P1, P2, P3. Index -5 clamps to 0 and removes Default; 99 clamps to the last
// index and removes P3, leaving P1, P2. Two deletes at 0 empty the list, and the third returns
// false.
TEST_F(DocumentSizePresetsTest, DeletingClampsTheIndex) {
  for (int i = 1; i <= 3; ++i) {
    TSizePreset p;
    p.Caption = "P" + std::to_string(i);
    FPresets->AddPreset(p);
  }
  EXPECT_TRUE(FPresets->DeletePreset(-5));
  EXPECT_EQ(FPresets->GetPreset(0).Caption, "P1");
  EXPECT_TRUE(FPresets->DeletePreset(99));
  EXPECT_EQ(FPresets->PresetCount(), 2);
  EXPECT_EQ(FPresets->GetPreset(1).Caption, "P2");
  EXPECT_TRUE(FPresets->DeletePreset(0));
  EXPECT_TRUE(FPresets->DeletePreset(0));
  EXPECT_FALSE(FPresets->DeletePreset(0));
}

}  // namespace
}  // namespace velvorin

namespace velvorin {
namespace {

using namespace velvorin::testing;

// The generator's file, as the build puts it into the program folder.
TEST(StandardDocumentSizesTest, ShippedFileReplacesTheBuiltInPresetWithTheTable) {
  // Runs the generator executable named by VELVORIN_MAKE_STANDARD_DOCUMENT_SIZES with the folder
  // as its argument; both are quoted for paths with spaces, and exit code 0 is required.
  const std::string folder = FreshFolder("standard-sizes");
  ASSERT_EQ(std::system((std::string("\"") + VELVORIN_MAKE_STANDARD_DOCUMENT_SIZES + "\" \"" + folder + "\"").c_str()),
            0);
  // Own memory resources, an empty clipboard and an unknown screen; the file itself is read from
  // disk.
  TDocumentSizePresets presets(std::make_shared<TPresetLocalization>(), std::make_shared<TMemoryResources>(),
                               std::make_shared<TEmptyClipboard>(), std::make_shared<TUnknownScreen>());
  ASSERT_TRUE(presets.LoadFromFile(PathCombine(folder, "New Document Presets.xml"), {TPresetFlag::Default}));
  ASSERT_GE(presets.PresetCount(), 10);
  EXPECT_EQ(presets.GetPreset(0).Caption, "Clipboard");
  EXPECT_EQ(presets.GetPreset(0).DynamicValue, TPresetDynamicValue::Clipboard);
  // Looked up by its stored caption, which carries the ! marks.
  const int32_t a4 = presets.IndexOf("!A4 (300 dpi)!");
  ASSERT_NE(a4, -1);
  const TSizePreset p = presets.GetPreset(a4);
  EXPECT_EQ(p.Width, 2480);
  EXPECT_EQ(p.Height, 3508);
  EXPECT_EQ(p.Dpi, 300);
  EXPECT_EQ(p.Format, TPresetFormat::Millimeter);
  // Every generated preset is loaded with the Default flag only.
  for (int32_t i = 0; i < presets.PresetCount(); ++i)
    EXPECT_EQ(presets.GetPreset(i).Flags, TPresetFlags{TPresetFlag::Default});
}

}  // namespace
}  // namespace velvorin
