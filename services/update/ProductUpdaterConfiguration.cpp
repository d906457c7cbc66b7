/*
 * Fills the update library's configuration from the environment, the preferences and the language
 * each time Get runs. Get has side effects: it creates the shared data folder and rotates the
 * update logs, so every call hands out an Update.log path with no file behind it yet.
 */
#include "services/update/ProductUpdaterConfiguration.h"

#include <cstdlib>
#include <filesystem>

#include "platform/AsciiText.h"
#include "platform/EnumNames.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "services/interfaces/ProductUpdater.h"

namespace velvorin {

namespace fs = std::filesystem;

namespace {

// 1 gives Update.log, 3 gives Update03.log.
std::string LogName(const std::string& Folder, int N) {
  return Folder + (N == 1 ? "Update.log" : Format("Update%.2d.log", N));
}

std::string WithDelimiter(std::string Folder) {
  // An empty folder stays empty rather than becoming the root.
  if (!Folder.empty() && Folder.back() != '/') Folder += '/';
  return Folder;
}

bool PreferenceOn(IPreferences& Preferences, TPreferencesEntry Entry) {
  // A missing or non-boolean value counts as off.
  const TValue value = Preferences.GetValue(Entry);
  return IsBoolean(value) && std::get<bool>(value);
}

}  // namespace

bool IsGermanLanguageCode(int32_t Code) {
  return Code == 1031 || Code == 2055 || Code == 3079 || Code == 4103 || Code == 5127;
}

std::string UpdateUserAgent() { return "Velvorin/" + GetVersion() + " (Linux)"; }

void RotateLogFiles(const std::string& Folder) {
  const std::string folder = WithDelimiter(Folder);
  // Going from the oldest down frees each target before it is used: 4 is deleted, then 3 moves to
  // 4, 2 to 3 and 1 to 2; with only Update.log and Update03.log present, 03 becomes 04 and
  // Update.log becomes 02.
  for (int n = 4; n >= 1; --n) {
    const std::string name = LogName(folder, n);
    if (!fs::exists(name)) continue;
    if (n == 4) {
      fs::remove(name);
      continue;
    }
    const std::string next = LogName(folder, n + 1);
    if (fs::exists(next)) fs::remove(next);
    fs::rename(name, next);
  }
}

std::string GetUpdateLogFileName() {
  const std::string folder = WithDelimiter(GetSharedDataFolder());
  // The folder must exist before rotating and before the library writes its log there.
  fs::create_directories(folder);
  RotateLogFiles(folder);
  return folder + "Update.log";
}

std::string TProductUpdaterConfiguration::InstallerArguments(bool Verbose) const {
  std::string args =
      "/SILENT /SUPPRESSMSGBOXES /NOCANCEL /NORESTART /NORESTARTAPPLICATIONS /NOCLOSEAPPLICATIONS "
      "/NOFORCECLOSEAPPLICATIONS /UPDATE=1";
  args += Format(" /LANG=%s", IsGermanLanguageCode(FLocalization->LanguageCode()) ? "german" : "english");
  if (Verbose) args += Format(" /LOG=\"%s\"", WithDelimiter(GetSharedDataFolder()) + "Setup.log");
  return args;
}

update::TKVRClient4DConfiguration TProductUpdaterConfiguration::Get() {
  using Log = TLog<TProductUpdaterConfiguration>;
  update::TKVRClient4DConfiguration c;
  const char* server = std::getenv("VELVORIN_UPDATE_SERVER");
  // An empty variable counts as unset.
  c.UpdateUrl = server && *server ? server : DefaultUpdateServer;
  c.IndexFile = "index.dat";

  const TValue channelValue = FPreferences->GetValue(TPreferencesEntry::UpdateChannel);
  const std::string channelText = IsString(channelValue) ? std::get<std::string>(channelValue) : std::string();
  // Names that are no channel fall back to Release: the tests turn BETA into beta but Stable into
  // release.
  const auto channel = EnumFromNameDef(channelText, TProductUpdaterChannel::Release);
  c.UpdateChannel = AsciiLowerCase(EnumName(channel));
  Log::Verbose("Configuration.Channel: %s", c.UpdateChannel);

  c.CurrentVersion = GetVersion();
  c.TempFolder = WithDelimiter(GetSharedDataFolder()) + "Temp";
  const bool verbose = PreferenceOn(*FPreferences, TPreferencesEntry::UpdateVerbose);
  // Tests rely on this order: {args} first, {app} second.
  c.EnvVariables = {{"{args}", InstallerArguments(verbose)},
                    {"{app}", GetProgramFolder()},
                    {"{appdata}", GetUserDataFolder()},
                    {"{public}", GetSharedDataFolder()}};
  for (const auto& [name, value] : c.EnvVariables) Log::Verbose("Configuration.EnvVariables: %s=%s", name, value);
  c.RetentionPolicy = update::TKVRRetentionPolicy::None;
  c.ExecutionMode = update::TKVRExecutionMode::Regular;
  c.LogLevel = verbose ? update::TKVRLogLevel::Debug : update::TKVRLogLevel::Default;
  Log::Verbose("Configuration.LogLevel: %s", verbose ? "Debug" : "Default");
  // Rotating here moves the previous run's Update.log to Update02.log.
  c.LogFile = GetUpdateLogFileName();
  Log::Verbose("Configuration.LogFile: %s", c.LogFile);
  c.HttpOptions.Include(update::TKVRHttpOption::FollowRedirect);
  c.HttpUserAgentString = UpdateUserAgent();
  Log::Verbose("Configuration.UserAgentString: %s", c.HttpUserAgentString);
  c.HttpHeader.clear();
  return c;
}

}  // namespace velvorin
