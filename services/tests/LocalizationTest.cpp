/*
 * Builds language files in memory or in a temporary folder and loads them through TTranslation and
 * TLocalization. A file is a header with a language code, an entry count and a compression flag,
 * followed by entries. Each entry holds a source id, a 64-bit xxHash of the UTF-16 English text
 * and a UTF-16 translation, and the entries may be zlib-compressed as one block. The tests cover
 * lookup order across source tables and preset names. They also cover the rule that a translation
 * must keep the English text's printf conversions, locale-based choice of the default file,
 * fallback when a file is missing, and damaged input that must end up untranslated.
 */
#include "services/Localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include <xxhash.h>
#include <zlib.h>

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"
#include "services/Translation.h"

namespace velvorin {
namespace {

using Bytes = std::vector<uint8_t>;

// Source id of the preset table. Its entries are reached only through TranslatePreset, not through
// a general Translate with source 0.
constexpr uint32_t PresetSource = 0xFFFFFFFFu;
constexpr uint32_t FormSource = 0x4B8260D1u;  // SuperFastHash of u"TMainForm"

// One entry as written by BuildLanguageFile.
struct TEntry {
  uint32_t source;
  std::u16string english;
  std::u16string translation;
};

// Writes Value little-endian in Size bytes. Put(out, 0x0407, 2) appends 0x07 then 0x04.
void Put(Bytes& Out, uint64_t Value, int Size) {
  for (int i = 0; i < Size; ++i) Out.push_back(static_cast<uint8_t>(Value >> (8 * i)));
}

// Builds a language file byte by byte, as the format describes it.
Bytes BuildLanguageFile(int32_t Code, const std::vector<TEntry>& Entries, bool Compressed,
                        std::optional<uint32_t> Count = std::nullopt) {
  // A fixed eight-byte signature. Changing byte 3 makes Load reject the file.
  Bytes file = {'V', 'N', 'F', 13, 0xAA, 0xBB, 0xCC, 0xDD};
  Put(file, static_cast<uint32_t>(Code), 4);
  // 923 filler bytes follow the code. The count then sits at 8+4+923 = 935, the flag at 939, and
  // entries start at byte 940.
  file.resize(file.size() + 923, 0x5A);
  // Count can be overridden to write a count that disagrees with the entries, for the damage test.
  Put(file, Count.value_or(static_cast<uint32_t>(Entries.size())), 4);
  file.push_back(Compressed ? 1 : 0);
  Bytes body;
  for (const auto& e : Entries) {
    Put(body, e.source, 4);
    // The English text is hashed as raw UTF-16 bytes, two per code unit, with seed 0.
    Put(body, XXH64(e.english.data(), e.english.size() * 2, 0), 8);
    // Length in code units, then the text. A two-byte length holds at most 65535 units.
    Put(body, e.translation.size(), 2);
    for (const char16_t c : e.translation) Put(body, c, 2);
  }
  // Only the entry body is compressed; the header stays readable. compress2 writes a zlib stream
  // ending in an Adler-32 checksum of the uncompressed body.
  if (Compressed) {
    // compressBound sizes the buffer for the worst case. The buffer is cut to the written size
    // afterwards.
    uLongf size = compressBound(body.size());
    Bytes packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, body.data(), body.size(), 9), Z_OK);
    packed.resize(size);
    body = packed;
  }
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// Nine entries. The two "Close" entries share source and hash, so a loaded table holds eight.
// "Empty" maps to an empty translation, and that is returned as such.
const std::vector<TEntry> GermanEntries = {
    {0, u"Open", u"\u00D6ffnen"},
    {0, u"Save", u"Speichern"},
    {0, u"Canvas", u"Leinwand"},
    {FormSource, u"Save", u"Sichern"},
    {PresetSource, u"Pencil", u"Bleistift"},
    {0, u"Ink", u"Tinte"},
    {0, u"Empty", u""},
    {0, u"Close", u"Schlie\u00DFen"},
    {0, u"Close", u"Schlie\u00DFen (neu)"},  // a later duplicate replaces the earlier one
};

// Answers only LanguageFile. Every other entry gives an empty TValue.
class TFakeStartupPreferences : public IStartupPreferences {
 public:
  explicit TFakeStartupPreferences(TValue LanguageFile) : FLanguageFile(std::move(LanguageFile)) {}
  TValue GetValue(TPreferencesEntry Entry) override {
    return Entry == TPreferencesEntry::LanguageFile ? FLanguageFile : TValue();
  }

