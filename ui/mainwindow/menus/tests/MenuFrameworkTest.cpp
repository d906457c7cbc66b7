// The menu command base and factory: one binding per command, the checks before the
// action, lookups by class name and the factory's logging of what it cannot run.
#include <gtest/gtest.h>

#include <QMenu>

#include "services/TypesRegistry.h"
#include "ui/mainwindow/menus/MenuCommand.h"
#include "ui/mainwindow/menus/MenuCommandFactory.h"
#include "ui/mainwindow/menus/tests/MenuFakes.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// Records how often the framework asks for the enabled state and how often it runs the action, so
// the tests can check both the order of the checks and whether the action ran.
class TProbeCommand : public TMenuCommand {
 public:
  using TInject = velvorin::TInject<IMenuCommandStatus, ICommandFactory>;
  using TMenuCommand::TMenuCommand;
  bool Visible = true, Enabled = true;
  int EnabledAsked = 0, Runs = 0;

 protected:
  bool IsVisible() override { return Visible; }
  bool IsEnabled() override {
    ++EnabledAsked;
    return Enabled;
  }
  void DoExecute() override { ++Runs; }
};

class TCountingStatus : public TMenuCommandStatus {
 public:
  using TMenuCommandStatus::TMenuCommandStatus;
  // Counts the refreshes and then forwards to the real status, so its behaviour is unchanged.
  void Update() override {
    ++Updates;
    TMenuCommandStatus::Update();
  }
  int Updates = 0;
};

class MenuFrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Builds the application the menu fakes rely on before any of the services below are made.
    MenuApplication();
    Status = std::make_shared<TCountingStatus>(S.Documents, S.Interaction, S.Dialogs, S.Localization);
    S.Container->RegisterInstance<IMenuCommandStatus>(Status);
    // Registers the same class under two names. Only the second is a singleton, which the lookup
    // test relies on.
    S.Container->RegisterType<IMenuCommand, TProbeCommand>("TProbeCommand");
    S.Container->AsSingleton(S.Container->RegisterType<IMenuCommand, TProbeCommand>("TSecondProbe"));
    // The container must be built before the factory resolves commands from it.
    S.Container->Build();
    Factory = std::make_shared<TMenuCommandFactory>(S.Container, Status);
  }
  struct TLog : TTesselLogger {
    // Collects every message, whatever its severity, so the test can read the factory's log.
    void Log(TTesselLoggerSeverity, const std::string& Msg) override { Lines.push_back(Msg); }
    std::vector<std::string> Lines;
  };

  TMenuServices S;
  std::shared_ptr<TCountingStatus> Status;
  std::shared_ptr<TMenuCommandFactory> Factory;
};

TEST_F(MenuFrameworkTest, ACommandIsBoundToItsFirstItemOnly) {
  TProbeCommand command(Status, S.Factory);
  TQDLMenuItem first(QStringLiteral("First")), second(QStringLiteral("Second"));
  // A null item is ignored, so the next item still becomes the binding.
  command.Attach(nullptr);
  command.Attach(&first);
  command.Attach(&second);
  EXPECT_EQ(command.MenuItem(), &first);
  EXPECT_EQ(first.ShortCutMode(), TShortCutMode::Dynamic);
  // The second item keeps the static mode and is never connected, which the trigger below shows.
  EXPECT_EQ(second.ShortCutMode(), TShortCutMode::Static);
  second.trigger();
  EXPECT_EQ(command.Runs, 0);
  first.trigger();
  EXPECT_EQ(command.Runs, 1);

  command.Enabled = false;
  command.Update();
  EXPECT_FALSE(first.isEnabled());
  command.Visible = false;
  command.Update();
  EXPECT_FALSE(first.isVisible());
}

TEST_F(MenuFrameworkTest, ExecuteRefreshesTheStatusAndAsksVisibleBeforeEnabled) {
  TProbeCommand command(Status, S.Factory);
  command.Visible = false;
  // Execute refreshes the status before its checks, even when the command then does not run.
  command.Execute();
  EXPECT_EQ(Status->Updates, 1);
  EXPECT_EQ(command.EnabledAsked, 0);
  EXPECT_EQ(command.Runs, 0);
  command.Visible = true;
  command.Enabled = false;
  command.Execute();
  EXPECT_EQ(command.Runs, 0);
  command.Enabled = true;
  command.Execute();  // never attached: runs all the same
  EXPECT_EQ(command.Runs, 1);
  command.Update();  // without an item: nothing
}

TEST_F(MenuFrameworkTest, LookupsByClassNameAndTheFactorysLog) {
  // The singleton registration hands out one instance, so both lookups compare equal.
  EXPECT_EQ(Factory->Get("TSecondProbe"), Factory->Get("TSecondProbe"));
  EXPECT_THROW(Factory->Get("TNoSuchCommand"), EContainerError);

  auto* log = new TLog();
  TTesselLogger::SetDefault(log);
  // Execute on an unknown name logs the failure instead of throwing, unlike Get.
  Factory->Execute("TNoSuchCommand");
  const std::vector<std::string> lines = log->Lines;
  // The lines are copied and the default logger restored before any assertion, so a failing ASSERT
  // cannot leave the capturing logger installed.
  TTesselLogger::SetDefault(new TTesselDefaultLogger());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("{TMenuCommandFactory} Executing menu command TNoSuchCommand"), std::string::npos);
  EXPECT_NE(lines[1].find("Error executing menu command TNoSuchCommand"), std::string::npos);

  Factory->Execute("TSecondProbe");
  // Because the command is a singleton, Get returns the instance Execute ran.
  EXPECT_EQ(std::dynamic_pointer_cast<TProbeCommand>(Factory->Get("TSecondProbe"))->Runs, 1);
}

}  // namespace
}  // namespace velvorin
