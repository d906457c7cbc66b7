/*
 * Implements counted blocking of interface parts. TBlockCount keeps one atomic counter per
 * TInteraction. Each Block or Unblock goes to a private helper that switches components off on the
 * first count and back on when the count returns to 0. Blocking Application raises the main
 * window, palette and main menu counters together. The modal monitor's shown and hidden events
 * block the application and keep FModalBlockCount, which IsBlocked and TryBlock subtract.
 * User-interface calls run through Synchronize on the main thread.
 */
#include "services/UserInteraction.h"

#include "platform/Thread.h"
#include "services/Log.h"
#include "services/StartupShutdown.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

using TCountLogger = TLog<TBlockCount>;

namespace {

// The enum value is used directly as an index into FValues, which has 4 slots.
size_t Index(TInteraction Interaction) { return static_cast<size_t>(Interaction); }

// Every registered implementation of T, on the main thread while the caller waits.
template <class T, class F>
void ForEachOnMainThread(TContainer& Container, F&& Call) {
  // The [&] capture relies on the caller waiting for Synchronize, as the comment above says.
  Synchronize([&] {
    for (const auto& item : Container.ResolveAll<T>()) Call(*item);
  });
}

}  // namespace

void TBlockCount::Reset() {
  for (auto& value : FValues) value.store(0);
}

int32_t TBlockCount::Get(TInteraction Interaction) const { return FValues[Index(Interaction)].load(); }

int32_t TBlockCount::Inc(TInteraction Interaction) { return ++FValues[Index(Interaction)]; }

int32_t TBlockCount::Dec(TInteraction Interaction) {
  auto& value = FValues[Index(Interaction)];
  int32_t current = value.load();
  // On failure, compare_exchange_weak reloads current, so the check above runs again on the new
  // value. The counter never drops below 0.
  do {
    if (current <= 0) {
      TCountLogger::Error("Invalid count for %s", EnumName(Interaction));
      return -1;
    }
  } while (!value.compare_exchange_weak(current, current - 1));
  return current - 1;
}

int32_t TBlockCount::IncIfAtMost(TInteraction Interaction, int32_t Limit) {
  auto& value = FValues[Index(Interaction)];
  int32_t current = value.load();
  do {
    // Example: with Limit 0, a counter of 0 becomes 1 and 1 is returned; a counter of 1 gives -1
    // and stays unchanged.
    if (current > Limit) return -1;
  } while (!value.compare_exchange_weak(current, current + 1));
  return current + 1;
}

