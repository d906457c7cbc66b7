/*
 * Runs the product update: the scheduled and manual checks, the installation, and what they keep
 * between sessions. FBusy, set only through TryEnter, lets one scheduled check or installation run
 * at a time. Each of these creates a new client through FClientFactory from the current
 * configuration. During installation the client calls back into ConfirmationHandler, which shows
 * the changelog and closes the documents, and into ProgressHandler, which drives the progress
 * window. FLastCheck and FAvailable are saved to the session values and read back from them.
 */
#include "services/update/ProductUpdater.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <filesystem>

#include "platform/AsciiText.h"
#include "platform/Thread.h"
#include "services/Application.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "services/interfaces/UpdateAvailableForm.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

namespace fs = std::filesystem;
using Log = TLog<TProductUpdater>;

namespace {

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// SuccessFinalizePending also counts as success, and a value outside the switch maps to Error.
TProductUpdaterInstallResult MapResult(TKVRUpdateResult Result) {
  switch (Result) {
    case TKVRUpdateResult::Success:
    case TKVRUpdateResult::SuccessFinalizePending: return TProductUpdaterInstallResult::Succesful;
    case TKVRUpdateResult::NothingToDo: return TProductUpdaterInstallResult::NoUpdate;
    case TKVRUpdateResult::Cancelled: return TProductUpdaterInstallResult::Cancelled;
  }
  return TProductUpdaterInstallResult::Error;
}

// "Available": a number (non-zero true) or True/False in any case; anything else
// leaves the flag as it was.
std::optional<bool> ParseAvailable(const std::string& Text) {
  int64_t number = 0;
  auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), number);
  // Accepts the "-1" that SaveSession writes, and also any other whole number; "TRUE" and "false"
  // match in any letter case, and "yes" leaves the flag unchanged.
  if (ec == std::errc() && end == Text.data() + Text.size() && !Text.empty()) return number != 0;
  if (SameAsciiText(Text, "true")) return true;
  if (SameAsciiText(Text, "false")) return false;
  return std::nullopt;
}

}  // namespace

// FNow is the clock that CheckScheduled reads. FLastCheck starts at construction, so the first
// scheduled check is due only a day later unless the session sets it.
TProductUpdater::TProductUpdater(std::shared_ptr<IPreferences> Preferences,
                                 std::shared_ptr<IUpdateAvailableForm> UpdateAvailableForm,
                                 std::shared_ptr<IDocuments> Documents,
                                 std::shared_ptr<IProductUpdaterConfiguration> Configuration,
                                 std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization)
    : FNow(NowSeconds),
      FClientFactory(
          [](const update::TKVRClient4DConfiguration& C) { return std::make_unique<TProductUpdaterClient>(C); }),
      FPreferences(std::move(Preferences)),
      FUpdateAvailableForm(std::move(UpdateAvailableForm)),
      FDocuments(std::move(Documents)),
      FConfiguration(std::move(Configuration)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FLastCheck(NowSeconds()) {}

void TProductUpdater::Initialize() {
  // Runs only after an update was installed, which the program learns from the UpdateInstalled
  // switch.
  if (!TApplicationHelper::HasSwitch("UpdateInstalled")) return;
  try {
    Log::Info("Cleaning up update folder");
    const fs::path folder = fs::path(GetSharedDataFolder()) / "Temp";
    // Only regular files directly in the folder are removed; subfolders stay. A missing folder
    // throws and is logged.
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      Log::Verbose("Deleting setup file %s", entry.path().string());
      fs::remove(entry.path());
    }
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to clean-up update folder");
  }
}

bool TProductUpdater::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  try {
    if (auto found = Values->find("LastCheck"); found != Values->end()) {
      // Read back in 64 bits: 32-bit seconds would end in 2038.
      int64_t seconds = 0;
      const std::string& text = found->second;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
      // A value that does not parse becomes 0, which makes the next scheduled check due at once.
      FLastCheck = ec == std::errc() && end == text.data() + text.size() ? seconds : 0;
    }
    if (auto found = Values->find("Available"); found != Values->end())
      if (auto available = ParseAvailable(found->second)) FAvailable = *available;
    return true;
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to read the session");
    return false;
  }
}

bool TProductUpdater::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  (*Values)["LastCheck"] = std::to_string(FLastCheck.load());
  (*Values)["Available"] = FAvailable ? "-1" : "0";
  return true;
}

