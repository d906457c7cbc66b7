/*
 * Drives one update library instance through a check or an installation. Each public call first
 * initializes the library lazily: it makes a private temp folder, calls Initialize and registers
 * the start callback. It then brings the welcome-messages module up to date silently before asking
 * about the program module. PerformUpdate goes on to fetch the changelog, ask for confirmation,
 * download and install, and reports the check, download and install steps through RunStep. The
 * destructor clears the callback and finalizes only after a successful Initialize.
 */
#include "services/update/ProductUpdaterClient.h"

#include <filesystem>

#include "services/Log.h"
#include "services/update/ProductUpdaterConfiguration.h"

namespace velvorin {

using Log = TLog<TProductUpdaterClient>;

// A null Library binds a new TKVRLibrary, so production code passes only the configuration.
TProductUpdaterClient::TProductUpdaterClient(update::TKVRClient4DConfiguration Configuration,
                                             std::shared_ptr<IKVRClient4D> Library)
    : FConfiguration(std::move(Configuration)),
      FLibrary(Library ? std::move(Library) : std::make_shared<TKVRLibrary>()) {}

TProductUpdaterClient::~TProductUpdaterClient() {
  // A client whose Initialize failed or never ran makes no cleanup calls into the library.
  if (!FInitialized) return;
  FLibrary->SetCallback(nullptr);
  FLibrary->Finalize();
}

void TProductUpdaterClient::EnsureInitialized() {
  // FInitialized stays false after a failed Initialize, so the next public call tries again, for
  // example once the library file appears.
  if (FInitialized) return;
  // An empty TempFolder is left to the library; the owner-only mode is set only on a folder
  // created here, never on one that already existed.
  if (!FConfiguration.TempFolder.empty() && !std::filesystem::exists(FConfiguration.TempFolder)) {
    std::filesystem::create_directories(FConfiguration.TempFolder);
    // Downloads are private to this user.
    std::filesystem::permissions(FConfiguration.TempFolder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
  }
  FInitialized = !HasError(FLibrary->Initialize(FConfiguration));
  if (FInitialized) FLibrary->SetCallback(std::make_shared<TProductUpdaterCallback>());
}

// These four wrappers only log and hand the library's answer back unchanged.
TKVRResultOrError<bool> TProductUpdaterClient::HasUpdate(const std::string& Name) {
  const auto r = FLibrary->HasUpdate(Name);
  if (HasError(r)) Log::Verbose("KVR check result for %s: %s", Name, ErrorName(r.Error));
  else Log::Verbose("Check for %s result: %s", Name, r.Result ? "True" : "False");
  return r;
}

TKVRResultOrError<std::string> TProductUpdaterClient::GetChangelog(const std::string& Name) {
  const auto r = FLibrary->GetChangelog(Name);
  if (HasError(r)) Log::Verbose("KVR changelog result for %s: %s", Name, ErrorName(r.Error));
  else Log::Verbose("Changelog for %s result: %s", Name, r.Result);
  return r;
}

TKVRResultOrError<bool> TProductUpdaterClient::GetUpdate(const std::string& Name) {
  const auto r = FLibrary->GetUpdate(Name);
  if (HasError(r)) Log::Verbose("KVR download result for %s: %s", Name, ErrorName(r.Error));
  else Log::Verbose("Download for %s result: %s", Name, r.Result ? "True" : "False");
  return r;
}

TKVRResultOrError<TKVRUpdateResult> TProductUpdaterClient::InstallUpdate(const std::string& Name) {
  const auto r = FLibrary->InstallUpdate(Name);
  if (HasError(r)) Log::Verbose("KVR installation result for %s: %s", Name, ErrorName(r.Error));
  else Log::Verbose("Installation for %s result: %s", Name, UpdateResultName(r.Result));
  return r;
}

template <class TOperation>
auto TProductUpdaterClient::RunStep(TOperation Operation, TProgressStep Step, const TProgressProc& ProgressProc) {
  if (ProgressProc) ProgressProc(Step, true);
  struct TEnd {
    const TProgressProc& Proc;
    TProgressStep Step;
    ~TEnd() {
      if (Proc) Proc(Step, false);
    }
  } end{ProgressProc, Step};
  return Operation();
}

void TProductUpdaterClient::UpdateWelcomeMessages() {
  // The welcome messages go on only while each step answers true; their installation result is
  // ignored and never stops the program check.
  if (!IsResult(HasUpdate(WelcomeMessagesModuleName), true)) return;
  if (!IsResult(GetUpdate(WelcomeMessagesModuleName), true)) return;
  InstallUpdate(WelcomeMessagesModuleName);
}

TKVRResultOrError<bool> TProductUpdaterClient::UpdateAvailable() {
  EnsureInitialized();
  UpdateWelcomeMessages();
  return HasUpdate(ProgramModuleName);
}

TKVRResultOrError<TKVRUpdateResult> TProductUpdaterClient::PerformUpdate(const TConfirmationFunc& ConfirmationFunc,
                                                                         const TProgressProc& ProgressProc) {
  EnsureInitialized();
  UpdateWelcomeMessages();
  // The changelog fetch and the confirmation run outside any step, so a declined update reports
  // only the start and end of Checking.
  const auto check = RunStep([&] { return HasUpdate(ProgramModuleName); }, TProgressStep::Checking, ProgressProc);
  if (HasError(check)) return FromError(check.Error);
  if (!IsResult(check, true)) return FromResult(TKVRUpdateResult::NothingToDo);
  // A failed changelog fetch still asks for confirmation, with empty text.
  const std::string changelog = ResultOrDefault(GetChangelog(ProgramModuleName), "");
  // An empty ConfirmationFunc installs without asking.
  if (ConfirmationFunc && !ConfirmationFunc(changelog)) return FromResult(TKVRUpdateResult::Cancelled);
  const auto download = RunStep([&] { return GetUpdate(ProgramModuleName); }, TProgressStep::Downloading, ProgressProc);
  // A download that answers false without an error returns FromError(NoError), which the tests see
  // as NothingToDo with NoError.
  if (HasError(download) || !IsResult(download, true)) return FromError(download.Error);
  FWatchdog.Start();
  const auto install = RunStep([&] { return InstallUpdate(ProgramModuleName); }, TProgressStep::Installing, ProgressProc);
  // After a successful installation the watchdog stays started.
  if (HasError(install)) FWatchdog.Cancel();
  return install;
}

}  // namespace velvorin
