/*
 * Turns an error code into a message the user sees, and can optionally end the process afterwards.
 * The ShowError overloads all lead to ShowMessage. ShowMessage picks the code's English template,
 * translates it when a localization service exists, fills it with FormatErrorMessage, adds a
 * detail text, logs it, and chooses a surface. On the extended path, ShowWithReport shows the
 * error window with a report built from the untranslated text. Otherwise Show uses the dialogs
 * service or, failing that, the plain error box. Every service is looked up in the container at
 * call time, so the handler also works early in start-up or late in shut-down.
 */
#include "services/errors/ErrorHandler.h"

#include <array>
#include <cstdlib>
#include <exception>

#include "services/Application.h"
#include "services/Log.h"
#include "services/errors/ErrorReportData.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorReport.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "ui/mainwindow/interfaces/FatalErrorForm.h"

namespace velvorin {

namespace {

using Log = TLog<TErrorHandler>;

const std::string Unknown = "An unknown error has occurred (Error: %d).";

// Indexed by the numeric value of TErrorCode, so the entries must stay in the enum's order. The
// generic entries contain "%d", which is filled with the code's own number.
const std::array<std::string, 31>& Templates() {
  static const std::array<std::string, 31> templates = {
      Unknown,  // Startup
      Unknown,  // StartupPreInit
      Unknown,  // StartupDefaultInit
      Unknown,  // StartupTesselInit
      Unknown,  // StartupUserInterfaceInit
      Unknown,  // Shutdown
      Unknown,  // ExecuteCommand
      Unknown,  // UnhandledException
      Unknown,  // MainFormInit
      Unknown,  // MainFormRelease
      "An unknown error has occurred while performing the current command.",
      Unknown,  // StartupPluginInit
      Unknown,  // StartupSession
      Unknown,  // ShutdownDefaultRelease
      Unknown,  // ShutdownPluginRelease
      Unknown,  // ShutdownSessionRelease
      Unknown,  // StartupShowMainForm
      "Cannot read the file \"%s\".",
      Unknown,  // StartupToolsInit
      Unknown,  // StartupPresetsInit
      Unknown,  // ShutdownPresetsRelease
      Unknown,  // StartupShowWelcome
      Unknown,  // StartupPostInit
      Unknown,  // StartupPaintCoreInit
      Unknown,  // ShutdownPostRelease
      "Cannot create or modify the file \"%s\".",
      Unknown,  // StartupFontsInit
      Unknown,  // StartupDevicesInit
      Unknown,  // ShutdownDevicesRelease
      Unknown,  // ShutdownPreRelease
      Unknown,  // StartupEnvironmentInit
  };
  return templates;
}

// What the exception being handled says, for errors shown from a handler.
std::string CurrentExceptionText() {
  // Outside a catch block there is no current exception and the text is empty. An exception not
  // derived from std::exception also gives an empty text.
  const std::exception_ptr error = std::current_exception();
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return {};
}

}  // namespace

// A code past the end of the table falls back to the generic text, so a newly added code still
// gets a message.
const std::string& ErrorCodeTemplate(TErrorCode Code) {
  const auto index = static_cast<size_t>(Code);
  return index < Templates().size() ? Templates()[index] : Unknown;
}

// Example: "Cannot read the file \"%s\"." with the args {17} gives the integer's text in the
// quotes and reports Fitted false. With no args at all, the quotes stay empty, also with Fitted
// false.
std::string FormatErrorMessage(const std::string& Templ, const TErrorArgs& Args,
                               bool* Fitted) {
  std::string result;
  bool allFitted = true;
  size_t next = 0;
  for (size_t i = 0; i < Templ.size(); ++i) {
    const char c = Templ[i];
    // A single '%' at the very end has no placeholder letter after it and is copied as it stands.
    if (c != '%' || i + 1 >= Templ.size()) {
      result += c;
      continue;
    }
    const char kind = Templ[++i];
    if (kind == '%') {
      result += '%';
    } else if (kind == 'd' || kind == 's') {
      if (next >= Args.size()) {
        allFitted = false;  // nothing to put there: leave the gap
        continue;
      }
      const TValue& arg = Args[next++];
      if ((kind == 'd' && !IsInteger(arg)) || (kind == 's' && !IsString(arg))) allFitted = false;
      result += ValueText(arg);
    } else {
      allFitted = false;  // not a placeholder of ours: keep it as written
      result += '%';
      result += kind;
    }
  }
  if (Fitted) *Fitted = allFitted;
  return result;
}

TErrorHandler::TErrorHandler(std::shared_ptr<TContainer> Container)
    : FContainer(std::move(Container)) {}

void TErrorHandler::ShowError(TErrorCode ErrorCode) { ShowError(ErrorCode, false); }

void TErrorHandler::ShowError(TErrorCode ErrorCode, bool CloseApplication) {
  // The code's own number is the only argument, which fills the "%d" of the generic template.
  // Templates that expect "%s" still show, with Fitted false.
  ShowError(ErrorCode, TErrorArgs{static_cast<int32_t>(ErrorCode)});
  if (CloseApplication) {
    // At once and without shut-down steps or saves, but never reported as success.
    std::_Exit(ExitCodeClosedOnError);
  }
}

void TErrorHandler::ShowError(TErrorCode ErrorCode, bool CloseApplication, const std::string& Detail) {
  ShowMessage(ErrorCode, TErrorArgs{static_cast<int32_t>(ErrorCode)}, Detail);
  if (CloseApplication) std::_Exit(ExitCodeClosedOnError);
}

void TErrorHandler::ShowError(TErrorCode ErrorCode, const TErrorArgs& Args) { ShowMessage(ErrorCode, Args, {}); }

void TErrorHandler::ShowMessage(TErrorCode ErrorCode, const TErrorArgs& Args, const std::string& Detail) {
  try {
    // Called from a handler without a detail, the box still says what failed.
    const std::string detail = Detail.empty() ? CurrentExceptionText() : Detail;
    const std::string& templ = ErrorCodeTemplate(ErrorCode);
    std::string text = templ;
    if (FContainer->IsRegistered<ILocalization>())
      text = FContainer->Resolve<ILocalization>()->TranslateText(templ);
    bool fitted = true;
    // The translated text is what the user sees. If the translation drops or reorders
    // placeholders, only the log notes it.
    std::string message = FormatErrorMessage(text, Args, &fitted);
    if (!detail.empty()) message += "\n\n" + detail;
    if (!fitted) {
      // Shown all the same: a message with a gap beats no message at all.
      Log::Error("ShowError: the arguments do not fit \"%s\"", templ);
    }
    Log::Error(message);
    // The report gets the untranslated template filled with the same args and detail, while the
    // window shows the translated message.
    if (UsesExtendedPath(ErrorCode))
      ShowWithReport(message, FormatErrorMessage(templ, Args) + (detail.empty() ? "" : "\n\n" + detail));
    else Show(message);
  } catch (const std::exception& e) {
    Log::Error(e, "ShowError");
  }
}

bool TErrorHandler::UsesExtendedPath(TErrorCode ErrorCode) {
  if (ErrorCode == TErrorCode::UnhandledException || !FContainer->IsRegistered<IPreferences>()) return true;
  return FContainer->Resolve<IPreferences>()->GetValueAs<bool>(TPreferencesEntry::ExtendedErrorReporting, false);
}

// The report carries the English text whatever the user's language.
void TErrorHandler::ShowWithReport(const std::string& Message, const std::string& ReportMessage) {
  // Without a report service, Create(Msg) gives a report with no lists, so the window shows only
  // the message.
  TErrorReportData report = FContainer->IsRegistered<IErrorReport>()
                                ? FContainer->Resolve<IErrorReport>()->Generate(ReportMessage)
                                : TErrorReportData::Create(ReportMessage);
  try {
    if (FContainer->IsRegistered<IFatalErrorForm>()) FContainer->Resolve<IFatalErrorForm>()->Show(Message, report);
    else Show(Message);
  } catch (...) {
    // Clearing before rethrowing removes the screenshot file even when the window fails. The
    // exception then reaches ShowMessage's catch, if it derives from std::exception.
    report.Clear();
    throw;
  }
  // Also deletes the screenshot file.
  report.Clear();
}

void TErrorHandler::Show(const std::string& Message) {
  // With neither service registered nothing appears on screen, but the message has already been
  // logged by ShowMessage.
  if (FContainer->IsRegistered<IDialogs>()) {
    FContainer->Resolve<IDialogs>()->MessageBox(Message, TMsgDlgType::Error, {TMsgDlgBtn::OK});
  } else if (FContainer->IsRegistered<IErrorBox>()) {
    FContainer->Resolve<IErrorBox>()->ShowErrorMessage(Message);
  }
}

}  // namespace velvorin
