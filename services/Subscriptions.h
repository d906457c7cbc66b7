#pragma once
// The subscriptions a form, frame or service keeps (as its FMessageSubscriptions)
// so it can drop them all in its destructor or release.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "services/interfaces/Messenger.h"

namespace velvorin {

class TMessengerSubscriptions {
 public:
  struct TItem {
    TMessageClass MessageClass;
    int32_t Id;
  };

  // Adds every class (id 0), then subscribes listener to every class held, in order,
  // storing each id.
  void Subscribe(IMessenger& Messenger, const TMessageListener& Listener,
                 const std::vector<TMessageClass>& MessageClasses);
  // Unsubscribes every pair in order (Immediate false); the pairs stay.
  void Unsubscribe(IMessenger& Messenger) const;

  const std::vector<TItem>& Items() const { return FItems; }

 private:
  std::vector<TItem> FItems;
};

}  // namespace velvorin
