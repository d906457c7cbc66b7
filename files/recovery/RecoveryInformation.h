#pragma once
// Recovery copies of the open documents: at an interval, a worker copies each open
// document and saves the copy as "Document-<window id>.vld" in the recovery folder;
// copies of documents closed meanwhile, and every copy at a normal end, become ".bak"
// backups, so only an unexpected end leaves "*.vld" copies for the next start.
//
// The timer ticks on the main thread and only starts a run on the default pool; a
// tick while a run is still going is skipped, so two runs never write one file.
// Release waits for the run in progress (at most five minutes).
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "platform/EnumNames.h"
#include "platform/Thread.h"
#include "services/Log.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/RecoveryInformation.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

enum class TRecoveryInterval : uint8_t { Every5Minutes, Every10Minutes, Every15Minutes, Every30Minutes, Hourly };
VELVORIN_ENUM_NAMES(TRecoveryInterval, "Every5Minutes", "Every10Minutes", "Every15Minutes", "Every30Minutes",
                    "Hourly");

int RecoveryIntervalMilliseconds(TRecoveryInterval Interval);

class TRecoveryInformation : public IRecoveryInformation {
 public:
  using TInject = velvorin::TInject<IPreferences, ITools, IDocuments>;
  static constexpr uint64_t MinimumFreeSpace = 104857600;
  static constexpr int ReleaseWaitMilliseconds = 300000;

  TRecoveryInformation(std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ITools> Tools,
                       std::shared_ptr<IDocuments> Documents);
  ~TRecoveryInformation() override;

  void Initialize() override;
  void Release() override;
  std::vector<std::string> Get() override;

  // The timer's work (main thread): starts a run unless playback is active or a run
  // is still going. Returns the run's task, or null.
  TTaskHandle Tick();
  // One run, on the calling thread.
  void Run();
  bool TimerActive() const { return FTimer && FTimer->isActive(); }
  int TimerInterval() const { return FTimer ? FTimer->interval() : 0; }

 private:
  using Log = TLog<TRecoveryInformation>;
  void SaveDocument(IDocument& Document, const std::string& FileName);
  void RotateStaleFiles();
  static std::string FileNameOf(int32_t ID);
  static std::vector<std::string> ListCopies();
  static void MakeBackups(const std::vector<std::string>& FileNames);
  void WaitIdle(int Milliseconds);

  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IDocuments> FDocuments;
  std::unique_ptr<QTimer> FTimer;
  std::atomic<bool> FCanceled{false};
  std::mutex FIdleLock;
  std::condition_variable FIdleChanged;
  bool FRunning = false;
};

}  // namespace velvorin
