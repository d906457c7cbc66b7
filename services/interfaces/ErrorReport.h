#pragma once
// Builds the error report for an error message.
#include <string>

namespace velvorin {

// The report record; defined with its operations by the error report data module.
struct TErrorReportData;

class IErrorReport {
 public:
  virtual ~IErrorReport() = default;
  virtual TErrorReportData Generate(const std::string& ErrorMsg) = 0;
};

}  // namespace velvorin
