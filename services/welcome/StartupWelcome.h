#pragma once
// Right after the main window appears, offers the user at most one start-up item
// (restoring documents, a welcome message, an update): the registered items are asked
// in ascending priority until one shows something. Once per run, main thread only.
#include <memory>

#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/StartupWelcome.h"

namespace velvorin {

class TStartupWelcome : public IStartupWelcome {
 public:
  using TInject = velvorin::TInject<TContainer, IErrorHandler>;
  TStartupWelcome(std::shared_ptr<TContainer> Container, std::shared_ptr<IErrorHandler> ErrorHandler)
      : FContainer(std::move(Container)), FErrorHandler(std::move(ErrorHandler)) {}
  void Show() override;

 private:
  using Log = TLog<TStartupWelcome>;
  void ShowFirstItem();

  bool FShown = false;
  std::shared_ptr<TContainer> FContainer;
  std::shared_ptr<IErrorHandler> FErrorHandler;
};

}  // namespace velvorin
