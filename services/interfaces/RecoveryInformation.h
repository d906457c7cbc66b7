#pragma once
// Recovery copies of the open documents, made at an interval while the program runs.
#include <string>
#include <vector>

namespace velvorin {

class IRecoveryInformation {
 public:
  virtual ~IRecoveryInformation() = default;
  virtual void Initialize() = 0;
  virtual void Release() = 0;
  // Full paths of the recovery files ("*.vld") in the recovery folder.
  virtual std::vector<std::string> Get() = 0;
};

}  // namespace velvorin
