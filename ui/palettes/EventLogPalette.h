#pragma once
// The event log palette ("eventlog"): the program's log lines as they are written,
// one row per line with the picture of its severity, filtered by four toggle buttons
// (error, warning, info, verbose; the filter applies when a line arrives).
//
// Threads: the logger tells the palette of each line on the thread that logs. The
// line goes into a bounded list under a lock and one queued call to the main thread
// is posted (never a waiting hand-over, so a main thread that waits for a logging
// thread cannot hang, and the palette's end never waits on a line in flight). The
// main thread appends what waits; the listed rows are capped too, oldest first out.
#include <QListWidget>
#include <atomic>
#include <deque>
#include <mutex>

#include "services/Msg.h"
#include "ui/palettes/PaletteFrame.h"

namespace velvorin {

class TQDLSpeedButton;

class TEventLogFrame : public TPaletteFrame {
  Q_OBJECT
 public:
  // Lines waiting for the main thread, and rows listed, at most.
  static constexpr size_t MaxWaitingLines = 2000;
  static constexpr int MaxRows = 1000;

  explicit TEventLogFrame(std::shared_ptr<TContainer> Container);
  ~TEventLogFrame() override;

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  // The logger's listener (any thread).
  void NewMessage(const TLogMsg& Message);
  QListWidget* LogView() const { return FLogView; }
  TQDLSpeedButton* FilterButton(TTesselLoggerSeverity Severity) const { return FButtons[size_t(Severity)]; }
  void Clear();
  // Lines dropped because too many waited.
  size_t Dropped() const { return FDropped; }

 private:
  void Append();
  void FilterChanged();
  void ShowFilter();

  QListWidget* FLogView;
  std::array<TQDLSpeedButton*, 4> FButtons{};
  std::atomic<uint8_t> FSeverities{0};
  std::mutex FLock;
  std::deque<TLogMsg> FWaiting;
  bool FPosted = false;
  std::atomic<bool> FClosing{false};
  size_t FDropped = 0;
};

}  // namespace velvorin
