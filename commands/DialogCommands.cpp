#include "commands/DialogCommands.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "commands/CommandHelpers.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "services/update/ProductUpdaterInstaller.h"

namespace velvorin {

namespace {

using R = TCanExecuteResult;

// The hosts of the program's pages.
constexpr const char* DocumentationSite = "https://docs.velvorin.app";
constexpr const char* ProgramSite = "https://velvorin.app";
constexpr const char* BetaPortalSite = "https://beta.velvorin.app";

// With position 0, rfind only finds a match that starts at index 0, so this is a prefix test that
// does not scan the rest of the text.
bool StartsWith(const std::string& Text, const char* Prefix) { return Text.rfind(Prefix, 0) == 0; }

// Only pages and mail: nothing else an address could name is handed to the desktop.
bool AllowedAddress(const std::string& Address) {
  // Any other scheme, or text with no scheme, is refused, which makes WebsiteAddress return empty.
  return StartsWith(Address, "https://") || StartsWith(Address, "mailto:");
}

std::string ReplaceAll(std::string Text, const std::string& What, const std::string& With) {
  // The search resumes after the inserted text, so a replacement that itself contains What is not
  // replaced again.
  for (size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + With.size()))
    Text.replace(at, What.size(), With);
  return Text;
}

bool DeveloperSetting() {
  const char* value = std::getenv("VELVORIN_DEVELOPER");
  // Only the exact value "1" enables it; an unset variable or any other text, such as "true", does
  // not.
  return value && std::string(value) == "1";
}

}  // namespace

// Every code not recognised as German maps to "en".
std::string WebsiteLanguage(int32_t LanguageCode) { return IsGermanLanguageCode(LanguageCode) ? "de" : "en"; }

std::string WebsiteAddress(const TShowWebsiteCommandParameter& Parameter, const std::string& LanguageCode) {
  std::string pattern;
  switch (Parameter.FSite) {
    case TShowWebsiteSite::OnlineHelp: pattern = std::string(DocumentationSite) + "/8/%s"; break;
    case TShowWebsiteSite::Support: pattern = std::string(ProgramSite) + "/%s/help"; break;
    // The custom address serves as its own pattern, so any "%s" in it is also replaced by the
    // language code.
    case TShowWebsiteSite::Custom: pattern = Parameter.FCustomUrl; break;
    case TShowWebsiteSite::Privacy: pattern = std::string(ProgramSite) + "/%s/privacy"; break;
    case TShowWebsiteSite::BetaPortal: pattern = BetaPortalSite; break;
  }
  if (!AllowedAddress(pattern)) return {};
  return ReplaceAll(pattern, "%s", LanguageCode);
}

// --- ShowWebsite ---

TCanExecuteResult TShowWebsiteCommand::CanExecute(const std::shared_ptr<IDocument>&, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TShowWebsiteCommandParameter>(Parameter);
  // Whether an address is allowed does not depend on the language, so a fixed "en" is enough for
  // the test.
  return p && !WebsiteAddress(*p, "en").empty() ? R::Ok : R::InvalidParameter;
}

bool TShowWebsiteCommand::Execute(const std::shared_ptr<IDocument>&, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TShowWebsiteCommandParameter>(Parameter);
  if (!p) return false;
  const std::string address = WebsiteAddress(*p, WebsiteLanguage(FLocalization->LanguageCode()));
  if (address.empty()) return false;
  bool opened = false;
  Synchronize([&] {
    // Without a GUI application the call is skipped, opened stays false and Execute reports
    // failure.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      opened = QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
  });
  return opened;
}

// --- CheckForUpdates ---

TCanExecuteResult TCheckForUpdatesCommand::CanExecute(const std::shared_ptr<IDocument>&, TCommandParameter*) {
  // Without an update server nothing may be asked of the network.
  if (!FConfiguration || FConfiguration->Get().UpdateUrl.empty()) return R::NotSupported;
  // A busy updater also counts as not supported, so a second check cannot start while one is
  // running.
  return FUpdater->IsBusy() ? R::NotSupported : R::Ok;
}

