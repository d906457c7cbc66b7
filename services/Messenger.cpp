/*
 * Keeps, per message class, a list of shared subscription records guarded by FLock. SendMessage
 * copies the list under the lock and calls listeners outside it, so a listener may subscribe or
 * unsubscribe during delivery. Unsubscribe sets the record's Removed flag, which the copy held by
 * a running delivery checks before each call.
 */
#include "services/Messenger.h"

#include "platform/TypeName.h"
#include "services/Log.h"

namespace velvorin {

int32_t TMessenger::SubscribeToMessage(TMessageClass MessageClass, TMessageListener Listener) {
  if (!Listener.Method) throw EMessengerError("Listener without method");
  std::lock_guard<std::mutex> guard(FLock);
  auto& list = FSubscriptions[MessageClass];
  // Duplicates are checked within one class only; the same method may listen to several classes.
  for (const auto& s : list)
    if (s->Listener.SameAs(Listener))
      throw EMessengerError("Method already subscribed to " + SimpleTypeName(MessageClass));
  // Ids start at 1 and are not reused.
  const int32_t id = ++FLastId;
  list.push_back(std::make_shared<TSubscription>(id, std::move(Listener)));
  return id;
}

void TMessenger::Unsubscribe(TMessageClass MessageClass, int32_t Id, bool /*immediate*/) {
  // Removal takes effect at once whatever Immediate says.
  std::lock_guard<std::mutex> guard(FLock);
  auto found = FSubscriptions.find(MessageClass);
  if (found == FSubscriptions.end()) return;
  auto& list = found->second;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->Id == Id) {
      (*it)->Removed = true;
      list.erase(it);
      break;
    }
  }
  if (list.empty()) FSubscriptions.erase(found);
}

void TMessenger::SendMessage(const void* Sender, TMessage* Message, bool Dispose) {
  // Ownership is taken before anything else, so with Dispose the message is deleted on every exit,
  // including a listener's exception.
  std::unique_ptr<TMessage> owned(Dispose ? Message : nullptr);
  if (!Message) {
    TLog<TMessenger>::Error("Sending no message");
    return;
  }
  const TMessageClass messageClass = MessageClassOf(*Message);
  TLog<TMessenger>::Info("Sending %s (%s)", SimpleTypeName(messageClass),
                         Dispose ? "True" : "False");
  TSubscriptionList listeners;
  {
    std::lock_guard<std::mutex> guard(FLock);
    auto found = FSubscriptions.find(messageClass);
    if (found != FSubscriptions.end()) listeners = found->second;
  }
  for (const auto& s : listeners) {
    if (s->Removed) continue;
    s->Listener.Method(Sender, *Message);
  }
}

}  // namespace velvorin
