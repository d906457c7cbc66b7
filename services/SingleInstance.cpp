/*
 * Decides whether this process is the first copy and queues or forwards the arguments that later
 * copies hand over. IsFirst installs the argument handler before claiming, so nothing arrives
 * unhandled. Received keeps arguments in FPending until StartDelivery switches to sending each as
 * a message at once.
 */
#include "services/SingleInstance.h"

#include "services/Application.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<TSingleInstance>;

TSingleInstance::TSingleInstance(std::shared_ptr<IInstanceChannel> Channel,
                                 std::shared_ptr<IMessenger> Messenger)
    : FChannel(std::move(Channel)), FMessenger(std::move(Messenger)) {}

bool TSingleInstance::IsFirst(bool PassCmdLineToFirst) {
  // Only the first call claims; later calls return false without touching the channel.
  if (FAsked) return false;
  FAsked = true;
  FChannel->SetArgumentHandler([this](const std::string& Argument) { Received(Argument); });
  const TInstanceClaim claim = FChannel->Claim();
  if (!FChannel->LastProblem().empty()) Log::Warning(FChannel->LastProblem());
  // Any other claim means another copy holds the channel; this copy hands over its arguments, or
  // an empty list, and reports false.
  if (claim == TInstanceClaim::First) return true;
  const std::vector<std::string> none;
  if (!FChannel->HandOver(PassCmdLineToFirst ? TApplicationHelper::Arguments() : none))
    Log::Warning(FChannel->LastProblem());
  return false;
}

void TSingleInstance::Received(const std::string& Argument) {
  Log::Info("Received argument %s", Argument);
  {
    std::lock_guard lock(FLock);
    // The flag is read under the lock, so an argument either joins FPending before StartDelivery
    // takes it or is sent directly, outside the lock.
    if (!FDelivering) {
      FPending.push_back(Argument);
      return;
    }
  }
  FMessenger->Send<TSingleInstanceCmdLineArgMessage>(this, Argument);
}

void TSingleInstance::StartDelivery() {
  std::vector<std::string> pending;
  {
    std::lock_guard lock(FLock);
    FDelivering = true;
    // The swap empties FPending under the lock, and sending happens after the lock is released.
    pending.swap(FPending);
  }
  for (const auto& argument : pending)
    FMessenger->Send<TSingleInstanceCmdLineArgMessage>(this, argument);
}

std::vector<std::string> TSingleInstance::Pending() const {
  std::lock_guard lock(FLock);
  return FPending;
}

}  // namespace velvorin
