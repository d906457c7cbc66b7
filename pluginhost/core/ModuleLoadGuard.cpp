#include "pluginhost/core/ModuleLoadGuard.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Folders.h"
#include "pluginhost/core/PluginCollectorCache.h"
#include "services/Log.h"

namespace velvorin {

namespace {

using Log = TLog<TModuleLoadGuard>;

// One line per module: its checksum, a blank and its path.
std::string Line(const std::string& Path) { return std::to_string(FileChecksum(Path)) + " " + Path; }

std::string ReadFirstLine(const std::string& FileName) {
  std::ifstream in(FileName);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

TModuleLoadGuard::TModuleLoadGuard(std::string Folder) : FFolder(std::move(Folder)) {}

std::string TModuleLoadGuard::MarkerFile() const { return PathCombine(FFolder, "Loading Module"); }
std::string TModuleLoadGuard::BlockedFile() const { return PathCombine(FFolder, "Blocked Modules"); }

bool TModuleLoadGuard::Recover() {
  const std::string line = ReadFirstLine(MarkerFile());
  if (!FileExists(MarkerFile())) return false;
  ::unlink(MarkerFile().c_str());
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return false;
  Log::Error("Module %s crashed the program while loading; it is skipped until it changes", line.substr(blank + 1));
  std::ofstream(BlockedFile(), std::ios::app) << line << '\n';
  return true;
}

bool TModuleLoadGuard::IsBlocked(const std::string& Path) const {
  const std::string wanted = Line(Path);
  std::ifstream in(BlockedFile());
  for (std::string line; std::getline(in, line);)
    if (line == wanted) {
      Log::Warning("Skipping module %s: it crashed the program while loading", Path);
      return true;
    }
  return false;
}

void TModuleLoadGuard::Begin(const std::string& Path) {
  std::error_code error;
  std::filesystem::create_directories(FFolder, error);
  const int fd = ::open(MarkerFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  const std::string line = Line(Path) + "\n";
  // Written before the load with one call: a crash of the process keeps what the
  // kernel holds, so no sync is needed.
  if (::write(fd, line.data(), line.size()) != ssize_t(line.size())) Log::Warning("Cannot mark module %s", Path);
  ::close(fd);
}

void TModuleLoadGuard::End() { ::unlink(MarkerFile().c_str()); }

}  // namespace velvorin
