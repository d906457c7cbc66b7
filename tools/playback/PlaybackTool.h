#pragma once
// The playback tool: while active it blocks the main menu, the palettes (but the
// options bar, where its pause and cancel buttons live) and document switching; it
// runs the events player, follows its progress, protects documents that a protected
// recording created, and announces the end of a replay.
#include <atomic>
#include <memory>

#include "platform/Container.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/BaseTool.h"
#include "tools/interfaces/PlaybackTool.h"

namespace velvorin {

class TPlaybackTool : public TBaseTool, public IToolEvents, public IToolDocumentEvents, public IPlaybackTool {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPreferences, IUserInteraction, IEventsPlayer>;
  TPlaybackTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IUserInteraction> UserInteraction,
                std::shared_ptr<IEventsPlayer> EventsPlayer);
  ~TPlaybackTool() override;

  TToolName Name() override { return TToolName::Playback; }
  void Initialize() override;
  void Activated() override;
  void Deactivated() override;
  void DocumentClose(int32_t, bool& CanClose) override;
  void DocumentChanged(int32_t, int32_t) override {}
  void DocumentUpdated(int32_t) override {}

  void Play(TEvents* Events, int32_t HistoryCount) override;
  void Pause() override { FEventsPlayer->Pause(); }
  void Resume() override { FEventsPlayer->Resume(); }
  void Cancel() override { FEventsPlayer->Cancel(); }
  uint8_t GetProgress() override { return FProgress.load(); }

 private:
  std::atomic<uint8_t> FProgress{0};
  int32_t FDocumentCount = 0;
  bool FApplicationWasBlocked = false;
  int32_t FSubscription = 0;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IEventsPlayer> FEventsPlayer;
};

void RegisterPlaybackToolTypes();

}  // namespace velvorin
