#include "services/Subscriptions.h"

namespace velvorin {

void TMessengerSubscriptions::Subscribe(IMessenger& messenger, const TMessageListener& listener,
                                        const std::vector<TMessageClass>& messageClasses) {
  for (const auto& c : messageClasses) FItems.push_back(TItem{c, 0});
  for (auto& item : FItems) item.Id = messenger.SubscribeToMessage(item.MessageClass, listener);
}

void TMessengerSubscriptions::Unsubscribe(IMessenger& messenger) const {
  for (const auto& item : FItems) messenger.Unsubscribe(item.MessageClass, item.Id, false);
}

}  // namespace velvorin
