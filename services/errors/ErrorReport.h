#pragma once
// Builds an error report: system details, the stack of the last exception (which
// also gives the report its identifier) and the program's state. Collaborators that
// do not exist yet in a run (documents, tools, commands, the main window) leave
// their lines out.
#include <memory>
#include <string>

#include "platform/Container.h"
#include "services/errors/ErrorReportData.h"
#include "services/interfaces/ErrorReport.h"

namespace velvorin {

class TErrorReport : public IErrorReport {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TErrorReport(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  TErrorReportData Generate(const std::string& ErrorMsg) override;

 private:
  std::shared_ptr<TContainer> FContainer;
  void AddSystemInformation(TErrorReportData& Report, const std::string& ErrorMsg);
  void AddSessionData(TErrorReportData& Report);
  void AddEventsHistory(TErrorReportData& Report);
  void AddStackTrace(TErrorReportData& Report);
  void AddScreenshot(TErrorReportData& Report);
  // The open documents' file paths, masked in the report.
  std::vector<std::string> DocumentPaths();
  // The service when the program has one; the report describes what exists.
  template <class TService>
  std::shared_ptr<TService> Optional() const {
    return FContainer->IsRegistered<TService>() ? FContainer->Resolve<TService>() : nullptr;
  }
};

}  // namespace velvorin
