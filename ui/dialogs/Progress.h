#pragma once
// The one progress window of the program, callable from any thread.
//
// Show and Hide never wait for each other: they take their lock only with try-lock
// and give up (false, a warning) when the other one runs, so a main-thread Show that
// meets a worker blocked in a hand-over to the main thread cannot deadlock. The
// window appears only when the operation still runs 1500 ms after Show; Update and
// Step store the position atomically and never hand over to the main thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Container.h"
#include "services/Log.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin {

class TProgressForm;

class TProgress : public IProgress {
 public:
  using TInject = velvorin::TInject<>;
  static constexpr int ShowDelayMilliseconds = 1500;
  static constexpr int ReleaseDelayMilliseconds = 500;

  TProgress();
  ~TProgress() override;
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  bool Show(const std::string& Text, int32_t Steps) override;
  bool Hide() override;
  bool Visible() const override { return FShared->Visible.load(); }
  void Update(int32_t Step) override;
  void Step() override;

  // The window in use, or null (main thread; for tests).
  TProgressForm* Form() const { return FShared->ProgressForm.load(); }
  // Windows hidden and not yet freed (main thread; for tests).
  int PendingReleases() const { return FShared->PendingReleases; }

 private:
  using Log = TLog<TProgress>;
  // What the show thread and the release timer may still touch after Hide.
  struct TShared {
    std::atomic<bool> Visible{false};
    // Set and cleared on the main thread; Update reads it from any thread.
    std::atomic<TProgressForm*> ProgressForm{nullptr};
    int PendingReleases = 0;                // main thread only
  };
  // One pending delayed appearance; set Cancelled to drop it.
  struct TShowRequest {
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Cancelled = false;
  };

  void ShowProgressForm(const std::string& Text, int32_t Steps);
  void UpdateProgressForm(const std::string& Text, int32_t Steps);
  void HideProgressForm();
  void StartShowProgressFormThread();
  void StopShowProgressFormThread();
  static void DelayReleaseProgressForm(const std::shared_ptr<TShared>& Shared);

  std::mutex FShowHideLock;
  std::shared_ptr<TShared> FShared = std::make_shared<TShared>();
  std::atomic<int32_t> FStep{0};
  std::shared_ptr<TShowRequest> FShowProgressFormThread;
};

}  // namespace velvorin