bool TProductUpdater::TryEnter() {
  int32_t expected = 0;
  // Sets 0 to 1 only when no other check or install is running; a second caller gets false at once
  // and does not wait.
  return FBusy.compare_exchange_strong(expected, 1);
}

bool TProductUpdater::IsProgramFolderWritable() const { return access(GetProgramFolder().c_str(), W_OK) == 0; }

void TProductUpdater::CheckScheduled() {
  if (!TryEnter()) return;
  struct TLeave {
    std::atomic<int32_t>& Busy;
    // The destructor gives FBusy back on every return path below.
    ~TLeave() { --Busy; }
  } leave{FBusy};
  Log::Verbose("Checking scheduled for updates");
  const int64_t now = FNow();
  const bool on = FPreferences->GetValueAs<bool>(TPreferencesEntry::AutomaticUpdate, false);
  // The absolute difference counts a clock set back as elapsed time as well. Only full hours
  // count: 86399 s gives 23 and is skipped, while 86400 s gives 24 and checks.
  const int64_t hours = (now > FLastCheck ? now - FLastCheck : FLastCheck - now) / 3600;
  if (!on || hours <= 23) return;
  if (!IsProgramFolderWritable()) {
    Log::Info("The program folder %s is not writable: updates come from the system's package manager",
                  GetProgramFolder());
    return;
  }
  CheckNow();
  // The time is stored only after a real check; a check that is switched off or blocked leaves the
  // old time, so it stays due.
  FLastCheck = now;
}

void TProductUpdater::CheckNow() {
  Log::Info("Checking for updates...");
  const auto client = FClientFactory(FConfiguration->Get());
  const auto result = client->UpdateAvailable();
  // An error counts as no update available.
  FAvailable = IsResult(result, true);
  Log::Info("Check for updates result: %s", FAvailable ? "True" : "False");
  if (HasError(result)) Log::Warning("KVR result: %s", ErrorName(result.Error));
}

TProductUpdaterInstallResult TProductUpdater::Install() {
  if (!TryEnter()) return TProductUpdaterInstallResult::Error;
  TProductUpdaterInstallResult result = TProductUpdaterInstallResult::Error;
  struct TLeave {
    TProductUpdater& Self;
    TProductUpdaterInstallResult& Result;
    ~TLeave() {
      // The progress window is hidden on every result except success, so after a successful
      // install it stays shown.
      if (Result != TProductUpdaterInstallResult::Succesful) Self.FProgress->Hide();
      --Self.FBusy;
    }
  } leave{*this, result};
  Log::Info("Installing updates...");
  if (!IsProgramFolderWritable()) {
    Log::Warning("The program folder %s is not writable: updates come from the system's package manager",
                     GetProgramFolder());
    return result;
  }
  const auto client = FClientFactory(FConfiguration->Get());
  const auto r = client->PerformUpdate([this](const std::string& C) { return ConfirmationHandler(C); },
                                       [this](TProgressStep S, bool Starting) { ProgressHandler(S, Starting); });
  result = HasError(r) ? TProductUpdaterInstallResult::Error : MapResult(r.Result);
  // Only a cancelled install keeps the update marked as available.
  FAvailable = result == TProductUpdaterInstallResult::Cancelled;
  Log::Info("Installing updates result: %s", EnumName(result));
  if (HasError(r)) Log::Warning("KVR result: %s", ErrorName(r.Error));
  return result;
}

bool TProductUpdater::ConfirmationHandler(const std::string& Changelog) {
  if (!FUpdateAvailableForm->Show(Changelog)) return false;
  bool allClosed = false;
  // The documents are closed through Synchronize, and the answer is read once it returns; if any
  // document stays open, the update is declined.
  Synchronize([&] { allClosed = FDocuments->CloseAll(); });
  return allClosed;
}

void TProductUpdater::ProgressHandler(TProgressStep Step, bool Starting) {
  if (Starting) {
    // The captions are indexed by the step's value, so their order must follow TProgressStep.
    static const char* const captions[] = {"Checking for updates", "Downloading update", "Installing update"};
    FProgress->Show(FLocalization->TranslateText(captions[static_cast<int>(Step)]), 0);
  } else if (Step == TProgressStep::Checking) {
    FProgress->Hide();
  }
}

}  // namespace velvorin
