// The language files the program offers and the Language page of the preferences:
// which headers are listed (damaged ones never), which file the page selects, and what
// OK stores, deletes and announces.
#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"
#include "testing/PrivateUserFolders.h"
#include "services/Localization.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/HtmlLabel.h"
#include "ui/controls/Labl.h"
#include "ui/dialogs/LanguageFiles.h"
#include "ui/dialogs/PreferencesPages.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

using E = TPreferencesEntry;

// Fields of one language-file header as LanguageFileBytes lays them out; the defaults make a valid
// header, so each case changes only the field it needs broken or different.
struct THeader {
  std::string Language = "English";
  std::string Author = "The makers";
  std::string Comment = "See <a href=\"https://example.org/lng\">the site</a>";
  int Day = 24, Month = 12, Year = 2025;
  uint16_t Version[4] = {8, 0, 1, 2};
  bool Official = true;
};

// Writes Value as two bytes, low byte first, at Offset; Offset + 1 must lie inside Bytes, since
// operator[] does no bounds check.
void PutWord(std::string& Bytes, size_t Offset, uint16_t Value) {
  Bytes[Offset] = char(Value & 0xFF);
  Bytes[Offset + 1] = char(Value >> 8);
}

// Converts Text from UTF-8 to UTF-16 through QString and writes each unit with PutWord, two bytes
// per unit, so a 5-character name takes 10 bytes; no terminator is written, and what follows is
// the zero fill left by LanguageFileBytes.
void PutText(std::string& Bytes, size_t Offset, const std::string& Text) {
  const std::u16string units = QString::fromStdString(Text).toStdU16String();
  for (size_t i = 0; i < units.size(); ++i) PutWord(Bytes, Offset + 2 * i, units[i]);
}

// A language file's header followed by an empty table.
std::string LanguageFileBytes(const THeader& H) {
  // The buffer starts all zero, so fields not written below read as zero and text fields end in
  // zero units.
  std::string bytes(TLanguageFile::HeaderSize + 5, '\0');
  // The first four bytes carry the signature; the LineFeed case changes byte 3 to show that a file
  // with another signature is not listed.
  bytes.replace(0, 4, "VNF\r");
  PutText(bytes, 12, H.Author);
  PutText(bytes, 212, H.Language);
  PutText(bytes, 412, H.Comment);
  bytes[922] = char(H.Day);
  bytes[923] = char(H.Month);
  PutWord(bytes, 924, uint16_t(H.Year));
  for (int i = 0; i < 4; ++i) PutWord(bytes, 926 + 2 * i, H.Version[i]);
  // The flag byte sits at 934, so the Short.lng copy, cut to 934 bytes, ends just before it.
  bytes[934] = H.Official ? 1 : 0;
  return bytes;
}

// Files held in memory, listed in path order as the resources service lists them.
class TMemoryResources : public IStandardResources {
 public:
  // Serves files from FFiles, keyed by full path; nothing is read from disk.
  void Initialize(const std::string&) override {}
  void Release() override {}
  // The mask argument is ignored; a path is listed when its directory equals Folder exactly, in
  // std::map key order, which compares bytes, so "BadDate.lng" comes before "Velvorin-de_DE.lng"
  // and that before "Velvorin-en_US.lng".
  std::vector<std::string> GetFiles(const std::string& Folder, const std::string&) override {
    std::vector<std::string> files;
    for (const auto& [path, bytes] : FFiles)
      if (ExtractFileDir(path) == Folder) files.push_back(path);
    return files;
  }
  std::vector<std::string> GetFolders(const std::string&) override { return {}; }
  bool Exists(const std::string& FileName) override { return FFiles.count(FileName) > 0; }
  // Unknown names yield nullptr; a known one yields a stream over a copy of its bytes.
  std::unique_ptr<std::istream> Load(const std::string& FileName) override {
    const auto it = FFiles.find(FileName);
    return it == FFiles.end() ? nullptr : std::make_unique<std::istringstream>(it->second);
  }
  // Copying always reports failure.
  bool Copy(const std::string&, const std::string&) override { return false; }
  std::map<std::string, std::string> FFiles;
};

