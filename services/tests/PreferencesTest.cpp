/*
 * Checks the preferences store and its helpers. For TPreferences it covers saving defaults in a
 * fixed XML layout and loading them back, reading values only from their own groups, holding
 * numbers within ranges, refusing deprecated entries, and surviving damaged files and concurrent
 * reads. It then covers the TValueHelper and ValueAs conversions for enumerations, colours and
 * text. Last comes TStartupPreferences, which reads raw texts from the same file. Each fixture
 * test works in its own folder, removed afterwards, and sees through FLog the lines the code under
 * test logs.
 */
#include "services/Preferences.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/tests/EnvOverride.h"
#include "services/ApplicationFolders.h"
#include "services/Startup.h"
#include "services/TransparencyGrid.h"
#include "services/tests/SettingsTestSupport.h"

namespace velvorin {

// A two-value enumeration with registered names, used only by the enumeration reads below.
enum class TTestAllocator { Default, Caching };
VELVORIN_ENUM_NAMES(TTestAllocator, "Default", "Caching");

namespace {

using E = TPreferencesEntry;

class PreferencesTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(FFolder); }
  std::string File(const char* Name = "Preferences.xml") const { return FFolder + "/" + Name; }
  // Writes the bytes exactly as given, in binary mode, so CRLF endings and a byte order mark are
  // kept.
  void Write(const std::string& Bytes, const char* Name = "Preferences.xml") const {
    std::ofstream(File(Name), std::ios::binary) << Bytes;
  }
  std::string Read(const char* Name = "Preferences.xml") const {
    std::ifstream in(File(Name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A preferences file with one group holding the given item lines.
  void WriteGroup(const std::string& Group, const std::vector<std::string>& Items) const {
    // This is the same frame a saved file has: a byte order mark, the XML declaration, a comment
    // and the root element. Each item becomes an attribute of the group's opening tag, on its own
    // line.
    std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- x -->\r\n<Velvorin-Preferences>\r\n";
    text += "\t<" + Group;
    for (const auto& item : Items) text += "\r\n\t\t" + item;
    text += ">\r\n\t</" + Group + ">\r\n</Velvorin-Preferences>\r\n";
    Write(text);
  }
  // FCapture is declared before FLog, so it is already built when FLog binds to its lines.
  // Swapping the two would bind the reference into an object not yet constructed.
  std::string FFolder = testing::MakeTestFolder("preferences");
  testing::TCapturedLog FCapture;
  std::vector<std::string>& FLog = FCapture.Lines();
};

// The saved defaults must match this text byte for byte: a byte order mark, CRLF after every line,
// and each group as an element whose preferences are attributes on their own lines. TempDir is
// filled in from the current temporary folder.
TEST_F(PreferencesTest, DefaultsSaveInTheFileLayout) {
  const std::string temp = GetTempFolder();
  const std::vector<std::string> lines = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<!-- Velvorin 8.0 Preferences -->",
      "<Velvorin-Preferences>",
      "\t<Performance",
      "\t\tTempDir=\"" + temp + "\"",
      "\t\tMaxMemoryPercent=\"75\"",
      "\t\tMemoryAllocator=\"Caching\"",
      "\t\tHistoryCount=\"40\"",
      "\t\tViewportLevels=\"1\"",
      "\t\tBrushFps=\"30\"",
      "\t\tMoveFps=\"30\"",
      "\t\tTransformationFps=\"30\">",
      "\t</Performance>",
      "\t<UserInterface",
      "\t\tStyle=\"Dark\"",
      "\t\tScaleNewDocuments=\"1\"",
      "\t\tSnapToBounds=\"1\"",
      "\t\tQuickInfo=\"TopRight\"",
      "\t\tLanguageFile=\"\"",
      "\t\tFilterHidePreview=\"1\"",
      "\t\tFilterFullPreview=\"1\"",
      "\t\tIconStyle=\"Filled\">",
      "\t</UserInterface>",
      "\t<General",
      "\t\tExtendedErrorReporting=\"0\"",
      "\t\tLogging=\"0\"",
      "\t\tResampleQuality=\"Linear\"",
      "\t\tOverscroll=\"1\"",
      "\t\tExportClipboard=\"1\"",
      "\t\tImportClipboard=\"1\"",
      "\t\tSavePalettesLayout=\"1\"",
      "\t\tMigratePresets=\"1\"",
      "\t\tWindowClick=\"NewDocument\"",
      "\t\tFontPreview=\"1\"",
      "\t\tWarningLayerLocked=\"1\"",
      "\t\tWarningEmptyContent=\"1\"",
      "\t\tWarningPurgeAll=\"1\"",
      "\t\tWarningRecovery=\"1\"",
      "\t\tWarningNoneSelected=\"1\"",
      "\t\tWarningHiddenSelected=\"1\"",
      "\t\tWarningSaveUnsupported=\"1\"",
      "\t\tWarningOpenUnsupported=\"1\"",
      "\t\tPaintCoreErrorReporting=\"1\"",
      "\t\tUIFrameworkErrorReporting=\"0\">",
      "\t</General>",
      "\t<FileHandling",
      "\t\tLowerCaseFileExtension=\"1\"",
      "\t\tBackupBeforeSaving=\"1\"",
      "\t\tMRUCount=\"20\"",
      "\t\tVLDCompatability=\"0\"",
      "\t\tDefaultOpenDir=\"\"",
      "\t\tDefaultSaveDir=\"\"",
      "\t\tRecoveryInfo=\"1\"",
      "\t\tRecoveryInterval=\"Every10Minutes\">",
      "\t</FileHandling>",
      "\t<TransparencyUnits",
      "\t\tDefaultUnit=\"Pixel\"",
      "\t\tTransparencyGridSize=\"Default\"",
      "\t\tTransparencyGridColor=\"Light\">",
      "\t</TransparencyUnits>",
      "\t<Tools",
      "\t\tUseThirdMouseButton=\"1\"",
      "\t\tMouseWheelZoom=\"1\"",
      "\t\tMouseWheelInvert=\"0\"",
      "\t\tTransformationFrame=\"1\"",
      "\t\tToolCursor=\"Default\">",
      "\t</Tools>",
      "\t<ProductUpdate",
      "\t\tAutomaticUpdate=\"1\"",
      "\t\tUpdateChannel=\"Release\"",
      "\t\tUpdateVerbose=\"0\">",
      "\t</ProductUpdate>",
      "\t<Painting",
      "\t\tBrushOutlineStyle=\"Precise\"",
      "\t\tBrushOutlinePainting=\"1\"",
      "\t\tBrushCursor=\"Default\"",
      "\t\tBrushSmoothing=\"1\"",
      "\t\tBrushCloneSource=\"1\"",
      "\t\tBrushIgnoreFirst=\"0\"",
      "\t\tBrushLegacyResize=\"0\"",
      "\t\tBrushSmoothingFor=\"MouseAndTablet\"",
      "\t\tPenPressurePower=\"100\"",
      "\t\tPenPressureMin=\"0\"",
      "\t\tPenPressureMax=\"100\"",
      "\t\tPenTablet=\"AutoDetect\">",
      "\t</Painting>",
      "\t<GuidesGrid",
      "\t\tMirrorColor=\"90CC36\"",
      "\t\tGridColor=\"4A84FF\"",
      "\t\tGridSize=\"12\"",
      "\t\tGuidesColor=\"4AFFFF\"",
      "\t\tPerspectiveGridHColor=\"8080FF\"",
      "\t\tPerspectiveGridVColor=\"8000FF\">",
      "\t</GuidesGrid>",
      "</Velvorin-Preferences>",
  };
  std::string expected = "\xEF\xBB\xBF";
  for (const auto& line : lines) expected += line + "\r\n";

  TPreferences prefs;
  ASSERT_TRUE(prefs.SaveTo(File()));
  EXPECT_EQ(Read(), expected);
  size_t stored = 0;
  // Only attribute lines begin with two tabs, so line[1] is a tab just for them. Counting those
  // that hold '=' gives the number of stored preferences, 73.
  for (const auto& line : lines) stored += line.find('=') != std::string::npos && line[1] == '\t';
  EXPECT_EQ(stored, 73u);

  TPreferences loaded;
  // Every kept value is changed first: texts to "x", Booleans flipped and integers plus one. The
  // equality below then proves that LoadFrom set each value rather than leaving it alone.
  // Deprecated entries are skipped because GetValue throws for them.
  for (size_t i = 0; i < EnumCount<E>(); ++i) {  // start from other values
    const auto entry = static_cast<E>(i);
    if (TPreferences::IsDeprecated(entry)) continue;
    const TValue v = loaded.GetValue(entry);
    if (IsString(v)) loaded.SetValue(entry, TValue(std::string("x")));
    if (IsBoolean(v)) loaded.SetValue(entry, TValue(!std::get<bool>(v)));
    if (IsInteger(v)) loaded.SetValue(entry, TValue(std::get<int32_t>(v) + 1));
  }
  ASSERT_TRUE(loaded.LoadFrom(File()));
  for (size_t i = 0; i < EnumCount<E>(); ++i) {
    const auto entry = static_cast<E>(i);
    if (!TPreferences::IsDeprecated(entry)) {
      EXPECT_EQ(loaded.GetValue(entry), prefs.GetValue(entry)) << EnumName(entry);
    }
  }
  // Saving what was loaded reproduces the file exactly.
  ASSERT_TRUE(loaded.SaveTo(File("again.xml")));
  EXPECT_EQ(Read("again.xml"), expected);
}

TEST_F(PreferencesTest, ChangedValuesRoundTrip) {
  TPreferences prefs;
  // Quotes, angle brackets, the ampersand, a tab and CRLF must survive the save and come back
  // unchanged.
  prefs.SetValue(E::DefaultOpenDir, TValue(std::string("/home/a \"b\" <c> & d\te\r\nf")));
  prefs.SetValue(E::Logging, TValue(true));
  prefs.SetValue(E::PenPressureMin, TValue(37));
  prefs.SetValue(E::MRUCount, TValue(std::string("12")));  // the kind changes too
  ASSERT_TRUE(prefs.SaveTo(File()));
  EXPECT_NE(Read().find("MRUCount=\"12\""), std::string::npos);

  TPreferences loaded;
  ASSERT_TRUE(loaded.LoadFrom(File()));
  EXPECT_EQ(loaded.GetValue(E::DefaultOpenDir), prefs.GetValue(E::DefaultOpenDir));
  EXPECT_EQ(loaded.GetValue(E::Logging), TValue(true));
  EXPECT_EQ(loaded.GetValue(E::PenPressureMin), TValue(37));
  EXPECT_EQ(loaded.GetValue(E::MRUCount), TValue(12));  // read back by the entry's own kind

  // LoadFrom reads by the kind the entry holds at that moment. MRUCount holds text here, so "12"
  // comes back as text, while the fresh object above held an integer and got 12.
  prefs.SetValue(E::MRUCount, TValue(std::string("old")));
  ASSERT_TRUE(prefs.LoadFrom(File()));  // a string entry reads the text as it is
  EXPECT_EQ(prefs.GetValue(E::MRUCount), TValue(std::string("12")));
}

// A missing file makes LoadFrom return false, keeps every default and logs one line naming the
// file.
TEST_F(PreferencesTest, MissingFileKeepsDefaults) {
  TPreferences prefs;
  EXPECT_FALSE(prefs.LoadFrom(File()));
  EXPECT_EQ(prefs.GetValue(E::MRUCount), TValue(20));
  EXPECT_EQ(prefs.GetValue(E::IconStyle), TValue(std::string("Filled")));
  ASSERT_EQ(FLog.size(), 1u);
  EXPECT_EQ(FLog[0], "{TPreferences} Preferences file " + File() + " does not exist");
}

// MRUCount inside General is not its group, so it is ignored and the default 20 stays. Logging
// reads "yes" as true and Overscroll reads "0" as false. Names the store does not keep, whether
// unknown or deprecated, are not written back by SaveTo.
TEST_F(PreferencesTest, ReadsEachPreferenceOnlyFromItsGroup) {
  Write(
      "<?xml?>\r\n<!-- -->\r\n<Velvorin-Preferences>\r\n"
      "\t<General\r\n\t\tMRUCount=\"3\"\r\n\t\tLogging=\"yes\"\r\n\t\tOverscroll=\"0\"\r\n"
      "\t\tUnknownThing=\"1\"\r\n\t\tDeprecated1=\"1\">\r\n\t</General>\r\n"
      "\t<fileHANDLING\r\n\t\tmrucount=\"abc\"\r\n\t\tBackupBeforeSaving=\"false\">\r\n"
      "\t</fileHANDLING>\r\n</Velvorin-Preferences>\r\n");
  TPreferences prefs;
  ASSERT_TRUE(prefs.LoadFrom(File()));
  EXPECT_EQ(prefs.GetValue(E::MRUCount), TValue(20));
  EXPECT_EQ(prefs.GetValue(E::Logging), TValue(true));
  EXPECT_EQ(prefs.GetValue(E::Overscroll), TValue(false));
  EXPECT_EQ(prefs.GetValue(E::BackupBeforeSaving), TValue(true));

  ASSERT_TRUE(prefs.SaveTo(File()));
  EXPECT_EQ(Read().find("UnknownThing"), std::string::npos);
  EXPECT_EQ(Read().find("Deprecated1"), std::string::npos);
}

// Read values are clamped to 10..100, so 9 and below become 10 and 150 becomes 100. Text that is
// not a number, empty text included, gives the default 75.
TEST_F(PreferencesTest, MaxMemoryPercentIsClampedWhenRead) {
  struct TCase {
    const char* Text;
    int32_t Expected;
  } cases[] = {{"0", 10},   {"-5", 10},   {"-2147483648", 10}, {"9", 10},   {"10", 10},
               {"50", 50},  {"100", 100}, {"150", 100},        {"abc", 75}, {"", 75}};
  for (const auto& c : cases) {
    WriteGroup("Performance", {std::string("MaxMemoryPercent=\"") + c.Text + "\""});
    TPreferences prefs;
    ASSERT_TRUE(prefs.LoadFrom(File()));
    EXPECT_EQ(prefs.GetValue(E::MaxMemoryPercent), TValue(c.Expected)) << c.Text;
  }
}

// Every numeric preference read from the file stays within what its dialog lets the
// user choose: a hand-edited HistoryCount of 2147483647 would otherwise size every
// document's history.
TEST_F(PreferencesTest, NumericPreferencesAreHeldWithinTheirRangesWhenRead) {
  struct TCase {
    const char* Group;
    E Entry;
    const char* Text;
    int32_t Expected;
  } cases[] = {{"Performance", E::HistoryCount, "2147483647", 100},
               {"Performance", E::HistoryCount, "0", 1},
               {"Performance", E::HistoryCount, "-7", 1},
               {"Performance", E::HistoryCount, "55", 55},
               {"FileHandling", E::MRUCount, "1000000", 40},
               {"FileHandling", E::MRUCount, "0", 4},
               {"GuidesGrid", E::GridSize, "0", 1},
               {"GuidesGrid", E::GridSize, "2147483647", 18000},
               {"Performance", E::BrushFps, "0", 10},
               {"Performance", E::MoveFps, "100000", 120},
               {"Performance", E::TransformationFps, "-1", 10},
               {"Painting", E::PenPressurePower, "99999", 500},
               {"Painting", E::PenPressureMin, "-3", 0},
               {"Painting", E::PenPressureMax, "7", 60}};
  // The attribute name comes from EnumName, so it matches the name SaveTo writes. Each case hits a
  // bound; for example, HistoryCount 2147483647 falls to 100 and PenPressureMax 7 rises to 60.
  for (const auto& c : cases) {
    WriteGroup(c.Group, {std::string(EnumName(c.Entry)) + "=\"" + c.Text + "\""});
    TPreferences prefs;
    ASSERT_TRUE(prefs.LoadFrom(File()));
    EXPECT_EQ(prefs.GetValue(c.Entry), TValue(c.Expected)) << EnumName(c.Entry) << " " << c.Text;
  }
  // Every integer preference has a range, and its default lies within it.
  TPreferences defaults;
  for (size_t i = 0; i < EnumCount<E>(); ++i) {
    const auto entry = static_cast<E>(i);
    // Deprecated entries are skipped because GetValue throws for them. Only entries whose default
    // is an integer need a range.
    if (TPreferences::IsDeprecated(entry) || !std::holds_alternative<int32_t>(defaults.GetValue(entry))) continue;
    const auto range = PreferenceRange(entry);
    ASSERT_TRUE(range) << EnumName(entry);
    const int32_t value = std::get<int32_t>(defaults.GetValue(entry));
    EXPECT_TRUE(range->Min <= value && value <= range->Max) << EnumName(entry);
  }
}

// Deprecated entries and the index 74 cast to the enumeration are refused with
// EPreferencesNotSupported. An empty TValue is refused with its own message and leaves the stored
// 12 in place.
TEST_F(PreferencesTest, DeprecatedEntriesAndEmptyValuesAreRefused) {
  TPreferences prefs;
  EXPECT_TRUE(TPreferences::IsDeprecated(E::Deprecated1));
  EXPECT_FALSE(TPreferences::IsDeprecated(E::IconStyle));
  try {
    prefs.GetValue(E::Deprecated1);
    FAIL();
  } catch (const EPreferencesNotSupported& e) {
    EXPECT_STREQ(e.what(), "Deprecated entry");
  }
  EXPECT_THROW(prefs.SetValue(E::Deprecated1, TValue(1)), EPreferencesNotSupported);
  EXPECT_THROW(prefs.GetValue(static_cast<E>(74)), EPreferencesNotSupported);
  try {
    prefs.SetValue(E::GridSize, TValue());
    FAIL();
  } catch (const EPreferencesNotSupported& e) {
    EXPECT_STREQ(e.what(), "Unsupported value type");
  }
  EXPECT_EQ(prefs.GetValue(E::GridSize), TValue(12));
}

// SaveTo into a missing folder returns false and logs one line that starts with the path and goes
// on with the error text.
TEST_F(PreferencesTest, FailuresAreLoggedAndReported) {
  TPreferences prefs;
  EXPECT_FALSE(prefs.SaveTo(FFolder + "/missing/Preferences.xml"));
  ASSERT_EQ(FLog.size(), 1u);
  EXPECT_EQ(FLog[0].rfind("{TPreferences} Unknown error saving preferences to " + FFolder +
                              "/missing/Preferences.xml: ",
                          0),
            0u)
      << FLog[0];

  // Too large to be a settings file: reading it fails.
  Write("");
  // resize_file extends the empty file to 300 << 20 bytes, which is 314572800. LoadFrom refuses a
  // file that large, returns false and logs one line.
  std::filesystem::resize_file(File(), 300u << 20);
  FLog.clear();
  EXPECT_FALSE(prefs.LoadFrom(File()));
  ASSERT_EQ(FLog.size(), 1u);
  EXPECT_EQ(FLog[0].rfind("{TPreferences} Unknown error loading preferences from ", 0), 0u);
}

TEST_F(PreferencesTest, DamagedFilesLoadWhatTheyCan) {
  TPreferences original;
  original.SetValue(E::LanguageFile, TValue(std::string("Velvorin-de_DE.lng")));
  ASSERT_TRUE(original.SaveTo(File()));
  const std::string good = Read();
  // The fixed seed keeps all 500 rounds repeatable. Every third round truncates the good file. The
  // other rounds make 1 to 6 edits each, either replacing a byte with an XML-significant
  // character, NUL or 0xFF, or erasing a run of 1 to 40 bytes.
  std::mt19937 random(73);
  const char specials[] = {'<', '>', '"', '=', '\t', '\r', '\n', '&', '0', '-', '\0', '\xFF'};
  for (int round = 0; round < 500; ++round) {
    std::string bad = good;
    if (round % 3 == 0) {
      bad.resize(random() % good.size());
    } else {
      for (int k = 1 + static_cast<int>(random() % 6); k > 0 && !bad.empty(); --k) {
        const size_t at = random() % bad.size();
        if (random() % 2) bad[at] = specials[random() % sizeof specials];
        else bad.erase(at, 1 + random() % 40);
      }
    }
    Write(bad);
    TPreferences prefs;
    // The result is not checked. Whatever was read, every entry must keep its kind and
    // MaxMemoryPercent its bounds, and TStartupPreferences must read the same file without
    // failing.
    prefs.LoadFrom(File());
    for (size_t i = 0; i < EnumCount<E>(); ++i) {
      const auto entry = static_cast<E>(i);
      if (TPreferences::IsDeprecated(entry)) continue;
      const TValue v = prefs.GetValue(entry);
      // index() compares only which kind the variant holds, not the value itself.
      EXPECT_EQ(v.index(), original.GetValue(entry).index()) << EnumName(entry);
    }
    const auto percent = std::get<int32_t>(prefs.GetValue(E::MaxMemoryPercent));
    EXPECT_GE(percent, TPreferences::MinMemoryPercent);
    EXPECT_LE(percent, TPreferences::MaxMemoryPercent);
    TStartupPreferences startup(File());
    startup.GetValue(E::LanguageFile);
  }
}

// Four readers loop while the writer alternates two long strings 20000 times. A read equal to
// neither string would mean a value was copied while it was being replaced.
TEST_F(PreferencesTest, ValuesReadOnOtherThreadsWhileSet) {
  TPreferences prefs;
  // At 300 and 500 characters, both strings are too long for the short-string buffer, so each
  // value owns heap memory.
  const TValue a(std::string(300, 'a')), b(std::string(500, 'b'));
  prefs.SetValue(E::DefaultSaveDir, a);
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t)
    readers.emplace_back([&] {
      while (!stop) {
        const TValue v = prefs.GetValue(E::DefaultSaveDir);
        if (v != a && v != b) ++torn;
      }
    });
  for (int i = 0; i < 20000; ++i) prefs.SetValue(E::DefaultSaveDir, i % 2 ? a : b);
  stop = true;
  for (auto& r : readers) r.join();
  EXPECT_EQ(torn, 0);
}

// AsEnum matches the whole name regardless of case. A prefix, an extra character or a leading
// space names nothing and gives the default.
TEST(PreferencesValueTest, EnumerationsReadFromText) {
  struct TCase {
    const char* Text;
    TTestAllocator Expected;
  } cases[] = {
      {"Caching", TTestAllocator::Caching}, {"caching", TTestAllocator::Caching},
      {"CACHING", TTestAllocator::Caching}, {"Default", TTestAllocator::Default},
      {"", TTestAllocator::Default},        {"Cach", TTestAllocator::Default},
      {"Cachingx", TTestAllocator::Default}, {" Caching", TTestAllocator::Default},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TValueHelper::AsEnum(TValue(std::string(c.Text)), TTestAllocator::Default),
              c.Expected)
        << c.Text;
    // The caller's default, not the first value, stands for a bad text.
    if (c.Expected == TTestAllocator::Default && *c.Text != 'D') {
      EXPECT_EQ(TValueHelper::AsEnum(TValue(std::string(c.Text)), TTestAllocator::Caching),
                TTestAllocator::Caching)
          << c.Text;
    }
  }
  // An empty value or an integer also gives the caller's default.
  EXPECT_EQ(TValueHelper::AsEnum(TValue(), TTestAllocator::Caching), TTestAllocator::Caching);
  EXPECT_EQ(TValueHelper::AsEnum(TValue(1), TTestAllocator::Default), TTestAllocator::Default);
}

