/*
 * Keeps the brush settings' Color_Clone flag and the colour service's clone mode matching, in both
 * directions. The constructor subscribes to four message classes, but only when all three services
 * are given. Listen filters the messages and runs the work on the main thread, directly or through
 * Synchronize. That work copies either the brush flag into the colours or the colours' mode into
 * the brush settings. FUpdateCount is raised while Refresh sets the colours, so the clone-mode
 * message this produces is not written back into the brush.
 */
#include "ui/tooloptions/brush/BrushCloneColorLink.h"

#include "paintcore/BrushSettings.h"
#include "platform/Thread.h"
#include "presets/interfaces/BrushLibrary.h"
#include "services/interfaces/StartupShutdown.h"
#include "workspace/interfaces/Colors.h"
#include "ui/tooloptions/OptionRows.h"
#include "ui/tooloptions/brush/BrushSettingsHelper.h"

namespace velvorin {

TBrushCloneColorLink::TBrushCloneColorLink(std::shared_ptr<IMessenger> Messenger,
                                           std::shared_ptr<TBrushSettingsHelper> Settings,
                                           std::shared_ptr<IColors> Colors)
    : FMessenger(std::move(Messenger)), FSettings(std::move(Settings)), FColors(std::move(Colors)) {
  if (!FMessenger || !FSettings || !FColors) return;
  TMessageListener listener;
  listener.Method = [this](const void*, const TMessage& Message) { Listen(Message); };
  FSubscriptions.Subscribe(*FMessenger, listener,
                           {MessageClassOf<TStartupShutdownTaskExecutedMessage>(),
                            MessageClassOf<TBrushLibraryActiveChangedMessage>(),
                            MessageClassOf<TBrushVariantChangedMessage>(), MessageClassOf<TColorsCloneModeChanged>()});
}

TBrushCloneColorLink::~TBrushCloneColorLink() {
  *FAlive = false;
  if (FMessenger) FSubscriptions.Unsubscribe(*FMessenger);
}

void TBrushCloneColorLink::Listen(const TMessage& Message) {
  // A startup message counts only for session initialisation, and a variant change only when its
  // settings changed; every other subscribed message passes.
  if (const auto* task = dynamic_cast<const TStartupShutdownTaskExecutedMessage*>(&Message))
    if (task->Value() != TStartupShutdownTask::SessionInit) return;
  if (const auto* changed = dynamic_cast<const TBrushVariantChangedMessage*>(&Message))
    if (changed->ValueB() != TBrushVariantChangedContent::Settings) return;
  // A clone-mode message copies the colours into the brush; any other message that passes copies
  // the brush into the colours.
  const bool cloneMode = dynamic_cast<const TColorsCloneModeChanged*>(&Message) != nullptr;
  std::weak_ptr<bool> alive = FAlive;
  auto work = [this, alive, cloneMode] {
    if (const auto flag = alive.lock(); !flag || !*flag) return;
    if (!cloneMode)
      Refresh();
    else if (FUpdateCount == 0)
      ApplyColorsCloneMode();
  };
  if (IsMainThread())
    work();
  else
    Synchronize(work);
}

void TBrushCloneColorLink::Refresh() {
  TPaintCoreBrushSettings settings;
  if (!FSettings || !FColors || !FSettings->GetSettings(settings)) return;
  TUpdateCountScope update(FUpdateCount);
  FColors->SetCloneMode(settings.Color_Clone != 0);
}

void TBrushCloneColorLink::ApplyColorsCloneMode() {
  TPaintCoreBrushSettings settings;
  if (!FSettings || !FColors || !FSettings->GetSettings(settings)) return;
  const bool clone = FColors->GetCloneMode();
  // Nothing is written when the two already agree.
  if ((settings.Color_Clone != 0) == clone) return;
  TUpdateCountScope update(FUpdateCount);
  settings.Color_Clone = clone ? 1 : 0;
  FSettings->SetSettings(settings);
}

}  // namespace velvorin
