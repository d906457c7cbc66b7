/*
 * Startup step that prepares the Tessel memory manager. It picks the temp folder from the
 * preferences and deletes leftover swap files of this user there. It then gives the manager a
 * random swap name, the folder, a memory percentage and an allocator before calling Initialize,
 * and finally sets up the impasto globals. Any failure raised by Run is reported through
 * RunStartup.
 */
#include "services/TesselInit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/Folders.h"
#include "platform/Format.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "services/Preferences.h"
#include "tessel/Configuration.h"
#include "tessel/Impasto.h"

namespace velvorin {

using Log = TLog<TStartupShutdownTesselInitTask>;

namespace {

constexpr char SwapPrefix[] = "Velvorin ";
constexpr char SwapSuffix[] = ".tmp";

// One or more decimal digits from pos; returns the position after them or npos.
size_t SkipDigits(const std::string& text, size_t pos) {
  const size_t start = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  return pos == start ? std::string::npos : pos;
}

int32_t RandomSwapNumber() {
  std::random_device device;
  std::mt19937 generator(device());
  return std::uniform_int_distribution<int32_t>(0, 0x7FFFFFFE - 1)(generator);
}

}  // namespace

TStartupShutdownTesselInitTask::TStartupShutdownTesselInitTask(
    std::shared_ptr<IMessenger> messenger, std::shared_ptr<IErrorHandler> errorHandler,
    std::shared_ptr<IPreferences> preferences, std::shared_ptr<TTesselMemoryManager> memoryManager)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FMemoryManager(std::move(memoryManager)) {}

std::string TStartupShutdownTesselInitTask::SwapBaseName(int32_t number) {
  return Format("%s %d", "Velvorin", number);
}

// Accepts only "Velvorin <digits>-<digits>.tmp". For "Velvorin 12-3.tmp" the middle "12-3" has
// digits up to position 2, a dash there, and digits from 3 to its end at 4, so it matches.
// "Velvorin -3.tmp" and "Velvorin 12.tmp" do not match.
bool TStartupShutdownTesselInitTask::IsSwapFileName(const std::string& name) {
  const size_t prefix = sizeof SwapPrefix - 1, suffix = sizeof SwapSuffix - 1;
  if (name.size() <= prefix + suffix || name.compare(0, prefix, SwapPrefix) != 0 ||
      name.compare(name.size() - suffix, suffix, SwapSuffix) != 0)
    return false;
  const std::string middle = name.substr(prefix, name.size() - prefix - suffix);
  const size_t dash = SkipDigits(middle, 0);
  if (dash == std::string::npos || dash >= middle.size() || middle[dash] != '-') return false;
  return SkipDigits(middle, dash + 1) == middle.size();
}

void TStartupShutdownTesselInitTask::DeleteStaleSwapFiles(const std::string& folder, uid_t owner) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  // The open directory's descriptor is used for fstatat and unlinkat, so each name is checked and
  // removed within this same directory.
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsSwapFileName(name)) continue;
    // lstat: a link of a swap file's name is left alone, and so is its target.
    struct stat info {};
    if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // Only regular files owned by owner are removed; Run passes the effective user id.
    if (!S_ISREG(info.st_mode) || info.st_uid != owner) continue;
    if (::unlinkat(dirFd, name.c_str(), 0) != 0)
      Log::Error("Failed to delete temp file %s: %s", PathCombine(folder, name),
                     std::strerror(errno));
  }
  ::closedir(dir);
}

void TStartupShutdownTesselInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupTesselInit, [this] { Run(); });
}

std::string TStartupShutdownTesselInitTask::ChooseTempFolder() {
  const std::string preferred =
      TValueHelper::AsText(FPreferences->GetValue(TPreferencesEntry::TempDir));
  // A preference that is empty or names no existing folder is replaced by the system temp folder,
  // which is also written back to the preferences.
  if (!preferred.empty() && DirectoryExists(preferred)) return preferred;
  const std::string folder = GetTempFolder();
  FPreferences->SetValue(TPreferencesEntry::TempDir, folder);
  Log::Warning("Fixed invalid temp directory preference");
  return folder;
}

void TStartupShutdownTesselInitTask::Run() {
  const std::string tempFolder = ChooseTempFolder();
  // Checked again because the fallback from ChooseTempFolder is used without any check that it
  // exists.
  if (DirectoryExists(tempFolder)) DeleteStaleSwapFiles(tempFolder, ::geteuid());

  SetStartupParallelModes();

  FMemoryManager->SetTempName(SwapBaseName(RandomSwapNumber()));
  FMemoryManager->SetTempDir(tempFolder);
  // 75 percent when the preference holds no usable integer.
  FMemoryManager->SetMaxMemoryPercent(
      TValueHelper::AsIntegerDef(FPreferences->GetValue(TPreferencesEntry::MaxMemoryPercent), 75));
  FMemoryManager->Initialize(TValueHelper::AsEnum(
      FPreferences->GetValue(TPreferencesEntry::MemoryAllocator),
      TTesselMemoryManagerAllocator::Default));

  TTesselImpasto::InitImpastoGlobals();
}

}  // namespace velvorin
