/*
 * Offers to restore recovery copies at start-up. Show asks only when copies exist, then, in one
 * command-factory execution, opens each copy through the open-document command, renames the
 * documents the restore added and reports how many there were. Any exception is logged and shown
 * as a command error, and Show returns false on every path.
 */
#include "files/recovery/RecoveryMessage.h"

#include <algorithm>
#include <exception>

#include "commands/interfaces/OpenDocument.h"
#include "document/DocumentData.h"
#include "platform/Format.h"
#include "services/interfaces/DialogAnswers.h"

namespace velvorin {

namespace {
constexpr const char* QuestionText =
    "Velvorin was unexpectedly quit. There are recovery information of all previous opened documents available. "
    "Do you want to restore them?";
constexpr const char* RecoveredNameText = "%s Recovered";
constexpr const char* UntitledNameText = "Untitled %d";
constexpr const char* ReportText = "%d documents were successfully restored from the last recovery information";

// The ids are taken before restoring so that the documents the restore opens can be told apart
// from those already open.
std::vector<int32_t> OpenDocumentIDs(IDocuments& Documents) {
  std::vector<int32_t> ids;
  for (const auto& document : Documents.GetAll()) ids.push_back(document->ID());
  return ids;
}
}  // namespace

TRecoveryMessage::TRecoveryMessage(std::shared_ptr<IRecoveryInformation> RecoveryInformation,
                                   std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<IErrorHandler> ErrorHandler,
                                   std::shared_ptr<ILocalization> Localization,
                                   std::shared_ptr<ICommandFactory> CommandFactory,
                                   std::shared_ptr<IDocuments> Documents)
    : FRecoveryInformation(std::move(RecoveryInformation)),
      FDialogs(std::move(Dialogs)),
      FErrorHandler(std::move(ErrorHandler)),
      FLocalization(std::move(Localization)),
      FCommandFactory(std::move(CommandFactory)),
      FDocuments(std::move(Documents)) {}

bool TRecoveryMessage::Show() {
  try {
    const std::vector<std::string> files = FRecoveryInformation->Get();
    // With no copies the user is not asked; declining leaves the copies where they are.
    if (files.empty() || !AskToRestore()) return false;
    Log::Info("Restoring %d recovery copies", static_cast<int>(files.size()));
    int restored = 0;
    FCommandFactory->Execute(false, [this, &files, &restored] { restored = Restore(files); });
    ReportRestored(restored);
  } catch (const std::exception& e) {
    Log::Error("Failed to restore: %s", e.what());
    FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
  }
  return false;
}

bool TRecoveryMessage::AskToRestore() {
  const TModalResult answer =
      FDialogs->MessageBox(FLocalization->TranslateText(QuestionText), TQDLMsgDlgType::Warning,
                           TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}, TPreferencesEntry::WarningRecovery);
  return AgreedToWarning(answer);
}

int TRecoveryMessage::Restore(const std::vector<std::string>& Files) {
  const std::vector<int32_t> openBefore = OpenDocumentIDs(*FDocuments);
  // Each open asks for synchronous execution and ignores blocked user interaction, so that every
  // copy has been opened before NameRestored reads the document list.
  const TCommandOptions options{TCommandOption::IgnoreBlockedUserInteraction, TCommandOption::ExecuteSynchronous};
  for (const std::string& file : Files)
    FCommandFactory->Execute(CommandNameText(TCommandName::OpenDocument),
                             std::make_unique<TOpenDocumentCommandParameter>(file, false), options);
  return NameRestored(openBefore);
}

// Only the documents this restore opened are renamed and counted: one the user opened
// from the command line keeps its name and its unmodified state.
int TRecoveryMessage::NameRestored(const std::vector<int32_t>& OpenBefore) {
  const std::string recovered = FLocalization->TranslateText(RecoveredNameText);
  const std::string untitled = FLocalization->TranslateText(UntitledNameText);
  int32_t number = 0;
  for (const auto& document : FDocuments->GetAll()) {
    if (std::find(OpenBefore.begin(), OpenBefore.end(), document->ID()) != OpenBefore.end()) continue;
    // Numbers count restored documents only, in list order. With the untranslated texts, the
    // second one becomes "Untitled 2 Recovered"; each is also marked modified, and the change is
    // passed on through Update.
    const std::string name = FormatTranslated(untitled, UntitledNameText, ++number);
    document->Data()->SetFileName(FormatTranslated(recovered, RecoveredNameText, name));
    document->Data()->SetModified(true);
    FDocuments->Update(document->ID());
  }
  // The count of renamed documents is the number the report shows.
  return number;
}

void TRecoveryMessage::ReportRestored(int Count) {
  // Nothing is reported when no document was restored, for example when every open failed.
  if (Count == 0) return;
  FDialogs->MessageBox(FormatTranslated(FLocalization->TranslateText(ReportText), ReportText, Count),
                       TQDLMsgDlgType::Information, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
}

}  // namespace velvorin
