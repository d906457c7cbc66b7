#pragma once
// Replays an event list on a thread of its own: every item goes, in order, to the
// first registered executor that accepts it; the user may pause, resume or cancel
// between two items. Status changes and progress go out as messages.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "files/events/Interfaces.h"
#include "platform/Container.h"
#include "services/Log.h"

namespace velvorin {

class TEventsPlayer : public IEventsPlayer {
 public:
  using TInject = velvorin::TInject<TContainer, IMessenger>;
  TEventsPlayer(std::shared_ptr<TContainer> Container, std::shared_ptr<IMessenger> Messenger)
      : FContainer(std::move(Container)), FMessenger(std::move(Messenger)) {}

  // Must not be called on the main thread: executors hand work to it and wait.
  // True when the playback ran to its end; a cancelled one answers False.
  bool Play(TEvents* Events, int32_t HistoryCount) override;
  bool Pause() override;
  bool Resume() override;
  bool Cancel() override;
  TEventsPlayerStatus GetStatus() override { return FStatus.load(); }
  TEventsPlayerStatistics GetStatistics() override;

 private:
  using Log = TLog<TEventsPlayer>;
  // Sets New unless the status is Finished (or Forced); sends the message when it changed.
  void ChangeStatus(TEventsPlayerStatus New, bool Forced, TEventsPlayerStatus* Only = nullptr);
  void Playback(TEvents* Events);
  bool WaitForPermission();
  std::shared_ptr<IEventsExecutor> ExecutorFor(TEventsItem* Item);

  std::atomic<TEventsPlayerStatus> FStatus{TEventsPlayerStatus::Idle};
  std::mutex FStatusLock;
  // Held across a status change and its message, so listeners hear the changes in
  // the order they happened (a resume on another thread cannot be told after the
  // playback's end). Recursive: a listener may pause or resume on its own thread, but
  // must not wait for another thread that changes the status.
  std::recursive_mutex FNotifyLock;
  std::mutex FStatisticsLock;
  TEventsPlayerStatistics FStatistics;
  std::shared_ptr<TContainer> FContainer;
  std::shared_ptr<IMessenger> FMessenger;
  std::vector<std::shared_ptr<IEventsExecutor>> FExecutors;
  bool FExecutorsResolved = false;
  std::map<std::string, std::shared_ptr<IEventsExecutor>> FExecutorCache;
};

}  // namespace velvorin
