#include "ui/dialogs/Progress.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <thread>

#include "platform/Thread.h"
#include "ui/controls/FormHelper.h"
#include "ui/dialogs/ProgressForm.h"

namespace velvorin {

namespace {

// The window is centred on the main window: the first visible top-level window
// other than itself, else the screen.
void CenterProgressForm(TProgressForm* Form) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget != Form && widget->isVisible() && widget->isWindow() && !(widget->windowFlags() & Qt::ToolTip)) {
      TFormHelper::CenterForm(Form, widget);
      return;
    }
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    Form->move(screen->availableGeometry().center() - Form->rect().center());
}

}  // namespace

TProgress::TProgress() = default;

TProgress::~TProgress() { StopShowProgressFormThread(); }

bool TProgress::Show(const std::string& Text, int32_t Steps) {
  std::unique_lock lock(FShowHideLock, std::try_to_lock);
  if (!lock.owns_lock()) {
    Log::Warning("There is already another showing/hiding in progress");
    return false;
  }
  Log::Info("Showing");
  if (!FShared->Visible) ShowProgressForm(Text, Steps);
  else UpdateProgressForm(Text, Steps);
  return true;
}

void TProgress::ShowProgressForm(const std::string& Text, int32_t Steps) {
  Log::Info("Showing form");
  FShared->Visible = true;
  FStep = 0;
  Synchronize([&] {
    auto* form = new TProgressForm();
    FShared->ProgressForm = form;
    form->SetSteps(Steps);
    form->SetText(Text);
    form->SetStep(FStep);
  });
  StartShowProgressFormThread();
}

void TProgress::StartShowProgressFormThread() {
  Log::Info("Starting show thread");
  auto request = std::make_shared<TShowRequest>();
  FShowProgressFormThread = request;
  std::thread([request, shared = FShared] {
    std::unique_lock wait(request->Mutex);
    const bool cancelled = request->Changed.wait_for(wait, std::chrono::milliseconds(ShowDelayMilliseconds),
                                                     [&] { return request->Cancelled; });
    wait.unlock();
    if (cancelled || !shared->Visible) return;
    // Queued, not waited for: a thread that outlives the event loop must not hang.
    Queue([request, shared] {
      if (request->Cancelled || !shared->Visible || !shared->ProgressForm) return;
      TProgressForm* form = shared->ProgressForm;
      CenterProgressForm(form);
      form->show();
    });
  }).detach();
}

void TProgress::UpdateProgressForm(const std::string& Text, int32_t Steps) {
  Log::Info("Updating form");
  Synchronize([&] {
    TProgressForm* form = FShared->ProgressForm;
    if (!form) return;
    form->SetSteps(Steps);
    form->SetText(Text);
  });
}

bool TProgress::Hide() {
  std::unique_lock lock(FShowHideLock, std::try_to_lock);
  if (!lock.owns_lock()) {
    Log::Warning("There is already another hiding/showing in progress");
    return false;
  }
  Log::Info("Hiding");
  const bool visible = FShared->Visible;
  if (visible) HideProgressForm();
  return visible;
}

void TProgress::HideProgressForm() {
  StopShowProgressFormThread();
  Log::Info("Hiding form");
  FShared->Visible = false;
  Synchronize([shared = FShared] {
    TProgressForm* form = shared->ProgressForm;
    if (!form) return;
    form->SetStep(form->Steps());
    form->hide();
    DelayReleaseProgressForm(shared);
  });
}

void TProgress::StopShowProgressFormThread() {
  if (!FShowProgressFormThread) return;
  try {
    Log::Info("Stopping show thread");
    {
      std::lock_guard guard(FShowProgressFormThread->Mutex);
      FShowProgressFormThread->Cancelled = true;
    }
    FShowProgressFormThread->Changed.notify_all();
  } catch (const std::exception& e) {
    Log::Warning(e, "Failed to stop show thread");
  }
  FShowProgressFormThread.reset();
}

// Workers may still write the step into the hidden window for a moment; it is
// detached at once and freed only half a second later, on the main thread.
void TProgress::DelayReleaseProgressForm(const std::shared_ptr<TShared>& Shared) {
  TProgressForm* form = Shared->ProgressForm;
  Shared->ProgressForm = nullptr;
  ++Shared->PendingReleases;
  QTimer::singleShot(ReleaseDelayMilliseconds, [form, Shared] {
    delete form;
    --Shared->PendingReleases;
  });
}

void TProgress::Update(int32_t Step) {
  if (!FShared->Visible) return;
  // Read once: the main thread clears it only after Visible went false, and the
  // window itself lives on for the release delay.
  if (TProgressForm* form = FShared->ProgressForm) form->SetStep(Step);
}

void TProgress::Step() { Update(++FStep); }

}  // namespace velvorin
