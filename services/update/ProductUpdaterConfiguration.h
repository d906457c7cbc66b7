#pragma once
// The update library's configuration as the program fills it, and the rotation of
// the update logs in the shared data folder.
#include <string>

#include "platform/Container.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "update/api/Client.h"

namespace velvorin {

// Built-in default of the update server (path: the major version); the environment
// variable VELVORIN_UPDATE_SERVER replaces it for staging servers and tests.
inline constexpr const char* DefaultUpdateServer = "https://updates.velvorin.app/8";
// The catalog names of the program (this platform's build) and of the welcome messages.
inline constexpr const char* ProgramModuleName = "linx64";
inline constexpr const char* WelcomeMessagesModuleName = "wlcmsg";

class IProductUpdaterConfiguration {
 public:
  virtual ~IProductUpdaterConfiguration() = default;
  virtual update::TKVRClient4DConfiguration Get() = 0;
};

class TProductUpdaterConfiguration : public IProductUpdaterConfiguration {
 public:
  using TInject = velvorin::TInject<IPreferences, ILocalization>;
  TProductUpdaterConfiguration(std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ILocalization> Localization)
      : FPreferences(std::move(Preferences)), FLocalization(std::move(Localization)) {}
  update::TKVRClient4DConfiguration Get() override;

 private:
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<ILocalization> FLocalization;
  std::string InstallerArguments(bool Verbose) const;
};

// Update.log, Update02.log .. Update04.log in Folder: the oldest goes, each moves up one.
void RotateLogFiles(const std::string& Folder);
// Creates the shared data folder, rotates, and gives the path of the new "Update.log".
std::string GetUpdateLogFileName();
// German for the locale identifiers of German-speaking regions.
bool IsGermanLanguageCode(int32_t Code);
std::string UpdateUserAgent();

}  // namespace velvorin