TEST(PreferencesValueTest, Colors) {
  // The braces fill B, G and R in that order, as d.R == 3 from {1, 2, 3} shows. So {0x36, 0xCC,
  // 0x90} has red 0x90 and writes as "90CC36", in RRGGBB order. Parsing takes exactly six hex
  // digits in either case. Shorter, longer, non-hex, signed or padded text throws with the text
  // quoted, and the Def variant returns its default instead.
  EXPECT_EQ(ColorRGB8ToValue(TColorRGB8{0x36, 0xCC, 0x90}), TValue(std::string("90CC36")));
  const TColorRGB8 c = TValueHelper::AsColorRGB8(TValue(std::string("4a84Ff")));
  EXPECT_EQ(c.R, 0x4A);
  EXPECT_EQ(c.G, 0x84);
  EXPECT_EQ(c.B, 0xFF);
  for (const char* bad : {"", "4A84F", "4A84FF0", "GG0000", "-10000", " 4A84F"}) {
    try {
      TValueHelper::AsColorRGB8(TValue(std::string(bad)));
      ADD_FAILURE() << bad;
    } catch (const EPreferencesConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid TColorRGB8 value");
    }
    const TColorRGB8 d = TValueHelper::AsColorRGB8Def(TValue(std::string(bad)), TColorRGB8{1, 2, 3});
    EXPECT_EQ(d.R, 3) << bad;
  }
  // A Boolean has no colour text and throws. An integer is read through its decimal text "123456",
  // whose first two digits give R as 0x12.
  EXPECT_THROW(TValueHelper::AsColorRGB8(TValue(true)), EPreferencesConvertError);
  EXPECT_EQ(TValueHelper::AsColorRGB8(TValue(123456)).R, 0x12);  // the text of the number
}

