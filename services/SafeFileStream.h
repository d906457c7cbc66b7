#pragma once
// A file written without risk to the file it replaces, as a stream: the bytes go to
// the temporary file of a TSafeFile (platform/SafeFile.h), and Commit flushes, syncs
// and renames it over the target. Destroyed without Commit (a failed save, an
// exception), the temporary file is removed and the target is left as it was.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/SafeFile.h"
#include "services/StreamHelper.h"

namespace velvorin {

class TSafeFileStream : public TStream {
 public:
  // Raises EFOpenError when the temporary file cannot be made.
  explicit TSafeFileStream(const std::string& FileName);
  ~TSafeFileStream() override;
  TSafeFileStream(const TSafeFileStream&) = delete;
  TSafeFileStream& operator=(const TSafeFileStream&) = delete;

  size_t Read(void* Buffer, size_t Count) override;
  size_t Write(const void* Buffer, size_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;

  // Cuts the file at Size bytes (the position is kept within it).
  void Truncate(int64_t Size);
  // Makes the written bytes the target file; raises EWriteError when they cannot be
  // stored, and then the target is untouched.
  void Commit();
  // Drops the temporary file; the target is untouched.
  void Discard();

  const std::string& FileName() const;
  const std::string& TempName() const;

 private:
  std::unique_ptr<TSafeFile> FFile;
  std::FILE* FStream = nullptr;
};

// Cuts a memory or safe file stream at Size; False for streams that cannot be cut.
bool TruncateStream(TStream& Stream, int64_t Size);

}  // namespace velvorin
