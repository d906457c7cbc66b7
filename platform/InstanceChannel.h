#pragma once
// The per-user channel between copies of the program: the first copy holds a lock
// and listens; a later copy finds it, asks it to come to the front and hands over
// its command-line arguments. Qt-free, so the services can hold it by interface.
#include <functional>
#include <string>
#include <vector>

namespace velvorin {

enum class TInstanceClaim {
  First,   // this copy holds the lock (or runs alone because no lock could be made)
  Second,  // another running copy holds the lock and answered
};

class IInstanceChannel {
 public:
  virtual ~IInstanceChannel() = default;
  // Called on the main thread with each whole argument another copy hands over,
  // in the order of that copy's command line. Set before Claim.
  virtual void SetArgumentHandler(std::function<void(const std::string&)> Handler) = 0;
  // Takes the lock or finds the copy that holds it. Never throws; problems are
  // reported through the log callback and end as First.
  virtual TInstanceClaim Claim() = 0;
  // After Second: brings the first copy to the front and hands it every argument.
  // False when the first copy could not be reached.
  virtual bool HandOver(const std::vector<std::string>& Arguments) = 0;
  // Text of the last problem met, for the caller's log; empty when none.
  virtual std::string LastProblem() const = 0;
};

// The identification answer of the first copy; also names the lock and the socket.
constexpr unsigned InstanceChannelAnswer = 94561738u;

}  // namespace velvorin