// Booleans print as True and False, and an empty value prints as an empty string.
TEST(PreferencesValueTest, ValueText) {
  EXPECT_EQ(TValueHelper::AsText(TValue(-3)), "-3");
  EXPECT_EQ(TValueHelper::AsText(TValue(true)), "True");
  EXPECT_EQ(TValueHelper::AsText(TValue()), "");
  EXPECT_EQ(TValueHelper::AsText(TValue(false)), "False");
}

// The one typed read gives what the value holds and the caller's default for any
// other kind: it never converts one kind into another.
TEST(PreferencesValueTest, ValueAsReadsOnlyWhatTheValueHolds) {
  // Right kind.
  EXPECT_TRUE(ValueAs<bool>(TValue(true), false));
  EXPECT_FALSE(ValueAs<bool>(TValue(false), true));
  EXPECT_EQ(ValueAs<int32_t>(TValue(-7), 3), -7);
  EXPECT_EQ(ValueAs<std::string>(TValue(std::string("x")), "d"), "x");
  // An enumeration is read from text, matched regardless of case.
  EXPECT_EQ(ValueAs<TTestAllocator>(TValue(std::string("cACHING")), TTestAllocator::Default), TTestAllocator::Caching);
  // Wrong kind: no conversion between texts, numbers and Booleans.
  EXPECT_TRUE(ValueAs<bool>(TValue(0), true));
  EXPECT_FALSE(ValueAs<bool>(TValue(std::string("True")), false));
  EXPECT_EQ(ValueAs<int32_t>(TValue(std::string("12")), 3), 3);
  EXPECT_EQ(ValueAs<int32_t>(TValue(true), 3), 3);
  EXPECT_EQ(ValueAs<std::string>(TValue(5), "d"), "d");
  EXPECT_EQ(ValueAs<TTestAllocator>(TValue(1), TTestAllocator::Caching), TTestAllocator::Caching);
  // Missing.
  EXPECT_EQ(ValueAs<std::string>(TValue(), "d"), "d");
  EXPECT_EQ(ValueAs<int32_t>(TValue(), 3), 3);
  EXPECT_EQ(ValueAs<TTestAllocator>(TValue(), TTestAllocator::Caching), TTestAllocator::Caching);
  // Out of range: a text that names no value, a prefix of a name among them.
  EXPECT_EQ(ValueAs<TTestAllocator>(TValue(std::string("Cach")), TTestAllocator::Caching), TTestAllocator::Caching);
  EXPECT_EQ(ValueAs<TTestAllocator>(TValue(std::string("")), TTestAllocator::Caching), TTestAllocator::Caching);
}

