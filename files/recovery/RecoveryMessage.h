#pragma once
// The first item offered after the main window appears: when the last run ended
// unexpectedly and left recovery copies, asks whether to open them, opens them as
// untitled, modified documents and says how many were restored.
//
// Main thread only. The copies stay where they are; the recovery service turns them
// into backups at the end of this run.
#include <memory>
#include <string>
#include <vector>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/RecoveryInformation.h"
#include "services/interfaces/StartupWelcome.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TRecoveryMessage : public IStartupWelcomeMessage {
 public:
  using TInject = velvorin::TInject<IRecoveryInformation, IDialogs, IErrorHandler, ILocalization, ICommandFactory,
                                    IDocuments>;
  static constexpr int32_t ItemPriority = 100;

  TRecoveryMessage(std::shared_ptr<IRecoveryInformation> RecoveryInformation, std::shared_ptr<IDialogs> Dialogs,
                   std::shared_ptr<IErrorHandler> ErrorHandler, std::shared_ptr<ILocalization> Localization,
                   std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<IDocuments> Documents);

  int32_t Priority() override { return ItemPriority; }
  // Never ends the start-up sequence: the next item is offered after this one.
  bool Show() override;

 private:
  using Log = TLog<TRecoveryMessage>;
  bool AskToRestore();
  // Opens the copies; the number of documents they became.
  int Restore(const std::vector<std::string>& Files);
  int NameRestored(const std::vector<int32_t>& OpenBefore);
  void ReportRestored(int Count);

  std::shared_ptr<IRecoveryInformation> FRecoveryInformation;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IErrorHandler> FErrorHandler;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<IDocuments> FDocuments;
};

}  // namespace velvorin
