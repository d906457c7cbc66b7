/*
 * Builds and parses temporary save names and keeps their journal. Each temporary file has one
 * record in a folder set once; the record holds the file's absolute path and is named by the
 * shared suffix "<pid>-<n>", so its own name tells the writer. Cleanup scans the records and the
 * given folders and removes a file only when its writer no longer runs.
 */
#include "services/TemporaryFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "services/Log.h"

namespace velvorin {

namespace {

namespace fs = std::filesystem;

struct TTemporaryFilesLog {};
using Log = TLog<TTemporaryFilesLog>;

constexpr std::string_view Marker = ".tmp-";

std::mutex JournalLock;
std::string& JournalFolder() {
  static std::string folder;
  return folder;
}

// "<pid>-<n>": the part of a temporary name after the marker, which also names its
// journal record.
std::string Suffix(const std::string& TempName) {
  const size_t at = TempName.rfind(Marker);
  return at == std::string::npos ? std::string() : TempName.substr(at + Marker.size());
}

// Empty when no journal folder is set or the name has no marker. For example,
// "/d/a.txt.tmp-1234-7" with journal "/j" gives "/j/1234-7".
std::string RecordOf(const std::string& TempName) {
  std::lock_guard guard(JournalLock);
  const std::string suffix = Suffix(TempName);
  if (JournalFolder().empty() || suffix.empty()) return {};
  return (fs::path(JournalFolder()) / suffix).string();
}

std::string ExecutableOf(const std::string& Proc) {
  std::error_code error;
  const fs::path target = fs::read_symlink(Proc + "/exe", error);
  return error ? std::string() : target.string();
}

// Removes the file when it is a regular file (not a link) of our form whose writer is
// gone; true when removed.
bool RemoveIfDead(const std::string& Path) {
  const pid_t writer = TemporaryFileWriter(Path);
  if (writer <= 0 || IsTemporaryFileWriterAlive(writer)) return false;
  struct stat st {};
  // lstat, not stat, so a link named like a temporary file is never followed. A file that is
  // already gone fails here and counts as not removed.
  if (::lstat(Path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (::unlink(Path.c_str()) != 0) return false;
  Log::Info("Removed %s, left by a save that did not finish", Path);
  return true;
}

}  // namespace

std::string TemporaryFileName(const std::string& Target, uint64_t Number) {
  return Target + std::string(Marker) + std::to_string(::getpid()) + "-" + std::to_string(Number);
}

pid_t TemporaryFileWriter(const std::string& FileName) {
  const std::string name = fs::path(FileName).filename().string();
  const size_t at = name.rfind(Marker);
  if (at == std::string::npos || at == 0) return 0;
  const char* first = name.data() + at + Marker.size();
  const char* last = name.data() + name.size();
  long pid = 0;
  auto [dash, error] = std::from_chars(first, last, pid);
  // "a.tmp-1234-7" gives 1234, while "a.tmp-1234-" and "a.tmp-1234-7x" give 0. A signed "-5"
  // parses, but pid <= 0 rejects it.
  if (error != std::errc() || dash == first || dash == last || *dash != '-' || pid <= 0) return 0;
  uint64_t number = 0;
  auto [end, numberError] = std::from_chars(dash + 1, last, number);
  if (numberError != std::errc() || end != last || end == dash + 1) return 0;
  return pid_t(pid);
}

bool IsTemporaryFileWriterAlive(pid_t Pid) {
  if (Pid <= 0) return false;
  // Signal 0 only probes for the process. A failure other than ESRCH, such as EPERM, still means a
  // process exists, so it goes on to the executable check.
  if (::kill(Pid, 0) != 0 && errno == ESRCH) return false;
  // The number may belong to another program by now.
  const std::string own = ExecutableOf("/proc/self");
  const std::string other = ExecutableOf("/proc/" + std::to_string(Pid));
  // When either link cannot be read, the writer counts as alive and its file is kept.
  return own.empty() || other.empty() || own == other;
}

void SetTemporaryFilesJournal(const std::string& Folder) {
  std::lock_guard guard(JournalLock);
  JournalFolder() = Folder;
}

void JournalTemporaryFile(const std::string& TempName) {
  const std::string record = RecordOf(TempName);
  if (record.empty()) return;
  std::error_code error;
  fs::create_directories(fs::path(record).parent_path(), error);
  // O_NOFOLLOW refuses a link placed at the record's name, and O_TRUNC replaces an older record
  // with the same suffix.
  const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  const std::string path = fs::absolute(TempName, error).string();
  if (::write(fd, path.data(), path.size()) != ssize_t(path.size())) Log::Warning("Cannot list %s", TempName);
  ::close(fd);
}

void ForgetTemporaryFile(const std::string& TempName) {
  const std::string record = RecordOf(TempName);
  if (!record.empty()) ::unlink(record.c_str());
}

int RemoveDeadTemporaryFiles(const std::vector<std::string>& Folders) {
  int removed = 0;
  std::error_code error;
  std::string journal;
  {
    std::lock_guard guard(JournalLock);
    journal = JournalFolder();
  }
  // The folder name is copied under the lock, so the scan runs without holding it.
  if (!journal.empty())
    for (fs::directory_iterator it(journal, error), end; !error && it != end; it.increment(error)) {
      const std::string record = it->path().string();
      // A record is named like the suffix of its file: "<pid>-<n>".
      const pid_t writer = TemporaryFileWriter("x.tmp-" + it->path().filename().string());
      // The record of a live writer is left in place for a later start.
      if (writer <= 0 || IsTemporaryFileWriterAlive(writer)) continue;
      // Once the writer is gone, the record is deleted whether or not its file was removed.
      std::ifstream in(record);
      std::string path;
      std::getline(in, path);
      // The record names a file of the same writer and number, or nothing is removed.
      if (!path.empty() && Suffix(path) == it->path().filename().string() && RemoveIfDead(path)) ++removed;
      ::unlink(record.c_str());
    }
  // Entries in Folders that are not of the temporary form give writer 0 and stay.
  for (const std::string& folder : Folders)
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
      if (RemoveIfDead(it->path().string())) ++removed;
  return removed;
}

}  // namespace velvorin
