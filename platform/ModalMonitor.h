#pragma once
// Tells when a modal window appears and when it goes. Qt-free, so the services can
// hold one by interface; the program registers the Qt implementation
// (platform/ui/QtModalMonitor.h).
#include <functional>

namespace velvorin {

// Called on the main thread with the window concerned.
using TModalEvent = std::function<void(const void* form)>;

class IModalMonitor {
 public:
  virtual ~IModalMonitor() = default;
  virtual void SetOnModalShown(TModalEvent Event) = 0;
  virtual void SetOnModalHidden(TModalEvent Event) = 0;
  // True when it started watching now.
  virtual bool Start() = 0;
  // True when it was watching.
  virtual bool Stop() = 0;
};

}  // namespace velvorin
