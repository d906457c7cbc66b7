#pragma once
// One logged message and its line in the log.
#include <cstdint>
#include <string>

#include "tessel/Logger.h"

namespace velvorin {

// Date and time as days since 1899-12-30, the fraction being the time of day.
using TDateTime = double;

// The current local date and time.
TDateTime NowLocal();
// The operating-system id of the calling thread.
uint32_t CurrentThreadId();

struct TLogMsg {
  TDateTime Time = 0;  // local time when logged
  TTesselLoggerSeverity Severity = TTesselLoggerSeverity::Error;
  uint32_t Thread = 0;
  std::string Msg;  // as handed to the logger, class-name prefix included

  // Stamps Time with the current local time.
  static TLogMsg Create(TTesselLoggerSeverity Severity, uint32_t Thread, std::string Msg);
  // "hh:mm:ss [INF] (004312) text"
  std::string ToString() const;
};

// "ERR", "WAR", "INF", "VER".
const char* SeverityWord(TTesselLoggerSeverity Severity);

}  // namespace velvorin
