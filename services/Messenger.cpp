#include "services/Messenger.h"

#include "platform/TypeName.h"
#include "services/Log.h"

namespace velvorin {

int32_t TMessenger::SubscribeToMessage(TMessageClass messageClass, TMessageListener listener) {
  if (!listener.Method) throw EMessengerError("Listener without method");
  std::lock_guard<std::mutex> guard(FLock);
  auto& list = FSubscriptions[messageClass];
  for (const auto& s : list)
    if (s->Listener.SameAs(listener))
      throw EMessengerError("Method already subscribed to " + SimpleTypeName(messageClass));
  const int32_t id = ++FLastId;
  list.push_back(std::make_shared<TSubscription>(id, std::move(listener)));
  return id;
}

void TMessenger::Unsubscribe(TMessageClass messageClass, int32_t id, bool /*immediate*/) {
  // Removal takes effect at once whatever Immediate says.
  std::lock_guard<std::mutex> guard(FLock);
  auto found = FSubscriptions.find(messageClass);
  if (found == FSubscriptions.end()) return;
  auto& list = found->second;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->Id == id) {
      (*it)->Removed = true;
      list.erase(it);
      break;
    }
  }
  if (list.empty()) FSubscriptions.erase(found);
}

void TMessenger::SendMessage(const void* sender, TMessage* message, bool dispose) {
  std::unique_ptr<TMessage> owned(dispose ? message : nullptr);
  if (!message) {
    TLog<TMessenger>::Error("Sending no message");
    return;
  }
  const TMessageClass messageClass = MessageClassOf(*message);
  TLog<TMessenger>::Info("Sending %s (%s)", SimpleTypeName(messageClass),
                         dispose ? "True" : "False");
  TSubscriptionList listeners;
  {
    std::lock_guard<std::mutex> guard(FLock);
    auto found = FSubscriptions.find(messageClass);
    if (found != FSubscriptions.end()) listeners = found->second;
  }
  for (const auto& s : listeners) {
    if (s->Removed) continue;
    s->Listener.Method(sender, *message);
  }
}

}  // namespace velvorin
