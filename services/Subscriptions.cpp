/*
 * Keeps pairs of message class and subscription id, so a listener subscribed through the messenger
 * can later be removed pair by pair with the same ids.
 */
#include "services/Subscriptions.h"

namespace velvorin {

void TMessengerSubscriptions::Subscribe(IMessenger& Messenger, const TMessageListener& Listener,
                                        const std::vector<TMessageClass>& MessageClasses) {
  for (const auto& c : MessageClasses) FItems.push_back(TItem{c, 0});
  for (auto& item : FItems) item.Id = Messenger.SubscribeToMessage(item.MessageClass, Listener);
}

void TMessengerSubscriptions::Unsubscribe(IMessenger& Messenger) const {
  for (const auto& item : FItems) Messenger.Unsubscribe(item.MessageClass, item.Id, false);
}

}  // namespace velvorin
