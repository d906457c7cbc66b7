// Brush variants: ids from names, the cache record, live changes and their messages,
// and the file operations of user variants that shipped ones refuse.
#include <cstring>
#include <filesystem>

#include "platform/Folders.h"
#include "presets/brushes/BrushVariant.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/brushes/tests/BrushTestSupport.h"

namespace velvorin::brush_testing {
namespace {

namespace fs = std::filesystem;

// Adds helpers that create variants on the fixture's messenger and counting resources, and that
// write definitions with a chosen name and size.
class BrushVariantTest : public BrushTest {
 protected:
  // Loads through the resources, so a missing or unreadable file still yields a variant, named
  // after its file as a later test shows.
  std::shared_ptr<TBrushVariant> Load(const std::string& FileName) {
    return TBrushVariant::CreateFromResource(FileName, Resources, Messenger);
  }
  // Parent folders are created because the writer is given nested paths like "Cat/M.xml". The id
  // written is BrushIDFromName(Name), and the file name is returned so calls can nest as
  // Load(Written(...)).
  std::string Written(const std::string& FileName, const std::string& Name, uint16_t Size = 20) {
    TPaintCoreBrushSettings s = DefaultBrushSettings();
    s.Size_Size = Size;
    fs::create_directories(fs::path(FileName).parent_path());
    TBrushVariantXMLWriter(FileName).WriteFile(BrushIDFromName(Name), Name, DefaultBrushVariantInput(),
                                               DefaultBrushVariantPresets(), s);
    return FileName;
  }
  // Builds the same text that Listen records for a TBrushVariantChangedMessage, so whole message
  // lists can be compared.
  std::string VariantMessage(const TGUID& Id, TBrushVariantChangedContent Content) {
    return "variant " + IdToString(Id) + " " + std::to_string(int(Content));
  }
};

TEST_F(BrushVariantTest, IdsComeFromNamesWithoutRegardToCase) {
  // Pins the exact GUID for number 7. The captured-id test in the XML tests expects the same GUID
  // when a definition stores the number 7.
  EXPECT_EQ(MakeBrushID(7), (TGUID{0x67B4E7EB, 0x62A3, 0x47F9, {0x98, 0xC5, 0x31, 0xB2, 0x07, 0, 0, 0}}));
  EXPECT_EQ(BrushIDFromName("Pencil"), BrushIDFromName("PENCIL"));
  EXPECT_NE(BrushIDFromName("Pencil"), BrushIDFromName("Pencils"));
  // A Turkish user's locale must not change the id of a name with an "i".
  const std::string old = setlocale(LC_ALL, nullptr);
  const TGUID before = BrushIDFromName("oil paint");
  // If the tr_TR locale is not installed, setlocale returns null and the check is skipped. The old
  // locale is restored only in the branch that changed it.
  if (setlocale(LC_ALL, "tr_TR.UTF-8")) {
    EXPECT_EQ(BrushIDFromName("oil paint"), before);
    setlocale(LC_ALL, old.c_str());
  }
}

TEST_F(BrushVariantTest, VariantsOfTheSameFileNameInOtherFoldersShareTheirId) {
  // The id comes from the file name stem without regard to case, not from the folder. A variant
  // made this way has read nothing yet, so its name is empty, and a path outside the standard
  // folder is not read-only.
  const auto a = std::make_shared<TBrushVariant>(Path("Pencils/Pencil.xml"), Messenger, Resources);
  const auto b = std::make_shared<TBrushVariant>(Path("Others/PENCIL.xml"), Messenger, Resources);
  EXPECT_EQ(a->Id(), b->Id());
  EXPECT_EQ(a->Id(), BrushIDFromName("Pencil"));
  EXPECT_EQ(a->GetName(), "");
  EXPECT_FALSE(a->IsReadOnly());
}

TEST_F(BrushVariantTest, RecordOfAnEmptyVariantIs138Bytes) {
  TBrushVariant variant(Path("A.xml"), Messenger, Resources);
  TMemoryStream stream;
  variant.SaveToStream(stream);
  // Later tests rely on this layout: the input occupies bytes 18 to 21 and the settings occupy the
  // last 98 bytes.
  EXPECT_EQ(stream.Size(), 138);
}

TEST_F(BrushVariantTest, RecordRoundTripsEveryField) {
  // The file holds defaults, and the values set next exist only in memory. The record must
  // therefore carry them, not the file.
  const auto source = Load(Written(Path("Wet.xml"), "Wet Oil"));
  TPaintCoreBrushSettings s = DefaultBrushSettings();
  s.Size_Size = 321;
  s.General_BrushMethod = PaintCoreMethodID::Smear;
  source->SetSettings(s);
  source->SetInput({1, 120, 1, 7});
  source->SetPresets({MakeBrushID(3), "Sponge"});
  TMemoryStream stream;
  source->SaveToStream(stream);
  // The stream must be rewound, or CreateFromStream would start reading at the end of the record.
  stream.SetPosition(0);
  const auto copy = TBrushVariant::CreateFromStream(Path("Wet.xml"), stream, Messenger, Resources);
  EXPECT_EQ(copy->Id(), source->Id());
  EXPECT_EQ(copy->GetName(), "Wet Oil");
  const TBrushVariantInput copied = copy->GetInput(), original = source->GetInput();
  // The input is compared as its first four bytes, one for each of the four values passed to
  // SetInput.
  EXPECT_EQ(std::memcmp(&copied, &original, 4), 0);
  EXPECT_EQ(copy->GetPresets(), source->GetPresets());
  const TPaintCoreBrushSettings a = copy->GetSettings(), b = source->GetSettings();
  EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
  // Reading consumes exactly the record, no more and no less.
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST_F(BrushVariantTest, ACutRecordRaisesAndAHostileOneIsLimited) {
  TBrushVariant variant(Path("A.xml"), Messenger, Resources);
  TMemoryStream stream;
  variant.SaveToStream(stream);
  std::vector<uint8_t> bytes = stream.Bytes();
  // One byte short is enough to make CreateFromStream throw.
  TMemoryStream cut(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
  EXPECT_THROW(TBrushVariant::CreateFromStream(Path("A.xml"), cut, Messenger, Resources), EReadError);

  // Input and settings bytes all 0xFF.
  std::fill(bytes.begin() + 18, bytes.begin() + 22, 0xFF);
  std::fill(bytes.end() - 98, bytes.end(), 0xFF);
  // Every input and settings byte is 0xFF, and each field reads back as its upper limit:
  // continuous 1, rate 180, smoothing 100, size 999.
  TMemoryStream hostile(bytes);
  const auto read = TBrushVariant::CreateFromStream(Path("A.xml"), hostile, Messenger, Resources);
  EXPECT_EQ(read->GetInput().Continous, 1);
  EXPECT_EQ(read->GetInput().ContinousRate, 180);
  EXPECT_EQ(read->GetInput().Smoothing, 100);
  EXPECT_EQ(read->GetSettings().Size_Size, 999);
  TPaintCoreBrushSettings again = read->GetSettings();
  // Running SanitizeBrushSettings again changes nothing, which shows the record reader applied the
  // same limits.
  SanitizeBrushSettings(again);
  const TPaintCoreBrushSettings settings = read->GetSettings();
  EXPECT_EQ(std::memcmp(&again, &settings, sizeof(again)), 0);
}

TEST_F(BrushVariantTest, DefinitionIsReadWithTheNameFromTheFileAsFallback) {
  const auto read = Load(Written(Path("Soft.xml"), "Soft Round", 44));
  EXPECT_EQ(read->GetName(), "Soft Round");
  EXPECT_EQ(read->GetSettings().Size_Size, 44);

  // The text is not a definition, so the name falls back to the file stem and the id comes from
  // that name. A missing file falls back the same way.
  WriteText(Path("Nameless.xml"), "<?xml version=\"1.0\"?>\r\nnot a definition\r\n");
  const auto nameless = Load(Path("Nameless.xml"));
  EXPECT_EQ(nameless->GetName(), "Nameless");
  EXPECT_EQ(nameless->Id(), BrushIDFromName("Nameless"));
  EXPECT_EQ(Load(Path("Missing.xml"))->GetName(), "Missing");
  // Loading, even with a fallback, sends no message.
  EXPECT_TRUE(Messages.empty());
}

TEST_F(BrushVariantTest, LiveChangesAnnounceThemselvesAlsoWhenUnchanged) {
  // Written writes the file directly, so a shipped file can be set up even though the variant will
  // refuse to change it.
  const auto variant = Load(Written(Shipped("Pencil.xml"), "Pencil"));
  ASSERT_TRUE(variant->IsReadOnly());
  const std::string before = ReadText(Shipped("Pencil.xml"));
  // Each setter announces itself once even when the value is unchanged, and messages arrive in
  // call order.
  variant->SetSettings(variant->GetSettings());
  variant->SetInput(variant->GetInput());
  variant->SetPresets(variant->GetPresets());
  EXPECT_EQ(Messages, (std::vector<std::string>{VariantMessage(variant->Id(), TBrushVariantChangedContent::Settings),
                                                VariantMessage(variant->Id(), TBrushVariantChangedContent::Input),
                                                VariantMessage(variant->Id(), TBrushVariantChangedContent::Presets)}));
  // For a read-only variant, UpdateXml leaves the shipped file byte for byte as it was.
  variant->UpdateXml();
  EXPECT_EQ(ReadText(Shipped("Pencil.xml")), before);
}

TEST_F(BrushVariantTest, ShippedVariantsRefuseFileChanges) {
  const auto variant = Load(Written(Shipped("Pencil.xml"), "Pencil"));
  // The rename, delete and move are all ignored without a message. The name and the file stay, and
  // no target folder is made.
  variant->SetName("Other");
  variant->Delete();
  variant->MoveTo(Path("Elsewhere"));
  EXPECT_EQ(variant->GetName(), "Pencil");
  EXPECT_TRUE(fs::exists(Shipped("Pencil.xml")));
  EXPECT_FALSE(fs::exists(Path("Elsewhere")));
  EXPECT_TRUE(Messages.empty());
  // Restoring works for them too: it is how a changed shipped brush returns.
  TPaintCoreBrushSettings s = variant->GetSettings();
  s.Size_Size = 500;
  variant->SetSettings(s);
  // Reloading drops the in-memory size 500 and takes the file's 20, which is Written's default.
  variant->ReloadFromXml();
  EXPECT_EQ(variant->GetSettings().Size_Size, 20);
}

TEST_F(BrushVariantTest, RenamingRewritesAndMovesTheFile) {
  const auto variant = Load(Written(Path("Oil.xml"), "Oil"));
  Messages.clear();
  // A '/' in the name becomes '_' in the file name. The file is rewritten under the new name and
  // the old one is removed, with one Name message.
  variant->SetName("Oil/Wet");
  EXPECT_EQ(variant->GetName(), "Oil/Wet");
  EXPECT_EQ(variant->GetFileName(), Path("Oil_Wet.xml"));
  EXPECT_FALSE(fs::exists(Path("Oil.xml")));
  EXPECT_EQ(TBrushVariantXMLReader::ReadIdAndName(Path("Oil_Wet.xml")).second, "Oil/Wet");
  EXPECT_EQ(Messages, std::vector<std::string>{VariantMessage(variant->Id(), TBrushVariantChangedContent::Name)});

  const auto second = Load(Written(Path("Dry.xml"), "Dry"));
  // Oil_Wet.xml already exists, so the second variant gets the suffix _1.
  second->SetName("Oil/Wet");
  EXPECT_EQ(second->GetFileName(), Path("Oil_Wet_1.xml"));
  Messages.clear();
  // Setting the current name again neither moves the file nor sends a message.
  second->SetName("Oil/Wet");
  EXPECT_TRUE(Messages.empty());
}

TEST_F(BrushVariantTest, SavingAsDefaultKeepsUnknownItems) {
  // The unknown future-parameters entry must still be in the file after UpdateXml rewrites the
  // settings.
  WriteText(Path("V.xml"), Definition("V", {"future-parameters future-item=1"}));
  const auto variant = Load(Path("V.xml"));
  TPaintCoreBrushSettings s = variant->GetSettings();
  s.Size_Size = 77;
  variant->SetSettings(s);
  variant->UpdateXml();
  EXPECT_NE(ReadText(Path("V.xml")).find("future-item=\"1\""), std::string::npos);
  EXPECT_EQ(Load(Path("V.xml"))->GetSettings().Size_Size, 77);
}

TEST_F(BrushVariantTest, RestoringKeepsTheIdAndTakesTheRest) {
  const auto variant = Load(Written(Path("V.xml"), "V", 30));
  const TGUID id = variant->Id();
  {
    // The braces end the updater's scope before the variant rereads the file, so the outside
    // changes are on disk by then.
    TBrushVariantXMLUpdater updater(Path("V.xml"));
    updater.SetId(MakeBrushID(1234));
    updater.SetName("Renamed outside");
  }
  TPaintCoreBrushSettings s = variant->GetSettings();
  s.Size_Size = 90;
  variant->SetSettings(s);
  Messages.clear();
  // The name and settings come from the file, but the id read there is ignored. Reloading sends no
  // message.
  variant->ReloadFromXml();
  EXPECT_EQ(variant->Id(), id);
  EXPECT_EQ(variant->GetName(), "Renamed outside");
  EXPECT_EQ(variant->GetSettings().Size_Size, 30);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(BrushVariantTest, DeletingAndMovingUserVariants) {
  const auto moved = Load(Written(Path("Cat/M.xml"), "M"));
  // The target name M.xml is taken in Other, so the move picks M_1.xml and removes the source.
  Written(Path("Other/M.xml"), "Taken");
  moved->MoveTo(Path("Other"));
  EXPECT_EQ(moved->GetFileName(), Path("Other/M_1.xml"));
  EXPECT_FALSE(fs::exists(Path("Cat/M.xml")));

  const auto deleted = Load(Written(Path("Cat/D.xml"), "D", 60));
  Messages.clear();
  // Deleting removes the file, clears the file name and resets the settings to defaults: size 60
  // becomes 20. It sends one Delete message.
  deleted->Delete();
  EXPECT_FALSE(fs::exists(Path("Cat/D.xml")));
  EXPECT_EQ(deleted->GetFileName(), "");
  EXPECT_EQ(deleted->GetSettings().Size_Size, 20);
  EXPECT_EQ(Messages, std::vector<std::string>{VariantMessage(deleted->Id(), TBrushVariantChangedContent::Delete)});

  const auto gone = Load(Written(Path("Cat/G.xml"), "G"));
  // With its file removed behind its back, Delete throws from the filesystem layer and keeps its
  // file name.
  fs::remove(Path("Cat/G.xml"));
  EXPECT_THROW(gone->Delete(), fs::filesystem_error);
  EXPECT_EQ(gone->GetFileName(), Path("Cat/G.xml"));
}

}  // namespace
}  // namespace velvorin::brush_testing
