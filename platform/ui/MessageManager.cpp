#include "platform/ui/MessageManager.h"

#include <algorithm>

namespace velvorin {

TDefaultMessageManager& TDefaultMessageManager::Instance() {
  static TDefaultMessageManager manager;
  return manager;
}

TDefaultMessageManager::TSubscriptionId TDefaultMessageManager::AddHandler(
    std::type_index messageClass, std::function<void(const void*)> call) {
  const TSubscriptionId id = FNextId++;
  FHandlers.push_back({id, messageClass, std::move(call)});
  return id;
}

void TDefaultMessageManager::Unsubscribe(TSubscriptionId id) {
  std::erase_if(FHandlers, [id](const THandler& h) { return h.Id == id; });
}

void TDefaultMessageManager::Deliver(std::type_index messageClass, const void* message) {
  // A handler may subscribe or unsubscribe while it runs: deliver to a snapshot.
  const std::vector<THandler> handlers = FHandlers;
  for (const THandler& h : handlers)
    if (h.MessageClass == messageClass) h.Call(message);
}

}  // namespace velvorin
