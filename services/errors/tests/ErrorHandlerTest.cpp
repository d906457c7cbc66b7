/*
 * Tests the error codes' message templates and TErrorHandler's ways of showing an error. Fakes
 * stand in for the box, dialogs, localization, preferences, the fatal error window and the report,
 * and each records what it received so tests compare exact texts. The fixture builds the handler
 * lazily, after a test has registered its services. Tests needing a different set reset container
 * and handler and rerun SetUp. Death tests check that closing exits with code 1, matching what the
 * fake box prints to stderr. The second group covers when the report window replaces the box.
 */
#include "services/errors/ErrorHandler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "services/errors/ErrorReportData.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorReport.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "services/tests/StartupFakes.h"
#include "testing/SilentDialogs.h"
#include "ui/mainwindow/interfaces/FatalErrorForm.h"

namespace velvorin {
namespace {

// The shared template for every code without its own text; its %d takes the code's number or the
// given argument.
const std::string Unknown = "An unknown error has occurred (Error: %d).";

TEST(ErrorCodeTest, EveryCodeHasItsTemplate) {
  // Only these three codes have their own text; the loop expects Unknown for every other code.
  const std::map<TErrorCode, std::string> ownTexts = {
      {TErrorCode::ExecuteCommandInternal,
       "An unknown error has occurred while performing the current command."},
      {TErrorCode::ReadingFile, "Cannot read the file \"%s\"."},
      {TErrorCode::WritingFile, "Cannot create or modify the file \"%s\"."}};
  for (size_t i = 0; i < EnumCount<TErrorCode>(); ++i) {
    const auto code = static_cast<TErrorCode>(i);
    const auto own = ownTexts.find(code);
    EXPECT_EQ(ErrorCodeTemplate(code), own == ownTexts.end() ? Unknown : own->second)
        << EnumName(code);
  }
}

TEST(ErrorCodeTest, TemplatesAreFilledFromTypedArguments) {
  struct TCase {
    std::string Template;
    TErrorArgs Args;
    std::string Expected;
    bool Fitted;
  };
  // Fitted turns false on missing or mistyped arguments, yet the text is still filled: a missing
  // %s becomes empty, an integer for %s prints its digits. A doubled % gives one %, and extra
  // arguments are ignored without clearing Fitted.
  const TCase cases[] = {
      {Unknown, {int32_t{6}}, "An unknown error has occurred (Error: 6).", true},
      {Unknown, {int32_t{-3}}, "An unknown error has occurred (Error: -3).", true},
      {"Cannot read the file \"%s\".", {std::string("/tmp/a b.png")},
       "Cannot read the file \"/tmp/a b.png\".", true},
      {"100%% of %s", {std::string("it")}, "100% of it", true},
      {"extra %d", {int32_t{1}, int32_t{2}}, "extra 1", true},
      // Arguments that do not fit still give a message.
      {"Cannot read the file \"%s\".", {}, "Cannot read the file \"\".", false},
      {"Cannot read the file \"%s\".", {int32_t{17}}, "Cannot read the file \"17\".", false},
      {Unknown, {std::string("x")}, "An unknown error has occurred (Error: x).", false},
      {"odd %x and %", {}, "odd %x and %", false},
  };
  for (const TCase& c : cases) {
    // Starts opposite to the expected value, so the check passes only if FormatErrorMessage sets
    // the flag itself.
    bool fitted = !c.Fitted;
    EXPECT_EQ(FormatErrorMessage(c.Template, c.Args, &fitted), c.Expected) << c.Template;
    EXPECT_EQ(fitted, c.Fitted) << c.Template;
  }
}

class TFakeBox : public IErrorBox {
 public:
  void ShowErrorMessage(const std::string& Message) override {
    // With Fail set the box throws before recording, to check that the handler swallows the
    // failure.
    if (Fail) throw std::runtime_error("box failed");
    Shown.push_back(Message);
    // Echoed to stderr so death tests can match the text in the dead process's output.
    std::fprintf(stderr, "box: %s\n", Message.c_str());
  }
  std::vector<std::string> Shown;
  bool Fail = false;
};

class TFakeLocalization : public ILocalization {
 public:
  void Initialize() override {}
  int32_t LanguageCode() override { return 1031; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& Input, uint32_t) override { return TranslateText(Input); }
  std::string TranslateText(const std::string& Input) override {
    // Only Unknown is translated, so a German "(Fehler: 30)" proves the template was translated
    // before being filled.
    return Input == Unknown ? "Ein unbekannter Fehler ist aufgetreten (Fehler: %d)." : Input;
  }
  std::string TranslatePreset(const std::string& Input) override { return Input; }
};

class TFakeDialogs : public testing::TSilentDialogs {
 public:
  using TSilentDialogs::MessageBox;
  using TSilentDialogs::NotificationBox;
  // Forwards to MessageBox so both entry points land in Boxes; the using lines keep the other
  // overloads visible.
  TModalResult NotificationBox(const std::string& Message, const std::string& Details, TMsgDlgType Type,
                               TMsgDlgButtons Buttons) override {
    Details_.push_back(Details);
    return MessageBox(Message, Type, Buttons);
  }
  std::vector<std::string> Details_;
  TModalResult MessageBox(const std::string& Message, TMsgDlgType Type, TMsgDlgButtons Buttons) override {
    Boxes.push_back(Message);
    Types.push_back(Type);
    this->Buttons.push_back(Buttons);
    return mrOk;
  }
  std::vector<std::string> Boxes;
  std::vector<TMsgDlgType> Types;
  std::vector<TMsgDlgButtons> Buttons;
};

class ErrorHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { FContainer->RegisterInstance<IErrorBox>(FBox); }
  TErrorHandler& Handler() {
    // Built on first use, so a test can register services before the handler reads the container.
    if (!FHandler) FHandler = std::make_unique<TErrorHandler>(FContainer);
    return *FHandler;
  }
  std::shared_ptr<TContainer> FContainer = std::make_shared<TContainer>();
  std::shared_ptr<TFakeBox> FBox = std::make_shared<TFakeBox>();
  std::unique_ptr<TErrorHandler> FHandler;
  testing::TLogCapture FLog;
};

// A failed start-up step says in its box what failed, not only the code's number.
TEST_F(ErrorHandlerTest, TheBoxGivesTheCauseOfTheFailureBeingHandled) {
  auto dialogs = std::make_shared<TFakeDialogs>();
  FContainer->RegisterInstance<IDialogs>(dialogs);
  // ShowError runs inside the catch, so the handler can append the exception's message after a
  // blank line.
  try {
    throw std::runtime_error("Task ToolsInit is not implemented");
  } catch (const std::exception&) {
    Handler().ShowError(TErrorCode::Startup);
  }
  EXPECT_EQ(dialogs->Boxes,
            std::vector<std::string>{"An unknown error has occurred (Error: 0).\n\nTask ToolsInit is not implemented"});

  // Fresh container without dialogs and a fresh handler, so the second half goes through the box.
  FContainer = std::make_shared<TContainer>();
  FHandler.reset();
  SetUp();
  try {
    throw std::runtime_error("Cannot write Preferences.xml");
  } catch (const std::exception&) {
    Handler().ShowError(TErrorCode::Shutdown);
  }
  EXPECT_EQ(FBox->Shown,
            std::vector<std::string>{"An unknown error has occurred (Error: 5).\n\nCannot write Preferences.xml"});
}

TEST_F(ErrorHandlerTest, CodeAloneShowsItsOrdinalAndIsLogged) {
  Handler().ShowError(TErrorCode::ExecuteCommand);
  EXPECT_EQ(FBox->Shown, std::vector<std::string>{"An unknown error has occurred (Error: 6)."});
  // The shown message is also logged as an error under the handler's class.
  EXPECT_TRUE(FLog.Contains("ERR {TErrorHandler} An unknown error has occurred (Error: 6)."));
}

TEST_F(ErrorHandlerTest, FileNameArgumentFillsTheTemplate) {
  Handler().ShowError(TErrorCode::ReadingFile, TErrorArgs{std::string("/home/u/a.vld")});
  EXPECT_EQ(FBox->Shown, std::vector<std::string>{"Cannot read the file \"/home/u/a.vld\"."});
}

TEST_F(ErrorHandlerTest, MessageIsTranslatedWhenLocalizationIsThere) {
  FContainer->RegisterInstance<ILocalization>(std::make_shared<TFakeLocalization>());
  Handler().ShowError(TErrorCode::StartupEnvironmentInit);
  EXPECT_EQ(FBox->Shown,
            std::vector<std::string>{"Ein unbekannter Fehler ist aufgetreten (Fehler: 30)."});
}

TEST_F(ErrorHandlerTest, MissingArgumentStillShowsTheBox) {
  // An empty argument list leaves %s empty; the mismatch is logged under ShowError while the box
  // still appears.
  Handler().ShowError(TErrorCode::WritingFile, TErrorArgs{});
  EXPECT_EQ(FBox->Shown, std::vector<std::string>{"Cannot create or modify the file \"\"."});
  EXPECT_TRUE(FLog.Contains("ShowError"));
}

TEST_F(ErrorHandlerTest, DialogsServiceShowsAnErrorBoxWithOneOkButton) {
  auto dialogs = std::make_shared<TFakeDialogs>();
  FContainer->RegisterInstance<IDialogs>(dialogs);
  Handler().ShowError(TErrorCode::Shutdown);
  EXPECT_EQ(dialogs->Boxes, std::vector<std::string>{"An unknown error has occurred (Error: 5)."});
  EXPECT_EQ(dialogs->Types, std::vector<TMsgDlgType>{TMsgDlgType::Error});
  EXPECT_EQ(dialogs->Buttons, std::vector<TMsgDlgButtons>{TMsgDlgButtons{TMsgDlgBtn::OK}});
  // With a dialogs service the box is not used at all.
  EXPECT_TRUE(FBox->Shown.empty());
}

TEST_F(ErrorHandlerTest, FailureWhileShowingIsLoggedAndSwallowed) {
  FBox->Fail = true;
  EXPECT_NO_THROW(Handler().ShowError(TErrorCode::MainFormInit));
  EXPECT_TRUE(FLog.Contains("ShowError: box failed"));
}

TEST_F(ErrorHandlerTest, WithoutAnySurfaceOnlyTheLogLineRemains) {
  // No box and no dialogs: ShowError must not throw, and the message reaches only the log.
  TErrorHandler bare(std::make_shared<TContainer>());
  EXPECT_NO_THROW(bare.ShowError(TErrorCode::Startup));
  EXPECT_TRUE(FLog.Contains("(Error: 0)"));
}

TEST_F(ErrorHandlerTest, WithoutCloseTheCallerContinues) {
  // False means no close: the call returns after the box.
  Handler().ShowError(TErrorCode::StartupPreInit, false);
  EXPECT_EQ(FBox->Shown.size(), 1u);
}

using ErrorHandlerDeathTest = ErrorHandlerTest;

TEST_F(ErrorHandlerDeathTest, CloseEndsTheProcessWithAFailureCodeAfterTheBox) {
  // The threadsafe style starts the child by re-executing the test binary instead of only forking.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(Handler().ShowError(TErrorCode::StartupEnvironmentInit, true),
              ::testing::ExitedWithCode(1), "box: An unknown error has occurred \\(Error: 30\\)\\.");
}

