#pragma once
// The start-up item that shows the first welcome message due at start-up and then
// runs the menu command the user picked in it, if any.
#include <memory>

#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/StartupWelcome.h"
#include "services/interfaces/WelcomeMessage.h"
#include "ui/mainwindow/interfaces/MenuCommandFactory.h"

namespace velvorin {

class TWelcomeMessageMessage : public IStartupWelcomeMessage {
 public:
  using TInject = velvorin::TInject<IWelcomeMessage, IErrorHandler, IMenuCommandFactory>;
  static constexpr int32_t ItemPriority = 200;

  TWelcomeMessageMessage(std::shared_ptr<IWelcomeMessage> WelcomeMessage, std::shared_ptr<IErrorHandler> ErrorHandler,
                         std::shared_ptr<IMenuCommandFactory> MenuCommandFactory)
      : FWelcomeMessage(std::move(WelcomeMessage)),
        FErrorHandler(std::move(ErrorHandler)),
        FMenuCommandFactory(std::move(MenuCommandFactory)) {}

  int32_t Priority() override { return ItemPriority; }
  // True when a message was shown: the update offer waits for the next start.
  bool Show() override;

 private:
  using Log = TLog<TWelcomeMessageMessage>;
  std::shared_ptr<IWelcomeMessage> FWelcomeMessage;
  std::shared_ptr<IErrorHandler> FErrorHandler;
  std::shared_ptr<IMenuCommandFactory> FMenuCommandFactory;
};

}  // namespace velvorin