// Localization whose LanguageFile reports FFile, a full path; cases change its letter case to
// check how the chosen file is compared with the one in use.
class TLanguageInUse : public testing::TPlainLocalization {
 public:
  std::string LanguageFile() override { return FFile; }
  std::string FFile = "/program/Locales/Velvorin-en_US.lng";
};

class THost : public IPreferencesHost {
 public:
  // Counts restart requests, so a case can tell a user's change, which asks for one, from loading,
  // which must not.
  void SetRestartNeeded() override { ++FRestart; }
  int FRestart = 0;
};

constexpr const char* Folder = "/program/Locales";

// Seven files are stored and only three are listed: a changed signature, a cut header, 31 February
// and month 0 each drop a file out.
TEST(LanguageFilesTest, ListsOnlyWholeHeadersInPathOrder) {
  auto resources = std::make_shared<TMemoryResources>();
  THeader german;
  german.Language = "Deutsch";
  german.Author = "Jörg Ü";
  resources->FFiles[std::string(Folder) + "/Velvorin-de_DE.lng"] = LanguageFileBytes(german);
  resources->FFiles[std::string(Folder) + "/Velvorin-en_US.lng"] = LanguageFileBytes({});
  // The same language twice: both stay, in path order.
  resources->FFiles[std::string(Folder) + "/Velvorin-en_ZZ.lng"] = LanguageFileBytes({});
  std::string lineFeed = LanguageFileBytes({});
  lineFeed[3] = '\n';
  resources->FFiles[std::string(Folder) + "/LineFeed.lng"] = lineFeed;
  resources->FFiles[std::string(Folder) + "/Short.lng"] = LanguageFileBytes({}).substr(0, 934);
  THeader badDate;
  badDate.Day = 31;
  badDate.Month = 2;
  resources->FFiles[std::string(Folder) + "/BadDate.lng"] = LanguageFileBytes(badDate);
  THeader noMonth;
  noMonth.Month = 0;
  resources->FFiles[std::string(Folder) + "/NoMonth.lng"] = LanguageFileBytes(noMonth);

  TLanguageFiles files(resources, Folder);
  // The three left keep path order: de_DE, en_US, en_ZZ.
  ASSERT_EQ(files.GetCount(), 3);
  const auto de = files.GetFile(0);
  EXPECT_EQ(de->FileName(), "Velvorin-de_DE.lng");
  EXPECT_EQ(de->Language(), "Deutsch");
  EXPECT_EQ(de->Author(), "Jörg Ü");
  // The four version words are joined with dots, and Created builds its date from the day, month
  // and year fields.
  EXPECT_EQ(de->Version(), "8.0.1.2");
  EXPECT_EQ(de->Created(), QDate(2025, 12, 24));
  EXPECT_TRUE(de->Official());
  EXPECT_EQ(files.GetFile(1)->Language(), "English");
  EXPECT_EQ(files.GetFile(2)->FileName(), "Velvorin-en_ZZ.lng");
  // FindFile compares names without regard to letter case and returns the list index, or -1 for an
  // empty or unlisted name.
  EXPECT_EQ(files.FindFile("velvorin-DE_de.LNG"), 0);
  EXPECT_EQ(files.FindFile(""), -1);
  EXPECT_EQ(files.FindFile("Short.lng"), -1);
  // GetFile checks its index; 3 is one past the last.
  EXPECT_THROW(files.GetFile(3), std::out_of_range);

  // A file that is listed but missing reads as invalid.
  TLanguageFile missing(resources, std::string(Folder) + "/Gone.lng");
  // Load returns nullptr for a name not in FFiles, and the file then reports invalid, with Created
  // at 1 January of year 100.
  EXPECT_FALSE(missing.IsValid());
  EXPECT_EQ(missing.Created(), QDate(100, 1, 1));
}

