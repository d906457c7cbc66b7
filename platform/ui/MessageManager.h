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
  TSubscriptionId Subscribe(std::function<void(const TMessage&)> handler) {
    return AddHandler(typeid(TMessage), [handler = std::move(handler)](const void* message) {
      handler(*static_cast<const TMessage*>(message));
    });
  }
  void Unsubscribe(TSubscriptionId id);

  // Exceptions of a handler reach the sender; later handlers then do not run.
  template <class TMessage>
  void SendMessage(const TMessage& message) {
    Deliver(typeid(TMessage), &message);
  }

  int SubscriberCount() const { return static_cast<int>(FHandlers.size()); }

 private:
  struct THandler {
    TSubscriptionId Id;
    std::type_index MessageClass;
    std::function<void(const void*)> Call;
  };
  TSubscriptionId AddHandler(std::type_index messageClass, std::function<void(const void*)> call);
  void Deliver(std::type_index messageClass, const void* message);

  std::vector<THandler> FHandlers;
  TSubscriptionId FNextId = 1;
};

}  // namespace velvorin
