#pragma once
// Copies the presets of the newest older version found into the current user data
// folder, once, before any library loads. Never overwrites: what exists is left
// alone. Each file and folder is copied under a unique temporary name and renamed
// into place only when complete, so a failed or cut-short copy leaves nothing
// half-made that a later start would take for done, and the old folder is only read.
#include <memory>
#include <string>

#include "platform/Container.h"
#include "presets/interfaces/PresetsMigrator.h"
#include "presets/transfer/PresetsMigratorHelper.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

class TPresetsMigrator : public IPresetsMigrator {
 public:
  using TInject = velvorin::TInject<IPreferences>;
  // The roaming and local application-data folders of the platform.
  explicit TPresetsMigrator(std::shared_ptr<IPreferences> Preferences);
  TPresetsMigrator(std::shared_ptr<IPreferences> Preferences, std::string RoamingFolder, std::string LocalFolder);
  ~TPresetsMigrator() override = default;

  bool Migrate() override;
  // The newest version with a marker file; None when there is none or the test fails.
  TVelvorinVersion FindInstalledVersion();

 protected:
  // Copies one regular file's bytes to a new file; raises on failure.
  virtual void CopyFileContents(const std::string& Source, const std::string& Target);

 private:
  bool HasMarker(TVelvorinVersion Version);
  void MigrateFrom(TVelvorinVersion Version);
  void CopyItem(const std::string& Source, const std::string& Target);
  void CopyFile(const std::string& Source, const std::string& Target);
  void CopyFolder(const std::string& Source, const std::string& Target);
  void CopyFolderContents(const std::string& Source, const std::string& Target);

  std::shared_ptr<IPreferences> FPreferences;
  std::string FRoamingFolder;
  std::string FLocalFolder;
};

}  // namespace velvorin
