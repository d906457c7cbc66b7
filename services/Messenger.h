#pragma once
// The process-wide synchronous messenger (the IMessenger singleton).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "services/interfaces/Messenger.h"

namespace velvorin {

class EMessengerError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TMessenger : public IMessenger {
 public:
  TMessenger() = default;

  // Throws EMessengerError when the same object and method already listen to the class.
  int32_t SubscribeToMessage(TMessageClass MessageClass, TMessageListener Listener) override;
  void Unsubscribe(TMessageClass MessageClass, int32_t Id, bool Immediate) override;
  // Listeners subscribed while a delivery runs are called from the next message on;
  // listeners removed while it runs are skipped if their turn has not come. An
  // exception from a listener ends the delivery and reaches the sender (after the
  // message was deleted, with dispose).
  void SendMessage(const void* Sender, TMessage* Message, bool Dispose) override;

 private:
  struct TSubscription {
    int32_t Id;
    TMessageListener Listener;
    std::atomic<bool> Removed{false};
    TSubscription(int32_t Id, TMessageListener Listener) : Id(Id), Listener(std::move(Listener)) {}
  };
  using TSubscriptionList = std::vector<std::shared_ptr<TSubscription>>;

  std::mutex FLock;
  std::unordered_map<TMessageClass, TSubscriptionList> FSubscriptions;
  int32_t FLastId = 0;
};

}  // namespace velvorin
