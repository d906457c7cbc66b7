/*
 * Writes files whose names come from outside input into one root folder so that neither a crafted
 * name nor a planted link can place them elsewhere. SplitEntryName breaks an archive entry name
 * into parts, and refuses it if it is absolute, has empty, "." or ".." parts, or holds control
 * characters. Write checks the names lexically first. It then gets a descriptor from OpenFolder
 * and creates the file relative to it with O_EXCL and O_NOFOLLOW. FRealRoot is resolved once by
 * the constructor and is the anchor for every check.
 */
#include "presets/transfer/ConfinedFolder.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/Folders.h"
#include "services/Common.h"

namespace velvorin {

namespace fs = std::filesystem;

namespace {

// Both separators count on every platform, so a backslash cannot carry a folder boundary past the
// checks.
bool IsSeparator(char C) { return C == '/' || C == '\\'; }

// True only for one plain path component. An empty name, ".", "..", any separator or any byte
// below 32 fails.
bool IsSingleName(const std::string& Name) {
  if (Name.empty() || Name == "." || Name == "..") return false;
  for (char c : Name)
    if (IsSeparator(c) || static_cast<unsigned char>(c) < 32) return false;
  return true;
}

// Empty when realpath fails, for example for a path that does not exist; callers treat empty as
// failure.
std::string RealPath(const std::string& Path) {
  char buffer[PATH_MAX];
  return ::realpath(Path.c_str(), buffer) ? std::string(buffer) : std::string();
}

// Closes a descriptor however the scope ends.
struct TDescriptor {
  int Fd = -1;
  ~TDescriptor() {
    if (Fd >= 0) ::close(Fd);
  }
};

// Loops because write may take fewer bytes than asked. An interrupted call is retried, and a zero
// or failed write returns false instead of spinning.
bool WriteAll(int Fd, const std::string& Bytes) {
  size_t done = 0;
  while (done < Bytes.size()) {
    const ssize_t n = ::write(Fd, Bytes.data() + done, Bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> SplitEntryName(const std::string& Name, std::string& Reason) {
  if (Name.empty()) {
    Reason = "an empty name";
    return std::nullopt;
  }
  // A leading separator, or a colon as the second character as in "C:x", counts as absolute; "x:y"
  // is refused the same way.
  if (IsSeparator(Name.front()) || (Name.size() >= 2 && Name[1] == ':')) {
    Reason = "an absolute name";
    return std::nullopt;
  }
  // Starts with one empty part and opens a new one at each separator. "a\\b/c" gives a, b, c,
  // while "a/" gives a and an empty part that the loop below refuses.
  std::vector<std::string> parts(1);
  for (char c : Name) {
    if (static_cast<unsigned char>(c) < 32) {
      Reason = "a control character in the name";
      return std::nullopt;
    }
    if (IsSeparator(c))
      parts.emplace_back();
    else
      parts.back() += c;
  }
  for (const std::string& part : parts) {
    if (part == "." || part == "..") {
      Reason = "a name that leaves its folder";
      return std::nullopt;
    }
    if (part.empty()) {
      Reason = "an empty part in the name";
      return std::nullopt;
    }
  }
  return parts;
}

TConfinedFolder::TConfinedFolder(std::string Root) : FRoot(ExcludeTrailingPathDelimiter(Root)) {
  std::error_code error;
  // The error is ignored here. A root that cannot be made makes realpath fail, FRealRoot stays
  // empty, and OpenFolder then refuses every call.
  fs::create_directories(FRoot, error);
  FRealRoot = RealPath(FRoot);
}

int TConfinedFolder::OpenFolder(const std::string& Folder, std::string& Reason) {
  if (FRealRoot.empty()) {
    Reason = "the brushes folder cannot be made";
    return -1;
  }
  if (Folder.empty()) {
    const int fd = ::open(FRealRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Reason = "the brushes folder cannot be opened";
    return fd;
  }
  if (!IsSingleName(Folder)) {
    Reason = "a folder outside the brushes folder";
    return -1;
  }
  TDescriptor root{::open(FRealRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (root.Fd < 0) {
    Reason = "the brushes folder cannot be opened";
    return -1;
  }
  // An existing folder is accepted, so later writes into the same folder reuse it.
  if (::mkdirat(root.Fd, Folder.c_str(), 0755) != 0 && errno != EEXIST) {
    Reason = std::string("the folder cannot be made: ") + std::strerror(errno);
    return -1;
  }
  // A link in the folder's place is refused instead of followed.
  const int fd = ::openat(root.Fd, Folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    Reason = "the folder is a link or not a folder";
    return -1;
  }
  // The folder's real path must lie right below the real root.
  const std::string real = RealPath("/proc/self/fd/" + std::to_string(fd));
  // Example: a real root /data/brushes with Folder Soft must resolve to exactly
  // /data/brushes/Soft. The descriptor is closed here because the caller only gets -1.
  if (real != FRealRoot + "/" + Folder) {
    ::close(fd);
    Reason = "the folder lies outside the brushes folder";
    return -1;
  }
  // The caller owns the returned descriptor; Write wraps it in a TDescriptor.
  return fd;
}

TConfinedWrite TConfinedFolder::Write(const std::string& Folder, const std::string& FileName, const std::string& Bytes,
                                      bool Numbered, std::string& Path, std::string& Reason) {
  if (!IsSingleName(FileName)) {
    Reason = "a file name that leaves its folder";
    return TConfinedWrite::Refused;
  }
  // The lexical check is what the name alone says; the descriptor checks below hold
  // the file system to it.
  const fs::path base = fs::path(FRoot).lexically_normal();
  // Example: Folder "Soft" and FileName "tip.png" give the relative path Soft/tip.png, whose first
  // part is not "..", so it passes.
  const fs::path target = (Folder.empty() ? base / FileName : base / Folder / FileName).lexically_normal();
  const fs::path relative = target.lexically_relative(base);
  if (relative.empty() || *relative.begin() == ".." || relative.is_absolute()) {
    Reason = "a name outside the brushes folder";
    return TConfinedWrite::Refused;
  }
  TDescriptor folder{OpenFolder(Folder, Reason)};
  if (folder.Fd < 0) return TConfinedWrite::Refused;
  const std::string folderPath = Folder.empty() ? FRoot : PathCombine(FRoot, Folder);
  std::string name = FileName;
  // At most eight tries. Each numbered retry asks for a fresh unique name, so a name taken between
  // that check and the open leads to another try.
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (Numbered && attempt > 0) name = ExtractFileName(GetUniqueFileName(PathCombine(folderPath, FileName), false));
    TDescriptor file{
        ::openat(folder.Fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    if (file.Fd < 0) {
      // O_EXCL makes a taken name fail with EEXIST instead of being overwritten. Without numbering
      // this is reported as Exists, not as an error.
      if (errno == EEXIST && !Numbered) return TConfinedWrite::Exists;
      if (errno == EEXIST) continue;
      Reason = std::string("the file cannot be made: ") + std::strerror(errno);
      return TConfinedWrite::Refused;
    }
    if (!WriteAll(file.Fd, Bytes)) {
      ::unlinkat(folder.Fd, name.c_str(), 0);
      Reason = "the file cannot be written";
      return TConfinedWrite::Refused;
    }
    // Path is built from FRoot as given, not from the resolved real root.
    Path = PathCombine(folderPath, name);
    return TConfinedWrite::Written;
  }
  Reason = "no free file name";
  return TConfinedWrite::Refused;
}

}  // namespace velvorin
