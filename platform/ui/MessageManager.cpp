/*
 * Keeps one process-wide list of handlers, each tagged with an id and the exact message type it
 * takes; sending calls every handler of that type in the order they were added, and Unsubscribe
 * removes by id.
 */
#include "platform/ui/MessageManager.h"

#include <algorithm>

namespace velvorin {

TDefaultMessageManager& TDefaultMessageManager::Instance() {
  static TDefaultMessageManager manager;
  return manager;
}

TDefaultMessageManager::TSubscriptionId TDefaultMessageManager::AddHandler(
    std::type_index MessageClass, std::function<void(const void*)> Call) {
  // Ids start at 1 and only grow, so a removed id is never handed out again and unsubscribing it
  // twice does nothing.
  const TSubscriptionId id = FNextId++;
  FHandlers.push_back({id, MessageClass, std::move(Call)});
  return id;
}

void TDefaultMessageManager::Unsubscribe(TSubscriptionId Id) {
  std::erase_if(FHandlers, [Id](const THandler& H) { return H.Id == Id; });
}

void TDefaultMessageManager::Deliver(std::type_index MessageClass, const void* Message) {
  // A handler may subscribe or unsubscribe while it runs: deliver to a snapshot.
  const std::vector<THandler> handlers = FHandlers;
  for (const THandler& h : handlers)
    if (h.MessageClass == MessageClass) h.Call(Message);
}

}  // namespace velvorin
