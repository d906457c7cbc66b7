/*
 * Deletes handed-over objects only when the timer fires after the last hand-over, because each
 * hand-over stops and restarts the countdown. A tick swaps the list out under the lock and deletes
 * outside it.
 */
#include "ui/base/ReleaseTimer.h"

namespace velvorin {

TReleaseTimer::TReleaseTimer(int Interval, QObject* Owner) : QObject(Owner) {
  FTimer.setInterval(Interval);
  QObject::connect(&FTimer, &QTimer::timeout, this, [this] { ReleaseAll(); });
}

TReleaseTimer::~TReleaseTimer() { ForceRelease(); }

void TReleaseTimer::ReleaseObject(QObject* Object) {
  FTimer.stop();
  {
    std::lock_guard lock(FLock);
    FObjects.emplace_back(Object);
  }
  FTimer.start();
}

void TReleaseTimer::ReleaseAll() {
  std::unique_lock lock(FLock, std::try_to_lock);
  if (!lock.owns_lock()) return;
  std::vector<QPointer<QObject>> objects;
  objects.swap(FObjects);
  lock.unlock();
  // QPointer gives null for an object already destroyed elsewhere, and deleting null does nothing.
  for (const auto& object : objects) delete object.data();
  FTimer.stop();
}

void TReleaseTimer::ForceRelease() {
  FTimer.stop();
  ReleaseAll();
}

int TReleaseTimer::Pending() {
  std::lock_guard lock(FLock);
  return int(FObjects.size());
}

}  // namespace velvorin
