#pragma once
// Frees handed-over objects a fixed time after the last hand-over: for objects whose
// removal starts inside their own event handlers (a window's menu, a drag over it),
// which must not be freed while those handlers run. Every hand-over restarts the
// countdown.
//
// Threads: main thread; the list has a lock of its own, and the timer never waits
// for it (a busy list is tried again at the next tick).
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <mutex>
#include <vector>

namespace velvorin {

class TReleaseTimer : public QObject {
 public:
  explicit TReleaseTimer(int Interval, QObject* Owner = nullptr);
  // Frees what is still waiting.
  ~TReleaseTimer() override;
  void ReleaseObject(QObject* Object);
  // Frees every waiting object now, unless the list is busy.
  void ReleaseAll();
  // Stops the countdown and frees at once.
  void ForceRelease();
  int Pending();
  bool Active() const { return FTimer.isActive(); }

 private:
  QTimer FTimer;
  std::mutex FLock;
  std::vector<QPointer<QObject>> FObjects;
};

}  // namespace velvorin