 private:
  TValue FLanguageFile;
};

// Environment variables changed by a test and put back afterwards.
class TScopedEnv {
 public:
  // Saves any previous value and then sets the variable, or unsets it when Value is null. The
  // destructor puts the saved value back or unsets it.
  TScopedEnv(const char* Name, const char* Value) : FName(Name) {
    if (const char* old = std::getenv(Name)) FOld = old;
    Value ? setenv(Name, Value, 1) : unsetenv(Name);
  }
  ~TScopedEnv() { FOld ? setenv(FName, FOld->c_str(), 1) : unsetenv(FName); }

 private:
  const char* FName;
  std::optional<std::string> FOld;
};

class LocalizationTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in FFolder's own buffer, giving each test a fresh folder under
  // TMPDIR or /tmp.
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    FFolder = std::string(tmp && *tmp ? tmp : "/tmp") + "/locales-XXXXXX";
    ASSERT_NE(mkdtemp(FFolder.data()), nullptr);
  }
  void TearDown() override { std::system(("rm -rf '" + FFolder + "'").c_str()); }

  std::string Write(const std::string& Name, const Bytes& Bytes) {
    const std::string fileName = FFolder + "/" + Name;
    std::ofstream(fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    return fileName;
  }
  // The service is pointed at the test folder, so relative language file names resolve there.
  std::shared_ptr<TLocalization> Make(TValue LanguageFile) {
    return std::make_shared<TLocalization>(
        std::make_shared<TFakeStartupPreferences>(std::move(LanguageFile)), FFolder);
  }

  std::string FFolder;
};

// Runs the same lookups on a compressed and a plain file, which must behave identically.
TEST_F(LocalizationTest, TranslatesFromCompressedAndPlainFiles) {
  for (const bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    Write("German.lng", BuildLanguageFile(1031, GermanEntries, compressed));
    auto loc = Make(std::string("German.lng"));
    loc->Initialize();
    EXPECT_EQ(loc->LanguageFile(), FFolder + "/German.lng");
    EXPECT_EQ(loc->LanguageCode(), 1031);

    // The UTF-16 translation comes back as UTF-8 bytes.
    EXPECT_EQ(loc->TranslateText("Open"), "\xC3\x96" "ffnen");
    EXPECT_EQ(loc->TranslateText("Save"), "Speichern");
    // The later duplicate won.
    EXPECT_EQ(loc->TranslateText("Close"), "Schlie\xC3\x9F" "en (neu)");
    EXPECT_EQ(loc->TranslateText("Unknown text"), "Unknown text");
    EXPECT_EQ(loc->TranslateText("Empty"), "");
    EXPECT_EQ(loc->TranslateText(""), "");
    // A form's own table first, then the general one.
    EXPECT_EQ(loc->Translate("Save", FormSource), "Sichern");
    EXPECT_EQ(loc->Translate("Open", FormSource), "\xC3\x96" "ffnen");
    EXPECT_EQ(loc->Translate("Unknown", FormSource), "Unknown");
    EXPECT_EQ(loc->Translate("Pencil", 0), "Pencil");  // preset names stay in their table

    // One or two '!' marks on each side are stripped, and the name is looked up in the preset
    // table first.
    EXPECT_EQ(loc->TranslatePreset("!Pencil!"), "Bleistift");
    EXPECT_EQ(loc->TranslatePreset("!!Pencil!!"), "Bleistift");
    EXPECT_EQ(loc->TranslatePreset("!Ink!"), "Tinte");  // falls back to the general table
    // An unknown marked name still loses its marks. Text without both a leading and a trailing
    // mark is returned as it is.
    EXPECT_EQ(loc->TranslatePreset("!My brush!"), "My brush");
    EXPECT_EQ(loc->TranslatePreset("Pencil"), "Pencil");  // a user's own preset name
    EXPECT_EQ(loc->TranslatePreset("!Pencil"), "!Pencil");
    // A name that is nothing but marks gives an empty string.
    EXPECT_EQ(loc->TranslatePreset("!"), "");
    EXPECT_EQ(loc->TranslatePreset("!!"), "");
  }
}

