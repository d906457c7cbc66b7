/*
 * Runs the start-up items once per run: it resolves every registered item, orders them by priority
 * and stops at the first that shows something; an exception is logged and reported as an error.
 */
#include "services/welcome/StartupWelcome.h"

#include <algorithm>
#include <exception>

namespace velvorin {

void TStartupWelcome::Show() {
  // The flag is set before trying, so a failed run is not retried on a later call.
  if (FShown) return;
  FShown = true;
  try {
    ShowFirstItem();
  } catch (const std::exception& e) {
    Log::Error("Failed to show the start-up items: %s", e.what());
    FErrorHandler->ShowError(TErrorCode::StartupShowWelcome);
  }
}

void TStartupWelcome::ShowFirstItem() {
  auto items = FContainer->ResolveAll<IStartupWelcomeMessage>();
  // A stable sort keeps the resolve order among items of equal priority.
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& A, const auto& B) { return A->Priority() < B->Priority(); });
  for (const auto& item : items)
    if (item->Show()) return;
}

}  // namespace velvorin
