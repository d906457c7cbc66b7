#pragma once
// The user-interface framework's own message manager: window-level notifications
// (such as the style switch) that go past the application messenger. Delivery is
// synchronous, in subscription order, on the main thread.
#include <functional>
#include <typeindex>
#include <vector>

namespace velvorin {

class TDefaultMessageManager {
 public:
  using TSubscriptionId = int;

  static TDefaultMessageManager& Instance();

  template <class TMessage>
  TSubscriptionId Subscribe(std::function<void(const TMessage&)> Handler) {
    return AddHandler(typeid(TMessage), [handler = std::move(Handler)](const void* Message) {
      handler(*static_cast<const TMessage*>(Message));
    });
  }
  void Unsubscribe(TSubscriptionId Id);

  // Exceptions of a handler reach the sender; later handlers then do not run.
  template <class TMessage>
  void SendMessage(const TMessage& Message) {
    Deliver(typeid(TMessage), &Message);
  }

  int SubscriberCount() const { return static_cast<int>(FHandlers.size()); }

 private:
  struct THandler {
    TSubscriptionId Id;
    std::type_index MessageClass;
    std::function<void(const void*)> Call;
  };
  TSubscriptionId AddHandler(std::type_index MessageClass, std::function<void(const void*)> Call);
  void Deliver(std::type_index MessageClass, const void* Message);

  std::vector<THandler> FHandlers;
  TSubscriptionId FNextId = 1;
};

}  // namespace velvorin