TEST_F(LocalizationTest, TranslationLoadResults) {
  TTranslation translation;
  // An unloaded translation reports code -1.
  EXPECT_EQ(translation.Code(), -1);
  EXPECT_FALSE(translation.Load(FFolder + "/missing.lng"));
  EXPECT_FALSE(translation.Load(static_cast<TStream*>(nullptr)));

  // No entries: read (code set) but nothing to translate, and false.
  TMemoryStream empty(BuildLanguageFile(1033, {}, false));
  // The header is read, so the code is set, but a file with no entries still loads as false.
  EXPECT_FALSE(translation.Load(&empty));
  EXPECT_EQ(translation.Code(), 1033);
  EXPECT_EQ(translation.Translate({0}, "Open"), "Open");

  TMemoryStream german(BuildLanguageFile(1031, GermanEntries, true));
  EXPECT_TRUE(translation.Load(&german));
  // Eight, because the duplicate replaced its earlier entry.
  EXPECT_EQ(translation.Count(), GermanEntries.size() - 1);
  // An empty source list has no table to search.
  EXPECT_EQ(translation.Translate({}, "Open"), "Open");  // no source to look in

  Bytes wrongMagic = BuildLanguageFile(1031, GermanEntries, false);
  wrongMagic[3] = '\n';
  TMemoryStream wrong(wrongMagic);
  // A failed load also clears the earlier successful one: code -1 and no entries.
  EXPECT_FALSE(translation.Load(&wrong));
  EXPECT_EQ(translation.Code(), -1);
  EXPECT_EQ(translation.Count(), 0u);
}

// Texts are printf formats too: a translation that would take other arguments than
// the English text is not used, and the next table or the English text serves.
TEST_F(LocalizationTest, TranslationsThatChangeTheFormatArgumentsAreNotUsed) {
  const std::vector<TEntry> entries = {
      {0, u"Selection %d", u"Auswahl %s"},  // would read a number as a text
      {0, u"Layer %d of %s", u"Ebene %d von %s"},
      {0, u"%s: %d%%", u"%s: %d %%"},
      {0, u"100%", u"100 %"},                    // a lone sign is text
      {0, u"Delete \"%s\"?", u"L\u00F6schen?"},  // drops an argument: the English text keeps it
      {FormSource, u"Size %d", u"Gr\u00F6\u00DFe %ld"},
      {0, u"Size %d", u"Gr\u00F6\u00DFe %d"},
  };
  TMemoryStream file(BuildLanguageFile(1031, entries, false));
  TTranslation translation;
  ASSERT_TRUE(translation.Load(&file));
  // %d against %s differs, so the English text is returned.
  EXPECT_EQ(translation.Translate({0}, "Selection %d"), "Selection %d");
  EXPECT_EQ(translation.Translate({0}, "Layer %d of %s"), "Ebene %d von %s");
  // %% is literal text and does not count as a conversion, so the spacing change is harmless.
  EXPECT_EQ(translation.Translate({0}, "%s: %d%%"), "%s: %d %%");
  EXPECT_EQ(translation.Translate({0}, "100%"), "100 %");
  EXPECT_EQ(translation.Translate({0}, "Delete \"%s\"?"), "Delete \"%s\"?");
  // The form entry's %ld differs from %d and is skipped. The general entry with %d serves.
  EXPECT_EQ(translation.Translate({FormSource, 0}, "Size %d"), "Gr\u00F6\u00DFe %d");
}

