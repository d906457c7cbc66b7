#pragma once
// One copy of the program per user: the first copy listens on the per-user instance
// channel; a later copy brings it to the front, hands over its whole arguments and
// ends. Arguments that arrive before the main window listens are kept, not dropped.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "platform/InstanceChannel.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/SingleInstance.h"

namespace velvorin {

class TSingleInstance : public ISingleInstance {
 public:
  using TInject = velvorin::TInject<IInstanceChannel, IMessenger>;
  TSingleInstance(std::shared_ptr<IInstanceChannel> Channel, std::shared_ptr<IMessenger> Messenger);

  // The second call in a process returns false. A lock that cannot be made is
  // logged and this copy runs as the first.
  bool IsFirst(bool PassCmdLineToFirst) override;

  // From now on each received argument is sent at once as a
  // TSingleInstanceCmdLineArgMessage; the ones kept so far are sent first, in order.
  // Called once the main window listens.
  void StartDelivery();

  // Arguments received and not yet sent.
  std::vector<std::string> Pending() const;

 private:
  void Received(const std::string& Argument);

  std::shared_ptr<IInstanceChannel> FChannel;
  std::shared_ptr<IMessenger> FMessenger;
  bool FAsked = false;
  mutable std::mutex FLock;
  bool FDelivering = false;
  std::vector<std::string> FPending;
};

}  // namespace velvorin
