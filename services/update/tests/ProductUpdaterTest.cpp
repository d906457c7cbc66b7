/*
 * Tests the update client, configuration, updater and changelog parser with in-memory fakes:
 * preferences in a map, a fixed language code, and a scripted library that answers per module and
 * records every call. TScheduledUpdater wires a full TProductUpdater to these fakes with a
 * settable clock and a client factory over one shared library. Scheduling, session values and
 * installation can then be checked without network access or real windows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "services/ApplicationFolders.h"
#include "services/tests/SettingsTestSupport.h"
#include "services/update/ChangelogParser.h"
#include "services/update/KVRLibrary.h"
#include "services/update/ProductUpdater.h"
#include "services/update/ProductUpdaterClient.h"
#include "services/update/ProductUpdaterConfiguration.h"
#include "services/update/tests/UpdateWindowsFakes.h"

namespace velvorin {
namespace {

namespace fs = std::filesystem;
using update::TKVRClient4DConfiguration;

// An entry that was never set reads as an empty TValue, which the configuration treats like a
// missing preference.
class TUpdatePreferences : public IPreferences {
 public:
  std::map<TPreferencesEntry, TValue> Values;
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry Entry) override {
    auto found = Values.find(Entry);
    return found == Values.end() ? TValue() : found->second;
  }
  void SetValue(TPreferencesEntry Entry, const TValue& Value) override { Values[Entry] = Value; }
};

class TFixedLanguage : public ILocalization {
 public:
  // Code is what LanguageCode reports; the configuration picks the installer's /LANG from it.
  int32_t Code = 1033;
  void Initialize() override {}
  int32_t LanguageCode() override { return Code; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& Input, uint32_t) override { return Input; }
  std::string TranslateText(const std::string& Input) override { return Input; }
  std::string TranslatePreset(const std::string& Input) override { return Input; }
};

// A scripted library: answers per module, records the calls.
class TScriptedLibrary : public IKVRClient4D {
 public:
  TKVRResultOrError<bool> InitResult{true, TKVRError::NoError};
  // A module without an entry answers no update to HasUpdate and true to GetUpdate, so the welcome
  // messages stop after one HasUpdate call.
  std::map<std::string, TKVRResultOrError<bool>> Has, Get;
  std::vector<std::string> Calls;
  std::string GetVersion() override { return "test"; }
  TKVRResultOrError<bool> Initialize(const TKVRClient4DConfiguration&) override {
    Calls.push_back("Initialize");
    return InitResult;
  }
  TKVRResultOrError<bool> HasUpdate(const std::string& N) override {
    Calls.push_back("HasUpdate " + N);
    return Has.count(N) ? Has[N] : TKVRResultOrError<bool>{false, TKVRError::NoError};
  }
  TKVRResultOrError<std::string> GetChangelog(const std::string& N) override {
    Calls.push_back("GetChangelog " + N);
    return {"notes", TKVRError::NoError};
  }
  TKVRResultOrError<bool> GetUpdate(const std::string& N) override {
    Calls.push_back("GetUpdate " + N);
    return Get.count(N) ? Get[N] : TKVRResultOrError<bool>{true, TKVRError::NoError};
  }
  TKVRResultOrError<TKVRUpdateResult> InstallUpdate(const std::string& N) override {
    Calls.push_back("InstallUpdate " + N);
    // Every installation reports SuccessFinalizePending.
    return {TKVRUpdateResult::SuccessFinalizePending, TKVRError::NoError};
  }
  TKVRResultOrError<bool> Finalize() override {
    Calls.push_back("Finalize");
    return {true, TKVRError::NoError};
  }
  TKVRResultOrError<bool> SetCallback(std::shared_ptr<update::IKVRCallback> H) override {
    Calls.push_back(H ? "SetCallback" : "SetCallback none");
    return {true, TKVRError::NoError};
  }
};

class ProductUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeApplicationFolders();
    fs::create_directories(GetSharedDataFolder());
    FPreferences = std::make_shared<TUpdatePreferences>();
    FLanguage = std::make_shared<TFixedLanguage>();
  }
  std::shared_ptr<TUpdatePreferences> FPreferences;
  std::shared_ptr<TFixedLanguage> FLanguage;
};

// A missing library file must turn every call into a Fatal error instead of an exception;
// InstallUpdate is checked only for its NothingToDo result.
TEST_F(ProductUpdaterTest, LibraryMissingGivesFatalEverywhereWithoutRaising) {
  TKVRLibrary::SetLibraryFileName("/nonexistent/Update.so");
  TKVRLibrary library;
  EXPECT_EQ(library.GetVersion(), "");
  for (const auto& r : {library.Initialize({}), library.HasUpdate("linx64"), library.GetUpdate("linx64"),
                        library.Finalize(), library.SetCallback(nullptr)}) {
    EXPECT_FALSE(r.Result);
    EXPECT_EQ(r.Error, TKVRError::Fatal);
  }
  EXPECT_EQ(library.GetChangelog("linx64").Error, TKVRError::Fatal);
  EXPECT_EQ(library.InstallUpdate("linx64").Result, TKVRUpdateResult::NothingToDo);

  // The client's Initialize fails, and the checks that follow still run and come back Fatal too.
  TProductUpdaterClient client(TKVRClient4DConfiguration{});
  const auto available = client.UpdateAvailable();
  EXPECT_FALSE(available.Result);
  EXPECT_EQ(available.Error, TKVRError::Fatal);

  // The library appearing later is picked up by the next call.
  TKVRLibrary::SetLibraryFileName(VELVORIN_UPDATE_LIBRARY);
  EXPECT_EQ(library.GetVersion(), "251010-6.0.0.138");
}

TEST_F(ProductUpdaterTest, ConfigurationFollowsThePreferences) {
  struct {
    TValue Channel;
    bool Verbose;
    int32_t Language;
    const char* ExpectedChannel;
    const char* Lang;
  } cases[] = {{std::string("BETA"), false, 1033, "beta", "english"},
               {std::string("Stable"), true, 2055, "release", "german"},
               {TValue(), false, 1036, "release", "english"},
               {std::string("nightly"), false, 1031, "nightly", "german"}};
  // BETA gives beta; Stable is no channel and falls back to release; no value gives release;
  // nightly stays. 2055 and 1031 are among the German codes, while 1033 and 1036 are not.
  for (const auto& c : cases) {
    FPreferences->Values[TPreferencesEntry::UpdateChannel] = c.Channel;
    FPreferences->Values[TPreferencesEntry::UpdateVerbose] = c.Verbose;
    FLanguage->Code = c.Language;
    const TKVRClient4DConfiguration configuration = TProductUpdaterConfiguration(FPreferences, FLanguage).Get();
    EXPECT_EQ(configuration.UpdateChannel, c.ExpectedChannel);
    EXPECT_EQ(configuration.IndexFile, "index.dat");
    EXPECT_EQ(configuration.CurrentVersion, GetVersion());
    // There are four placeholders; index 0 holds the installer arguments and index 1 holds {app}.
    ASSERT_EQ(configuration.EnvVariables.size(), 4u);
    EXPECT_EQ(configuration.EnvVariables[1].first, "{app}");
    const std::string& args = configuration.EnvVariables[0].second;
    EXPECT_NE(args.find(std::string("/LANG=") + c.Lang), std::string::npos);
    // Only verbose adds the /LOG argument.
    EXPECT_EQ(args.find("/LOG=\"") != std::string::npos, c.Verbose);
    EXPECT_EQ(configuration.LogLevel, c.Verbose ? update::TKVRLogLevel::Debug : update::TKVRLogLevel::Default);
    EXPECT_TRUE(configuration.HttpOptions.Contains(update::TKVRHttpOption::FollowRedirect));
    EXPECT_FALSE(fs::exists(configuration.LogFile));  // rotated away
  }
}

// In the first run all four logs are present: the oldest content, 4, is dropped, 3, 2 and 1 move
// up, and Update.log is gone. In the second run, with gaps, 03 moves to 04, Update.log moves to
// 02, and no 03 remains.
TEST_F(ProductUpdaterTest, LogRotationKeepsFourLogs) {
  const std::string folder = testing::MakeTestFolder("rotation") + "/";
  auto touch = [&](const char* Name, const char* Text) { std::ofstream(folder + Name) << Text; };
  auto read = [&](const char* Name) {
    std::ifstream f(folder + Name);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  touch("Update.log", "1");
  touch("Update02.log", "2");
  touch("Update03.log", "3");
  touch("Update04.log", "4");
  RotateLogFiles(folder);
  EXPECT_FALSE(fs::exists(folder + "Update.log"));
  EXPECT_EQ(read("Update02.log"), "1");
  EXPECT_EQ(read("Update03.log"), "2");
  EXPECT_EQ(read("Update04.log"), "3");

  fs::remove_all(folder);
  fs::create_directories(folder);
  touch("Update.log", "1");
  touch("Update03.log", "3");
  RotateLogFiles(folder);
  EXPECT_EQ(read("Update02.log"), "1");
  EXPECT_EQ(read("Update04.log"), "3");
  EXPECT_FALSE(fs::exists(folder + "Update03.log"));
}

// Each case scripts the program module's check and download and the user's answer, then compares
// result, error and the progress calls; a plus marks a step's start and a minus its end.
TEST_F(ProductUpdaterTest, PerformUpdateSteps) {
  struct TCase {
    const char* Name;
    TKVRResultOrError<bool> Check;
    bool Confirm;
    TKVRResultOrError<bool> Download;
    TKVRUpdateResult Result;
    TKVRError Error;
    std::vector<std::string> Progress;
  };
  // A failed check keeps its error and reports NothingToDo; a declined offer shows no download
  // step because confirmation comes after Checking ends.
  const std::vector<TCase> cases = {
      {"nothing found", {false, TKVRError::NoError}, true, {true, TKVRError::NoError}, TKVRUpdateResult::NothingToDo,
       TKVRError::NoError, {"Checking+", "Checking-"}},
      {"declined", {true, TKVRError::NoError}, false, {true, TKVRError::NoError}, TKVRUpdateResult::Cancelled,
       TKVRError::NoError, {"Checking+", "Checking-"}},
      {"check failed", {false, TKVRError::DownloadFailed}, true, {true, TKVRError::NoError},
       TKVRUpdateResult::NothingToDo, TKVRError::DownloadFailed, {"Checking+", "Checking-"}},
      {"download says false", {true, TKVRError::NoError}, true, {false, TKVRError::NoError},
       TKVRUpdateResult::NothingToDo, TKVRError::NoError, {"Checking+", "Checking-", "Downloading+", "Downloading-"}},
      {"installed", {true, TKVRError::NoError}, true, {true, TKVRError::NoError},
       TKVRUpdateResult::SuccessFinalizePending, TKVRError::NoError,
       {"Checking+", "Checking-", "Downloading+", "Downloading-", "Installing+", "Installing-"}},
  };
  static const char* const steps[] = {"Checking", "Downloading", "Installing"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto library = std::make_shared<TScriptedLibrary>();
    library->Has[ProgramModuleName] = c.Check;
    library->Get[ProgramModuleName] = c.Download;
    std::vector<std::string> progress;
    bool asked = false;
    {
      TProductUpdaterClient client(TKVRClient4DConfiguration{}, library);
      const auto r = client.PerformUpdate(
          [&](const std::string& Notes) {
            asked = true;
            EXPECT_EQ(Notes, "notes");
            return c.Confirm;
          },
          [&](TProgressStep S, bool Starting) { progress.push_back(std::string(steps[int(S)]) + (Starting ? "+" : "-")); });
      EXPECT_EQ(r.Result, c.Result);
      EXPECT_EQ(r.Error, c.Error);
    }
    EXPECT_EQ(progress, c.Progress);
    // Confirmation is asked only when the check answers true without an error.
    EXPECT_EQ(asked, c.Check.Result && c.Check.Error == TKVRError::NoError);
    // Initialize comes first, the callback next, then the welcome messages check before anything
    // on the program module.
    EXPECT_EQ(library->Calls.front(), "Initialize");
    EXPECT_EQ(library->Calls[1], "SetCallback");
    EXPECT_EQ(library->Calls[2], "HasUpdate wlcmsg");
    EXPECT_EQ(library->Calls.back(), "Finalize");
  }
}

// Builds a TProductUpdater on the fakes with a program update always on offer.
class TScheduledUpdater {
 public:
  TScheduledUpdater(std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ILocalization> Language)
      : Library(std::make_shared<TScriptedLibrary>()),
        Offer(std::make_shared<testing::TOfferWindow>()),
        Updater(Preferences, Offer, std::make_shared<testing::TDocumentWindows>(),
                std::make_shared<TProductUpdaterConfiguration>(Preferences, Language),
                std::make_shared<testing::TQuietProgress>(), Language) {
    Library->Has[ProgramModuleName] = {true, TKVRError::NoError};
    // The clock reads Now from this object, so a case changes the time by assigning it.
    Updater.FNow = [this] { return Now; };
    auto library = Library;
    // Each run's client shares the one scripted library, so its calls and answers persist across
    // runs.
    Updater.FClientFactory = [library](const TKVRClient4DConfiguration& C) {
      return std::make_unique<TProductUpdaterClient>(C, library);
    };
  }
  std::shared_ptr<TScriptedLibrary> Library;
  std::shared_ptr<testing::TOfferWindow> Offer;
  TProductUpdater Updater;
  int64_t Now = 5000000000;  // beyond 2038
};

TEST_F(ProductUpdaterTest, ScheduledCheckComesAfterTwentyFourHoursEitherWay) {
  // 23 h 59 min since the last check is too soon, and exactly 24 h checks; a last check 30 h in
  // the future also checks; with automatic updates off, even 48 h do not.
  struct {
    bool Automatic;
    int64_t LastCheckOffset;
    bool Checks;
  } cases[] = {{true, -(23 * 3600 + 59 * 60), false}, {true, -24 * 3600, true}, {true, 30 * 3600, true},
               {false, -48 * 3600, false}};
  for (const auto& c : cases) {
    FPreferences->Values[TPreferencesEntry::AutomaticUpdate] = c.Automatic;
    TScheduledUpdater s(FPreferences, FLanguage);
    TSessionValues values{{"LastCheck", std::to_string(s.Now + c.LastCheckOffset)}, {"Available", "0"}};
    ASSERT_TRUE(s.Updater.LoadSession(&values));
    s.Updater.CheckScheduled();
    // Each check finds the scripted program update, so HasUpdate mirrors whether one ran.
    EXPECT_EQ(s.Updater.HasUpdate(), c.Checks);
    // LastCheck moves to Now only when a check ran.
    EXPECT_EQ(s.Updater.LastCheck(), c.Checks ? s.Now : s.Now + c.LastCheckOffset);
    EXPECT_FALSE(s.Updater.IsBusy());
  }
}

TEST_F(ProductUpdaterTest, SessionValues) {
  // Each case first sets Available to the Before state, then loads the text: 1, true and -1 turn
  // it on, FALSE and 0 turn it off, and yes keeps the earlier state.
  struct {
    const char* Available;
    bool Before, After;
  } cases[] = {{"yes", true, true}, {"yes", false, false}, {"1", false, true},     {"true", false, true},
               {"FALSE", true, false}, {"-1", false, true}, {"0", true, false}};
  for (const auto& c : cases) {
    TScheduledUpdater s(FPreferences, FLanguage);
    TSessionValues set{{"Available", c.Before ? "-1" : "0"}};
    s.Updater.LoadSession(&set);
    TSessionValues values{{"Available", c.Available}};
    s.Updater.LoadSession(&values);
    EXPECT_EQ(s.Updater.HasUpdate(), c.After) << c.Available;
  }
  TScheduledUpdater s(FPreferences, FLanguage);
  TSessionValues late{{"LastCheck", "4102444800"}};  // 2100-01-01
  s.Updater.LoadSession(&late);
  TSessionValues saved;
  // A LastCheck above the 32-bit signed range is written back unchanged.
  ASSERT_TRUE(s.Updater.SaveSession(&saved));
  EXPECT_EQ(saved["LastCheck"], "4102444800");
  // Without values LoadSession reports failure.
  EXPECT_FALSE(s.Updater.LoadSession(nullptr));
}

TEST_F(ProductUpdaterTest, InstallDeclinedInTheOfferWindowIsCancelledAndKeepsTheUpdate) {
  TScheduledUpdater s(FPreferences, FLanguage);
  // Installation needs a writable program folder; elsewhere the test cannot reach the offer
  // window.
  if (access(GetProgramFolder().c_str(), W_OK) != 0) GTEST_SKIP() << "program folder not writable here";
  // With the offer declined, Install answers Cancelled after showing the window once, leaves the
  // update flagged and releases the busy counter.
  EXPECT_EQ(s.Updater.Install(), TProductUpdaterInstallResult::Cancelled);
  EXPECT_EQ(s.Offer->Shown, 1);
  EXPECT_TRUE(s.Updater.HasUpdate());
  EXPECT_FALSE(s.Updater.IsBusy());
}

// Sections are picked by the tag after --content:, with letter case ignored; matching sections are
// joined by an empty line, and text with no section gives an empty string.
TEST(ChangelogTest, LanguageSections) {
  const std::string changelog = "--content:EN\r\nOne\r\n--content:de\r\nEins\r\n--content:en\r\nTwo\r\n";
  EXPECT_EQ(GetChangelogContent(changelog, 1033), "One\r\n\r\nTwo");
  EXPECT_EQ(GetChangelogContent(changelog, 1031), "Eins");
  EXPECT_EQ(GetChangelogContent("no sections", 1033), "");
}

// FEATURE: becomes a mark or a bullet depending on Emoji, in text and HTML alike. [b] turns into
// <b> in HTML but disappears in text, leaving a marker only when Emoji is on. Other tags such as
// [URL] drop, entities are decoded and [BR] becomes CRLF.
TEST(ChangelogTest, TextAndHtmlExports) {
  struct {
    const char* Input;
    bool Emoji;
    const char* Text;
    const char* Html;
  } cases[] = {
      {"FEATURE: New brushes", true, "\u2714 New brushes", "\u2714 New brushes"},
      {"FEATURE: New brushes", false, "   \u2022 New brushes", "   \u2022 New brushes"},
      {"[b]Fixed[/b] crash", true, "\U0001F195 Fixed crash", "<b>Fixed</b> crash"},
      {"[b]Fixed[/b] crash", false, "Fixed crash", "<b>Fixed</b> crash"},
      {"[URL]x[/URL]", false, "x", "x"},
      {"a]b[c]d", false, "ac", "ac"},  // the counter is back at 0 after "[", so c shows
      {"Gr&ouml;&szlig;e[BR]two", false, "Gr\u00F6\u00DFe\r\ntwo", "Gr\u00F6\u00DFe\r\ntwo"},
      {"[list]\r\n[*]one\r\n[/list]\r\n", false, "\r\n   \u2022 one\r\n", "\r\n   \u2022 one\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TChangelogParser::ExportAsText(c.Input, c.Emoji), c.Text) << c.Input;
    EXPECT_EQ(TChangelogParser::ExportAsSimpleHtml(c.Input, c.Emoji), c.Html) << c.Input;
  }
}

TEST(ChangelogTest, RtfExport) {
  const TChangelogFont font{"Liberation Sans", 10};
  // The colour table lists the foreground 0xFF102030 as red 16, green 32, blue 48 (cf1), then the
  // tag's red (cf2), then the white background; font size 10 gives fs20 in half-points.
  const std::string red = TChangelogParser::ExportAsRTF("a [color:#FF0000]red[/color] b", font, 0xFF102030, 0xFFFFFFFF);
  EXPECT_EQ(red,
            "{\\rtf1{\\fonttbl {\\f0\\fswiss\\fcharset1 Liberation Sans;}}"
            "{\\colortbl ;\\red16\\green32\\blue48;\\red255\\green0\\blue0;\\red255\\green255\\blue255;}"
            "\\cf1 \\fs20 a \\cf2 red\\cf1  b\\cf1}");
  const std::string sized = TChangelogParser::ExportAsRTF("[SIZE: 12 ]big[/SIZE][FONT:Mono]m[/FONT]", font, 0, 0);
  // SIZE 12 with spaces gives fs24 and returns to fs20 after the tag; FONT adds the font table
  // entry f1 and switches back to f0.
  EXPECT_NE(sized.find("\\fs24 big\\fs20 "), std::string::npos);
  EXPECT_NE(sized.find("{\\f1\\fswiss\\fcharset1 Mono;}"), std::string::npos);
  EXPECT_NE(sized.find("\\f1 m\\f0 "), std::string::npos);
  // An invalid colour turns the whole export into an empty string.
  EXPECT_EQ(TChangelogParser::ExportAsRTF("[COLOR:#GG0000]x[/COLOR]", font, 0, 0), "");
}

}  // namespace
}  // namespace velvorin
