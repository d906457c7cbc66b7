/*
 * Looks up standard files first in the Resources.dat container under the default path and falls
 * back to the disk. Key turns a disk path into a stored name by cutting out the default path and
 * using backslashes, and JoinStored turns stored parts back into disk paths for listings. GetFiles
 * and GetFolders list one folder's stored entries and read the disk only when the container yields
 * none. Exists and Load try the container, then the file. Copy streams either source into a file
 * outside the standard folder through a TSafeFile.
 */
#include "services/StandardResources.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "platform/SafeFile.h"

namespace velvorin {

namespace fs = std::filesystem;

namespace {

// Stored names separate folders with a backslash whatever the platform.
constexpr char StoredDelimiter = '\\';

bool SameTextNoCase(const std::string& A, const std::string& B) { return AsciiLowerCase(A) == AsciiLowerCase(B); }

// Directory part of a stored name ("" when it has none) and its last component.
std::string StoredDir(const std::string& Name) {
  // Example: "Brushes\Round\a.brs" gives dir "Brushes\Round" and name "a.brs"; "a.brs" gives ""
  // and "a.brs".
  const size_t at = Name.rfind(StoredDelimiter);
  return at == std::string::npos ? std::string() : Name.substr(0, at);
}
std::string StoredName(const std::string& Name) {
  const size_t at = Name.rfind(StoredDelimiter);
  return at == std::string::npos ? Name : Name.substr(at + 1);
}

bool MatchesMask(const std::string& Name, const std::string& Mask) {
  // Case is ignored; without FNM_PATHNAME a '*' also matches backslashes, and GetFiles matches
  // against the full stored name.
  return ::fnmatch(Mask.c_str(), Name.c_str(), FNM_CASEFOLD) == 0;
}

std::vector<std::string> DiskEntries(const std::string& Folder, bool Folders,
                                     const std::string& Mask) {
  std::vector<std::string> result;
  std::error_code error;
  // The error_code overload makes a missing or unreadable folder yield no entries instead of
  // throwing.
  for (const auto& entry : fs::directory_iterator(Folder, error)) {
    const bool isFolder = entry.is_directory(error);
    // With Folders set only folders are kept; otherwise only regular files, so devices, sockets
    // and the like are skipped.
    if (Folders != isFolder || (!Folders && !entry.is_regular_file(error))) continue;
    const std::string name = entry.path().filename().string();
    if (!Mask.empty() && !MatchesMask(name, Mask)) continue;
    result.push_back(PathCombine(Folder, name));
  }
  // The file system's order is its own; libraries load and list in this order.
  std::sort(result.begin(), result.end());
  return result;
}

}  // namespace

TStandardResources::TStandardResources() : FStorage(std::make_unique<TResourcesStorage>()) {}

void TStandardResources::Initialize(const std::string& DefaultPath) {
  FDefaultPath = IncludeTrailingPathDelimiter(DefaultPath);
  const std::string container = FDefaultPath + "Resources.dat";
  // A missing container is not an error, and the open result is not checked; lookups then fall
  // back to the disk.
  if (FileExists(container)) FStorage->Open(container, TResourcesStorage::TOpenMode::Read);
}

void TStandardResources::Release() { FStorage->Close(); }

std::string TStandardResources::Key(const std::string& FileName) const {
  // Before Initialize, names pass through unchanged.
  if (FDefaultPath.empty()) return FileName;
  std::string key;
  // Positions are found in lowercase copies and cut from the original, so the rest keeps its case;
  // every occurrence is cut, not only a leading one. Example: default "/opt/v/" and
  // "/opt/V/Brushes/a.brs" give "Brushes/a.brs", then "Brushes\a.brs".
  const std::string lowerName = AsciiLowerCase(FileName), lowerPath = AsciiLowerCase(FDefaultPath);
  size_t from = 0;
  for (size_t at = lowerName.find(lowerPath); at != std::string::npos;
       at = lowerName.find(lowerPath, from)) {
    key += FileName.substr(from, at - from);
    from = at + lowerPath.size();
  }
  key += FileName.substr(from);
  // A name without the default path comes back unchanged, slashes and all; Copy relies on this to
  // refuse targets inside the standard folder.
  if (key == FileName) return key;  // outside the standard folder
  std::replace(key.begin(), key.end(), '/', StoredDelimiter);
  while (!key.empty() && key.back() == StoredDelimiter) key.pop_back();
  return key;
}

std::string TStandardResources::JoinStored(const std::string& Folder, const std::string& StoredPart) {
  std::string part = StoredPart;
  // Example: Folder "/x/Brushes/" with part "Round\a" combines "/x/Brushes" with "Round/a".
  std::replace(part.begin(), part.end(), StoredDelimiter, '/');
  return PathCombine(ExcludeTrailingPathDelimiter(Folder), part);
}

std::vector<std::string> TStandardResources::GetFiles(const std::string& Folder,
                                                      const std::string& SearchPattern) {
  std::vector<std::string> result;
  // The delimiter is added first so a folder given as "/opt/v" still contains the default path
  // "/opt/v/" and keys to "".
  const std::string folderKey = Key(IncludeTrailingPathDelimiter(Folder));
  for (const std::string& name : FStorage->Files())
    if (SameTextNoCase(StoredDir(name), folderKey) && MatchesMask(name, SearchPattern))
      result.push_back(JoinStored(Folder, StoredName(name)));
  std::sort(result.begin(), result.end());
  // Stored and disk entries are never mixed: the disk is read only when the container lists
  // nothing for this folder.
  if (result.empty() && DirectoryExists(Folder)) return DiskEntries(Folder, false, SearchPattern);
  return result;
}

std::vector<std::string> TStandardResources::GetFolders(const std::string& Folder) {
  std::vector<std::string> result;
  const std::string folderKey = Key(IncludeTrailingPathDelimiter(Folder));
  for (const std::string& name : FStorage->Files()) {
    const std::string dir = StoredDir(name);
    // A stored name counts only when its dir's parent is this folder, so "Brushes\Round\a.brs"
    // under "Brushes" yields "Round"; the linear search drops repeats.
    if (dir.empty() || !SameTextNoCase(StoredDir(dir), folderKey)) continue;
    const std::string joined = JoinStored(Folder, StoredName(dir));
    if (std::find(result.begin(), result.end(), joined) == result.end()) result.push_back(joined);
  }
  std::sort(result.begin(), result.end());
  // An empty mask lists every subfolder.
  if (result.empty() && DirectoryExists(Folder)) return DiskEntries(Folder, true, {});
  return result;
}

bool TStandardResources::Exists(const std::string& FileName) {
  // The container is checked first, so a stored name answers even when no disk file exists.
  return FStorage->FileExists(Key(FileName)) || FileExists(FileName);
}

std::unique_ptr<std::istream> TStandardResources::Load(const std::string& FileName) {
  // A stored entry wins; otherwise the disk file is opened in binary mode, and null is returned
  // when it is missing or fails to open.
  if (auto stored = FStorage->GetFile(Key(FileName))) return stored;
  if (!FileExists(FileName)) return nullptr;
  auto disk = std::make_unique<std::ifstream>(FileName, std::ios::binary);
  if (!*disk) return nullptr;
  return disk;
}

bool TStandardResources::Copy(const std::string& SrcFileName, const std::string& DstFileName) {
  // A destination inside the standard folder is refused; the source may be stored or on disk.
  if (!Exists(SrcFileName) || Key(DstFileName) != DstFileName) return false;
  const auto source = Load(SrcFileName);
  if (!source) return false;
  // A failed copy leaves the file that was there.
  std::unique_ptr<TSafeFile> target;
  try {
    target = std::make_unique<TSafeFile>(DstFileName);
  } catch (const ESafeFileError&) {
    throw std::runtime_error("Cannot create " + DstFileName);
  }
  try {
    // The file is moved in 1 MiB chunks; the last short read still writes its gcount bytes before
    // the loop ends.
    std::vector<char> buffer(1 << 20);
    while (*source) {
      source->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      target->Write(buffer.data(), static_cast<size_t>(source->gcount()));
    }
    // Reached when the source reports end of file or any failure; only then are the written bytes
    // published.
    target->Commit();
  } catch (const ESafeFileError&) {
    throw std::runtime_error("Cannot write " + DstFileName);
  }
  return true;
}

}  // namespace velvorin
