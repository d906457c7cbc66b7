#include "services/StandardResources.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/AsciiText.h"
#include "platform/Folders.h"

namespace velvorin {

namespace fs = std::filesystem;

namespace {

constexpr char StoredDelimiter = '\\';

bool SameTextNoCase(const std::string& a, const std::string& b) { return AsciiLowerCase(a) == AsciiLowerCase(b); }

// Directory part of a stored name ("" when it has none) and its last component.
std::string StoredDir(const std::string& name) {
  const size_t at = name.rfind(StoredDelimiter);
  return at == std::string::npos ? std::string() : name.substr(0, at);
}
std::string StoredName(const std::string& name) {
  const size_t at = name.rfind(StoredDelimiter);
  return at == std::string::npos ? name : name.substr(at + 1);
}

bool MatchesMask(const std::string& name, const std::string& mask) {
  return ::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

std::vector<std::string> DiskEntries(const std::string& folder, bool folders,
                                     const std::string& mask) {
  std::vector<std::string> result;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const bool isFolder = entry.is_directory(error);
    if (folders != isFolder || (!folders && !entry.is_regular_file(error))) continue;
    const std::string name = entry.path().filename().string();
    if (!mask.empty() && !MatchesMask(name, mask)) continue;
    result.push_back(PathCombine(folder, name));
  }
  // The file system's order is its own; libraries load and list in this order.
  std::sort(result.begin(), result.end());
  return result;
}

}  // namespace

TStandardResources::TStandardResources() : FStorage(std::make_unique<TResourcesStorage>()) {}

void TStandardResources::Initialize(const std::string& defaultPath) {
  FDefaultPath = IncludeTrailingPathDelimiter(defaultPath);
  const std::string container = FDefaultPath + "Resources.dat";
  if (FileExists(container)) FStorage->Open(container, TResourcesStorage::TOpenMode::Read);
}

void TStandardResources::Release() { FStorage->Close(); }

std::string TStandardResources::Key(const std::string& fileName) const {
  if (FDefaultPath.empty()) return fileName;
  std::string key;
  const std::string lowerName = AsciiLowerCase(fileName), lowerPath = AsciiLowerCase(FDefaultPath);
  size_t from = 0;
  for (size_t at = lowerName.find(lowerPath); at != std::string::npos;
       at = lowerName.find(lowerPath, from)) {
    key += fileName.substr(from, at - from);
    from = at + lowerPath.size();
  }
  key += fileName.substr(from);
  if (key == fileName) return key;  // outside the standard folder
  std::replace(key.begin(), key.end(), '/', StoredDelimiter);
  while (!key.empty() && key.back() == StoredDelimiter) key.pop_back();
  return key;
}

std::string TStandardResources::JoinStored(const std::string& folder, const std::string& storedPart) {
  std::string part = storedPart;
  std::replace(part.begin(), part.end(), StoredDelimiter, '/');
  return PathCombine(ExcludeTrailingPathDelimiter(folder), part);
}

std::vector<std::string> TStandardResources::GetFiles(const std::string& folder,
                                                      const std::string& searchPattern) {
  std::vector<std::string> result;
  const std::string folderKey = Key(IncludeTrailingPathDelimiter(folder));
  for (const std::string& name : FStorage->Files())
    if (SameTextNoCase(StoredDir(name), folderKey) && MatchesMask(name, searchPattern))
      result.push_back(JoinStored(folder, StoredName(name)));
  std::sort(result.begin(), result.end());
  if (result.empty() && DirectoryExists(folder)) return DiskEntries(folder, false, searchPattern);
  return result;
}

std::vector<std::string> TStandardResources::GetFolders(const std::string& folder) {
  std::vector<std::string> result;
  const std::string folderKey = Key(IncludeTrailingPathDelimiter(folder));
  for (const std::string& name : FStorage->Files()) {
    const std::string dir = StoredDir(name);
    if (dir.empty() || !SameTextNoCase(StoredDir(dir), folderKey)) continue;
    const std::string joined = JoinStored(folder, StoredName(dir));
    if (std::find(result.begin(), result.end(), joined) == result.end()) result.push_back(joined);
  }
  std::sort(result.begin(), result.end());
  if (result.empty() && DirectoryExists(folder)) return DiskEntries(folder, true, {});
  return result;
}

bool TStandardResources::Exists(const std::string& fileName) {
  return FStorage->FileExists(Key(fileName)) || FileExists(fileName);
}

std::unique_ptr<std::istream> TStandardResources::Load(const std::string& fileName) {
  if (auto stored = FStorage->GetFile(Key(fileName))) return stored;
  if (!FileExists(fileName)) return nullptr;
  auto disk = std::make_unique<std::ifstream>(fileName, std::ios::binary);
  if (!*disk) return nullptr;
  return disk;
}

bool TStandardResources::Copy(const std::string& srcFileName, const std::string& dstFileName) {
  if (!Exists(srcFileName) || Key(dstFileName) != dstFileName) return false;
  const auto source = Load(srcFileName);
  if (!source) return false;
  std::ofstream target(dstFileName, std::ios::binary | std::ios::trunc);
  if (!target) throw std::runtime_error("Cannot create " + dstFileName);
  std::vector<char> buffer(1 << 20);
  while (*source) {
    source->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    target.write(buffer.data(), source->gcount());
  }
  if (!target.flush()) throw std::runtime_error("Cannot write " + dstFileName);
  return true;
}

}  // namespace velvorin
