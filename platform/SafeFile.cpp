/*
 * Writes a replacement for a file into a temporary file and puts it over the target only in
 * Commit. The constructor resolves a link target, records the temporary name in the journal and
 * creates the file exclusively. Write fills the file. Commit syncs it, closes it, renames it over
 * the target, drops the journal entry and syncs the folder. Discard, called by Fail and by the
 * destructor, closes and unlinks whatever is still pending, so each failure after construction
 * leaves the target unchanged.
 */
#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/TemporaryFiles.h"

namespace velvorin {

namespace {

// A link is followed, so the rename replaces what it points to, not the link.
std::string ResolveTarget(const std::string& Target) {
  struct stat st;
  // If realpath fails, for example for a dangling link, the link itself stays the target.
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
  const size_t slash = Path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : Path.substr(0, slash);
}

// Best effort: once renamed, the new file is in place whether or not the folder's
// entry reaches the disk now.
void SyncFolder(const std::string& Folder) {
  const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

const char* StepText(TSafeFileStep Step) {
  switch (Step) {
    case TSafeFileStep::Create: return "Cannot create file";
    case TSafeFileStep::Write: return "Cannot write file";
    case TSafeFileStep::Replace: return "Cannot replace file";
  }
  return "Cannot write file";
}

}  // namespace

ESafeFileError::ESafeFileError(TSafeFileStep Step, const std::string& FileName, int Error)
    : std::runtime_error(std::string(StepText(Step)) + " \"" + FileName + "\". " + std::strerror(Error)),
      FStep(Step),
      FFileName(FileName),
      FError(Error) {}

TSafeFile::TSafeFile(const std::string& FileName) : FFileName(ResolveTarget(FileName)) {
  static std::atomic<unsigned> counter{0};
  struct stat st;
  const bool replacing = ::stat(FFileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  // O_EXCL makes a clash with an existing name fail with EEXIST, and only that error tries the
  // next counter value, up to 100 attempts. Any other error stops at once.
  for (int attempt = 0; attempt < 100 && FHandle < 0; ++attempt) {
    FTempName = TemporaryFileName(FFileName, counter++);
    // Listed first, so a save killed at any later point leaves a file the next start removes.
    JournalTemporaryFile(FTempName);
    FHandle = ::open(FTempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (FHandle >= 0) break;
    const int error = errno;
    // The unused name leaves the journal again, and errno is restored for the exception.
    ForgetTemporaryFile(FTempName);
    errno = error;
    if (error != EEXIST) break;
  }
  if (FHandle < 0) {
    const int error = errno;
    FTempName.clear();
    throw ESafeFileError(TSafeFileStep::Create, FFileName, error);
  }
  // A file the user made private stays private.
  if (replacing) ::fchmod(FHandle, st.st_mode & 07777);
}

TSafeFile::~TSafeFile() { Discard(); }

void TSafeFile::Write(const void* Data, size_t Count) {
  if (FHandle < 0) throw ESafeFileError(TSafeFileStep::Write, FFileName, EBADF);
  const char* bytes = static_cast<const char*>(Data);
  while (Count > 0) {
    // write may store fewer bytes than asked, so the loop advances by the count written; EINTR
    // retries the same bytes.
    const ssize_t n = ::write(FHandle, bytes, Count);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(TSafeFileStep::Write, errno);
    }
    bytes += n;
    Count -= static_cast<size_t>(n);
  }
}

void TSafeFile::Commit() {
  if (FHandle < 0) throw ESafeFileError(TSafeFileStep::Write, FFileName, EBADF);
  if (::fsync(FHandle) != 0) Fail(TSafeFileStep::Write, errno);
  const int closed = ::close(FHandle);
  // The handle is marked closed before the result is checked, so Discard in Fail does not close it
  // twice but still unlinks the temporary file.
  FHandle = -1;
  if (closed != 0) Fail(TSafeFileStep::Write, errno);
  if (::rename(FTempName.c_str(), FFileName.c_str()) != 0) Fail(TSafeFileStep::Replace, errno);
  // After the rename the name belongs to the target, so it is cleared here and the destructor's
  // Discard unlinks nothing.
  ForgetTemporaryFile(FTempName);
  FTempName.clear();
  SyncFolder(FolderOf(FFileName));
}

void TSafeFile::Discard() {
  if (FHandle >= 0) {
    ::close(FHandle);
    FHandle = -1;
  }
  if (!FTempName.empty()) {
    ::unlink(FTempName.c_str());
    ForgetTemporaryFile(FTempName);
    FTempName.clear();
  }
}

void TSafeFile::Fail(TSafeFileStep Step, int Error) {
  Discard();
  throw ESafeFileError(Step, FFileName, Error);
}

void WriteFileSafely(const std::string& FileName, std::string_view Bytes) {
  TSafeFile file(FileName);
  file.Write(Bytes.data(), Bytes.size());
  file.Commit();
}

}  // namespace velvorin
