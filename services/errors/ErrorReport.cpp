/*
 * Builds the report that goes with an error, in a fixed order. It first adds system details, then
 * session state, then the active document's history, then the last exception's stack, which yields
 * the report ID. Next it puts the ID line first in the system details, masks private data in every
 * line, and finally captures a screenshot into a private temporary file. Each step catches its own
 * std::exception and only logs it, so a failing collaborator costs only its own lines. Services
 * are looked up through Optional, and any that are not registered are skipped.
 */
#include "services/errors/ErrorReport.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "commands/interfaces/Command.h"
#include "platform/EnumNames.h"
#include "services/Application.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "services/errors/StackTrace.h"
#include "services/interfaces/ActiveForm.h"
#include "services/interfaces/ErrorReportDocument.h"
#include "services/interfaces/SystemInformation.h"
#include "services/interfaces/UserInteraction.h"
#include "services/interfaces/WindowScreenshot.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

namespace {
using Log = TLog<TErrorReport>;
const char* BoolText(bool Value) { return Value ? "True" : "False"; }

// The identifier with every character that cannot stand in a file name replaced.
std::string FileNameOf(const std::string& ID) {
  // The report ID, for example, is a hex string and passes through unchanged. Anything else that
  // could name a folder or break a path becomes '_'.
  std::string result = ID;
  for (char& c : result)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
        c == '|' || static_cast<unsigned char>(c) < 32)
      c = '_';
  return result;
}

// A new file of this user only (mode 0600) whose name nobody could guess: the shared
// temporary folder is writable by every local user.
std::string CreatePrivateFile(const std::string& Folder, const std::string& Stem, const std::string& Extension) {
  // mkstemps replaces the six X's and keeps the suffix, whose length it is given, so the name
  // still ends in ".jpg". Folder is joined without a separator, so it must end with one. The
  // descriptor is closed at once, because the screenshot service opens the file by its path.
  std::string pattern = Folder + Stem + "-XXXXXX" + Extension;
  const int fd = ::mkstemps(pattern.data(), static_cast<int>(Extension.size()));
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "Cannot create " + Folder + Stem);
  ::close(fd);
  return pattern;
}
}  // namespace

void TErrorReport::AddSystemInformation(TErrorReportData& Report, const std::string& ErrorMsg) {
  try {
    // Without the system information service, the report has no system lines apart from the ID
    // line added later.
    if (!FContainer->IsRegistered<ISystemInformation>()) return;
    const auto lines = FContainer->Resolve<ISystemInformation>()->Get(
        {TSystemInformationContent::Defaults, TSystemInformationContent::Errors, TSystemInformationContent::FileVersions},
        ErrorMsg);
    Report.SystemInfo->insert(Report.SystemInfo->end(), lines.begin(), lines.end());
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to add system information");
  }
}

void TErrorReport::AddSessionData(TErrorReportData& Report) {
  try {
    auto& session = *Report.Session;
    // The "%-17s" pads each label to 17 columns so the values line up, e.g. "State:" followed by
    // 11 blanks.
    session.push_back(Format("%-17s%s", "State:", EnumName(TApplicationHelper::GetState())));
    const auto documents = Optional<IDocuments>();
    const auto active = documents ? documents->GetActive() : nullptr;
    session.push_back(Format("%-17s%d", "Document Count:", documents ? int(documents->GetAll().size()) : 0));
    if (const auto describe = Optional<IErrorReportDocument>(); active && describe) {
      const auto lines = describe->DocumentLines(*active);
      session.insert(session.end(), lines.begin(), lines.end());
    }
    if (const auto tools = Optional<ITools>())
      if (const auto tool = tools->GetActive())
        session.push_back(Format("%-17s%s (%s)", "Active Tool:", EnumName(tool->Name()), BoolText(tool->GetInUse())));
    if (FContainer->IsRegistered<IUserInteraction>()) {
      const auto interaction = FContainer->Resolve<IUserInteraction>();
      session.push_back(Format("%-17s%s,%s,%s,%s", "Blocked:", BoolText(interaction->IsBlocked(TInteraction::MainMenu)),
                               BoolText(interaction->IsBlocked(TInteraction::Palettes)),
                               BoolText(interaction->IsBlocked(TInteraction::DocumentSwitching)),
                               BoolText(interaction->IsBlocked(TInteraction::Application))));
    }
    if (const auto form = Optional<IActiveForm>())
      if (const std::string name = form->Name(); !name.empty()) session.push_back(Format("%-17s%s", "Active Form:", name));
    // The commands running at the time, outermost first, joined like "Open->Load". The line is
    // added even when nothing is executing.
    std::string executing;
    if (const auto commands = Optional<ICommandFactory>())
      for (const std::string& name : commands->GetExecuting()) executing += (executing.empty() ? "" : "->") + name;
    session.push_back(Format("%-17s%s", "Executing:", executing));
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to add session data");
  }
}

