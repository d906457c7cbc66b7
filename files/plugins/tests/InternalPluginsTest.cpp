/*
 * Tests the built-in VLD reader and writer as the plug-in host calls them. A test puts a file name
 * into the fake session, calls a static Entry with a plug-in name and selector, then checks the
 * result code and what the fakes recorded. Opened documents land in the fake session, error codes
 * in the fake error handler, notification texts in the noting dialogs and other boxes in the base
 * dialogs fake, so each test can assert which channel a failure was reported on. Saved documents
 * are compared with the reopened ones through their Describe text. The last tests cover the
 * registry entries and the installed-font check.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>

#include "files/events/tests/EventsFakes.h"
#include "files/plugins/InternalPluginVLDReader.h"
#include "files/plugins/HostServices.h"
#include "files/plugins/InternalPluginVLDWriter.h"
#include "pluginhost/core/PluginRegistry.h"
#include "files/vld/tests/LegacyFixture.h"
#include "files/vld/tests/VLDTestSupport.h"

namespace velvorin::vld_testing {
namespace {

// Stands in for the host's call session: GetFileName returns whatever the test set last, and each
// document the reader hands over is kept in arrival order, so a test can count and compare the
// opened documents.
class TFakeSession : public IVLDPluginSession {
 public:
  std::string GetFileName() override { return FileName; }
  void AddDocumentData(std::unique_ptr<TDocumentData> Document) override { Documents.push_back(std::move(Document)); }
  std::string FileName;
  std::vector<std::unique_ptr<TDocumentData>> Documents;
};

// Records the code of every error shown, whatever the overload, and keeps the first argument only
// when it is a string, which is how tests check the file name an error reports.
class TFakeErrorHandler : public IErrorHandler {
 public:
  void ShowError(TErrorCode Code) override { Codes.push_back(Code); }
  void ShowError(TErrorCode Code, bool) override { Codes.push_back(Code); }
  void ShowError(TErrorCode Code, const TErrorArgs& Args) override {
    Codes.push_back(Code);
    if (!Args.empty() && IsString(Args[0])) this->Args.push_back(std::get<std::string>(Args[0]));
  }
  std::vector<TErrorCode> Codes;
  std::vector<std::string> Args;
};

// Preferences held in a map. An entry never set reads as an empty TValue, so the plug-ins fall
// back to their own defaults. Loading and saving do nothing and report success.
class TFakePreferences : public IPreferences {
 public:
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry Entry) override {
    const auto it = Values.find(Entry);
    return it == Values.end() ? TValue() : it->second;
  }
  void SetValue(TPreferencesEntry Entry, const TValue& Value) override { Values[Entry] = Value; }
  std::map<TPreferencesEntry, TValue> Values;
};

// Keeps the details text of each notification box and answers OK, so tests can read the open
// reports; message boxes still go to the base fake, whose Boxes list the tests check separately.
class TNotingDialogs : public recording_testing::TFakeDialogs {
 public:
  TModalResult NotificationBox(const std::string&, const std::string& Details, TQDLMsgDlgType, TQDLMsgDlgButtons,
                               TPreferencesEntry) override {
    Notes.push_back(Details);
    return mrOk;
  }
  std::vector<std::string> Notes;
};

// Each test gets fresh fakes and a reader and writer that share them. The writer's active document
// is whatever Active holds at the moment of each call, so a test makes a document active simply by
// assigning Active.
class InternalPluginsTest : public VLDTest {
 protected:
  void SetUp() override {
    VLDTest::SetUp();
    Preferences->SetValue(TPreferencesEntry::HistoryCount, int32_t(20));
    Reader = std::make_unique<TInternalPluginVLDReader>(Localization, Session, Dialogs, Errors, Progress, Check,
                                                        Preferences);
    Writer = std::make_unique<TInternalPluginVLDWriter>(Localization, Session, Check, Dialogs,
                                                        [this] { return Active.get(); }, Errors, Progress, Preferences);
  }
  // The plug-ins are destroyed first, while the fakes and documents they were given still exist;
  // the opened and active documents are dropped before the base fixture's own tear-down.
  void TearDown() override {
    Reader.reset();
    Writer.reset();
    Session->Documents.clear();
    Active.reset();
    VLDTest::TearDown();
  }
  // Opens the way the host does: the file name travels only through the session, and the entry's
  // data pointer is null.
  int32_t Open(const std::string& File) {
    Session->FileName = File;
    return TInternalPluginVLDReader::Entry("VL_INTERNAL_VLD_READER", PLG_SELECTOR_EXECUTE, nullptr);
  }
  // Saves through the writer's entry. The default selector is the plain execute, and tests pass
  // the silent one when they want to compare the two.
  int32_t Save(const std::string& File, uint32_t Selector = PLG_SELECTOR_EXECUTE) {
    Session->FileName = File;
    return TInternalPluginVLDWriter::Entry("VL_INTERNAL_VLD_WRITER", Selector, nullptr);
  }
  // Writes raw bytes, so tests can plant hand-made or altered files for the reader.
  void WriteBytes(const std::string& File, const std::vector<uint8_t>& Bytes) {
    std::ofstream(File, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
  }

  std::shared_ptr<recording_testing::TFakeLocalization> Localization =
      std::make_shared<recording_testing::TFakeLocalization>();
  std::shared_ptr<TFakeSession> Session = std::make_shared<TFakeSession>();
  std::shared_ptr<TNotingDialogs> Dialogs = std::make_shared<TNotingDialogs>();
  std::shared_ptr<TFakeErrorHandler> Errors = std::make_shared<TFakeErrorHandler>();
  std::shared_ptr<recording_testing::TFakeProgress> Progress = std::make_shared<recording_testing::TFakeProgress>();
  std::shared_ptr<TFakeCheck> Check = std::make_shared<TFakeCheck>();
  std::shared_ptr<TFakePreferences> Preferences = std::make_shared<TFakePreferences>();
  std::unique_ptr<TInternalPluginVLDReader> Reader;
  std::unique_ptr<TInternalPluginVLDWriter> Writer;
  std::unique_ptr<TDocumentData> Active;
};

// With no active document the writer refuses with PLG_RESULT_NO_DOCUMENT. Once Active holds a rich
// document, a silent save followed by an open brings back one equal document, leaves the progress
// hidden and shows no notification.
TEST_F(InternalPluginsTest, SavedDocumentOpensThroughTheEntries) {
  EXPECT_EQ(Save(PathOf("a.vld")), PLG_RESULT_NO_DOCUMENT);
  Active = RichDocument(TTesselColorMode::RGB16);
  ASSERT_EQ(Save(PathOf("a.vld"), PLG_SELECTOR_EXECUTE_SILENT), PLG_RESULT_OK);
  ASSERT_EQ(Open(PathOf("a.vld")), PLG_RESULT_OK);
  ASSERT_EQ(Session->Documents.size(), 1u);
  EXPECT_EQ(Describe(*Session->Documents[0]), Describe(*Active));
  EXPECT_FALSE(Progress->Visible);
  EXPECT_TRUE(Dialogs->Notes.empty());
}

// Each entry answers only to its own plug-in name and the selectors it serves: the reader refuses
// the writer's name and the silent selector, and the writer refuses another name and selector 1.
// Once the fixture's reader has been destroyed, its entry refuses even a correct call.
TEST_F(InternalPluginsTest, CallsForOthersAreRefusedUntouched) {
  EXPECT_EQ(TInternalPluginVLDReader::Entry("VL_INTERNAL_VLD_WRITER", PLG_SELECTOR_EXECUTE, nullptr),
            PLG_RESULT_UNSUPPORTED);
  EXPECT_EQ(TInternalPluginVLDReader::Entry("VL_INTERNAL_VLD_READER", PLG_SELECTOR_EXECUTE_SILENT, nullptr),
            PLG_RESULT_UNSUPPORTED);
  EXPECT_EQ(TInternalPluginVLDWriter::Entry("Other", PLG_SELECTOR_EXECUTE, nullptr), PLG_RESULT_UNSUPPORTED);
  EXPECT_EQ(TInternalPluginVLDWriter::Entry("VL_INTERNAL_VLD_WRITER", 1, nullptr), PLG_RESULT_UNSUPPORTED);
  Reader.reset();
  EXPECT_EQ(Open(PathOf("x.vld")), PLG_RESULT_UNSUPPORTED);
}

// A small file that declares a document larger than memory can hold is refused with
// a message that says so, not as a damaged file; one that can be held opens.
TEST_F(InternalPluginsTest, ADocumentTooLargeToHoldIsRefusedWithItsSize) {
  auto doc = NewDocument(20, 10);
  doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  std::vector<uint8_t> bytes = SaveToMemory(*doc);
  // Writes the same side into the 32-bit values at byte offsets 4 and 8. The file then declares a
  // square document of that size while still carrying only the 20 x 10 document's data.
  const auto declare = [&bytes](uint32_t Side) {
    std::memcpy(&bytes[4], &Side, 4);
    std::memcpy(&bytes[8], &Side, 4);
  };
  declare(20000);  // 1.6 GB at 8 bits: more than the check's 512 MB
  WriteBytes(PathOf("huge.vld"), bytes);
  // The refusal is shown as a dialog box giving the declared size, not as an error code, and no
  // document reaches the session.
  EXPECT_EQ(Open(PathOf("huge.vld")), PLG_RESULT_FAILED);
  EXPECT_EQ(Dialogs->Boxes, (std::vector<std::string>{"The document \"huge.vld\" is 20000 x 20000 pixels: more than "
                                                      "this computer can hold, so it was not opened."}));
  EXPECT_TRUE(Errors->Codes.empty());
  EXPECT_TRUE(Session->Documents.empty());
}

// Three failures, each reported its own way. Bytes that form no VLD document, and a header with an
// unsupported version, produce dialog boxes. A readable file whose document has no layer goes to
// the error handler with the file name as its argument.
TEST_F(InternalPluginsTest, FailuresAreToldByKind) {
  WriteBytes(PathOf("other.vld"), std::vector<uint8_t>(100, 'x'));
  EXPECT_EQ(Open(PathOf("other.vld")), PLG_RESULT_FAILED);
  std::vector<uint8_t> old(100, 0);
  // Keeps the first three header bytes and puts 3 in the fourth. The compatibility test below
  // reads that byte as 4 for its version-4 file, so this header claims another version.
  old[0] = 'V', old[1] = 'L', old[2] = 'D', old[3] = 3;
  WriteBytes(PathOf("old.vld"), old);
  EXPECT_EQ(Open(PathOf("old.vld")), PLG_RESULT_FAILED);
  EXPECT_EQ(Dialogs->Boxes, (std::vector<std::string>{
                                "Could not complete your request because this is not a valid Velvorin document.",
                                "The version of the file \"old.vld\" is not supported."}));
  // A readable file whose document has no layer.
  auto empty = NewDocument(20, 10);
  WriteBytes(PathOf("empty.vld"), SaveToMemory(*empty));
  EXPECT_EQ(Open(PathOf("empty.vld")), PLG_RESULT_FAILED);
  EXPECT_EQ(Errors->Codes, std::vector<TErrorCode>{TErrorCode::ReadingFile});
  EXPECT_EQ(Errors->Args, std::vector<std::string>{"empty.vld"});
  EXPECT_TRUE(Session->Documents.empty());
}

// A legacy fixture opens with a single notification about updated text layers. Then a rich
// document with one altered byte in a block still opens, and the report names the layer that was
// left empty.
TEST_F(InternalPluginsTest, LegacyTextLayersAndDamageAreNoticed) {
  WriteBytes(PathOf("legacy.vld"), LegacyFixture());
  ASSERT_EQ(Open(PathOf("legacy.vld")), PLG_RESULT_OK);
  ASSERT_EQ(Dialogs->Notes.size(), 1u);
  EXPECT_EQ(Dialogs->Notes[0],
            "Some text layers in the document where updated. Therefore they can differ from the original version.");
  auto doc = RichDocument(TTesselColorMode::RGB8);
  std::vector<uint8_t> bytes = SaveToMemory(*doc);
  // The first pixel block says its rows are packed in an unknown way.
  for (size_t at = 24; at + 8 <= bytes.size();) {
    uint32_t id, size;
    std::memcpy(&id, &bytes[at], 4);
    std::memcpy(&size, &bytes[at + 4], 4);
    if (id == 1008) {
      // The 8 skips the block's id and size, so this overwrites the sixth byte of the block's own
      // data.
      bytes[at + 8 + 5] = 9;
      break;
    }
    at += 8 + size;
  }
  WriteBytes(PathOf("damaged.vld"), bytes);
  ASSERT_EQ(Open(PathOf("damaged.vld")), PLG_RESULT_OK);
  // Only the last notification is checked, because the legacy open earlier left its own.
  EXPECT_EQ(Dialogs->Notes.back(), "Some layers could not be read and were left empty. Damaged layers: Background.");
}

// A text layer whose font is not installed opens with the default font, and the
// notification names the missing font once however many layers use it.
TEST_F(InternalPluginsTest, MissingFontsAreNamedInTheOpenReport) {
  // Builds a reader whose font check accepts only "Liberation Sans". Any other face is replaced by
  // the default font in regular style, and the check returns false to mark it missing.
  Reader = std::make_unique<TInternalPluginVLDReader>(
      Localization, Session, Dialogs, Errors, Progress, Check, Preferences,
      [](std::string& Font, TLayerFontStyle& Style) {
        if (Font == "Liberation Sans") return true;
        Font = TTextLayer::DefaultFont();
        Style = TLayerFontStyle::Regular;
        return false;
      });
  auto doc = RichDocument(TTesselColorMode::RGB8);
  for (int32_t i = 0; i < doc->Layer()->Count(); ++i)
    if (auto* text = dynamic_cast<TTextLayer*>(doc->Layer()->GetLayer(i))) text->SetFontName("Gone Sans");
  // NewText makes the new layer the active one, which the cast on the next line relies on.
  doc->Layer()->NewText("Second", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  static_cast<TTextLayer*>(doc->Layer()->Active())->SetFontName("Gone Sans");
  WriteBytes(PathOf("fonts.vld"), SaveToMemory(*doc));
  ASSERT_EQ(Open(PathOf("fonts.vld")), PLG_RESULT_OK);
  ASSERT_EQ(Dialogs->Notes.size(), 1u);
  // Only the report's first line is compared; anything after the first line break is not checked.
  EXPECT_EQ(Dialogs->Notes[0].substr(0, Dialogs->Notes[0].find("\n")),
            "Some text layers contain fonts that are missing. The missing fonts were replaced by a default font. "
            "Missing fonts: Gone Sans.");
}

// With the compatibility preference on, the save asks the fake check for at least 160 * 120 * 3 =
// 57,600 bytes and writes 4 as the file's fourth byte. A check limited to 1000 makes a later save
// fail with the memory message before any file appears.
TEST_F(InternalPluginsTest, CompatibilitySaveChecksMemoryFirst) {
  Active = RichDocument(TTesselColorMode::RGB8);
  Preferences->SetValue(TPreferencesEntry::VLDCompatability, true);
  ASSERT_EQ(Save(PathOf("c.vld")), PLG_RESULT_OK);
  EXPECT_GE(Check->Largest, int64_t(160) * 120 * 3);
  std::ifstream in(PathOf("c.vld"), std::ios::binary);
  char head[4];
  in.read(head, 4);
  EXPECT_EQ(head[3], 4);
  // A separate writer with the tight check is called through Save directly, so the fixture's
  // writer and its check are left untouched.
  auto tight = std::make_shared<TFakeCheck>(1000);
  TInternalPluginVLDWriter writer(Localization, Session, tight, Dialogs, [this] { return Active.get(); }, Errors,
                                  Progress, Preferences);
  EXPECT_EQ(writer.Save(PathOf("d.vld")), PLG_RESULT_FAILED);
  EXPECT_EQ(Dialogs->Boxes.back(), "Could not complete your request because there is not enough memory available.");
  // The memory check runs before the file is created, so a refused save leaves nothing on disk.
  EXPECT_FALSE(std::filesystem::exists(PathOf("d.vld")));
}

}  // namespace
}  // namespace velvorin::vld_testing

namespace velvorin::vld_testing {
namespace {

// Registering the reader twice still leaves one entry per name, two in all. Each entry is a
// function module of the matching kind with the same property bits, no selectors, every colour
// mode and feature, the VLD description and extension, and no menu item.
TEST_F(InternalPluginsTest, RegistrationAddsOneFileEntryEachServedByTheEntries) {
  TPluginRegistry registry;
  Reader->Register(registry);
  Writer->Register(registry);
  Reader->Register(registry);  // a second registration keeps the first entry
  ASSERT_EQ(registry.GetAll().size(), 2u);
  const struct {
    const char* Name;
    TPluginKind Kind;
  } cases[] = {{"VL_INTERNAL_VLD_READER", TPluginKind::FileOpen}, {"VL_INTERNAL_VLD_WRITER", TPluginKind::FileSave}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPluginRegistryItem* item = registry.Get(c.Name);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Kind, c.Kind);
    EXPECT_EQ(item->Module.Verb, TPluginModuleVerb::Func);
    ASSERT_NE(item->Module.Func, nullptr);
    EXPECT_EQ(item->Properties.Bits(), 10u) << "NoCaching and Internal";
    EXPECT_TRUE(item->Selectors.Empty());
    EXPECT_EQ(item->ColorModes.Bits(), 0xFFu) << "every colour mode";
    EXPECT_EQ(item->Features.Bits(), 0x7Fu) << "every feature";
    EXPECT_EQ(item->Entry(TPluginEntry::FileDescription), "Velvorin Document (*.Vld)");
    EXPECT_EQ(item->Entry(TPluginEntry::FileExtension), "vld");
    EXPECT_TRUE(item->Entry(TPluginEntry::MenuItem).empty());
  }
  // The host calls the entries through the registry like any module's.
  Active = RichDocument(TTesselColorMode::RGB8);
  Session->FileName = PathOf("registered.vld");
  // The writer saves the active document to the session's file name, and the reader opens it back
  // into the session, both called through the registry's function pointers.
  ASSERT_EQ(registry.Get("VL_INTERNAL_VLD_WRITER")->Module.Func("VL_INTERNAL_VLD_WRITER", PLG_SELECTOR_EXECUTE, nullptr),
            PLG_RESULT_OK);
  ASSERT_EQ(registry.Get("VL_INTERNAL_VLD_READER")->Module.Func("VL_INTERNAL_VLD_READER", PLG_SELECTOR_EXECUTE, nullptr),
            PLG_RESULT_OK);
  ASSERT_EQ(Session->Documents.size(), 1u);
  EXPECT_EQ(Describe(*Session->Documents[0]), Describe(*Active));
}

// A font list with one face for each style case: all four styles, bold only, italic and bold
// italic, and no styles at all.
class TFontsFake : public IFontsManager {
 public:
  void Initialize() override {}
  int32_t Count() override { return int32_t(Fonts.size()); }
  TFontsManagerFont GetFont(const std::string& FaceName) override { return Fonts.at(IndexOf(FaceName)); }
  TFontsManagerFont GetFont(int32_t Index) override { return Fonts.at(Index); }
  int32_t IndexOf(const std::string& FaceName) override {
    for (size_t i = 0; i < Fonts.size(); ++i)
      if (Fonts[i].FaceName == FaceName) return int32_t(i);
    return -1;
  }
  std::vector<TFontsManagerFont> Fonts = {
      {"Full", {TFontsManagerFontStyle::Regular, TFontsManagerFontStyle::Bold, TFontsManagerFontStyle::Italic,
                TFontsManagerFontStyle::BoldItalic}},
      {"BoldOnly", {TFontsManagerFontStyle::Bold}},
      {"ItalicAndBoldItalic", {TFontsManagerFontStyle::Italic, TFontsManagerFontStyle::BoldItalic}},
      {"NoStyles", {}}};
};

// An installed face keeps its name, and a style it lacks moves to one it has: for example, Italic
// on "BoldOnly" becomes Bold. A face with no styles listed still counts as installed and gets
// Italic. Only a face that is not installed returns false and is replaced by the default font in
// regular style.
TEST(InstalledFontCheck, MissingFacesAndStylesAreReplaced) {
  const TReaderValidateFontEvent check = MakeInstalledFontCheck(std::make_shared<TFontsFake>());
  const struct {
    const char* Face;
    TLayerFontStyle Style;
    bool Installed;
    std::string ExpectedFace;
    TLayerFontStyle ExpectedStyle;
  } cases[] = {
      {"Full", TLayerFontStyle::BoldItalic, true, "Full", TLayerFontStyle::BoldItalic},
      {"BoldOnly", TLayerFontStyle::Italic, true, "BoldOnly", TLayerFontStyle::Bold},
      {"ItalicAndBoldItalic", TLayerFontStyle::Regular, true, "ItalicAndBoldItalic", TLayerFontStyle::Italic},
      {"NoStyles", TLayerFontStyle::Bold, true, "NoStyles", TLayerFontStyle::Italic},
      {"Missing", TLayerFontStyle::Bold, false, TTextLayer::DefaultFont(), TLayerFontStyle::Regular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Face);
    std::string face = c.Face;
    TLayerFontStyle style = c.Style;
    EXPECT_EQ(check(face, style), c.Installed);
    EXPECT_EQ(face, c.ExpectedFace);
    EXPECT_EQ(style, c.ExpectedStyle);
  }
}

}  // namespace
}  // namespace velvorin::vld_testing
