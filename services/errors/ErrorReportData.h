#pragma once
// One error report: the message, system details, the stack of the last exception,
// the program's state, the last events of the active document and a screenshot.
#include <memory>
#include <string>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"

namespace velvorin {

enum class TErrorReportDataContent { SystemInfo, StrackTrace, Session, History, Screenshot, Events };
VELVORIN_ENUM_NAMES(TErrorReportDataContent, "SystemInfo", "StrackTrace", "Session", "History", "Screenshot",
                    "Events");
using TErrorReportDataContents = TEnumSet<TErrorReportDataContent>;

using TStringList = std::vector<std::string>;

inline constexpr const char* EmptyReportID = "00000000000000000000000000000000";

// Copies share the lists, as the report's users expect.
struct TErrorReportData {
  std::string ID = EmptyReportID;
  std::string Msg;
  std::shared_ptr<TStringList> SystemInfo, StackTrace, Session, History;
  std::string Screenshot;
  std::string Events;

  static TErrorReportData Create(const std::string& ID, const std::string& Msg);
  static TErrorReportData Create(const std::string& Msg);
  bool HasContent(TErrorReportDataContent Content) const;
  bool HasContent(TErrorReportDataContents Contents) const;
  TStringList GetContent(TErrorReportDataContent Content) const;
  TStringList GetContent(TErrorReportDataContents Contents) const;
  // Deletes the screenshot file and empties the report.
  void Clear();
};

// The contents shown and sent.
TErrorReportDataContents ReportedContents();

// What identifies the user in a report: the login name, the home folder and the open
// documents' paths. Masked in every line and in the message, wherever the report goes.
struct TReportPrivacy {
  std::string UserName;
  std::string HomeFolder;
  std::vector<std::string> DocumentPaths;
  // This process's user and home folder with the given document paths.
  static TReportPrivacy OfThisProcess(std::vector<std::string> DocumentPaths);
};
// Document paths become "***/<file name>", the home folder "~", the user name "***"
// (case ignored).
std::string MaskPrivateText(const std::string& Text, const TReportPrivacy& Privacy);
void MaskPrivateData(TErrorReportData& Report, const TReportPrivacy& Privacy);

// "Error Report ID" from the top three frames: MD5 of the upper-cased texts between
// their first brackets, as 32 upper-case hex digits.
std::string ReportIDFromStack(const TStringList& Stack);

}  // namespace velvorin
