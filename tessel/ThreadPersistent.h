#pragma once
// Base classes of most engine objects: an update counter that suppresses change
// notifications during a batch, and the same with an object spin lock.
#include <atomic>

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

}  // namespace velvorin
