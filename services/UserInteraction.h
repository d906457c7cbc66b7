#pragma once
// Counted blocking of the main menu, the palettes, document switching and the whole
// main window. The first block of a part switches it off through every registered
// component that can block it, the last unblock switches it on again; both on the
// main thread while the caller waits. Modal windows block the application while they
// are shown but do not count for IsBlocked.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/Container.h"
#include "platform/ModalMonitor.h"
#include "services/interfaces/UserInteraction.h"

namespace velvorin {

// One counter per part of the interface.
class TBlockCount {
 public:
  TBlockCount() { Reset(); }
  void Reset();
  int32_t Get(TInteraction Interaction) const;
  // Both return the new value.
  int32_t Inc(TInteraction Interaction);
  // An unbalanced release (the counter already 0) logs "Invalid count for %s",
  // leaves the counter at 0 and returns -1, so the caller changes nothing and the
  // next Inc blocks again.
  int32_t Dec(TInteraction Interaction);
  // Increments only while the counter does not exceed Limit, in one step; the new
  // value, or -1 when the counter was above Limit.
  int32_t IncIfAtMost(TInteraction Interaction, int32_t Limit);

 private:
  std::array<std::atomic<int32_t>, 4> FValues;
};

class TUserInteraction : public IUserInteraction {
 public:
  using TInject = velvorin::TInject<TContainer>;
  // Starts the modal monitor registered in the container.
  explicit TUserInteraction(std::shared_ptr<TContainer> Container);
  ~TUserInteraction() override;

  void Block(TInteraction Interaction) override;
  void Block(TInteractions Interactions) override;
  void Block(TInteraction Interaction, const TBlockExceptions& Exceptions) override;
  void Block(TInteractions Interactions, const TBlockExceptions& Exceptions) override;
  void Unblock(TInteraction Interaction) override;
  void Unblock(TInteractions Interactions) override;
  bool IsBlocked(TInteraction Interaction) override;
  bool IsBlocked(TInteractions Interactions) override;
  bool TryBlock(TInteraction Interaction) override;

  // The monitor's two events (main thread).
  void ModalShown();
  void ModalHidden();

 private:
  void BlockMainMenu(const TBlockExceptions& Exceptions);
  void BlockPalettes(const TBlockExceptions& Exceptions);
  void BlockDocumentSwitching();
  void BlockMainWindow();
  // The first block of the main window: switches it off (main thread).
  void MainWindowBlocked();
  void UnblockMainMenu();
  void UnblockPalettes();
  void UnblockDocumentSwitching();
  void UnblockMainWindow();

  std::shared_ptr<TContainer> FContainer;
  TBlockCount FBlockCount;
  std::atomic<int32_t> FModalBlockCount{0};
  std::shared_ptr<IModalMonitor> FModalMonitor;
};

}  // namespace velvorin