TUserInteraction::TUserInteraction(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {
  FModalMonitor = FContainer->Resolve<IModalMonitor>();
  FModalMonitor->SetOnModalShown([this](const void*) { ModalShown(); });
  FModalMonitor->SetOnModalHidden([this](const void*) { ModalHidden(); });
  // Started only after both callbacks are set, so no event is lost to an empty handler.
  FModalMonitor->Start();
}

TUserInteraction::~TUserInteraction() {
  if (FModalMonitor) FModalMonitor->Stop();
}

void TUserInteraction::ModalShown() {
  // Raised before Block, and lowered after Unblock in ModalHidden, so IsBlocked never counts a
  // modal window's own block as a real one, even for a moment.
  ++FModalBlockCount;
  Block(TInteraction::Application);
}

void TUserInteraction::ModalHidden() {
  Unblock(TInteraction::Application);
  int32_t current = FModalBlockCount.load();
  // Lowered without going below 0, so a hidden event with no matching shown event leaves it at 0.
  while (current > 0 && !FModalBlockCount.compare_exchange_weak(current, current - 1)) {
  }
}

void TUserInteraction::Block(TInteraction Interaction) { Block(Interaction, TBlockExceptions{}); }

void TUserInteraction::Block(TInteractions Interactions) { Block(Interactions, TBlockExceptions{}); }

void TUserInteraction::Block(TInteraction Interaction, const TBlockExceptions& Exceptions) {
  switch (Interaction) {
    case TInteraction::MainMenu:
      return BlockMainMenu(Exceptions);
    case TInteraction::Palettes:
      return BlockPalettes(Exceptions);
    case TInteraction::DocumentSwitching:
      return BlockDocumentSwitching();
    case TInteraction::Application:
      // Document switching stays as it is.
      BlockMainWindow();
      // The main window counter goes first, then palettes, then the main menu;
      // Unblock(Application) runs in the reverse order.
      BlockPalettes(Exceptions);
      return BlockMainMenu(Exceptions);
  }
  // Reached only for values that the switch does not list.
  throw ENotImplemented(Format("Unsupported interaction %s to block", EnumName(Interaction)));
}

void TUserInteraction::Block(TInteractions Interactions, const TBlockExceptions& Exceptions) {
  for (size_t i = 0; i < EnumCount<TInteraction>(); ++i) {
    const auto interaction = static_cast<TInteraction>(i);
    // Parts are handled in enum order.
    if (Interactions.Contains(interaction)) Block(interaction, Exceptions);
  }
}

void TUserInteraction::Unblock(TInteraction Interaction) {
  switch (Interaction) {
    case TInteraction::MainMenu:
      return UnblockMainMenu();
    case TInteraction::Palettes:
      return UnblockPalettes();
    case TInteraction::DocumentSwitching:
      return UnblockDocumentSwitching();
    case TInteraction::Application:
      UnblockMainMenu();
      UnblockPalettes();
      return UnblockMainWindow();
  }
  throw ENotImplemented(Format("Unsupported interaction %s to unblock", EnumName(Interaction)));
}

void TUserInteraction::Unblock(TInteractions Interactions) {
  for (size_t i = 0; i < EnumCount<TInteraction>(); ++i) {
    const auto interaction = static_cast<TInteraction>(i);
    if (Interactions.Contains(interaction)) Unblock(interaction);
  }
}

bool TUserInteraction::IsBlocked(TInteraction Interaction) {
  int32_t count = FBlockCount.Get(Interaction);
  // Example: with one modal window shown and no other blocks, MainMenu's counter is 1 and the
  // modal count is 1, so the result is 0 and the part is not blocked. Modal windows never raise
  // DocumentSwitching, so nothing is subtracted for it.
  if (Interaction != TInteraction::DocumentSwitching) count -= FModalBlockCount.load();
  return count > 0;
}

bool TUserInteraction::IsBlocked(TInteractions Interactions) {
  for (size_t i = 0; i < EnumCount<TInteraction>(); ++i) {
    const auto interaction = static_cast<TInteraction>(i);
    if (Interactions.Contains(interaction) && IsBlocked(interaction)) return true;
  }
  return false;
}

bool TUserInteraction::TryBlock(TInteraction Interaction) {
  // The counter is tested against what IsBlocked allows and raised in one step; the
  // parts that Block(Application) also blocks follow as in Block.
  if (Index(Interaction) >= EnumCount<TInteraction>())
    throw ENotImplemented(Format("Unsupported interaction %s to block", EnumName(Interaction)));
  // Parts other than DocumentSwitching can still be taken while only modal windows hold them.
  // Example: with one modal shown, Palettes at 1 and limit 1, the counter becomes 2 and no
  // user-interface call is made.
  const int32_t limit = Interaction == TInteraction::DocumentSwitching ? 0 : FModalBlockCount.load();
  const int32_t count = FBlockCount.IncIfAtMost(Interaction, limit);
  if (count < 0) return false;
  switch (Interaction) {
    case TInteraction::MainMenu:
      // Only the first block switches the part off, with an empty exception list.
      if (count == 1)
        ForEachOnMainThread<IBlockableMainMenu>(*FContainer,
                                                [](IBlockableMainMenu& Item) { Item.BlockMainMenu({}); });
      break;
    case TInteraction::Palettes:
      if (count == 1)
        ForEachOnMainThread<IBlockablePalette>(*FContainer, [](IBlockablePalette& Item) { Item.BlockPalette({}); });
      break;
    case TInteraction::DocumentSwitching:
      if (count == 1)
        ForEachOnMainThread<IBlockableDocumentSwitching>(
            *FContainer, [](IBlockableDocumentSwitching& Item) { Item.BlockDocumentSwitching(); });
      break;
    case TInteraction::Application:
      // Only the Application counter is tested against the limit. The palette and main menu
      // counters are then raised without a limit, as Block(Application) does.
      if (count == 1) MainWindowBlocked();
      BlockPalettes({});
      BlockMainMenu({});
      break;
  }
  return true;
}

// Only the first block of a part touches the user interface; the exception list of
// that first block stays in force until the part is free again.
void TUserInteraction::BlockMainMenu(const TBlockExceptions& Exceptions) {
  if (FBlockCount.Inc(TInteraction::MainMenu) != 1) return;
  ForEachOnMainThread<IBlockableMainMenu>(
      *FContainer, [&](IBlockableMainMenu& Item) { Item.BlockMainMenu(Exceptions); });
}

void TUserInteraction::BlockPalettes(const TBlockExceptions& Exceptions) {
  if (FBlockCount.Inc(TInteraction::Palettes) != 1) return;
  ForEachOnMainThread<IBlockablePalette>(
      *FContainer, [&](IBlockablePalette& Item) { Item.BlockPalette(Exceptions); });
}

void TUserInteraction::BlockDocumentSwitching() {
  if (FBlockCount.Inc(TInteraction::DocumentSwitching) != 1) return;
  ForEachOnMainThread<IBlockableDocumentSwitching>(
      *FContainer, [](IBlockableDocumentSwitching& Item) { Item.BlockDocumentSwitching(); });
}

void TUserInteraction::BlockMainWindow() {
  if (FBlockCount.Inc(TInteraction::Application) != 1) return;
  MainWindowBlocked();
}

void TUserInteraction::MainWindowBlocked() {
  // The main window components are switched off first, then the palettes are sent back.
  Synchronize([this] {
    for (const auto& item : FContainer->ResolveAll<IBlockableMainWindow>()) item->BlockMainWindow();
    // Floating palettes would otherwise stay above the blocked window.
    FContainer->Resolve<IPalettesGuard>()->SendToBack();
  });
}

void TUserInteraction::UnblockMainMenu() {
  // Dec returns -1 on an unbalanced release, which also skips the user-interface call.
  if (FBlockCount.Dec(TInteraction::MainMenu) != 0) return;
  ForEachOnMainThread<IBlockableMainMenu>(*FContainer,
                                          [](IBlockableMainMenu& Item) { Item.UnblockMainMenu(); });
}

void TUserInteraction::UnblockPalettes() {
  if (FBlockCount.Dec(TInteraction::Palettes) != 0) return;
  ForEachOnMainThread<IBlockablePalette>(*FContainer,
                                         [](IBlockablePalette& Item) { Item.UnblockPalette(); });
}

void TUserInteraction::UnblockDocumentSwitching() {
  if (FBlockCount.Dec(TInteraction::DocumentSwitching) != 0) return;
  ForEachOnMainThread<IBlockableDocumentSwitching>(
      *FContainer, [](IBlockableDocumentSwitching& Item) { Item.UnblockDocumentSwitching(); });
}

void TUserInteraction::UnblockMainWindow() {
  if (FBlockCount.Dec(TInteraction::Application) != 0) return;
  Synchronize([this] {
    // The mirror of MainWindowBlocked: palettes are brought forward before the main window
    // components are unblocked.
    FContainer->Resolve<IPalettesGuard>()->BringToFront();
    for (const auto& item : FContainer->ResolveAll<IBlockableMainWindow>()) item->UnblockMainWindow();
  });
}

}  // namespace velvorin