// ValueInRange clamps an integer into 10..100, including INT32_MIN and INT32_MAX. An empty value,
// a Boolean or any text gives the default 75, even text that spells a number inside the range.
TEST(PreferencesValueTest, ValueInRangeHoldsIntegersWithinTheirBounds) {
  struct TCase {
    TValue Value;
    int32_t Expected;
  };
  const TCase cases[] = {
      {TValue(50), 50},  {TValue(10), 10},     {TValue(100), 100},           {TValue(9), 10},
      {TValue(0), 10},   {TValue(101), 100},   {TValue(INT32_MIN), 10},      {TValue(INT32_MAX), 100},
      {TValue(), 75},    {TValue(true), 75},   {TValue(std::string("50")), 75},
  };
  for (const TCase& c : cases) EXPECT_EQ(ValueInRange(c.Value, 10, 100, 75), c.Expected) << ValueText(c.Value);
}

// The reads go through the IPreferences interface. The text "large" matches Large regardless of
// case, while GetValueAs<std::string> still returns it as stored.
TEST_F(PreferencesTest, GetValueAsReadsTheEntryTyped) {
  TPreferences preferences;
  IPreferences& service = preferences;
  service.SetValue(TPreferencesEntry::Logging, true);
  service.SetValue(TPreferencesEntry::MRUCount, 4);
  service.SetValue(TPreferencesEntry::TransparencyGridSize, std::string("large"));
  EXPECT_TRUE(service.GetValueAs<bool>(TPreferencesEntry::Logging, false));
  EXPECT_EQ(service.GetValueAs<int32_t>(TPreferencesEntry::MRUCount, 0), 4);
  EXPECT_EQ(service.GetValueAs<TTransparencyGridSize>(TPreferencesEntry::TransparencyGridSize,
                                                      TTransparencyGridSize::Default),
            TTransparencyGridSize::Large);
  EXPECT_EQ(service.GetValueAs<std::string>(TPreferencesEntry::TransparencyGridSize, {}), "large");
  // Another kind than the one asked for reads as the default.
  EXPECT_EQ(service.GetValueAs<int32_t>(TPreferencesEntry::Logging, 9), 9);
  // A name the enumeration does not have reads as the default.
  service.SetValue(TPreferencesEntry::TransparencyGridSize, std::string("huge"));
  EXPECT_EQ(service.GetValueAs<TTransparencyGridSize>(TPreferencesEntry::TransparencyGridSize,
                                                      TTransparencyGridSize::Small),
            TTransparencyGridSize::Small);
  // A number beyond the entry's bounds reads as the nearer bound.
  service.SetValue(TPreferencesEntry::MaxMemoryPercent, 500);
  EXPECT_EQ(service.GetValueInRange(TPreferencesEntry::MaxMemoryPercent, TPreferences::MinMemoryPercent,
                                    TPreferences::MaxMemoryPercent, 75),
            TPreferences::MaxMemoryPercent);
  // An entry that is no longer kept is refused, typed or not.
  EXPECT_THROW(service.GetValueAs<int32_t>(TPreferencesEntry::Deprecated1, 0), EPreferencesNotSupported);
}

