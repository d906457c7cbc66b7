/*
 * Runs an event list through executors while other threads pause, resume or cancel it. Play claims
 * the Playing status, starts Playback on a new thread and waits for it to end. Playback hands each
 * item to an executor chosen by ExecutorFor and checks WaitForPermission before every item. Every
 * status change goes through ChangeStatus, or is made in Play under the same two locks. Statistics
 * are kept locally and published under FStatisticsLock only when the run ends.
 */
#include "files/events/Player.h"

#include <chrono>
#include <thread>

namespace velvorin {

// Only makes the change conditional: Pause passes Playing, so a status that moved to Canceled in
// the meantime is left untouched.
void TEventsPlayer::ChangeStatus(TEventsPlayerStatus New, bool Forced, TEventsPlayerStatus* Only) {
  std::lock_guard notify(FNotifyLock);
  bool changed = false;
  {
    std::lock_guard guard(FStatusLock);
    const TEventsPlayerStatus old = FStatus.load();
    if (Only && old != *Only) return;
    // Finished and Canceled are final until the next Play; a cancelled playback stays
    // cancelled.
    if (Forced || (old != TEventsPlayerStatus::Finished && old != TEventsPlayerStatus::Canceled)) {
      FStatus.store(New);
      changed = old != New;
    }
  }
  // FStatusLock is already released here, so a listener that calls Pause on this thread re-enters
  // FNotifyLock and takes FStatusLock without blocking.
  if (changed && FMessenger) FMessenger->Send<TEventsPlayerStatusChangedMessage>(this, New);
}

bool TEventsPlayer::Pause() {
  TEventsPlayerStatus from = TEventsPlayerStatus::Playing;
  if (FStatus.load() != from) return false;
  // The status is checked again under the lock, because it may have changed since the load above.
  ChangeStatus(TEventsPlayerStatus::Paused, false, &from);
  return true;
}

bool TEventsPlayer::Resume() {
  TEventsPlayerStatus from = TEventsPlayerStatus::Paused;
  if (FStatus.load() != from) return false;
  ChangeStatus(TEventsPlayerStatus::Playing, false, &from);
  return true;
}

bool TEventsPlayer::Cancel() {
  const TEventsPlayerStatus status = FStatus.load();
  if (status != TEventsPlayerStatus::Playing && status != TEventsPlayerStatus::Paused) return false;
  // Playback notices this at its next WaitForPermission, so the item being executed still
  // finishes.
  ChangeStatus(TEventsPlayerStatus::Canceled, false);
  return true;
}

TEventsPlayerStatistics TEventsPlayer::GetStatistics() {
  std::lock_guard guard(FStatisticsLock);
  return FStatistics;
}

// Polls every 50 ms while Paused. Canceled, or any status other than Playing or Paused, answers
// false and ends the loop.
bool TEventsPlayer::WaitForPermission() {
  for (;;) {
    const TEventsPlayerStatus status = FStatus.load();
    if (status == TEventsPlayerStatus::Playing) return true;
    if (status != TEventsPlayerStatus::Paused) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Finds the first resolved executor that accepts the item and caches it by class name. A class
// that no executor accepts is not cached, so it is scanned again for each of its items.
std::shared_ptr<IEventsExecutor> TEventsPlayer::ExecutorFor(TEventsItem* Item) {
  const std::string name = Item->ClassType().Name();
  if (const auto it = FExecutorCache.find(name); it != FExecutorCache.end()) return it->second;
  if (!FExecutorsResolved) {
    FExecutorsResolved = true;
    if (FContainer) FExecutors = FContainer->ResolveAll<IEventsExecutor>();
  }
  for (const auto& executor : FExecutors)
    if (executor->CanExecute(Item)) {
      FExecutorCache[name] = executor;
      return executor;
    }
  return nullptr;
}

void TEventsPlayer::Playback(TEvents* Events) {
  const auto start = std::chrono::steady_clock::now();
  TEventsPlayerStatistics statistics;
  // Executors are resolved again for each playback, lazily, on the first item that misses the
  // cache.
  FExecutors.clear();
  FExecutorsResolved = false;
  FExecutorCache.clear();
  bool failed = false;
  try {
    const std::vector<TEventsItem*> items = Events->AllItems();
    statistics.Total = int32_t(items.size());
    for (size_t p = 0; p < items.size(); ++p) {
      // Items after a cancel are left in Events.
      if (!WaitForPermission()) break;
      TEventsItem* item = items[p];
      bool executed = false;
      bool release = true;
      if (auto executor = ExecutorFor(item)) {
        release = executor->GetOptions().Contains(TEventsExecutorOption::ReleaseItemAfterExecute);
        executed = executor->Execute(item);
      }
      // Items with no executor, or whose Execute answered false, stay in Events and are not
      // counted in Played.
      if (executed) {
        // Without release the executor has taken the item over.
        std::unique_ptr<TEventsItem> taken = Events->Remove(item, release);
        (void)taken.release();
        ++statistics.Played;
      }
      // Sent for every item, executed or not, so the second value counts from 1 up to Total.
      if (FMessenger) FMessenger->Send<TEventsPlayerProgressMessage>(this, statistics.Total, int32_t(p + 1));
    }
  } catch (const std::exception& e) {
    Log::Error(e, "Playback failed");
    failed = true;
  }
  FExecutors.clear();
  FExecutorCache.clear();
  // Converts to 100-ns ticks, e.g. 1.5 s = 1,500,000,000 ns gives 15,000,000.
  statistics.Duration = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                            .count() / 100;
  {
    std::lock_guard guard(FStatisticsLock);
    FStatistics = statistics;
  }
  // This change is not forced, so a cancelled run stays Canceled and Play answers false.
  ChangeStatus(failed ? TEventsPlayerStatus::Error : TEventsPlayerStatus::Finished, false);
}

bool TEventsPlayer::Play(TEvents* Events, int32_t HistoryCount) {
  (void)HistoryCount;
  {
    std::lock_guard notify(FNotifyLock);
    {
      std::lock_guard guard(FStatusLock);
      const TEventsPlayerStatus status = FStatus.load();
      // Any other status, such as Playing or Paused, means a run is already in progress.
      if (!Events || (status != TEventsPlayerStatus::Idle && status != TEventsPlayerStatus::Finished &&
                      status != TEventsPlayerStatus::Error && status != TEventsPlayerStatus::Canceled))
        return false;
      // Claimed under the lock, so a second Play cannot start beside this one.
      FStatus.store(TEventsPlayerStatus::Playing);
    }
    if (FMessenger) FMessenger->Send<TEventsPlayerStatusChangedMessage>(this, TEventsPlayerStatus::Playing);
  }
  {
    std::lock_guard guard(FStatisticsLock);
    // Cleared here, so GetStatistics reports zeros until the run publishes its totals.
    FStatistics = {};
  }
  // Joined at once, so Play blocks until the run ends; Pause, Resume and Cancel must come from
  // other threads.
  std::thread player([this, Events] { Playback(Events); });
  player.join();
  return FStatus.load() == TEventsPlayerStatus::Finished;
}

}  // namespace velvorin