// FormatArguments keeps each conversion's length modifier and letter, followed by a space. Flags,
// width and precision are dropped, '*' is kept, and %% and a lone trailing % give nothing. The
// case "%1$s" gives nothing as well.
TEST(TranslationFormatArgumentsTest, OneWordPerConversion) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", ""},  {"%d and %s", "d s "}, {"%5.2f", "f "}, {"%-08ld", "ld "},
      {"%*d", "*d "}, {"100%% sure", ""},    {"50%", ""},     {"%", ""},
      {"%%%d", "d "}, {"% %s", "s "},        {"%1$s", ""},    {"%llu items", "llu "},
  };
  for (const auto& [text, arguments] : cases) EXPECT_EQ(TTranslation::FormatArguments(text), arguments) << text;
}

// The cases show the choice: any de_* locale, or a bare "de", picks the German default, and
// anything else or nothing picks English. LC_MESSAGES wins over LANG, and LC_ALL wins over both,
// so "C" there means English.
TEST_F(LocalizationTest, DefaultFileFollowsTheUserLocale) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* file;
  } cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "Velvorin-de_DE.lng"},
      {nullptr, nullptr, "de_CH.UTF-8", "Velvorin-de_DE.lng"},
      {nullptr, nullptr, "de_AT@euro", "Velvorin-de_DE.lng"},
      {nullptr, nullptr, "de", "Velvorin-de_DE.lng"},
      {nullptr, nullptr, "en_US.UTF-8", "Velvorin-en_US.lng"},
      {nullptr, nullptr, "dek_XX", "Velvorin-en_US.lng"},
      {nullptr, nullptr, nullptr, "Velvorin-en_US.lng"},
      {nullptr, "de_LU.UTF-8", "fr_FR.UTF-8", "Velvorin-de_DE.lng"},
      {"C", "de_LI.UTF-8", "de_DE.UTF-8", "Velvorin-en_US.lng"},
  };
  for (const auto& c : cases) {
    TScopedEnv lcAll("LC_ALL", c.lcAll), lcMessages("LC_MESSAGES", c.lcMessages),
        lang("LANG", c.lang);
    auto loc = Make(std::string());
    loc->Initialize();
    EXPECT_EQ(loc->LanguageFile(), FFolder + "/" + c.file) << (c.lang ? c.lang : "(none)");
    // The folder is empty, so the chosen file is named but not loaded.
    EXPECT_EQ(loc->LanguageCode(), -1);  // the default file is not there: English
    EXPECT_EQ(loc->TranslateText("Open"), "Open");
  }
}

TEST_F(LocalizationTest, PreferenceNamingAMissingFileFallsBackToTheDefault) {
  TScopedEnv lcAll("LC_ALL", "de_DE.UTF-8");
  Write("Velvorin-de_DE.lng", BuildLanguageFile(1031, GermanEntries, true));
  // Both a preference naming a missing file and an empty preference fall back to the locale's
  // default file.
  for (const TValue& preference : {TValue(std::string("Nowhere.lng")), TValue()}) {
    auto loc = Make(preference);
    loc->Initialize();
    EXPECT_EQ(loc->LanguageFile(), FFolder + "/Velvorin-de_DE.lng");
    EXPECT_EQ(loc->TranslateText("Save"), "Speichern");
  }
  // Without a folder of its own the service looks in the program's "Locales".
  auto program = std::make_shared<TLocalization>(
      std::make_shared<TFakeStartupPreferences>(std::string("Velvorin-de_DE.lng")));
  program->Initialize();
  EXPECT_EQ(program->LanguageFile(), PathCombine(GetLocalesFolder(), "Velvorin-de_DE.lng"));
  // Before Initialize every lookup returns its input.
  EXPECT_EQ(Make(TValue())->TranslateText("Save"), "Save");
}

