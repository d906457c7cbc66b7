/*
 * Migrate runs only while the MigratePresets preference allows it (true when unset). It looks for
 * the newest version that has any marker file under the roaming or local folder, and copies a
 * fixed list of items from that version's roaming folder into the current version's. Temporary
 * copies left by a cut-short run are removed first. An item is copied only when its target is
 * absent, and it is built under a mkstemp or mkdtemp name beside the target, then renamed in
 * without replacing. A failure is logged and ends the migration with false, but items already
 * copied stay.
 */
#include "presets/transfer/PresetsMigrator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Folders.h"
#include "services/Log.h"
#include "services/Preferences.h"

namespace velvorin {

namespace {

namespace fs = std::filesystem;
using Log = TLog<TPresetsMigrator>;

// Half-made copies carry this prefix until they are renamed into place.
constexpr const char* TemporaryPrefix = ".migrating-";

// The base folder a marker is looked up in.
enum class TMarkerRoot { Roaming, Local };

struct TMarker {
  TMarkerRoot Root;
  const char* FileName;
};

// Any one of these under a version's folder counts as that version installed.
constexpr TMarker Markers[] = {
    {TMarkerRoot::Roaming, "Session.xml"},  {TMarkerRoot::Roaming, "Color Set.aco"},
    {TMarkerRoot::Roaming, "Brush Settings"}, {TMarkerRoot::Local, "Plugin Cache"},
    {TMarkerRoot::Local, "Preferences.xml"}, {TMarkerRoot::Roaming, "Plug-In Cache"},
};

struct TCopyItem {
  const char* Source;
  const char* Target;
};

// "Color Set.aco" is itself a marker of the current version: copied first, it would
// end the migration for good even when a later item failed or the start was cut
// short. Copied last, it marks a migration that got through every item.
constexpr TCopyItem Items[] = {
    {"Brushes", "Brushes"},       {"Captured", "Captured"},       {"Color Sets", "Color Sets"},
    {"Custom Shapes", "Custom Shapes"}, {"Gradients", "Gradients"}, {"Imagestamp", "Imagestamps"},
    {"Imagestamps", "Imagestamps"}, {"Papers", "Papers"},          {"Color Set.aco", "Color Set.aco"},
};

// Reads errno, so it must follow the failed call directly; the filesystem_error reaches Migrate's
// catch and is logged there.
[[noreturn]] void RaiseErrno(const std::string& What, const std::string& Path) {
  throw fs::filesystem_error(What, Path, std::error_code(errno, std::generic_category()));
}

// Renames without ever replacing; false when the target exists.
bool RenameNoReplace(const std::string& From, const std::string& To) {
  // RENAME_NOREPLACE makes the existence test and the rename one step; EEXIST means the target is
  // already there.
  if (::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  // EINVAL or ENOSYS mean the kernel or file system lacks the flag; any other errno is a real
  // failure.
  if (errno != EINVAL && errno != ENOSYS) RaiseErrno("Cannot rename", From);
  // File systems without the flag: the check and the rename are not one step, but
  // nothing else writes the user's folder during start-up.
  if (fs::exists(fs::symlink_status(To))) return false;
  if (::rename(From.c_str(), To.c_str()) != 0) RaiseErrno("Cannot rename", From);
  return true;
}

// Temporaries are made beside their targets, and every target lies directly in the target root, so
// this one level covers them. Errors are ignored.
void RemoveLeftovers(const std::string& Folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Folder, ec)) {
    if (entry.path().filename().string().rfind(TemporaryPrefix, 0) == 0) fs::remove_all(entry.path(), ec);
  }
}

}  // namespace

TPresetsMigrator::TPresetsMigrator(std::shared_ptr<IPreferences> Preferences)
    : TPresetsMigrator(std::move(Preferences), UserDataHome(), UserCacheHome()) {}

TPresetsMigrator::TPresetsMigrator(std::shared_ptr<IPreferences> Preferences, std::string RoamingFolder,
                                   std::string LocalFolder)
    : FPreferences(std::move(Preferences)),
      FRoamingFolder(std::move(RoamingFolder)),
      FLocalFolder(std::move(LocalFolder)) {}

bool TPresetsMigrator::HasMarker(TVelvorinVersion Version) {
  const std::string folder = VersionFolder(Version);
  for (const TMarker& marker : Markers) {
    const std::string root = marker.Root == TMarkerRoot::Roaming ? FRoamingFolder : FLocalFolder;
    if (FileExists(PathCombine(PathCombine(root, folder), marker.FileName))) return true;
  }
  return false;
}