// Each case gets two language files (de_DE and en_US), a recorder of announced preference entries
// and a real cache file on disk whose survival shows what OK did.
class LanguagePageTest : public ::testing::Test {
 protected:
  // The plug-in cache each case makes and removes is its own.
  velvorin::testing::TPrivateUserFolders FUserFolders;
  void SetUp() override {
    testing::Application();
    THeader german;
    german.Language = "Deutsch";
    FResources->FFiles[std::string(Folder) + "/Velvorin-de_DE.lng"] = LanguageFileBytes(german);
    FResources->FFiles[std::string(Folder) + "/Velvorin-en_US.lng"] = LanguageFileBytes({});
    FMessenger->Subscribe<TPreferencesEntryChangedMessage>(
        MakeListener<TPreferencesEntryChangedMessage>([this](const void*, const TMessage& M) {
          // Records each entry a TPreferencesEntryChangedMessage announces, in order, so a case
          // can require exactly one LanguageFile announcement or none.
          FAnnounced.push_back(static_cast<const TPreferencesEntryChangedMessage&>(M).Value());
        }));
    // The path is written as a file holding "cache", after its parent directories are made, so
    // std::filesystem::exists can show whether OK deleted it.
    FCache = GetPluginCacheFolder();
    std::filesystem::create_directories(ExtractFileDir(FCache));
    std::ofstream(FCache) << "cache";
  }
  // remove returns false without throwing when the file is already gone, as after a language
  // change.
  void TearDown() override { std::filesystem::remove(FCache); }

  // Builds a fresh TLanguageFiles on each call, so changes to FResources made before Open are
  // seen; Initialize gets the host that receives restart requests, and only then does Arrange lay
  // out the page.
  std::unique_ptr<TLanguagePreferencesFrame> Open() {
    TPreferencesPageServices services;
    services.Preferences = FPreferences;
    services.Localization = FLocalization;
    services.Messenger = FMessenger;
    services.LanguageFiles = std::make_shared<TLanguageFiles>(FResources, Folder);
    auto page = std::make_unique<TLanguagePreferencesFrame>(services);
    page->Initialize(FHost);
    page->Arrange();
    return page;
  }
  // The language combo box is found by its control name.
  static QComboBox* Box(TLanguagePreferencesFrame& Page) { return Page.Control<TQDLComboBox>("LanguageBox"); }

  std::shared_ptr<TMemoryResources> FResources = std::make_shared<TMemoryResources>();
  std::shared_ptr<TPreferences> FPreferences = std::make_shared<TPreferences>();
  std::shared_ptr<TLanguageInUse> FLocalization = std::make_shared<TLanguageInUse>();
  std::shared_ptr<TMessenger> FMessenger = std::make_shared<TMessenger>();
  std::shared_ptr<THost> FHost = std::make_shared<THost>();
  std::vector<TPreferencesEntry> FAnnounced;
  std::string FCache;
};

