#pragma once
// The main window as the services read it.
#include "services/interfaces/Messenger.h"

namespace velvorin {

// Sent on the main thread once the main window is set up.
class TMainFormInitializedMessage : public TNotifyMessage {};
// Sent on the main thread when the main window starts to close, before the shut-down
// steps.
class TMainFormReleasingMessage : public TNotifyMessage {};

class IMainForm {
 public:
  virtual ~IMainForm() = default;
  // The platform window handle; null while no main window exists.
  virtual void* GetHandle() = 0;
  // The display scale of the window (1.0 = 100 %).
  virtual double GetScale() = 0;
  // Closes the main window as the user would, which starts the shut-down; main
  // thread only.
  virtual void Close() = 0;
};

}  // namespace velvorin
