#pragma once
// Welcome messages shown after start-up, with their per-message session state.
#include <string>

#include "platform/EnumNames.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

enum class TWelcomeMessageOrigin { Startup };
VELVORIN_ENUM_NAMES(TWelcomeMessageOrigin, "Startup");

struct TWelcomeMessageShowResult {
  bool Result = false;     // a message was shown
  std::string RunCommand;  // the menu command the user chose in the window, if any

  TWelcomeMessageShowResult() = default;
  explicit TWelcomeMessageShowResult(bool Result, std::string RunCommand = {})
      : Result(Result), RunCommand(std::move(RunCommand)) {}
};

class IWelcomeMessage {
 public:
  virtual ~IWelcomeMessage() = default;
  virtual bool LoadSession(const TSessionValues* Values) = 0;
  virtual bool SaveSession(TSessionValues* Values) = 0;
  virtual TWelcomeMessageShowResult ShowMessages(TWelcomeMessageOrigin Origin) = 0;
  virtual bool HasMessages(TWelcomeMessageOrigin Origin) = 0;
};

}  // namespace velvorin