void TErrorReport::AddEventsHistory(TErrorReportData& Report) {
  try {
    const auto documents = Optional<IDocuments>();
    const auto active = documents ? documents->GetActive() : nullptr;
    const auto describe = Optional<IErrorReportDocument>();
    if (!active || !describe) return;
    const auto lines = describe->HistoryLines(*active);
    Report.History->insert(Report.History->end(), lines.begin(), lines.end());
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to add events history");
  }
}

std::vector<std::string> TErrorReport::DocumentPaths() {
  std::vector<std::string> paths;
  try {
    const auto documents = Optional<IDocuments>();
    const auto describe = Optional<IErrorReportDocument>();
    if (!documents || !describe) return paths;
    for (const auto& document : documents->GetAll())
      if (document)
        if (std::string path = describe->FilePath(*document); !path.empty()) paths.push_back(std::move(path));
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to list document paths");
  }
  return paths;
}

void TErrorReport::AddStackTrace(TErrorReportData& Report) {
  try {
    // The report ID depends on these lines, so a missing stack still produces a line and a
    // well-defined ID.
    std::vector<std::string> lines = LastExceptionStack();
    if (lines.empty()) lines.push_back("Not Available");
    Report.StackTrace->insert(Report.StackTrace->end(), lines.begin(), lines.end());
    Report.ID = ReportIDFromStack(*Report.StackTrace);
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to add stack trace");
  }
}

void TErrorReport::AddScreenshot(TErrorReportData& Report) {
  std::string path;
  try {
    // The file name comes from the ID, so a report without an ID gets no screenshot.
    if (Report.ID.empty() || !FContainer->IsRegistered<IWindowScreenshot>()) return;
    path = CreatePrivateFile(GetTempFolder(), FileNameOf(Report.ID), ".jpg");
    if (FContainer->Resolve<IWindowScreenshot>()->Capture(path)) {
      Report.Screenshot = path;
      return;
    }
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to capture screenshot");
  }
  std::error_code ec;
  // Reached when the capture fails or throws after the file was created, so no empty file is left
  // in the temporary folder.
  if (!path.empty()) std::filesystem::remove(path, ec);
}

TErrorReportData TErrorReport::Generate(const std::string& ErrorMsg) {
  // The report starts with all four lists and no ID. The ID is set only by AddStackTrace.
  TErrorReportData report = TErrorReportData::Create(EmptyReportID, ErrorMsg);
  try {
    AddSystemInformation(report, ErrorMsg);
    AddSessionData(report);
    AddEventsHistory(report);
    AddStackTrace(report);
    // The ID line is added after the stack has set the ID, and before masking, so it is masked
    // like every other line.
    if (!report.ID.empty())
      report.SystemInfo->insert(report.SystemInfo->begin(), Format("%-24s%s", "Error Report ID:", report.ID));
    // Masking runs after all text is collected, so nothing added earlier escapes it. The open
    // documents' paths are masked whole, keeping only their file names.
    MaskPrivateData(report, TReportPrivacy::OfThisProcess(DocumentPaths()));
    // The screenshot comes last, so a failure in the other steps does not leave a temporary file
    // behind.
    AddScreenshot(report);
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to generate report");
  }
  return report;
}

}  // namespace velvorin
