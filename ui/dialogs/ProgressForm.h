#pragma once
// The progress window: a caption with either a bar (counted operations) or an
// activity indicator (uncounted ones). Workers hand it their position through an
// atomic; its own timer moves the bar, so no worker ever waits for the main thread.
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <string>

#include "services/Log.h"

namespace velvorin {

class TQDLLabel;
class TQDLProgressBar;
class TActivityIndicator;

class TProgressForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 400;
  static constexpr int ClientHeight = 64;
  static constexpr int IndicatorWidth = 30;
  static constexpr int TimerInterval = 500;

  explicit TProgressForm(QWidget* Parent = nullptr);
  ~TProgressForm() override;

  int32_t Steps() const;
  void SetSteps(int32_t Value);
  // Any thread: the timer shows it at its next tick.
  void SetStep(int32_t Value) { FStep.exchange(Value); }
  void SetText(const std::string& Value);

  // For tests and the timer: the caption and the bar as they are shown.
  std::string Text() const;
  int32_t BarValue() const;
  bool BarMode() const;
  bool IndicatorAnimating() const;
  QRect LabelGeometry() const;
  bool TimerActive() const { return FUpdateProgressTimer.isActive(); }

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  using Log = TLog<TProgressForm>;
  void SetBarMode(bool Bar);
  void UpdateProgress();

  TQDLLabel* FLabel1 = nullptr;
  TQDLProgressBar* FProgressBar = nullptr;
  TActivityIndicator* FAniIndicator = nullptr;
  QTimer FUpdateProgressTimer;
  std::atomic<int32_t> FStep{0};
};

}  // namespace velvorin
