/*
 * Builds the feedback comment from the parameter and uploads it through TErrorReportUploader to an
 * address derived from an environment variable. Execute repeats the consent and endpoint tests
 * rather than relying on CanExecute, and any std::exception thrown during the upload becomes
 * false.
 */
#include "commands/SendFeedbackCommand.h"

#include <QString>
#include <QSysInfo>
#include <cstdlib>

#include "commands/CommandHelpers.h"
#include "platform/Format.h"
#include "services/ApplicationFolders.h"
#include "services/errors/ErrorReportUploader.h"

namespace velvorin {

namespace {

using R = TCanExecuteResult;

constexpr const char* ReportIdentifier = "generic";

// Counts every byte up to space (control characters and space itself) plus DEL as blank. The
// unsigned char cast keeps bytes 0x80 and above, such as UTF-8 continuation bytes, from counting
// as blank.
bool Blank(unsigned char C) { return C <= ' ' || C == 0x7F; }

std::string OperatingSystem() {
  return (QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + QLatin1Char(' ') +
          QSysInfo::kernelVersion() + QLatin1Char(')'))
      .toStdString();
}

}  // namespace

// For example, "\t hi \n" gives "hi". An all-blank or empty text gives "", which CanExecute
// rejects.
std::string TrimmedFeedback(const std::string& Text) {
  size_t begin = 0, end = Text.size();
  while (begin < end && Blank(static_cast<unsigned char>(Text[begin]))) ++begin;
  while (end > begin && Blank(static_cast<unsigned char>(Text[end - 1]))) --end;
  return Text.substr(begin, end - begin);
}

// Read again on every call, so a change to the variable takes effect without a restart.
std::string FeedbackEndpoint() {
  const char* server = std::getenv("VELVORIN_REPORT_SERVER");
  if (!server || !*server) return {};
  std::string base = server;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/v5/api";
}

std::string FeedbackText(const TSendFeedbackCommandParameter& Parameter) {
  return Format("Reason: %s\r\n", EnumName(Parameter.FReason)) + Format("Version: %s\r\n", GetVersion()) +
         Format("OS: %s\r\n", OperatingSystem()) + "\r\n" + TrimmedFeedback(Parameter.FContent) + "\r\n";
}

TCanExecuteResult TSendFeedbackCommand::CanExecute(const std::shared_ptr<IDocument>&, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TSendFeedbackCommandParameter>(Parameter);
  if (!p || TrimmedFeedback(p->FContent).empty()) return R::InvalidParameter;
  // Nothing leaves the computer unless the user agreed and there is somewhere to send it.
  if (!p->FAgreed || FeedbackEndpoint().empty()) return R::NotSupported;
  return R::Ok;
}

bool TSendFeedbackCommand::Execute(const std::shared_ptr<IDocument>&, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TSendFeedbackCommandParameter>(Parameter);
  const std::string endpoint = FeedbackEndpoint();
  if (!p || !p->FAgreed || endpoint.empty()) return false;
  // Zero steps; the scope keeps the progress window up for the whole upload.
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 0);
  try {
    return TErrorReportUploader(endpoint).AddComment(ReportIdentifier, FeedbackText(*p));
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace velvorin
