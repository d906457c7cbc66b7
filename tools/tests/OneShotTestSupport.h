#pragma once
// The one-shot tools' surroundings: the tool fixture plus the real command factory and
// the real user-interaction counter in a container, with the commands' fakes of the
// progress window, the messages, the error handler, the localization and the memory
// check. Waiting for an operation serves the main thread's hand-overs.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "testing/QuietInteraction.h"
#include "commands/CommandFactory.h"
#include "commands/tests/CommandFakes.h"
#include "platform/Container.h"
#include "platform/Thread.h"
#include "services/UserInteraction.h"
#include "tools/tests/ToolTestSupport.h"

namespace velvorin::tool_testing {

// What a one-shot tool blocks from its press to its completion.
inline const TInteractions ToolGestureInteractions{TInteraction::MainMenu, TInteraction::Palettes,
                                                   TInteraction::DocumentSwitching};

class OneShotToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    SetMainThread();
    Container = std::make_shared<TContainer>();
    Container->RegisterInstance<TContainer>(Container);
    Container->RegisterInstance<IDocuments>(Documents);
    Container->RegisterInstance<IFrames>(Frames);
    Container->RegisterInstance<IProgress>(Progress);
    Container->RegisterInstance<IDialogs>(Dialogs);
    Container->RegisterInstance<IErrorHandler>(Errors);
    Container->RegisterInstance<ILocalization>(Localization);
    testing::RegisterQuietInteraction(*Container);
    Container->AsSingleton(Container->RegisterType<IUserInteraction, TUserInteraction>());
    Container->AsSingleton(Container->RegisterType<ICommandFactory, TCommandFactory>());
    Container->Build();
    Factory = Container->Resolve<ICommandFactory>();
    Interaction = Container->Resolve<IUserInteraction>();
  }
  void TearDown() override {
    Factory.reset();
    Interaction.reset();
    Container->Clear();
    Container.reset();
    ToolTest::TearDown();
  }
  // Waits (serving hand-overs) until Done holds; False after the time-out.
  static bool WaitFor(const std::function<bool()>& Done) {
    return WaitServingFor(Done, std::chrono::seconds(20));
  }
  // Waits until the factory runs nothing.
  bool WaitIdle() {
    return WaitFor([this] { return Factory->GetExecuting().empty(); });
  }
  bool AnyBlocked() {
    return Interaction->IsBlocked(TInteraction::MainMenu) || Interaction->IsBlocked(TInteraction::Palettes) ||
           Interaction->IsBlocked(TInteraction::DocumentSwitching) ||
           Interaction->IsBlocked(TInteraction::Application);
  }

  std::shared_ptr<TContainer> Container;
  std::shared_ptr<TCountingFrames> Frames = std::make_shared<TCountingFrames>();
  std::shared_ptr<command_testing::TFakeProgress> Progress = std::make_shared<command_testing::TFakeProgress>();
  std::shared_ptr<command_testing::TFakeDialogs> Dialogs = std::make_shared<command_testing::TFakeDialogs>();
  std::shared_ptr<command_testing::TFakeErrorHandler> Errors =
      std::make_shared<command_testing::TFakeErrorHandler>();
  std::shared_ptr<command_testing::TFakeLocalization> Localization =
      std::make_shared<command_testing::TFakeLocalization>();
  std::shared_ptr<command_testing::TFakeCheck> Check = std::make_shared<command_testing::TFakeCheck>();
  std::shared_ptr<ICommandFactory> Factory;
  std::shared_ptr<IUserInteraction> Interaction;
};

}  // namespace velvorin::tool_testing
