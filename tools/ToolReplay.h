#pragma once
// The first steps of every tool's events executor: an item of an unregistered class
// is refused with a warning, a known one is logged, and the replay goes to the active
// document window (looked up on the main thread). Events player's thread.
#include <memory>

#include "files/events/Factory.h"
#include "files/events/Item.h"
#include "platform/Thread.h"
#include "services/Log.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

// The window to replay Item into; null (refused) for an unknown item class or
// without an active document with data.
template <class TExecutor>
std::shared_ptr<IDocument> ToolReplayTarget(IDocuments* Documents, TEventsItem* Item) {
  using Log = TLog<TExecutor>;
  if (!Item || !IsEventsItemRegistered(Item->ClassType())) {
    Log::Warning("Unknown events item %s", Item ? Item->ClassType().Name().c_str() : "nil");
    return nullptr;
  }
  Log::Info("Executing events item %s", Item->ClassType().Name().c_str());
  std::shared_ptr<IDocument> window;
  Synchronize([&] { window = Documents ? Documents->GetActive() : nullptr; });
  return window && window->Data() ? window : nullptr;
}

}  // namespace velvorin
