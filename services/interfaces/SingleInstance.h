#pragma once
// One copy of the program per user session; later copies hand their arguments over.
#include <string>

#include "services/interfaces/Messenger.h"

namespace velvorin {

// One command-line argument handed over by a later copy.
class TSingleInstanceCmdLineArgMessage : public TValueMessage<std::string> {
 public:
  using TValueMessage::TValueMessage;
};

class ISingleInstance {
 public:
  virtual ~ISingleInstance() = default;
  // True for the first copy; otherwise the first copy was brought to the front and,
  // with passCmdLineToFirst, received this process's arguments.
  virtual bool IsFirst(bool PassCmdLineToFirst) = 0;
};

}  // namespace velvorin