// Damaged files - flipped bytes, cut short, inflated counts - give an error and
// untranslated texts, never a crash or a half-read table.
TEST_F(LocalizationTest, DamagedFilesNeverCrashAndLeaveTextsUntranslated) {
  // A fixed seed keeps the random damage the same on every run.
  std::mt19937 random(20261212);
  for (const bool compressed : {true, false}) {
    const Bytes good = BuildLanguageFile(1031, GermanEntries, compressed);
    std::vector<Bytes> damaged;
    // Cuts the file at every length up to 960, one byte at a time, which covers the whole 940-byte
    // header and the first entry bytes. Beyond that it cuts every third byte.
    for (size_t length = 0; length < good.size(); length += (length < 960 ? 1 : 3)) {
      damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    }
    // Counts larger than the entries present, up to the largest 32-bit values.
    for (const uint32_t count : {10u, 1000u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
      damaged.push_back(BuildLanguageFile(1031, GermanEntries, compressed, count));
    }
    for (int i = 0; i < 600; ++i) {
      Bytes mutated = good;
      const int flips = 1 + static_cast<int>(random() % 4);
      for (int f = 0; f < flips; ++f) {
        // Flips land anywhere from five bytes before TTranslation::EntriesOffset to the end of the
        // file.
        const size_t at = TTranslation::EntriesOffset - 5 +
                          random() % (mutated.size() - TTranslation::EntriesOffset + 5);
        // XOR with 1 to 255 always changes the byte.
        mutated[at] ^= static_cast<uint8_t>(1 + random() % 255);
      }
      damaged.push_back(mutated);
    }

    for (const Bytes& bytes : damaged) {
      TMemoryStream stream(bytes);
      TTranslation translation;
      bool thrown = false;
      try {
        translation.Load(&stream);
      } catch (const EReadError&) {
        thrown = true;
      }
      // When Load throws, the translation must be left fully empty. Loads that return are only
      // required not to crash.
      if (thrown) {
        EXPECT_EQ(translation.Count(), 0u);
        EXPECT_EQ(translation.Code(), -1);
        EXPECT_EQ(translation.Translate({0}, "Save"), "Save");
      }
    }
  }

  // Through the service: logged, and the program goes on in English.
  Bytes cut = BuildLanguageFile(1031, GermanEntries, true);
  // Six bytes short. Initialize must absorb the read error while still reporting the file it
  // tried.
  cut.resize(cut.size() - 6);
  Write("Cut.lng", cut);
  auto loc = Make(std::string("Cut.lng"));
  EXPECT_NO_THROW(loc->Initialize());
  EXPECT_EQ(loc->LanguageFile(), FFolder + "/Cut.lng");
  EXPECT_EQ(loc->LanguageCode(), -1);
  EXPECT_EQ(loc->TranslateText("Save"), "Save");
}

TEST_F(LocalizationTest, CorruptedCompressedDataIsRejectedByItsChecksum) {
  // A byte flipped inside the deflate data may still inflate to entries; the
  // stream's checksum catches it, so none of its entries are used.
  const Bytes good = BuildLanguageFile(1031, GermanEntries, true);
  int rejected = 0;
  // Flips each bit 0 of every byte from two bytes after EntriesOffset to four bytes before the
  // end. A zlib stream opens with two header bytes and closes with a four-byte checksum.
  for (size_t at = TTranslation::EntriesOffset + 2; at < good.size() - 4; ++at) {
    Bytes mutated = good;
    mutated[at] ^= 0x01;
    TMemoryStream stream(mutated);
    TTranslation translation;
    try {
      translation.Load(&stream);
      // Accepted only when it decodes to the very same entries.
      EXPECT_EQ(translation.Translate({0}, "Save"), "Speichern") << at;
    } catch (const EReadError&) {
      ++rejected;
    }
  }
  // At least one flip must be caught.
  EXPECT_GT(rejected, 0);
}

TEST_F(LocalizationTest, ResolvedFromContainer) {
  Write("German.lng", BuildLanguageFile(1031, GermanEntries, false));
  TContainer container;
  container.RegisterInstance<IStartupPreferences>(
      std::make_shared<TFakeStartupPreferences>(std::string("German.lng")));
  // Registered as a singleton, so both resolves give the same object.
  container.AsSingleton(container.RegisterType<ILocalization, TLocalization>());
  container.Build();
  auto loc = container.Resolve<ILocalization>();
  ASSERT_TRUE(loc);
  EXPECT_EQ(loc, container.Resolve<ILocalization>());
  // The resolved service reports -1, the code of no loaded language.
  EXPECT_EQ(loc->LanguageCode(), -1);
}

}  // namespace
}  // namespace velvorin