// The stored name differs from the listed one only in letter case and still selects Deutsch; the
// labels then show that header's author, version, date in the locale's short format, and its
// comment with the markup removed.
TEST_F(LanguagePageTest, SelectsTheStoredFileInAnyLetterCaseElseTheDefault) {
  FPreferences->SetValue(E::LanguageFile, std::string("VELVORIN-de_de.lng"));
  auto page = Open();
  ASSERT_EQ(Box(*page)->count(), 2);
  EXPECT_EQ(Box(*page)->currentText(), QStringLiteral("Deutsch"));
  EXPECT_EQ(page->Control<TQDLLabel>("AuthorLabel")->text(), QStringLiteral("The makers"));
  EXPECT_EQ(page->Control<TQDLLabel>("VersionLabel")->text(), QStringLiteral("8.0.1.2"));
  EXPECT_EQ(page->Control<TQDLLabel>("CreationLabel")->text(),
            QLocale().toString(QDate(2025, 12, 24), QLocale::ShortFormat));
  EXPECT_EQ(page->Control<TQDLHtmlLabel>("CommentLabel")->ShownText(), QStringLiteral("See the site"));
  EXPECT_EQ(FHost->FRestart, 0) << "loading is no change";

  FPreferences->SetValue(E::LanguageFile, std::string("Klingon.lng"));
  // An unlisted stored name makes the page fall back to the user locale's default file name; the
  // expectation takes index 0 only when that default is the German file.
  const std::string fallback = TLocalization::DefaultLanguageFileName(TLocalization::UserLocale());
  auto other = Open();
  EXPECT_EQ(Box(*other)->currentIndex(), fallback == "Velvorin-de_DE.lng" ? 0 : 1);

  // Without the default either, nothing is selected; with no file at all the page is off.
  FResources->FFiles.clear();
  auto empty = Open();
  EXPECT_EQ(Box(*empty)->currentIndex(), -1);
  // With no file at all the whole frame is disabled, not only the box.
  EXPECT_FALSE(empty->GetFrame()->isEnabled());
}

// en_US is in use, so picking index 0 (de_DE) is a change: the host hears of it at once, and OK
// stores the bare file name, deletes the cache file and announces LanguageFile once.
TEST_F(LanguagePageTest, AnotherLanguageIsStoredByNameDropsThePluginCacheAndIsAnnounced) {
  auto page = Open();
  Box(*page)->setCurrentIndex(0);
  EXPECT_EQ(FHost->FRestart, 1);
  page->Finalize(true);
  EXPECT_EQ(PreferenceText(*FPreferences, E::LanguageFile), "Velvorin-de_DE.lng");
  EXPECT_FALSE(std::filesystem::exists(FCache));
  EXPECT_EQ(FAnnounced, std::vector<TPreferencesEntry>{E::LanguageFile});
}

// The file in use is given in upper case, yet picking en_US counts as the same file: OK stores the
// name as listed but neither deletes the cache nor announces anything.
TEST_F(LanguagePageTest, TheLanguageInUseIsStoredAgainWithoutSideEffects) {
  FLocalization->FFile = "/program/Locales/VELVORIN-EN_US.LNG";
  auto page = Open();
  Box(*page)->setCurrentIndex(1);
  page->Finalize(true);
  EXPECT_EQ(PreferenceText(*FPreferences, E::LanguageFile), "Velvorin-en_US.lng");
  EXPECT_TRUE(std::filesystem::exists(FCache));
  EXPECT_TRUE(FAnnounced.empty());
}

// With no files the page is disabled and OK leaves the preference at its empty value.
TEST_F(LanguagePageTest, WithoutLanguageFilesOkChangesNothing) {
  FResources->FFiles.clear();
  auto page = Open();
  page->Finalize(true);
  EXPECT_EQ(PreferenceText(*FPreferences, E::LanguageFile), "");
  EXPECT_TRUE(std::filesystem::exists(FCache)) << "the plug-ins' cache is kept";
  EXPECT_TRUE(FAnnounced.empty());
  EXPECT_TRUE(page->Control<TQDLHtmlLabel>("CommentLabel")->Text().contains(QStringLiteral("No language files")))
      << "the unavailable page says why";
}

// Finalize(false) discards the selection, though picking index 0 has already told the host a
// restart is needed.
TEST_F(LanguagePageTest, CancelStoresAndDeletesNothing) {
  auto page = Open();
  Box(*page)->setCurrentIndex(0);
  page->Finalize(false);
  EXPECT_EQ(PreferenceText(*FPreferences, E::LanguageFile), "");
  EXPECT_TRUE(std::filesystem::exists(FCache));
  EXPECT_TRUE(FAnnounced.empty());
}

}  // namespace
}  // namespace velvorin
