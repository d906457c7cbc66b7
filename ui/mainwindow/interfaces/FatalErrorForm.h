#pragma once
// The error window: an error message with its report, which the user may send.
#include <string>

namespace velvorin {

struct TErrorReportData;

class IFatalErrorForm {
 public:
  virtual ~IFatalErrorForm() = default;
  // Shows Message (translated) with Report and returns once the user closed it; the
  // window is handed to the main thread when called from another. The caller keeps
  // the report and clears it afterwards.
  virtual void Show(const std::string& Message, TErrorReportData& Report) = 0;
};

}  // namespace velvorin
