#pragma once
// Base classes of most engine objects: an update counter that suppresses change
// notifications during a batch, and the same with an object spin lock.
#include <atomic>
#include <functional>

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

// Runs Change inside BeginUpdate/EndUpdate of Obj, ending the update also when the
// change raises.
template <class TChange>
void InsideUpdate(TTesselPersistent& Obj, TChange Change) {
  Obj.BeginUpdate();
  try {
    Change();
  } catch (...) {
    Obj.EndUpdate();
    throw;
  }
  Obj.EndUpdate();
}

}  // namespace velvorin
