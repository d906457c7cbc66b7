#pragma once
// A brush package: a zip archive read and written through libzip. Reading trusts
// nothing: the number of entries, each entry's size and the total are capped before
// anything is extracted, an entry is never read past its cap whatever its header
// claims, and links, devices and folders are told apart from files.
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;

namespace velvorin {

// A package holds a few categories of brushes; far more is a crafted file.
inline constexpr int64_t MaxPackageEntries = 10000;
inline constexpr uint64_t MaxPackageEntryBytes = 64ull << 20;
inline constexpr uint64_t MaxPackageBytes = 512ull << 20;

struct TPackageLimits {
  int64_t Entries = MaxPackageEntries;
  uint64_t EntryBytes = MaxPackageEntryBytes;
  uint64_t TotalBytes = MaxPackageBytes;
};

struct TPackageEntry {
  int64_t Index = 0;
  std::string Name;
  uint64_t Size = 0;     // as the archive announces it
  bool Special = false;  // a link, device, pipe or socket
  bool Folder = false;
};

class TPBVFile {
 public:
  TPBVFile() = default;
  ~TPBVFile();
  TPBVFile(const TPBVFile&) = delete;
  TPBVFile& operator=(const TPBVFile&) = delete;

  // False for a file that is no zip archive. EPresetsImportError, with the archive
  // closed again, for one over the caps.
  bool OpenForReading(const std::string& FileName, const TPackageLimits& Limits = {});
  // Opens an existing package to add entries, or starts a new one. EFOpenError when
  // the file is there but is no package.
  void OpenForWriting(const std::string& FileName);
  // Writes what was added (to a temporary file renamed over the package) and closes.
  // EWriteError when the archive cannot be written.
  void Close();
  // Forgets what was added and closes.
  void Discard();
  bool IsOpen() const { return FArchive != nullptr; }

  // In archive order; an entry's Index is its position.
  const std::vector<TPackageEntry>& Entries() const { return FEntries; }
  std::optional<int64_t> Find(const std::string& Name) const;
  // The entry's bytes. EPresetsImportError for an entry that is larger than its cap
  // (or than it claimed) or cannot be read.
  std::string Read(int64_t Index);

  // Replaces an entry of the same name; stored with Deflate.
  void Add(const std::string& Name, std::string Bytes);
  void SetComment(const std::string& Comment);
  std::string Comment() const;

 private:
  static std::string MiB(uint64_t Bytes);
  std::string TooLarge() const;

  zip* FArchive = nullptr;
  std::vector<TPackageEntry> FEntries;
  // The first entry of each name.
  std::unordered_map<std::string, int64_t> FIndex;
  // libzip reads added data when the archive is closed.
  std::list<std::string> FPending;
  uint64_t FReadBytes = 0;
  TPackageLimits FLimits;
};

}  // namespace velvorin
