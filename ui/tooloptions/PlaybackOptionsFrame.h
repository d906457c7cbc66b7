#pragma once
// The playback tool's panel in the property bar: the replay's progress, a pause/resume
// button, a cancel button, and the report when a replay ends. The rules (which button
// shows what for a player status, and what the report says) are plain functions; the
// frame binds them to its controls.
#include <QFrame>
#include <QTimer>
#include <memory>
#include <string>

#include "files/events/PlayerStatus.h"
#include "platform/Container.h"
#include "services/Subscriptions.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Messenger.h"
#include "tools/ToolsHelper.h"
#include "ui/tooloptions/OptionsFrame.h"

class QAbstractButton;
class QProgressBar;

namespace velvorin {

class IDocuments;

// The button images of the shared button list.
inline constexpr int PlaybackPauseImage = 73;
inline constexpr int PlaybackCancelImage = 74;
inline constexpr int PlaybackResumeImage = 75;

struct TPlaybackButtons {
  bool Enabled;
  int PauseImage;
};
// Playing: enabled, pause; Paused: enabled, resume; otherwise disabled, pause.
TPlaybackButtons PlaybackButtonsFor(TEventsPlayerStatus Status);

struct TPlaybackReport {
  std::string Text;
  // Paragraphs separated by an empty line; empty: a plain message box.
  std::string Details;
  bool Error = false;
};
// What the user reads when a replay ends (texts untranslated but for the duration).
TPlaybackReport PlaybackReportFor(TEventsPlayerStatus Status, const TEventsPlayerStatistics& Statistics,
                                  bool Canceled, bool Protected);

class TEventsPlaybackOptionsFrame : public QFrame {
  Q_OBJECT
 public:
  static constexpr int ProgressInterval = 500;

  TEventsPlaybackOptionsFrame(std::shared_ptr<TToolsHelper> Tools, std::shared_ptr<IMessenger> Messenger,
                              std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<IDocuments> Documents,
                              QWidget* Parent = nullptr);
  ~TEventsPlaybackOptionsFrame() override;

  QProgressBar* ProgressBar() const { return FProgressBar; }
  QAbstractButton* PauseButton() const { return FPauseBtn; }
  QAbstractButton* CancelButton() const { return FCancelBtn; }
  int PauseImage() const { return FPauseImage; }
  bool ButtonsEnabled() const;
  bool ProgressTimerActive() const { return FProgressTimer.isActive(); }
  // Reads the tool's progress into the bar.
  void ProgressTimerTimer();
  void PauseBtnClick();
  void CancelBtnClick();

 protected:
  // Shown means the playback tool is active: the timer runs and the bar starts at 0.
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

 private:
  void SetStatus(TEventsPlayerStatus Status);
  void Finished(TEventsPlayerStatus Status, const TEventsPlayerStatistics& Statistics);
  void MessageListener(const void* Sender, const TMessage& Message);

  std::shared_ptr<TToolsHelper> FToolsHelper;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IDocuments> FDocuments;
  TMessengerSubscriptions FMessageSubscriptions;
  QProgressBar* FProgressBar;
  QWidget* FBackground;
  QAbstractButton* FPauseBtn;
  QAbstractButton* FCancelBtn;
  QTimer FProgressTimer;
  int FPauseImage = PlaybackPauseImage;
  int FUpdateCount = 0;
  bool FPlaybackWasCanceled = false;
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

class TPlaybackOptionsFrameFactory : public IToolOptionsFrameFactory {
 public:
  using TInject = velvorin::TInject<TToolsHelper, IMessenger, IDialogs, IDocuments>;
  TPlaybackOptionsFrameFactory(std::shared_ptr<TToolsHelper> Tools, std::shared_ptr<IMessenger> Messenger,
                               std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<IDocuments> Documents)
      : FTools(std::move(Tools)),
        FMessenger(std::move(Messenger)),
        FDialogs(std::move(Dialogs)),
        FDocuments(std::move(Documents)) {}
  QWidget* Create() override;

 private:
  std::shared_ptr<TToolsHelper> FTools;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IDocuments> FDocuments;
};

}  // namespace velvorin
