#pragma once
// Base classes of most engine objects: an update counter that suppresses change
// notifications during a batch, and the same with an object spin lock. Both brackets
// are held with the guards of platform/Scope.h (TUpdateScope, TLockScope).
#include <atomic>
#include <functional>

#include "platform/Scope.h"
#include "platform/SpinLock.h"

namespace velvorin {

class TTesselPersistent {
 public:
  TTesselPersistent() = default;
  virtual ~TTesselPersistent() = default;
  TTesselPersistent(const TTesselPersistent&) = delete;
  TTesselPersistent& operator=(const TTesselPersistent&) = delete;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount.load(); }

 protected:
  std::atomic<int> FUpdateCount{0};
};

class TTesselThreadPersistent : public TTesselPersistent {
 public:
  void Lock() { FLock.Enter(); }
  void Unlock() { FLock.Exit(); }

 protected:
  TSpinLock FLock;
};

// Notification with the sending object.
using TNotifyEvent = std::function<void(TTesselPersistent* Sender)>;

// Runs Change inside the update of Obj (TUpdateScope), also when the change raises.
template <class TChange>
void InsideUpdate(TTesselPersistent& Obj, TChange Change) {
  TUpdateScope update(Obj);
  Change();
}

}  // namespace velvorin
