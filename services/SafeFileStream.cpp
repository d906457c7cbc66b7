/*
 * Writes a file through a uniquely named temporary sibling, so the target changes only at Commit.
 * The constructor resolves a symbolic link, journals the temporary name before creating it
 * exclusively, copies an existing file's permission bits and wraps the descriptor in a stdio
 * stream that Read, Write, Seek and Truncate use. Commit flushes, syncs, closes and renames over
 * the target, then syncs the folder. Discard, also run by the destructor, closes and unlinks
 * whatever temporary name is still recorded. TruncateStream picks a memory stream or this class by
 * dynamic type.
 */
#include "services/SafeFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/Format.h"
#include "services/TemporaryFiles.h"

namespace velvorin {

namespace {

// A link is followed, so the rename replaces what it points to, not the link.
std::string ResolveTarget(const std::string& Target) {
  // lstat examines the link itself; when realpath fails, as for a dangling link, the name is used
  // as given.
  struct stat st;
  if (::lstat(Target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(Target.c_str(), nullptr)) {
      std::string resolved = real;
      std::free(real);
      return resolved;
    }
  }
  return Target;
}

std::string FolderOf(const std::string& Path) {
  // Examples: "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/".
  const size_t slash = Path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : Path.substr(0, slash);
}

void SyncFolder(const std::string& Folder) {
  // Syncing the folder makes the renamed entry durable; a folder that cannot be opened is skipped
  // without error.
  const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TSafeFileStream::TSafeFileStream(const std::string& FileName) : FFileName(ResolveTarget(FileName)) {
  // Shared by every instance and atomic, so concurrent constructors draw distinct suffixes.
  static std::atomic<unsigned> counter{0};
  struct stat st;
  // Only an existing regular file counts as replaced; its mode is applied to the new file below.
  const bool replacing = ::stat(FFileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  int fd = -1;
  // Up to 100 names are tried; only EEXIST moves on to the next counter value, and any other error
  // stops at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    FTempName = TemporaryFileName(FFileName, counter++);
    // Listed first, so a save killed at any later point leaves a file the next start removes.
    JournalTemporaryFile(FTempName);
    // O_EXCL never reuses an existing file; 0666 is narrowed by the process umask.
    fd = ::open(FTempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) ForgetTemporaryFile(FTempName);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw EFOpenError(Format("Cannot create file \"%s\". %s", FFileName, std::strerror(errno)));
  // A file the user made private stays private.
  if (replacing) ::fchmod(fd, st.st_mode & 07777);
  // On success the stream owns the descriptor; on failure it is closed by hand and the temporary
  // file removed and unjournaled.
  FFile = ::fdopen(fd, "w+b");
  if (!FFile) {
    ::close(fd);
    ::unlink(FTempName.c_str());
    ForgetTemporaryFile(FTempName);
    throw EFOpenError(Format("Cannot create file \"%s\"", FFileName));
  }
}

// After Commit both the stream and the temporary name are cleared, so this Discard removes
// nothing.
TSafeFileStream::~TSafeFileStream() { Discard(); }

size_t TSafeFileStream::Read(void* Buffer, size_t Count) { return std::fread(Buffer, 1, Count, FFile); }

size_t TSafeFileStream::Write(const void* Buffer, size_t Count) { return std::fwrite(Buffer, 1, Count, FFile); }

int64_t TSafeFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  // Anything other than Beginning or Current is treated as End.
  const int whence = Origin == TSeekOrigin::Beginning ? SEEK_SET : Origin == TSeekOrigin::Current ? SEEK_CUR : SEEK_END;
  if (!FFile || fseeko(FFile, static_cast<off_t>(Offset), whence) != 0)
    throw EStreamError(Format("Seek failed in \"%s\"", FFileName));
  return static_cast<int64_t>(ftello(FFile));
}

void TSafeFileStream::Truncate(int64_t Size) {
  // Flushing first keeps buffered bytes from landing past Size after the cut; a larger Size
  // extends the file.
  if (!FFile || std::fflush(FFile) != 0 || ::ftruncate(::fileno(FFile), static_cast<off_t>(Size)) != 0)
    throw EWriteError(Format("Cannot write \"%s\"", FFileName));
  // Example: position 100 and Size 40 leave the position at 40.
  if (Position() > Size) SetPosition(Size);
}

void TSafeFileStream::Commit() {
  if (!FFile) throw EWriteError(Format("Cannot write \"%s\"", FFileName));
  // fsync before the rename puts the bytes on disk before the name points to them.
  const bool flushed = std::fflush(FFile) == 0 && ::fsync(::fileno(FFile)) == 0;
  // The stream is closed even after a failed flush, and nulled so Discard cannot close it twice.
  const bool closed = std::fclose(FFile) == 0;
  FFile = nullptr;
  if (!flushed || !closed || ::rename(FTempName.c_str(), FFileName.c_str()) != 0) {
    // errno is saved before unlink can overwrite it.
    const int err = errno;
    ::unlink(FTempName.c_str());
    ForgetTemporaryFile(FTempName);
    // Cleared so the destructor's Discard finds nothing left to remove.
    FTempName.clear();
    throw EWriteError(Format("Cannot write \"%s\". %s", FFileName, std::strerror(err)));
  }
  ForgetTemporaryFile(FTempName);
  FTempName.clear();
  SyncFolder(FolderOf(FFileName));
}

void TSafeFileStream::Discard() {
  if (FFile) {
    std::fclose(FFile);
    FFile = nullptr;
  }
  if (!FTempName.empty()) {
    ::unlink(FTempName.c_str());
    ForgetTemporaryFile(FTempName);
    FTempName.clear();
  }
}

bool TruncateStream(TStream& Stream, int64_t Size) {
  if (auto* memory = dynamic_cast<TMemoryStream*>(&Stream)) {
    // A memory stream only shrinks; a Size at or above its length leaves it as is and still counts
    // as done. Example: 10 bytes at position 8, Size 5, gives 5 bytes at position 5.
    if (Size < memory->Size()) {
      const int64_t position = memory->Position();
      memory->Bytes().resize(static_cast<size_t>(Size));
      memory->SetPosition(position < Size ? position : Size);
    }
    return true;
  }
  if (auto* file = dynamic_cast<TSafeFileStream*>(&Stream)) {
    file->Truncate(Size);
    return true;
  }
  // Any other stream type is left unchanged.
  return false;
}

}  // namespace velvorin