// --- start-up preferences ---

TEST_F(PreferencesTest, StartupPreferencesReadTheRawTexts) {
  // Group names match regardless of case, and values come back as the stored text, "colored"
  // included. An entry the start-up reader does not support returns an empty value. It logs a line
  // only when asked for, which is why FLog is still empty after the constructor.
  WriteGroup("userinterface", {"LanguageFile=\"Velvorin-de_DE.lng\"", "IconStyle=\"colored\"",
                               "Logging=\"1\""});
  TStartupPreferences prefs(File());
  EXPECT_EQ(prefs.GetValue(E::LanguageFile), TValue(std::string("Velvorin-de_DE.lng")));
  EXPECT_EQ(prefs.GetValue(E::IconStyle), TValue(std::string("colored")));
  EXPECT_TRUE(FLog.empty());
  EXPECT_TRUE(IsEmpty(prefs.GetValue(E::Logging)));
  EXPECT_EQ(FLog, std::vector<std::string>{"{TStartupPreferences} Unsupported entry Logging"});
}

TEST_F(PreferencesTest, StartupPreferencesWithoutKeysTakeTheDefaults) {
  // An empty LanguageFile attribute gives an empty string, while the absent IconStyle takes its
  // default.
  WriteGroup("UserInterface", {"LanguageFile=\"\""});
  TStartupPreferences prefs(File());
  EXPECT_EQ(prefs.GetValue(E::LanguageFile), TValue(std::string()));
  EXPECT_EQ(prefs.GetValue(E::IconStyle), TValue(std::string("Filled")));
  EXPECT_TRUE(FLog.empty());
}

