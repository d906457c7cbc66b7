#pragma once
// Sends an error report to the maker's report service (after asking whether it wants
// one with that identifier) and attaches the user's comments.
#include <string>

#include "services/errors/ErrorReportData.h"

namespace velvorin {

// The report service's address: VELVORIN_REPORT_SERVER, or empty when none is
// configured (then nothing is ever sent).
std::string ErrorReportServiceAddress();

class TErrorReportUploader {
 public:
  explicit TErrorReportUploader(std::string ApiEndpoint) : FApiEndpoint(std::move(ApiEndpoint)) {}
  bool NewReport(const TErrorReportData& Data);
  bool AddComment(const std::string& ReportID, const std::string& Comment);

  std::string ReportUrl(const std::string& ID) const { return Address("report", ID); }
  std::string CommentUrl(const std::string& ID) const { return Address("comment", ID); }
  // Writes the "VNR" container of a report (the "ERD" text block, and the "SCN"
  // screenshot block when there is a screenshot of at most 1 MiB).
  static void WriteContainer(const TErrorReportData& Data, const std::string& FileName);

 private:
  std::string FApiEndpoint;
  std::string Address(const char* Kind, const std::string& ID) const;
};

}  // namespace velvorin
