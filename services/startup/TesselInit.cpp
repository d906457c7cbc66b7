/*
 * Prepares the tile engine at start-up. A temporary folder is chosen and the swap files the
 * current user left there are deleted. The memory manager then gets a random swap name, that
 * folder and the preference values before Initialize. Finally the impasto tables are built on a
 * worker.
 */
#include "services/startup/TesselInit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "services/Preferences.h"
#include "tessel/Configuration.h"
#include "tessel/Impasto.h"

namespace velvorin {

using Log = TLog<TStartupShutdownTesselInitTask>;

namespace {

// sizeof counts the terminating zero, so the code subtracts one: the prefix is 9 characters
// including its trailing space, and the suffix is 4.
constexpr char SwapPrefix[] = "Velvorin ";
constexpr char SwapSuffix[] = ".tmp";

// One or more decimal digits from pos; returns the position after them or npos.
size_t SkipDigits(const std::string& Text, size_t Pos) {
  const size_t start = Pos;
  while (Pos < Text.size() && Text[Pos] >= '0' && Text[Pos] <= '9') ++Pos;
  // Finding no digits gives npos, so "-3" fails at position 0, while "12-3" gives 2.
  return Pos == start ? std::string::npos : Pos;
}

int32_t RandomSwapNumber() {
  std::random_device device;
  std::mt19937 generator(device());
  return std::uniform_int_distribution<int32_t>(0, 0x7FFFFFFE - 1)(generator);
}

}  // namespace

TStartupShutdownTesselInitTask::TStartupShutdownTesselInitTask(
    std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IErrorHandler> ErrorHandler,
    std::shared_ptr<IPreferences> Preferences, std::shared_ptr<TTesselMemoryManager> MemoryManager)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FMemoryManager(std::move(MemoryManager)) {}

std::string TStartupShutdownTesselInitTask::SwapBaseName(int32_t Number) {
  // For 42 this gives "Velvorin 42", whose first nine characters equal SwapPrefix, so swap names
  // built on it start with that prefix.
  return Format("%s %d", "Velvorin", Number);
}

bool TStartupShutdownTesselInitTask::IsSwapFileName(const std::string& Name) {
  const size_t prefix = sizeof SwapPrefix - 1, suffix = sizeof SwapSuffix - 1;
  // The length test also rejects the bare "Velvorin .tmp" of 13 characters, which would leave an
  // empty middle.
  if (Name.size() <= prefix + suffix || Name.compare(0, prefix, SwapPrefix) != 0 ||
      Name.compare(Name.size() - suffix, suffix, SwapSuffix) != 0)
    return false;
  const std::string middle = Name.substr(prefix, Name.size() - prefix - suffix);
  const size_t dash = SkipDigits(middle, 0);
  if (dash == std::string::npos || dash >= middle.size() || middle[dash] != '-') return false;
  // Traced: "Velvorin 12-3.tmp" gives middle "12-3", dash 2, and digits running to 4, the end, so
  // true. "Velvorin 12-.tmp" has no digits after the dash, and "Velvorin 12-3a.tmp" stops at 4 of
  // 5, so both are false.
  return SkipDigits(middle, dash + 1) == middle.size();
}

void TStartupShutdownTesselInitTask::DeleteStaleSwapFiles(const std::string& Folder, uid_t Owner) {
  DIR* dir = ::opendir(Folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsSwapFileName(name)) continue;
    // lstat: a link of a swap file's name is left alone, and so is its target.
    struct stat info {};
    // Names are resolved through the open directory's descriptor, and an entry that cannot be
    // examined is passed over without a log line.
    if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != Owner) continue;
    if (::unlinkat(dirFd, name.c_str(), 0) != 0)
      Log::Error("Failed to delete temp file %s: %s", PathCombine(Folder, name),
                     std::strerror(errno));
  }
  ::closedir(dir);
}

void TStartupShutdownTesselInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupTesselInit, [this] { Run(); });
}

std::string TStartupShutdownTesselInitTask::ChooseTempFolder() {
  const std::string preferred = FPreferences->GetValueAs<std::string>(TPreferencesEntry::TempDir, {});
  // An empty preference, or one naming a missing folder, falls back. For example, a scratch folder
  // that was removed is replaced, and the preference is overwritten.
  if (!preferred.empty() && DirectoryExists(preferred)) return preferred;
  const std::string folder = GetTempFolder();
  FPreferences->SetValue(TPreferencesEntry::TempDir, folder);
  Log::Warning("Fixed invalid temp directory preference");
  return folder;
}

void TStartupShutdownTesselInitTask::Run() {
  const std::string tempFolder = ChooseTempFolder();
  // ChooseTempFolder does not check the fallback folder, so it is checked here.
  if (DirectoryExists(tempFolder)) DeleteStaleSwapFiles(tempFolder, ::geteuid());

  SetStartupParallelModes();

  // The name, folder, memory share and allocator are all set before Initialize is called.
  FMemoryManager->SetTempName(SwapBaseName(RandomSwapNumber()));
  FMemoryManager->SetTempDir(tempFolder);
  FMemoryManager->SetMaxMemoryPercent(FPreferences->GetValueInRange(
      TPreferencesEntry::MaxMemoryPercent, TPreferences::MinMemoryPercent, TPreferences::MaxMemoryPercent, 75));
  FMemoryManager->Initialize(FPreferences->GetValueAs<TTesselMemoryManagerAllocator>(
      TPreferencesEntry::MemoryAllocator, TTesselMemoryManagerAllocator::Default));

  // The shared relief light tables take a tenth of a second to compute: a worker
  // builds them while start-up goes on; the first relief that needs them earlier
  // waits for that one computation.
  RunTask([] { TTesselImpasto::InitImpastoGlobals(); });
}

}  // namespace velvorin
