/*
 * Builds the playback tool's property-bar frame and turns player status and statistics into button
 * states and end-of-replay reports. Status-change and tool-finished messages from the messenger
 * become small jobs run on the main thread. Each job checks a weak pointer to FAlive, so jobs
 * still queued after the frame is destroyed do nothing. A status change sets the pause button's
 * image and enables or disables the button panel, and a button click disables the panel until the
 * next status message. A timer runs only while the frame is shown and polls the tool's progress.
 */
#include "ui/tooloptions/PlaybackOptionsFrame.h"

#include <QHBoxLayout>
#include <chrono>

#include "document/DocumentData.h"
#include "files/events/Events.h"
#include "files/events/Interfaces.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "platform/TypeName.h"
#include "platform/ui/SvgImageList.h"
#include "services/UnitConversion.h"
#include "tools/interfaces/PlaybackTool.h"
#include "ui/base/Common.h"
#include "ui/controls/Labl.h"
#include "ui/controls/ProgressBar.h"
#include "ui/controls/Separator.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "workspace/interfaces/Documents.h"
#include "ui/tooloptions/OptionRows.h"

namespace velvorin {

namespace {

QIcon ButtonIcon(int Index) {
  TSharedResources* shared = TSharedResources::Instance();
  // Gives an empty icon when the shared resources are missing or the index is outside the image
  // list.
  if (!shared || Index < 0 || Index >= shared->ButtonImages->Count()) return {};
  return shared->ButtonImages->Icon(Index);
}

}  // namespace

TPlaybackButtons PlaybackButtonsFor(TEventsPlayerStatus Status) {
  switch (Status) {
    case TEventsPlayerStatus::Playing:
      return {true, PlaybackPauseImage};
    case TEventsPlayerStatus::Paused:
      return {true, PlaybackResumeImage};
    // Every other status, such as Idle, Canceled or Error, disables the buttons and leaves the
    // pause image in place.
    default:
      return {false, PlaybackPauseImage};
  }
}

TPlaybackReport PlaybackReportFor(TEventsPlayerStatus Status, const TEventsPlayerStatistics& Statistics,
                                  bool Canceled, bool Protected) {
  // The error text is returned untranslated, and Finished translates it before showing it.
  if (Status == TEventsPlayerStatus::Error)
    return {"An unknown error has occurred while performing the current command.", {}, true};
  // The duration comes in 100-nanosecond ticks.
  const std::chrono::duration<double, std::milli> duration(double(Statistics.Duration) / 10000.0);
  TPlaybackReport report;
  report.Text = Format(TranslateText("%d events were successfully replayed in %s.").c_str(), Statistics.Played,
                       FormatDuration(duration, nullptr));
  // Paragraphs are joined with one blank line. Played 8 of 10, not canceled and protected gives
  // two paragraphs.
  auto add = [&report](const char* Paragraph) {
    if (!report.Details.empty()) report.Details += "\n\n";
    report.Details += TranslateText(Paragraph);
  };
  // A canceled replay stops short anyway, so a count below the total only points to unsupported
  // events when it was not canceled.
  if (!Canceled && Statistics.Played < Statistics.Total)
    add("The event file contains unsupported events. Those events were ignored.");
  if (Canceled) add("Events replaying was stopped.");
  if (Protected) add("The event file is protected. Therefore events can only be replayed.");
  return report;
}

TEventsPlaybackOptionsFrame::TEventsPlaybackOptionsFrame(std::shared_ptr<TToolsHelper> Tools,
                                                         std::shared_ptr<IMessenger> Messenger,
                                                         std::shared_ptr<IDialogs> Dialogs,
                                                         std::shared_ptr<IDocuments> Documents, QWidget* Parent)
    : QFrame(Parent),
      FToolsHelper(std::move(Tools)),
      FMessenger(std::move(Messenger)),
      FDialogs(std::move(Dialogs)),
      FDocuments(std::move(Documents)) {
  setObjectName(QStringLiteral("EventsPlaybackOptionsFrame"));
  setFixedHeight(TToolOptionsFrame::FrameHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  auto* label = new TQDLLabel(QString::fromStdString(TranslateText("Progress:")), this);
  label->setObjectName(QStringLiteral("Label1"));
  layout->addWidget(label);
  FProgressBar = new TQDLProgressBar(this);
  FProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  FProgressBar->setFixedSize(300, 14);
  // The tool's progress goes into the bar unchanged, so it is read on this 0 to 100 scale.
  FProgressBar->setRange(0, 100);
  FProgressBar->setValue(0);
  layout->addWidget(FProgressBar);
  auto* separator1 = new TQDLToolbarSeparator(this);
  separator1->setObjectName(QStringLiteral("Separator1"));
  separator1->setFixedSize(13, 24);
  layout->addWidget(separator1);
  FBackground = new QWidget(this);
  FBackground->setObjectName(QStringLiteral("Background"));
  // The panel holds two 23-pixel buttons with 3 pixels of spacing and 2-pixel margins, 53 pixels
  // in all. Enabling or disabling the panel does the same to both buttons.
  FBackground->setFixedSize(56, 26);
  auto* buttons = new QHBoxLayout(FBackground);
  buttons->setContentsMargins(2, 2, 2, 2);
  buttons->setSpacing(3);
  auto makeButton = [this, buttons](const char* Name, int Image, const char* Hint) {
    auto* button = new TQDLTransparentSpeedButton(FBackground);
    button->setObjectName(QString::fromLatin1(Name));
    button->setFixedSize(23, 22);
    button->setToolTip(QString::fromStdString(TranslateText(Hint)));
    button->setIcon(ButtonIcon(Image));
    button->setIconSize(QSize(16, 16));
    buttons->addWidget(button);
    return button;
  };
  FPauseBtn = makeButton("PauseBtn", PlaybackPauseImage, "Pause");
  FCancelBtn = makeButton("CancelBtn", PlaybackCancelImage, "Cancel");
  layout->addWidget(FBackground);
  auto* separator2 = new TQDLToolbarSeparator(this);
  separator2->setObjectName(QStringLiteral("Separator2"));
  separator2->setFixedSize(13, 24);
  layout->addWidget(separator2);
  layout->addStretch(1);
  connect(FPauseBtn, &QAbstractButton::clicked, this,
          [this] { GuardFramework("TEventsPlaybackOptionsFrame", [this] { PauseBtnClick(); }); });
  connect(FCancelBtn, &QAbstractButton::clicked, this,
          [this] { GuardFramework("TEventsPlaybackOptionsFrame", [this] { CancelBtnClick(); }); });
  // Only the interval is set here, because showEvent starts the timer.
  FProgressTimer.setInterval(ProgressInterval);
  connect(&FProgressTimer, &QTimer::timeout, this,
          [this] { GuardFramework("TEventsPlaybackOptionsFrame", [this] { ProgressTimerTimer(); }); });
  // Starts as Idle: buttons disabled and the pause image showing.
  SetStatus(TEventsPlayerStatus::Idle);
  if (FMessenger) {
    TMessageListener listener;
    listener.Method = [this](const void* Sender, const TMessage& Message) { MessageListener(Sender, Message); };
    // Listens only for the two message classes MessageListener handles, and only when a messenger
    // was given. The destructor unsubscribes the same way.
    FMessageSubscriptions.Subscribe(
        *FMessenger, listener,
        {MessageClassOf<TPlaybackToolFinishedMessage>(), MessageClassOf<TEventsPlayerStatusChangedMessage>()});
  }
}

TEventsPlaybackOptionsFrame::~TEventsPlaybackOptionsFrame() {
  if (FMessenger) FMessageSubscriptions.Unsubscribe(*FMessenger);
}

bool TEventsPlaybackOptionsFrame::ButtonsEnabled() const { return FBackground->isEnabled(); }

void TEventsPlaybackOptionsFrame::showEvent(QShowEvent* Event) {
  QFrame::showEvent(Event);
  // Each showing starts a fresh replay view: no cancel remembered, the bar at 0, and polling on.
  FPlaybackWasCanceled = false;
  FProgressBar->setValue(0);
  FProgressTimer.start();
}

void TEventsPlaybackOptionsFrame::hideEvent(QHideEvent* Event) {
  QFrame::hideEvent(Event);
  FPlaybackWasCanceled = false;
  FProgressTimer.stop();
}

void TEventsPlaybackOptionsFrame::ProgressTimerTimer() {
  if (!FToolsHelper) return;
  // With no playback tool active, the bar keeps its last value.
  if (const auto tool = FToolsHelper->GetTool<IPlaybackTool>()) FProgressBar->setValue(tool->GetProgress());
}

void TEventsPlaybackOptionsFrame::PauseBtnClick() {
  // The guard drops re-entrant clicks.
  if (FUpdateCount != 0 || !FToolsHelper) return;
  TUpdateCountScope guard(FUpdateCount);
  // The next status message enables the buttons again.
  if (FBackground->isEnabled()) FBackground->setEnabled(false);
  const auto tool = FToolsHelper->GetTool<IPlaybackTool>();
  if (!tool) return;
  // The pause image shows while playing, so it means pause, and the resume image shows while
  // paused.
  if (FPauseImage == PlaybackPauseImage)
    tool->Pause();
  else
    tool->Resume();
}

void TEventsPlaybackOptionsFrame::CancelBtnClick() {
  if (FUpdateCount != 0 || !FToolsHelper) return;
  TUpdateCountScope guard(FUpdateCount);
  if (FBackground->isEnabled()) FBackground->setEnabled(false);
  // The player is expected to report Canceled, which SetStatus remembers for the report.
  if (const auto tool = FToolsHelper->GetTool<IPlaybackTool>()) tool->Cancel();
}

void TEventsPlaybackOptionsFrame::SetStatus(TEventsPlayerStatus Status) {
  // Only Playing clears the cancel flag and only Canceled sets it. Other statuses keep it, so a
  // Finished that follows a cancel reports the stop.
  if (Status == TEventsPlayerStatus::Playing) FPlaybackWasCanceled = false;
  if (Status == TEventsPlayerStatus::Canceled) FPlaybackWasCanceled = true;
  const TPlaybackButtons buttons = PlaybackButtonsFor(Status);
  FBackground->setEnabled(buttons.Enabled);
  FPauseImage = buttons.PauseImage;
  FPauseBtn->setIcon(ButtonIcon(FPauseImage));
  FPauseBtn->setToolTip(QString::fromStdString(TranslateText(FPauseImage == PlaybackPauseImage ? "Pause" : "Resume")));
}

void TEventsPlaybackOptionsFrame::Finished(TEventsPlayerStatus Status, const TEventsPlayerStatistics& Statistics) {
  // One last poll so the bar shows the final progress before the report.
  ProgressTimerTimer();
  bool isProtected = false;
  // The replay counts as protected only when the active document, its data and its events all
  // exist and protection is enabled.
  if (FDocuments)
    if (const auto active = FDocuments->GetActive())
      if (TDocumentData* data = active->Data(); data && data->Events())
        isProtected = data->Events()->Protection().Enabled();
  const TPlaybackReport report = PlaybackReportFor(Status, Statistics, FPlaybackWasCanceled, isProtected);
  // Without a dialogs service the report is built but never shown.
  if (!FDialogs) return;
  const std::string text = report.Error ? TranslateText(report.Text) : report.Text;
  if (report.Error)
    FDialogs->MessageBox(text, TMsgDlgType::Error, TMsgDlgButtons{TMsgDlgBtn::OK});
  else if (report.Details.empty())
    FDialogs->MessageBox(text, TMsgDlgType::Information, TMsgDlgButtons{TMsgDlgBtn::OK});
  else
    FDialogs->NotificationBox(text, report.Details, TMsgDlgType::Information, TMsgDlgButtons{TMsgDlgBtn::OK});
}

void TEventsPlaybackOptionsFrame::MessageListener(const void*, const TMessage& Message) {
  std::function<void()> work;
  // Any other message class leaves work empty and is ignored.
  if (const auto* status = dynamic_cast<const TEventsPlayerStatusChangedMessage*>(&Message)) {
    const TEventsPlayerStatus value = status->Value();
    work = [this, value] { SetStatus(value); };
  } else if (const auto* finished = dynamic_cast<const TPlaybackToolFinishedMessage*>(&Message)) {
    const TEventsPlayerStatus value = finished->ValueA();
    const TEventsPlayerStatistics statistics = finished->ValueB();
    // The values are copied into the job, so the message need not outlive this call.
    work = [this, value, statistics] { Finished(value, statistics); };
  }
  if (!work) return;
  // FAlive is the last member declared, so it is destroyed first among the members, after the
  // destructor body. That expires this weak pointer, so queued jobs skip the destroyed frame.
  std::weak_ptr<int> alive = FAlive;
  auto guarded = [alive, work] {
    if (!alive.expired()) GuardFramework("TEventsPlaybackOptionsFrame", work);
  };
  // On the main thread the job runs at once, and from any other thread it is handed to
  // Synchronize.
  if (IsMainThread())
    guarded();
  else
    Synchronize(guarded);
}

QWidget* TPlaybackOptionsFrameFactory::Create() {
  // The frame is created without a parent.
  return new TEventsPlaybackOptionsFrame(FTools, FMessenger, FDialogs, FDocuments);
}

}  // namespace velvorin
