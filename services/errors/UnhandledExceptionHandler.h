#pragma once
// Takes over the places where exceptions escape every other handler (the
// application's exception event, the paint engine's error event and the control
// set's framework hook), logs each exception and reports it as UnhandledException.
#include <functional>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "platform/ExceptionHooks.h"
#include "services/interfaces/UnhandledExceptionHandler.h"

namespace velvorin {

// The paint engine's error event, through which the handler takes over exceptions
// raised inside the brush engine; the paint engine registers itself under it.
class IPaintCoreErrorEvent {
 public:
  virtual ~IPaintCoreErrorEvent() = default;
  // An empty event clears it.
  virtual void SetOnError(TExceptionEvent Event) = 0;
};

class TUnhandledExceptionHandler : public IUnhandledExceptionHandler {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TUnhandledExceptionHandler(std::shared_ptr<TContainer> Container);
  ~TUnhandledExceptionHandler() override;

  bool Enable(TExceptionSources Sources) override;
  bool Disable(TExceptionSources Sources) override;

  // The three handlers: log, then report unless the source's preference says no.
  void HandleException(TExceptionSource Source, const std::exception_ptr& Error);

 private:
  bool Hook(TExceptionSource Source, bool Install);
  bool ShouldReport(TExceptionSource Source);

  std::shared_ptr<TContainer> FContainer;
  TExceptionSources FEnabled;
};

}  // namespace velvorin
