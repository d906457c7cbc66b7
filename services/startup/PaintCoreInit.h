/*
 * Declares the paint-engine step, which needs the paint core and the unhandled-exception handler
 * besides the messenger, error handler and preferences kept by the base.
 */
#pragma once
// Start-up step 5: the paint engine, after which its failures reach the handler of
// unhandled exceptions.
#include <memory>

#include "paintcore/interfaces/PaintCore.h"
#include "services/interfaces/UnhandledExceptionHandler.h"
#include "services/startup/Task.h"

namespace velvorin {

class TStartupShutdownPaintCoreInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IPaintCore, IUnhandledExceptionHandler>;
  // The arguments follow the TInject order: the three common services, then the paint core, then
  // the handler.
  TStartupShutdownPaintCoreInitTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IPaintCore> PaintCore,
      std::shared_ptr<IUnhandledExceptionHandler> ExceptionHandler);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::PaintCoreInit; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<IPaintCore> FPaintCore;
  // Used by Run only to enable the PaintCore exception source.
  std::shared_ptr<IUnhandledExceptionHandler> FExceptionHandler;
};

}  // namespace velvorin
