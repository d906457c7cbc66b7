#pragma once
// Plays recorded command parameters back: each one becomes a request of its command,
// with the item itself as the parameter, run synchronously on the player's thread,
// silently and regardless of the block the playback holds.
#include <memory>

#include "commands/interfaces/Command.h"
#include "files/events/Interfaces.h"
#include "platform/Container.h"
#include "services/Log.h"

namespace velvorin {

class TCommandEventsExecutor : public IEventsExecutor {
 public:
  using TInject = velvorin::TInject<ICommandFactory>;
  explicit TCommandEventsExecutor(std::shared_ptr<ICommandFactory> CommandFactory)
      : FCommandFactory(std::move(CommandFactory)) {}

  // The item passes to the factory, so the player must not free it.
  TEventsExecutorOptions GetOptions() override { return {}; }
  bool CanExecute(TEventsItem* Item) override;
  // True when the item went to the factory (which then owns it), whatever the
  // command made of it.
  bool Execute(TEventsItem* Item) override;

  static constexpr TCommandOptions ReplayOptions{TCommandOption::IgnoreBlockedUserInteraction,
                                                 TCommandOption::ExecuteSynchronous, TCommandOption::Silent};

 private:
  using Log = TLog<TCommandEventsExecutor>;
  std::shared_ptr<ICommandFactory> FCommandFactory;
};

}  // namespace velvorin
