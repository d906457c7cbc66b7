#pragma once
// An error handler that keeps the codes it was asked to show, in order.
#include <vector>

#include "services/interfaces/ErrorHandler.h"

namespace velvorin::testing {

class TRecordingErrors : public IErrorHandler {
 public:
  void ShowError(TErrorCode Code) override { Codes.push_back(Code); }
  void ShowError(TErrorCode Code, bool) override { Codes.push_back(Code); }
  void ShowError(TErrorCode Code, const TErrorArgs&) override { Codes.push_back(Code); }
  std::vector<TErrorCode> Codes;
};

}  // namespace velvorin::testing
