#pragma once
// SendFeedback: a short text the user wrote, with the program's version and the
// operating system, goes to the maker's report service as a comment under the
// report id "generic". Nothing is sent unless the user agreed in the feedback window
// and a report service is configured (VELVORIN_REPORT_SERVER: its base address).
#include <memory>
#include <string>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "platform/EnumNames.h"
#include "services/interfaces/Localization.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin {

enum class TSendFeedbackReason : uint8_t { Feedback, Problem };
VELVORIN_ENUM_NAMES(TSendFeedbackReason, "Feedback", "Problem");

class TSendFeedbackCommandParameter : public TCommandParameter {
 public:
  // Agreed: the user agreed in the window that the text, version and system go out.
  TSendFeedbackCommandParameter(TSendFeedbackReason Reason, std::string Content, bool Agreed)
      : FReason(Reason), FContent(std::move(Content)), FAgreed(Agreed) {}
  TSendFeedbackReason FReason;
  std::string FContent;
  bool FAgreed;
};

// The comment as it is sent: the reason, version and system lines, an empty line and
// the trimmed text, each line ended by CR LF.
std::string FeedbackText(const TSendFeedbackCommandParameter& Parameter);
// The report service's API address, empty when none is configured.
std::string FeedbackEndpoint();
// Spaces and control characters off both ends.
std::string TrimmedFeedback(const std::string& Text);

class TSendFeedbackCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<ILocalization, IProgress>;
  TSendFeedbackCommand(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IProgress> Progress)
      : FLocalization(std::move(Localization)), FProgress(std::move(Progress)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>&) override {}

 private:
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IProgress> FProgress;
};

}  // namespace velvorin
