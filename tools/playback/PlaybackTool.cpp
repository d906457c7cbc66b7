/*
 * Puts the interface into a replay mode while the tool is active and runs a recording through the
 * events player. Initialize subscribes to the player's progress messages, so GetProgress follows a
 * replay only after it has run; the destructor drops that subscription. Activated blocks the main
 * menu, palettes and document switching, and Deactivated undoes that and clears the counters. Play
 * counts the documents before the replay so it can tell whether a protected recording created one,
 * then announces the player's final status and statistics.
 */
#include "tools/playback/PlaybackTool.h"

#include <cmath>

#include "document/DocumentData.h"
#include "files/events/Events.h"
#include "services/TypesRegistry.h"

namespace velvorin {

namespace {
// The set blocked for as long as the tool is active; Deactivated unblocks exactly this set.
const TInteractions PlaybackBlocked{TInteraction::MainMenu, TInteraction::Palettes, TInteraction::DocumentSwitching};
}

TPlaybackTool::TPlaybackTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                             std::shared_ptr<IPreferences> Preferences,
                             std::shared_ptr<IUserInteraction> UserInteraction,
                             std::shared_ptr<IEventsPlayer> EventsPlayer)
    : TBaseTool(std::move(Documents), std::move(Messenger), std::move(Preferences)),
      FUserInteraction(std::move(UserInteraction)),
      FEventsPlayer(std::move(EventsPlayer)) {}

TPlaybackTool::~TPlaybackTool() {
  // A zero handle means Initialize never subscribed, so there is nothing to release.
  if (FSubscription) FMessenger->Unsubscribe(MessageClassOf<TEventsPlayerProgressMessage>(), FSubscription, true);
}

void TPlaybackTool::Initialize() {
  // Repeated calls keep the first subscription rather than adding a second listener.
  if (FSubscription) return;
  FSubscription = FMessenger->Subscribe<TEventsPlayerProgressMessage>(
      MakeListener<TEventsPlayerProgressMessage>([this](const void*, const TEventsPlayerProgressMessage& M) {
        // ValueB over ValueA as a rounded percentage, e.g. 1 of 3 gives 33.3, stored as 33; a zero
        // or negative total leaves the progress as it was and avoids a division by zero.
        if (M.ValueA() > 0)
          FProgress = static_cast<uint8_t>(std::nearbyint(double(M.ValueB()) / M.ValueA() * 100.0));
      }));
}

void TPlaybackTool::Activated() {
  // Whether the whole application was blocked is remembered so that Deactivated can block it again
  // after this method lifts that block.
  FApplicationWasBlocked = FUserInteraction->IsBlocked(TInteraction::Application);
  FUserInteraction->Block(PlaybackBlocked, TBlockExceptions{"Palette.Options"});
  if (FApplicationWasBlocked) FUserInteraction->Unblock(TInteraction::Application);
}

void TPlaybackTool::Deactivated() {
  // Clearing here is why GetProgress reads 0 once the tool is left.
  FProgress = 0;
  FDocumentCount = 0;
  // The two steps of Activated are undone in reverse order.
  if (FApplicationWasBlocked) FUserInteraction->Block(TInteraction::Application);
  FUserInteraction->Unblock(PlaybackBlocked);
}

void TPlaybackTool::DocumentClose(int32_t, bool& CanClose) {
  // Closing is refused only while the player reports Playing; any other status allows it.
  CanClose = FEventsPlayer->GetStatus() != TEventsPlayerStatus::Playing;
}

void TPlaybackTool::Play(TEvents* Events, int32_t HistoryCount) {
  FProgress = 0;
  // Taken before the replay, so a larger count afterwards means the replay opened a document.
  FDocumentCount = static_cast<int32_t>(FDocuments->GetAll().size());
  // A null recording counts as unprotected; the kind is read before Play hands the recording to
  // the player.
  const TEventsProtectionKind protection = Events ? Events->Protection().Kind() : TEventsProtectionKind::None;
  FEventsPlayer->Play(Events, HistoryCount);
  const TEventsPlayerStatus status = FEventsPlayer->GetStatus();
  // Protection is applied only when the replay did not end in Error and the document count grew;
  // the active document is taken to be the new one.
  if (status != TEventsPlayerStatus::Error && protection != TEventsProtectionKind::None &&
      static_cast<int32_t>(FDocuments->GetAll().size()) > FDocumentCount) {
    // A document a protected recording created cannot be saved with its events open.
    if (auto active = FDocuments->GetActive(); active && active->Data())
      active->Data()->Events()->Protection().ProtectFull();
  }
  // Sent on every path, errors included, with the status read right after Play returned.
  FMessenger->Send<TPlaybackToolFinishedMessage>(this, status, FEventsPlayer->GetStatistics());
}

// One shared instance is handed out wherever an ITool of this type is resolved.
void RegisterPlaybackToolTypes() { TTypesRegistry::Add<ITool, TPlaybackTool>("TPlaybackTool").AsSingleton(); }

}  // namespace velvorin
