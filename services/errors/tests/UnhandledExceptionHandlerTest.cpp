/*
 * Checks TUnhandledExceptionHandler. Enable and Disable switch process-wide hooks for three
 * exception sources and return whether anything changed. Each caught exception is logged and, when
 * its preference allows, passed to the error handler with a negative number for its source. The
 * fixture registers a recording error handler and fake preferences before building the handler,
 * and TearDown disables all sources so hooks held by TExceptionHooks do not reach later tests.
 * Tests raise exceptions through those static hooks or through the callback stored by the fake
 * paint engine.
 */
#include "services/errors/UnhandledExceptionHandler.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "services/interfaces/Preferences.h"
#include "services/tests/StartupFakes.h"

namespace velvorin {
namespace {

using testing::TErrorCall;

class TFakePreferences : public IPreferences {
 public:
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry Entry) override {
    const auto found = Values.find(Entry);
    // Unset entries read true, so reporting stays on unless a test switches it off.
    return found == Values.end() ? TValue(true) : found->second;
  }
  void SetValue(TPreferencesEntry Entry, const TValue& Value) override { Values[Entry] = Value; }
  std::map<TPreferencesEntry, TValue> Values;
};

class TFakePaintCore : public IPaintCoreErrorEvent {
 public:
  // Keeps the callback Enable installs, so a test can call it as the paint engine would.
  void SetOnError(TExceptionEvent Event) override { OnError = std::move(Event); }
  TExceptionEvent OnError;
};

std::exception_ptr Failure(const char* Text) {
  return std::make_exception_ptr(std::runtime_error(Text));
}

class UnhandledExceptionHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FContainer->RegisterInstance<IErrorHandler>(FErrors);
    FContainer->RegisterInstance<IPreferences>(FPreferences);
    FHandler = std::make_unique<TUnhandledExceptionHandler>(FContainer);
  }
  void TearDown() override {
    // All three sources, whichever a test enabled.
    FHandler->Disable({TExceptionSource::Application, TExceptionSource::PaintCore,
                       TExceptionSource::UIFramework});
  }
  std::shared_ptr<TContainer> FContainer = std::make_shared<TContainer>();
  std::shared_ptr<testing::TRecordingErrorHandler> FErrors =
      std::make_shared<testing::TRecordingErrorHandler>();
  std::shared_ptr<TFakePreferences> FPreferences = std::make_shared<TFakePreferences>();
  std::unique_ptr<TUnhandledExceptionHandler> FHandler;
  testing::TLogCapture FLog;
};

TEST_F(UnhandledExceptionHandlerTest, EnableAndDisableReportOnlyChanges) {
  EXPECT_TRUE(FHandler->Enable({TExceptionSource::Application}));
  // A second Enable of the same source changes nothing and returns false; so does disabling a
  // source never enabled.
  EXPECT_FALSE(FHandler->Enable({TExceptionSource::Application}));
  EXPECT_FALSE(FHandler->Disable({TExceptionSource::UIFramework}));
  EXPECT_TRUE(TExceptionHooks::HasApplicationEvent());
  EXPECT_FALSE(TExceptionHooks::HasFrameworkHook());
  // True because Application was on, although UIFramework was not.
  EXPECT_TRUE(FHandler->Disable({TExceptionSource::Application, TExceptionSource::UIFramework}));
  EXPECT_FALSE(TExceptionHooks::HasApplicationEvent());
}

TEST_F(UnhandledExceptionHandlerTest, EachSourceIsLoggedAndReportedWithItsNumber) {
  auto paintCore = std::make_shared<TFakePaintCore>();
  FContainer->RegisterInstance<IPaintCoreErrorEvent>(paintCore);
  ASSERT_TRUE(FHandler->Enable({TExceptionSource::Application, TExceptionSource::PaintCore,
                                TExceptionSource::UIFramework}));
  EXPECT_TRUE(TExceptionHooks::RaiseApplicationEvent(Failure("loop"), "TMainForm"));
  paintCore->OnError(Failure("brush"), {});
  EXPECT_TRUE(TExceptionHooks::RaiseFrameworkHook(Failure("paint"), "TQDLButton"));
  // The numbers name the source: -1 application, -2 paint engine, -3 UI framework.
  EXPECT_EQ(FErrors->Calls,
            (std::vector<TErrorCall>{{TErrorCode::UnhandledException, false, {int32_t{-1}}},
                                     {TErrorCode::UnhandledException, false, {int32_t{-2}}},
                                     {TErrorCode::UnhandledException, false, {int32_t{-3}}}}));
  EXPECT_TRUE(FLog.Contains("ERR {TUnhandledExceptionHandler} Unhandled application exception: loop"));
  EXPECT_TRUE(FLog.Contains("Unhandled PaintCore exception: brush"));
  EXPECT_TRUE(FLog.Contains("Unhandled UIFramework exception: paint"));
}

TEST_F(UnhandledExceptionHandlerTest, SwitchedOffReportingLeavesOnlyTheLogLine) {
  // Switched-off reporting drops the error-handler calls but keeps the log lines.
  FPreferences->Values[TPreferencesEntry::UIFrameworkErrorReporting] = false;
  FPreferences->Values[TPreferencesEntry::PaintCoreErrorReporting] = false;
  auto paintCore = std::make_shared<TFakePaintCore>();
  FContainer->RegisterInstance<IPaintCoreErrorEvent>(paintCore);
  FHandler->Enable({TExceptionSource::UIFramework, TExceptionSource::PaintCore});
  TExceptionHooks::RaiseFrameworkHook(Failure("paint"));
  paintCore->OnError(Failure("brush"), {});
  EXPECT_TRUE(FErrors->Calls.empty());
  EXPECT_TRUE(FLog.Contains("Unhandled UIFramework exception: paint"));
  EXPECT_TRUE(FLog.Contains("Unhandled PaintCore exception: brush"));
}

TEST_F(UnhandledExceptionHandlerTest, PaintCoreWithoutPaintEngineIsNotTakenOver) {
  // No IPaintCoreErrorEvent is registered, so there is nothing to hook and Enable fails with a log
  // line.
  EXPECT_FALSE(FHandler->Enable({TExceptionSource::PaintCore}));
  EXPECT_TRUE(FLog.Contains("No paint engine to take over"));
}

TEST_F(UnhandledExceptionHandlerTest, HooksLeftAfterTheHandlerForwardNothing) {
  FHandler->Enable({TExceptionSource::UIFramework});
  // The handler is gone while the hook stays set; raising still returns true, but nothing reaches
  // the error handler.
  FHandler.reset();
  EXPECT_TRUE(TExceptionHooks::RaiseFrameworkHook(Failure("late")));
  EXPECT_TRUE(FErrors->Calls.empty());
  // A new handler for TearDown to disable; the stale framework hook is cleared by hand.
  FHandler = std::make_unique<TUnhandledExceptionHandler>(FContainer);
  TExceptionHooks::SetFrameworkHook({});
}

TEST_F(UnhandledExceptionHandlerTest, WithoutErrorHandlerTheExceptionIsOnlyLogged) {
  auto bare = std::make_shared<TContainer>();
  // A container without an IErrorHandler, so exceptions can only be logged.
  FHandler = std::make_unique<TUnhandledExceptionHandler>(bare);
  FHandler->Enable({TExceptionSource::Application});
  TExceptionHooks::RaiseApplicationEvent(Failure("alone"));
  EXPECT_TRUE(FErrors->Calls.empty());
  EXPECT_TRUE(FLog.Contains("Unhandled application exception: alone"));
}

}  // namespace
}  // namespace velvorin