TEST_F(PreferencesTest, StartupPreferencesWithoutUsableFile) {
  {
    // A first start: no file, the defaults, and nothing in the log.
    TStartupPreferences missing(File());
    EXPECT_EQ(missing.GetValue(E::LanguageFile), TValue(std::string()));
    EXPECT_EQ(missing.GetValue(E::IconStyle), TValue(std::string("Filled")));
    EXPECT_TRUE(FLog.empty());
  }
  // An unreadable file is logged and then treated as missing.
  Write("");
  // This is the same oversized file as in FailuresAreLoggedAndReported, and the single log line
  // comes from the constructor.
  std::filesystem::resize_file(File(), 300u << 20);
  FLog.clear();
  TStartupPreferences unreadable(File());
  ASSERT_EQ(FLog.size(), 1u);
  EXPECT_EQ(FLog[0].rfind("{TStartupPreferences} Cannot read the start-up preferences from ", 0),
            0u);
  EXPECT_EQ(unreadable.GetValue(E::IconStyle), TValue(std::string("Filled")));
}

TEST_F(PreferencesTest, StartupPreferencesReadTheUsersFile) {
  {
    // XDG_DATA_HOME points at the test folder while data lives. InitializeApplicationFolders reads
    // it, so GetUserDataFolder and GetPreferencesFileName lead into that folder, and
    // TStartupPreferences built without an argument reads the file saved there.
    TEnvOverride data("XDG_DATA_HOME", FFolder.c_str());
    InitializeApplicationFolders();
    std::filesystem::create_directories(GetUserDataFolder());
    TPreferences prefs;
    prefs.SetValue(E::IconStyle, TValue(std::string("Colored")));
    ASSERT_TRUE(prefs.SaveTo(GetPreferencesFileName()));
    TStartupPreferences startup;
    EXPECT_EQ(startup.GetValue(E::IconStyle), TValue(std::string("Colored")));
    EXPECT_EQ(startup.GetValue(E::LanguageFile), TValue(std::string()));
    EXPECT_TRUE(FLog.empty());
  }
  InitializeApplicationFolders();  // back to the roots of the test environment
}

}  // namespace
}  // namespace velvorin