void TCheckForUpdatesCommand::Tell(const char* Message, TMsgDlgType Type) {
  // The progress window is hidden first, so the message box does not appear beside it.
  if (FProgress->Visible()) FProgress->Hide();
  const std::string text = FLocalization->TranslateText(
      FormatTranslated(FLocalization->TranslateText(Message), Message, "Velvorin"));
  FDialogs->MessageBox(text, Type, TMsgDlgButtons{TMsgDlgBtn::OK});
}

bool TCheckForUpdatesCommand::Execute(const std::shared_ptr<IDocument>&, TCommandParameter*) {
  FInstallResult = TProductUpdaterInstallResult::NoUpdate;
  FTerminateApp = false;
  FInstallResult = FUpdater->Install();
  FTerminateApp = FInstallResult == TProductUpdaterInstallResult::Succesful;
  if (FInstallResult == TProductUpdaterInstallResult::NoUpdate)
    Tell("No updates are available. Your %s version is up to date.", TMsgDlgType::Information);
  else if (FInstallResult == TProductUpdaterInstallResult::Error)
    Tell("An unknown error occurred while checking for %s updates.", TMsgDlgType::Warning);
  // FInstallerReady, when set, takes the place of the static readiness check.
  const bool ready = FTerminateApp && (FInstallerReady ? FInstallerReady() : TProductUpdaterInstaller::IsReady());
  if (FTerminateApp && !ready) {
    // Without a ready installer the program must not close, so the flag is cleared and Update does
    // nothing.
    Tell("An unknown error occurred while updating %s.", TMsgDlgType::Warning);
    FTerminateApp = false;
  }
  // Returns true in every outcome; failures are reported by message box, not by the result.
  return true;
}

void TCheckForUpdatesCommand::Update(std::shared_ptr<IDocument>&) {
  if (!FTerminateApp) return;
  // Update returns first; a second later the main window closes, which ends the
  // program so that the installer can replace its files.
  RunTask([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Queue([] {
      if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::closeAllWindows();
    });
  });
}

// --- ShowFileInformation, ShowSystemInformation ---

TCanExecuteResult TShowFileInformationCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                          TCommandParameter*) {
  TDocumentData* data = DataOf(Document);
  if (!data) return R::InvalidParameter;
  // A document with no EXIF data has no file information to show.
  return data->Exif()->Data().empty() ? R::NotSupported : R::Ok;
}

bool TShowSystemInformationCommand::Execute(const std::shared_ptr<IDocument>& Document,
                                            TCommandParameter* Parameter) {
  if (DeveloperSetting()) {
    bool control = false;
    Synchronize([&] {
      if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        control = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    });
    // With the developer variable set and Ctrl held, a test exception is thrown instead of showing
    // the form.
    if (control) throw std::runtime_error("Test Exception");
  }
  return TShowFormCommand::Execute(Document, Parameter);
}

// --- PrintDocument ---

TCanExecuteResult TPrintDocumentCommand::CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter*) {
  if (!Document) return R::InvalidParameter;
  if (!FDocumentPrinter->CanPrint()) return R::NotSupported;
  TDocumentData* data = DataOf(Document);
  // Without document data the estimate is 0 bytes. With data, for example 1000 × 800 at 4 bytes
  // per pixel, 3,200,000 bytes must fit in both virtual and physical memory.
  const int64_t bytes = data ? DocumentAlphaBytes(*data) : 0;
  if (!FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes) || !FCheck->IsMemoryOk(TCheckMemory::Physical, bytes))
    return R::OutOfMemory;
  return R::Ok;
}

bool TPrintDocumentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter*) {
  if (!Document) return false;
  // The progress window stays up, with 0 steps, until Print returns or throws.
  TProgressScope progress(*FProgress, *FLocalization, "Printing document", 0);
  return FDocumentPrinter->Print(Document);
}

}  // namespace velvorin
