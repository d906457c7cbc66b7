/*
 * Turns an error code into a message and shows it. ErrorCodeTemplate picks a template, ShowError
 * translates it when a localization is registered, fills %d and %s from the arguments through
 * FormatErrorMessage and logs the result. It then shows either a plain error box or, for unhandled
 * exceptions and when extended reporting is on, an error report in the fatal-error form. Every
 * service is looked up in the container at the moment of use, so each step falls back to whatever
 * is registered then.
 */
#include "services/ErrorHandler.h"

#include <array>
#include <cstdlib>
#include <exception>

#include "services/Application.h"
#include "services/ErrorReportData.h"
#include "services/Log.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorReport.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "ui/mainwindow/interfaces/FatalErrorForm.h"

namespace velvorin {

namespace {

using Log = TLog<TErrorHandler>;

// Shared by most codes; its %d receives the numeric code when ShowError(code, bool) passes it.
const std::string Unknown = "An unknown error has occurred (Error: %d).";

const std::array<std::string, 31>& Templates() {
  // Indexed by the numeric value of TErrorCode, so the entries must stay in enum order; the only
  // specific texts sit at slots 10, 17 and 25.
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

std::string ValueText(const TValue& value) {
  if (IsString(value)) return std::get<std::string>(value);
  if (IsInteger(value)) return std::to_string(std::get<int32_t>(value));
  // Booleans print as True or False, and any other kind of value yields an empty text.
  if (IsBoolean(value)) return std::get<bool>(value) ? "True" : "False";
  return {};
}

}  // namespace

const std::string& ErrorCodeTemplate(TErrorCode code) {
  const auto index = static_cast<size_t>(code);
  // A code past the table's end gets the generic text instead of an out-of-range read.
  return index < Templates().size() ? Templates()[index] : Unknown;
}

std::string FormatErrorMessage(const std::string& templ, const TErrorArgs& args,
                               bool* fitted) {
  std::string result;
  bool allFitted = true;
  size_t next = 0;
  for (size_t i = 0; i < templ.size(); ++i) {
    const char c = templ[i];
    // A lone % at the very end is copied as is, so "50%" stays "50%".
    if (c != '%' || i + 1 >= templ.size()) {
      result += c;
      continue;
    }
    const char kind = templ[++i];
    if (kind == '%') {
      result += '%';
    } else if (kind == 'd' || kind == 's') {
      // For example, the read-file template with no arguments yields the quotes with nothing
      // between them and reports fitted as false.
      if (next >= args.size()) {
        allFitted = false;  // nothing to put there: leave the gap
        continue;
      }
      const TValue& arg = args[next++];
      // A mismatch still inserts the value's text, so %d with a string argument shows the string;
      // only fitted records the mismatch.
      if ((kind == 'd' && !IsInteger(arg)) || (kind == 's' && !IsString(arg))) allFitted = false;
      result += ValueText(arg);
    } else {
      allFitted = false;  // not a placeholder of ours: keep it as written
      result += '%';
      result += kind;
    }
  }
  // Arguments left over after the last placeholder are ignored and do not clear fitted.
  if (fitted) *fitted = allFitted;
  return result;
}

TErrorHandler::TErrorHandler(std::shared_ptr<TContainer> container)
    : FContainer(std::move(container)) {}

void TErrorHandler::ShowError(TErrorCode errorCode) { ShowError(errorCode, false); }

void TErrorHandler::ShowError(TErrorCode errorCode, bool closeApplication) {
  // The code itself is the one argument, so code 7 (UnhandledException) yields "(Error: 7)" in the
  // generic text.
  ShowError(errorCode, TErrorArgs{static_cast<int32_t>(errorCode)});
  if (closeApplication) {
    // At once and without shut-down steps or saves, but never reported as success.
    std::_Exit(ExitCodeClosedOnError);
  }
}

void TErrorHandler::ShowError(TErrorCode errorCode, const TErrorArgs& args) {
  try {
    const std::string& templ = ErrorCodeTemplate(errorCode);
    std::string text = templ;
    // The untranslated templ is kept for the log line about misfits and for the report text.
    if (FContainer->IsRegistered<ILocalization>())
      text = FContainer->Resolve<ILocalization>()->TranslateText(templ);
    bool fitted = true;
    std::string message = FormatErrorMessage(text, args, &fitted);
    if (!fitted) {
      // Shown all the same: a message with a gap beats no message at all.
      Log::Error("ShowError: the arguments do not fit \"%s\"", templ);
    }
    Log::Error(message);
    if (UsesExtendedPath(errorCode)) ShowWithReport(message, FormatErrorMessage(templ, args));
    else Show(message);
  } catch (const std::exception& e) {
    Log::Error(e, "ShowError");
  }
}

bool TErrorHandler::UsesExtendedPath(TErrorCode errorCode) {
  // Unhandled exceptions always take the report path, and so does every code while preferences are
  // not registered.
  if (errorCode == TErrorCode::UnhandledException || !FContainer->IsRegistered<IPreferences>()) return true;
  const TValue value = FContainer->Resolve<IPreferences>()->GetValue(TPreferencesEntry::ExtendedErrorReporting);
  // An entry that is missing or not boolean counts as off.
  return IsBoolean(value) && std::get<bool>(value);
}

// The report carries the English text whatever the user's language.
void TErrorHandler::ShowWithReport(const std::string& message, const std::string& reportMessage) {
  // Without a report service, the report is built by TErrorReportData::Create from the message
  // alone.
  TErrorReportData report = FContainer->IsRegistered<IErrorReport>()
                                ? FContainer->Resolve<IErrorReport>()->Generate(reportMessage)
                                : TErrorReportData::Create(reportMessage);
  try {
    if (FContainer->IsRegistered<IFatalErrorForm>()) FContainer->Resolve<IFatalErrorForm>()->Show(message, report);
    else Show(message);
  } catch (...) {
    report.Clear();
    throw;
  }
  // Also deletes the screenshot file.
  report.Clear();
}

void TErrorHandler::Show(const std::string& message) {
  // Prefers the dialog service and falls back to IErrorBox; with neither registered, the message
  // has only been logged.
  if (FContainer->IsRegistered<IDialogs>()) {
    FContainer->Resolve<IDialogs>()->MessageBox(message, TMsgDlgType::Error, {TMsgDlgBtn::OK});
  } else if (FContainer->IsRegistered<IErrorBox>()) {
    FContainer->Resolve<IErrorBox>()->ShowErrorMessage(message);
  }
}

}  // namespace velvorin
