#pragma once
// Replaces a file in one step, so a reader or a crash sees either the old file or the
// whole new one. The bytes go to a temporary file created exclusively beside the
// target under a unique name ("<target>.tmp-<process>-<n>"); Commit syncs it, renames
// it over the target and syncs the folder. On any failure, and when the writer goes
// without Commit (a failed save, an exception), the temporary file is removed and the
// target is left as it was. A link as target is followed, so the file it points to is
// replaced, not the link; a replaced file keeps its permissions.
//
// One writer per file at a time; a TSafeFile is used by one thread.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velvorin {

// Which step failed: making the temporary file, writing it, or putting it in place.
enum class TSafeFileStep { Create, Write, Replace };

class ESafeFileError : public std::runtime_error {
 public:
  // Error is the errno value of the failure.
  ESafeFileError(TSafeFileStep Step, const std::string& FileName, int Error);
  TSafeFileStep Step() const { return FStep; }
  const std::string& FileName() const { return FFileName; }
  int Error() const { return FError; }

 private:
  TSafeFileStep FStep;
  std::string FFileName;
  int FError;
};

class TSafeFile {
 public:
  // Creates the temporary file; raises ESafeFileError (Create) when it cannot.
  explicit TSafeFile(const std::string& FileName);
  ~TSafeFile();
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;

  // The target after following a link, and the temporary file's name and descriptor
  // (for writers that need a path or random access; they close what they open
  // themselves before Commit).
  const std::string& FileName() const { return FFileName; }
  const std::string& TempName() const { return FTempName; }
  int Handle() const { return FHandle; }

  // Appends all of Count bytes at the descriptor's position; raises ESafeFileError
  // (Write) when they cannot be written.
  void Write(const void* Data, size_t Count);
  // Makes the written bytes the target; raises ESafeFileError (Write or Replace) when
  // it cannot, and then the target is untouched.
  void Commit();
  // Drops the temporary file; the target is untouched.
  void Discard();

 private:
  // Removes the temporary file and raises Step with Error.
  [[noreturn]] void Fail(TSafeFileStep Step, int Error);

  std::string FFileName;
  std::string FTempName;
  int FHandle = -1;
};

// Replaces FileName with Bytes through a TSafeFile.
void WriteFileSafely(const std::string& FileName, std::string_view Bytes);

}  // namespace velvorin
