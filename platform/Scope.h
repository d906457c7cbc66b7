#pragma once
// Scope guards for the brackets objects are opened and closed with: an update
// (BeginUpdate ... EndUpdate, which holds change notifications back until the batch
// is done) and an object lock (Lock ... Unlock). A guard opens its bracket when made
// and closes it when its scope ends, on every path out, exceptions included, so no
// early return can leave an object updating or locked. One guard per kind of bracket,
// for every class that has it; a null object opens nothing. (Spin locks and mutexes
// have lock()/unlock() and take std::lock_guard.)
namespace velvorin {

template <class T>
class TUpdateScope {
 public:
  explicit TUpdateScope(T& Object) : FObject(&Object) { FObject->BeginUpdate(); }
  explicit TUpdateScope(T* Object) : FObject(Object) {
    if (FObject) FObject->BeginUpdate();
  }
  ~TUpdateScope() {
    if (FObject) FObject->EndUpdate();
  }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  T* FObject;
};

// Tag of a lock the caller already holds (a call that returns with the object
// locked): the guard only releases it.
struct TLockHeld {};

template <class T>
class TLockScope {
 public:
  explicit TLockScope(T& Object) : FObject(&Object) { FObject->Lock(); }
  explicit TLockScope(T* Object) : FObject(Object) {
    if (FObject) FObject->Lock();
  }
  TLockScope(T& Object, TLockHeld) : FObject(&Object) {}
  ~TLockScope() {
    if (FObject) FObject->Unlock();
  }
  // Leaves the object locked for the caller's caller, who unlocks it.
  void KeepLocked() { FObject = nullptr; }
  TLockScope(const TLockScope&) = delete;
  TLockScope& operator=(const TLockScope&) = delete;

 private:
  T* FObject;
};

template <class T>
TUpdateScope(T*) -> TUpdateScope<T>;
template <class T>
TUpdateScope(T&) -> TUpdateScope<T>;
template <class T>
TLockScope(T*) -> TLockScope<T>;
template <class T>
TLockScope(T&) -> TLockScope<T>;
template <class T>
TLockScope(T&, TLockHeld) -> TLockScope<T>;

}  // namespace velvorin