// The enum lists releases oldest first, so counting down from All80 finds the newest. An exception
// ends the search with None, which Migrate treats as nothing to do.
TVelvorinVersion TPresetsMigrator::FindInstalledVersion() {
  try {
    for (int v = static_cast<int>(TVelvorinVersion::All80); v >= static_cast<int>(TVelvorinVersion::V10); --v)
      if (HasMarker(static_cast<TVelvorinVersion>(v))) return static_cast<TVelvorinVersion>(v);
  } catch (const std::exception& e) {
    Log::Warning(e, "Cannot look for an installed version");
  }
  return TVelvorinVersion::None;
}

bool TPresetsMigrator::Migrate() {
  if (!FPreferences->GetValueAs<bool>(TPreferencesEntry::MigratePresets, true)) return false;
  const TVelvorinVersion installed = FindInstalledVersion();
  Log::Info("Current: %s", EnumName(TVelvorinVersion::All80));
  Log::Info("Installed: %s", EnumName(installed));
  // All80 means the current marker exists. Since "Color Set.aco" is copied last, that includes a
  // finished migration.
  if (installed == TVelvorinVersion::None || installed == TVelvorinVersion::All80) return false;
  try {
    MigrateFrom(installed);
    return true;
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to migrate presets");
    return false;
  }
}

void TPresetsMigrator::MigrateFrom(TVelvorinVersion Version) {
  Log::Info("Migrating presets from %s", EnumName(Version));
  const std::string sourceRoot = PathCombine(FRoamingFolder, VersionFolder(Version));
  const std::string targetRoot = PathCombine(FRoamingFolder, VersionFolder(TVelvorinVersion::All80));
  // Made first so that RemoveLeftovers and the temporary names have a folder.
  fs::create_directories(targetRoot);
  RemoveLeftovers(targetRoot);
  // "Imagestamp" and "Imagestamps" both target "Imagestamps". If both exist, the older name is
  // copied and the second is skipped.
  for (const TCopyItem& item : Items)
    CopyItem(PathCombine(sourceRoot, item.Source), PathCombine(targetRoot, item.Target));
}

// The source is copied only when it exists and the target does not; a missing source or existing
// target leaves the item alone.
void TPresetsMigrator::CopyItem(const std::string& Source, const std::string& Target) {
  fs::create_directories(ExtractFileDir(Target));
  if (FileExists(Source) && !FileExists(Target)) {
    Log::Info("Copying file %s to %s", Source, Target);
    CopyFile(Source, Target);
  } else if (DirectoryExists(Source) && !DirectoryExists(Target)) {
    Log::Info("Copying folder %s to %s", Source, Target);
    CopyFolder(Source, Target);
  }
}

void TPresetsMigrator::CopyFileContents(const std::string& Source, const std::string& Target) {
  // The temporary file already exists, made empty by mkstemp, so copy_file needs
  // overwrite_existing.
  fs::copy_file(Source, Target, fs::copy_options::overwrite_existing);
}

void TPresetsMigrator::CopyFile(const std::string& Source, const std::string& Target) {
  // mkstemp and mkdtemp replace the "XXXXXX" in place, hence the writable string.
  std::string temporary = PathCombine(ExtractFileDir(Target), std::string(TemporaryPrefix) + "XXXXXX");
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) RaiseErrno("Cannot make a temporary file", temporary);
  ::close(fd);
  try {
    CopyFileContents(Source, temporary);
    // If the target appeared in the meantime, the copy is dropped and the target kept.
    if (!RenameNoReplace(temporary, Target)) fs::remove(temporary);
  } catch (...) {
    std::error_code ec;
    fs::remove(temporary, ec);
    throw;
  }
}

void TPresetsMigrator::CopyFolder(const std::string& Source, const std::string& Target) {
  std::string temporary = PathCombine(ExtractFileDir(Target), std::string(TemporaryPrefix) + "XXXXXX");
  if (!::mkdtemp(temporary.data())) RaiseErrno("Cannot make a temporary folder", temporary);
  try {
    CopyFolderContents(Source, temporary);
    ::chmod(temporary.c_str(), 0755);  // mkdtemp made it private
    if (!RenameNoReplace(temporary, Target)) fs::remove_all(temporary);
  } catch (...) {
    std::error_code ec;
    fs::remove_all(temporary, ec);
    throw;
  }
}

// Folders are made and entered, regular files copied, and links, devices and the like skipped.
// Errors propagate to CopyFolder, which removes the half-made folder.
void TPresetsMigrator::CopyFolderContents(const std::string& Source, const std::string& Target) {
  for (const auto& entry : fs::directory_iterator(Source)) {
    const std::string target = PathCombine(Target, entry.path().filename().string());
    // Links are not followed: the copy stays within the old folder.
    const fs::file_status status = entry.symlink_status();
    if (fs::is_directory(status)) {
      fs::create_directory(target);
      CopyFolderContents(entry.path().string(), target);
    } else if (fs::is_regular_file(status)) {
      // Goes through the virtual CopyFileContents, so an override covers files inside folders too.
      CopyFileContents(entry.path().string(), target);
    }
  }
}

}  // namespace velvorin