// A failed start-up step says under the message what failed and where.
TEST_F(ErrorHandlerDeathTest, StartupFailureDetailStandsUnderTheMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The detail text is appended under the message after a blank line.
  EXPECT_EXIT(Handler().ShowError(TErrorCode::StartupPreInit, true, "Cannot create the folder \"/x\": Read-only."),
              ::testing::ExitedWithCode(1),
              "box: An unknown error has occurred \\(Error: 1\\)\\.\n\nCannot create the folder \"/x\": Read-only\\.");
}

TEST_F(ErrorHandlerDeathTest, CloseEndsTheProcessEvenWhenShowingFailed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FBox->Fail = true;
  // Empty pattern: only the exit code matters, since the failing box prints nothing.
  EXPECT_EXIT(Handler().ShowError(TErrorCode::Startup, true), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace velvorin

namespace velvorin {
namespace {

class TFakeFatalErrorForm : public IFatalErrorForm {
 public:
  // Records before possibly throwing, so a failing window still leaves the screenshot path to
  // check.
  void Show(const std::string& Message, TErrorReportData& Report) override {
    Messages.push_back(Message);
    ReportMessages.push_back(Report.Msg);
    Screenshots.push_back(Report.Screenshot);
    if (Fail) throw std::runtime_error("window failed");
  }
  std::vector<std::string> Messages, ReportMessages, Screenshots;
  bool Fail = false;
};

// A report whose screenshot file shows whether the handler cleared it.
class TFakeReport : public IErrorReport {
 public:
  TErrorReportData Generate(const std::string& ErrorMsg) override {
    // A real empty file; tests check its absence to prove the report was cleared.
    TErrorReportData report = TErrorReportData::Create("0123456789ABCDEF0123456789ABCDEF", ErrorMsg);
    report.Screenshot = ::testing::TempDir() + "handler-screenshot.jpg";
    std::FILE* file = std::fopen(report.Screenshot.c_str(), "w");
    if (file) std::fclose(file);
    return report;
  }
};

class TFakePreferences : public IPreferences {
 public:
  explicit TFakePreferences(TValue Extended) : FExtended(std::move(Extended)) {}
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry Entry) override {
    // Answers only ExtendedErrorReporting; every other entry reads as an empty value.
    return Entry == TPreferencesEntry::ExtendedErrorReporting ? FExtended : TValue();
  }
  void SetValue(TPreferencesEntry, const TValue&) override {}

 private:
  TValue FExtended;
};

class ExtendedErrorTest : public ErrorHandlerTest {
 protected:
  void SetUp() override {
    ErrorHandlerTest::SetUp();
    FContainer->RegisterInstance<IFatalErrorForm>(FForm);
    FContainer->RegisterInstance<IErrorReport>(std::make_shared<TFakeReport>());
    FContainer->RegisterInstance<ILocalization>(std::make_shared<TFakeLocalization>());
  }
  void Prefer(TValue Extended) {
    FContainer->RegisterInstance<IPreferences>(std::make_shared<TFakePreferences>(std::move(Extended)));
  }
  std::shared_ptr<TFakeFatalErrorForm> FForm = std::make_shared<TFakeFatalErrorForm>();
};

TEST_F(ExtendedErrorTest, WhichPathEachCodeAndPreferenceTakes) {
  struct TCase {
    const char* Name;
    std::optional<TValue> Extended;  // none: no preferences service
    TErrorCode Code;
    bool Window;
  };
  // UnhandledException uses the window whatever the preference. Other codes use it only when the
  // preference is true or no preferences service exists; an unset value keeps the box.
  const TCase cases[] = {
      {"unhandled, preference off", TValue(false), TErrorCode::UnhandledException, true},
      {"unhandled, preference on", TValue(true), TErrorCode::UnhandledException, true},
      {"command, preference off", TValue(false), TErrorCode::ExecuteCommand, false},
      {"command, preference on", TValue(true), TErrorCode::ExecuteCommand, true},
      {"command, preference unset", TValue(), TErrorCode::ExecuteCommand, false},
      {"command, no preferences", std::nullopt, TErrorCode::ExecuteCommand, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from a fresh container, handler and form, with the box emptied, before
    // SetUp registers them again.
    FContainer = std::make_shared<TContainer>();
    FHandler.reset();
    FForm = std::make_shared<TFakeFatalErrorForm>();
    FBox->Shown.clear();
    SetUp();
    // Nullopt leaves preferences unregistered; TValue() registers them with an unset value.
    if (c.Extended) Prefer(*c.Extended);
    Handler().ShowError(c.Code, TErrorArgs{int32_t(7)});
    EXPECT_EQ(FForm->Messages.size(), c.Window ? 1u : 0u);
    EXPECT_EQ(FBox->Shown.size(), c.Window ? 0u : 1u);
  }
}

TEST_F(ExtendedErrorTest, WindowShowsTheTranslationWithAnEnglishReportThenClearsIt) {
  Handler().ShowError(TErrorCode::UnhandledException, TErrorArgs{int32_t(-1)});
  ASSERT_EQ(FForm->Messages.size(), 1u);
  EXPECT_EQ(FForm->Messages[0], "Ein unbekannter Fehler ist aufgetreten (Fehler: -1).");
  // The report keeps the English message while the window shows the translation.
  EXPECT_EQ(FForm->ReportMessages[0], "An unknown error has occurred (Error: -1).");
  ASSERT_FALSE(FForm->Screenshots[0].empty());
  EXPECT_FALSE(std::filesystem::exists(FForm->Screenshots[0])) << "the report was cleared";
}

TEST_F(ExtendedErrorTest, FailingWindowStillClearsTheReportAndIsSwallowed) {
  FForm->Fail = true;
  EXPECT_NO_THROW(Handler().ShowError(TErrorCode::UnhandledException, TErrorArgs{int32_t(-1)}));
  ASSERT_EQ(FForm->Screenshots.size(), 1u);
  // The file is gone although Show threw, so clearing does not depend on the window succeeding.
  EXPECT_FALSE(std::filesystem::exists(FForm->Screenshots[0]));
  EXPECT_TRUE(FLog.Contains("ShowError: window failed"));
}

TEST_F(ExtendedErrorTest, WithoutTheWindowTheReportPathFallsBackToTheBox) {
  // Only the box is registered: no window and no localization, so the box shows the untranslated
  // message.
  FContainer = std::make_shared<TContainer>();
  FContainer->RegisterInstance<IErrorBox>(FBox);
  Handler().ShowError(TErrorCode::UnhandledException, TErrorArgs{int32_t(-1)});
  EXPECT_EQ(FBox->Shown, std::vector<std::string>{"An unknown error has occurred (Error: -1)."});
}

}  // namespace
}  // namespace velvorin
