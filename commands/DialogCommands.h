/*
 * Declares the commands that show a window, open a web address or run the update check, each
 * taking the services its TInject list names. TShowFormCommand holds one form access object and
 * calls Show on it on every Execute. About, Preferences, keyboard shortcuts editor, pen
 * calibration, file information and system information are all instantiations of it, and each
 * overrides at most one method. TShowWebsiteCommand turns a site choice or a custom address into
 * an address through WebsiteAddress and WebsiteLanguage. TCheckForUpdatesCommand keeps its install
 * result and a terminate flag, which the caller reads after Execute.
 */
#pragma once
// The commands that open a window, a web page or the updater rather than change a
// document: none is recorded, none leaves an undo step.
#include <memory>
#include <string>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/ProductUpdater.h"
#include "services/update/ProductUpdaterConfiguration.h"
#include "ui/dialogs/interfaces/DocumentPrinter.h"
#include "ui/dialogs/interfaces/Forms.h"
#include "workspace/interfaces/Progress.h"
#include "ui/mainwindow/interfaces/SystemInformationForm.h"

namespace velvorin {

// The site a parameter points at. Custom is the only one that uses FCustomUrl instead of a site
// template.
enum class TShowWebsiteSite : uint8_t { OnlineHelp, Support, Custom, Privacy, BetaPortal };

class TShowWebsiteCommandParameter : public TCommandParameter {
 public:
  // Picks a site by itself, so FCustomUrl stays empty.
  explicit TShowWebsiteCommandParameter(TShowWebsiteSite Site) : FSite(Site) {}
  // Passing an address always sets FSite to Custom, so the two fields agree when built this way.
  explicit TShowWebsiteCommandParameter(std::string Url) : FSite(TShowWebsiteSite::Custom), FCustomUrl(std::move(Url)) {}
  TShowWebsiteSite FSite;
  std::string FCustomUrl;
};

// The address a site opens for a language code ("de" or "en"): every "%s" of the
// site's template becomes the code, taken literally (a custom address is never a
// format). Empty for an address other than https or mailto.
std::string WebsiteAddress(const TShowWebsiteCommandParameter& Parameter, const std::string& LanguageCode);
// "de" for the German-speaking locales, "en" otherwise.
std::string WebsiteLanguage(int32_t LanguageCode);

class TShowWebsiteCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<ILocalization>;
  explicit TShowWebsiteCommand(std::shared_ptr<ILocalization> Localization) : FLocalization(std::move(Localization)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  // Nothing to refresh, because opening a page changes no document.
  void Update(std::shared_ptr<IDocument>&) override {}

 private:
  std::shared_ptr<ILocalization> FLocalization;
};

// Runs the updater. After Execute, InstallResult and TerminateApp report the outcome, starting as
// NoUpdate and false.
class TCheckForUpdatesCommand : public ICommand {
 public:
  using TInject =
      velvorin::TInject<IProductUpdater, IDialogs, IProgress, ILocalization, IProductUpdaterConfiguration>;
  TCheckForUpdatesCommand(std::shared_ptr<IProductUpdater> Updater, std::shared_ptr<IDialogs> Dialogs,
                          std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                          std::shared_ptr<IProductUpdaterConfiguration> Configuration)
      : FUpdater(std::move(Updater)), FDialogs(std::move(Dialogs)), FProgress(std::move(Progress)),
        FLocalization(std::move(Localization)), FConfiguration(std::move(Configuration)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;
  // Holds NoUpdate until Execute stores another outcome in FInstallResult.
  TProductUpdaterInstallResult InstallResult() const { return FInstallResult; }
  // Starts false. The caller reads it after Execute to decide whether the application should end.
  bool TerminateApp() const { return FTerminateApp; }
  // Whether the installer started (tests replace the wait).
  std::function<bool()> FInstallerReady;

 private:
  void Tell(const char* Message, TMsgDlgType Type);

  std::shared_ptr<IProductUpdater> FUpdater;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IProductUpdaterConfiguration> FConfiguration;
  TProductUpdaterInstallResult FInstallResult = TProductUpdaterInstallResult::NoUpdate;
  bool FTerminateApp = false;
};

// A command that only shows one window through its access object.
template <class TForm>
class TShowFormCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<TForm>;
  explicit TShowFormCommand(std::shared_ptr<TForm> Form) : FForm(std::move(Form)) {}
  // Showing a window needs neither a document nor a parameter, so both are ignored and the answer
  // is always Ok.
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>&, TCommandParameter*) override {
    return TCanExecuteResult::Ok;
  }
  // Show is called on every run, and the run always counts as done. The window's own outcome is
  // not reported back.
  bool Execute(const std::shared_ptr<IDocument>&, TCommandParameter*) override {
    FForm->Show();
    return true;
  }
  // No document changed, so nothing is refreshed.
  void Update(std::shared_ptr<IDocument>&) override {}

 protected:
  // Protected so that a derived command, such as the system information one, can reach the form
  // from its own Execute.
  std::shared_ptr<TForm> FForm;
};

// Each of these inherits the form-holding constructor, so the injector supplies the single form
// interface named in the template argument.
class TShowAboutCommand : public TShowFormCommand<IAboutForm> {
 public:
  using TShowFormCommand::TShowFormCommand;
};
class TShowPreferencesCommand : public TShowFormCommand<IPreferencesForm> {
 public:
  using TShowFormCommand::TShowFormCommand;
};
class TShowKeyboardShortcutsEditorCommand : public TShowFormCommand<IKeyboardShortcutsEditorForm> {
 public:
  using TShowFormCommand::TShowFormCommand;
};
class TShowPenCalibrationCommand : public TShowFormCommand<IPenCalibrationForm> {
 public:
  using TShowFormCommand::TShowFormCommand;
};

class TShowFileInformationCommand : public TShowFormCommand<IFileInformationForm> {
 public:
  using TShowFormCommand::TShowFormCommand;
  // The only form command here with its own CanExecute, so this window is the one that can be
  // refused. Execute still just shows the form.
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
};

// The system information window. With the developer setting (the environment variable
// VELVORIN_DEVELOPER=1), holding Ctrl raises a test exception instead, to try the
// error reporting.
class TShowSystemInformationCommand : public TShowFormCommand<ISystemInformationForm> {
 public:
  using TShowFormCommand::TShowFormCommand;
  // Overrides Execute only. CanExecute stays the base's unconditional Ok.
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
};

class TPrintDocumentCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IDocumentPrinter, IProgress, ICheck, ILocalization>;
  TPrintDocumentCommand(std::shared_ptr<IDocumentPrinter> DocumentPrinter, std::shared_ptr<IProgress> Progress,
                        std::shared_ptr<ICheck> Check, std::shared_ptr<ILocalization> Localization)
      : FDocumentPrinter(std::move(DocumentPrinter)), FProgress(std::move(Progress)), FCheck(std::move(Check)),
        FLocalization(std::move(Localization)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  // Printing leaves the document unchanged, so Update has nothing to refresh.
  void Update(std::shared_ptr<IDocument>&) override {}

 private:
  std::shared_ptr<IDocumentPrinter> FDocumentPrinter;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
