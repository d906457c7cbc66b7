/*
 * Names, parses and journals the temporary files of atomic saves. TemporaryFileName builds a name,
 * TemporaryFileWriter and TemporaryFileSuffix take it apart again, and IsTemporaryFileWriterAlive
 * decides whether its writer still runs. The journal folder is process-wide state behind one
 * mutex. Each record is a file named by the suffix, holding the temporary file's absolute path.
 */
#include "platform/TemporaryFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace velvorin {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view Marker = ".tmp-";

std::mutex JournalLock;
std::string& JournalFolder() {
  static std::string folder;
  return folder;
}

// Maps "doc.txt.tmp-1234-5" to "<journal>/1234-5". It is empty when no journal is set or the name
// lacks the marker, and callers then keep no record.
std::string RecordOf(const std::string& TempName) {
  const std::string suffix = TemporaryFileSuffix(TempName);
  const std::string journal = TemporaryFilesJournal();
  if (journal.empty() || suffix.empty()) return {};
  return (fs::path(journal) / suffix).string();
}

std::string ExecutableOf(const std::string& Proc) {
  std::error_code error;
  const fs::path target = fs::read_symlink(Proc + "/exe", error);
  return error ? std::string() : target.string();
}

}  // namespace

std::string TemporaryFileName(const std::string& Target, uint64_t Number) {
  return Target + std::string(Marker) + std::to_string(::getpid()) + "-" + std::to_string(Number);
}

std::string TemporaryFileSuffix(const std::string& TempName) {
  const size_t at = TempName.rfind(Marker);
  return at == std::string::npos ? std::string() : TempName.substr(at + Marker.size());
}

pid_t TemporaryFileWriter(const std::string& FileName) {
  const std::string name = fs::path(FileName).filename().string();
  const size_t at = name.rfind(Marker);
  // at == 0 refuses a bare ".tmp-..." name with no target in front. Example: "a.tmp-1234-5" gives
  // pid 1234, while "a.tmp-12-" and "a.tmp-12-5x" give 0, since the number must fill the rest of
  // the name.
  if (at == std::string::npos || at == 0) return 0;
  const char* first = name.data() + at + Marker.size();
  const char* last = name.data() + name.size();
  long pid = 0;
  auto [dash, error] = std::from_chars(first, last, pid);
  if (error != std::errc() || dash == first || dash == last || *dash != '-' || pid <= 0) return 0;
  uint64_t number = 0;
  auto [end, numberError] = std::from_chars(dash + 1, last, number);
  if (numberError != std::errc() || end != last || end == dash + 1) return 0;
  return pid_t(pid);
}

bool IsTemporaryFileWriterAlive(pid_t Pid) {
  if (Pid <= 0) return false;
  // EPERM means the process exists under another user, so only ESRCH counts as gone.
  if (::kill(Pid, 0) != 0 && errno == ESRCH) return false;
  // The number may belong to another program by now.
  const std::string own = ExecutableOf("/proc/self");
  const std::string other = ExecutableOf("/proc/" + std::to_string(Pid));
  // An unreadable executable link on either side counts as alive, so doubt keeps the file.
  return own.empty() || other.empty() || own == other;
}

void SetTemporaryFilesJournal(const std::string& Folder) {
  std::lock_guard guard(JournalLock);
  JournalFolder() = Folder;
}

std::string TemporaryFilesJournal() {
  std::lock_guard guard(JournalLock);
  return JournalFolder();
}

void JournalTemporaryFile(const std::string& TempName) {
  const std::string record = RecordOf(TempName);
  if (record.empty()) return;
  std::error_code error;
  fs::create_directories(fs::path(record).parent_path(), error);
  // O_TRUNC overwrites an older record with the same suffix, and O_NOFOLLOW makes the open fail
  // when the record path is a symlink. A failed create_directories shows up here as a failed open.
  const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  const std::string path = fs::absolute(TempName, error).string();
  const bool written = ::write(fd, path.data(), path.size()) == ssize_t(path.size());
  ::close(fd);
  // A half-written record names no file: better none than one the next start cannot match.
  if (!written) ::unlink(record.c_str());
}

void ForgetTemporaryFile(const std::string& TempName) {
  const std::string record = RecordOf(TempName);
  if (!record.empty()) ::unlink(record.c_str());
}

}  // namespace velvorin
