#include "services/TemporaryFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "services/Log.h"

namespace velvorin {

namespace {

namespace fs = std::filesystem;

struct TTemporaryFilesLog {};
using Log = TLog<TTemporaryFilesLog>;

// Removes the file when it is a regular file (not a link) of our form whose writer is
// gone; true when removed.
bool RemoveIfDead(const std::string& Path) {
  const pid_t writer = TemporaryFileWriter(Path);
  if (writer <= 0 || IsTemporaryFileWriterAlive(writer)) return false;
  struct stat st {};
  if (::lstat(Path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (::unlink(Path.c_str()) != 0) return false;
  Log::Info("Removed %s, left by a save that did not finish", Path);
  return true;
}

}  // namespace

int RemoveDeadTemporaryFiles(const std::vector<std::string>& Folders) {
  int removed = 0;
  std::error_code error;
  const std::string journal = TemporaryFilesJournal();
  if (!journal.empty())
    for (fs::directory_iterator it(journal, error), end; !error && it != end; it.increment(error)) {
      const std::string record = it->path().string();
      // A record is named like the suffix of its file: "<pid>-<n>".
      const pid_t writer = TemporaryFileWriter("x.tmp-" + it->path().filename().string());
      if (writer <= 0 || IsTemporaryFileWriterAlive(writer)) continue;
      std::ifstream in(record);
      std::string path;
      std::getline(in, path);
      // The record names a file of the same writer and number, or nothing is removed.
      if (!path.empty() && TemporaryFileSuffix(path) == it->path().filename().string() && RemoveIfDead(path))
        ++removed;
      ::unlink(record.c_str());
    }
  for (const std::string& folder : Folders)
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
      if (RemoveIfDead(it->path().string())) ++removed;
  return removed;
}

}  // namespace velvorin
