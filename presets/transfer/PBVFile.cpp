/*
 * Wraps a libzip archive for reading and writing brush packages. OpenForReading loads the entry
 * table once, builds one TPackageEntry per index and a name lookup, and throws as soon as the
 * entry count or the sum of announced sizes passes the limits. Read extracts one entry by index,
 * bounded by the entry cap and the announced size, and keeps a running total of the bytes actually
 * read against the same total cap. Add queues buffers that must stay alive until Close hands them
 * to zip_close. Discard drops the archive and all state, and every open starts with it.
 */
#include "presets/transfer/PBVFile.h"

#include <sys/stat.h>
#include <zip.h>

#include <memory>

#include "presets/interfaces/PresetsImporter.h"
#include "services/StreamHelper.h"

namespace velvorin {

namespace {

std::string ArchiveError(zip* Archive) {
  // zip_strerror needs an archive; a null archive or a null text falls back to a fixed message.
  const char* text = Archive ? zip_strerror(Archive) : nullptr;
  return text ? text : "unknown archive error";
}

TPackageEntry EntryOf(zip* Archive, zip_uint64_t Index, const zip_stat_t& Stat) {
  TPackageEntry entry;
  entry.Index = int64_t(Index);
  entry.Name = (Stat.valid & ZIP_STAT_NAME) && Stat.name ? Stat.name : "";
  entry.Size = (Stat.valid & ZIP_STAT_SIZE) ? Stat.size : 0;
  // A trailing separator marks a folder; the Unix mode below can also set it.
  entry.Folder = !entry.Name.empty() && (entry.Name.back() == '/' || entry.Name.back() == '\\');
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  // For entries made on Unix, the upper 16 bits of the external attributes hold the file mode.
  // Entries from other systems keep only the name-based folder test.
  if (zip_file_get_external_attributes(Archive, Index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
    const mode_t mode = mode_t(attributes >> 16);
    if (S_ISDIR(mode)) entry.Folder = true;
    if (S_ISLNK(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode)) entry.Special = true;
  }
  return entry;
}

}  // namespace

std::string TPBVFile::MiB(uint64_t Bytes) {
  // Whole mebibytes, rounded down, once the value reaches 1 MiB. 1500000 gives "1 MiB", while
  // 1000000 gives "1000000 bytes".
  return Bytes >= (1u << 20) ? std::to_string(Bytes >> 20) + " MiB" : std::to_string(Bytes) + " bytes";
}

std::string TPBVFile::TooLarge() const { return "The package unpacks to more than " + MiB(FLimits.TotalBytes); }

TPBVFile::~TPBVFile() { Discard(); }

bool TPBVFile::OpenForReading(const std::string& FileName, const TPackageLimits& Limits) {
  // Any archive already open is dropped first, so the entry table never mixes two packages.
  Discard();
  FLimits = Limits;
  int error = 0;
  FArchive = zip_open(FileName.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!FArchive) return false;
  const zip_int64_t count = zip_get_num_entries(FArchive, 0);
  // A negative count is a libzip error and is treated like an oversized package.
  if (count < 0 || count > FLimits.Entries) {
    Discard();
    throw EPresetsImportError("The package holds more than " + std::to_string(FLimits.Entries) + " entries");
  }
  uint64_t total = 0;
  for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(FArchive, i, 0, &stat) != 0) {
      // Kept in its place so positions stay indexes; its empty name is refused.
      FEntries.push_back(TPackageEntry{int64_t(i), {}, 0, true, false});
      continue;
    }
    FEntries.push_back(EntryOf(FArchive, i, stat));
    // emplace leaves an existing key alone, which is how a duplicate name keeps pointing at its
    // first entry.
    FIndex.emplace(FEntries.back().Name, FEntries.back().Index);
    // Sums the sizes the headers announce, so a package is refused before anything is extracted.
    // Read separately counts the bytes that really come out.
    total += FEntries.back().Size;
    if (total > FLimits.TotalBytes) {
      Discard();
      throw EPresetsImportError(TooLarge());
    }
  }
  return true;
}

void TPBVFile::OpenForWriting(const std::string& FileName) {
  Discard();
  int error = 0;
  // ZIP_CREATE opens an existing package for adding or starts a new one. On failure the libzip
  // error code is turned into text through a temporary zip_error_t.
  FArchive = zip_open(FileName.c_str(), ZIP_CREATE, &error);
  if (!FArchive) {
    zip_error_t details;
    zip_error_init_with_code(&details, error);
    const std::string text = zip_error_strerror(&details);
    zip_error_fini(&details);
    throw EFOpenError("Cannot open package " + FileName + ": " + text);
  }
}

void TPBVFile::Close() {
  if (!FArchive) return;
  // The message is taken before Discard, because Discard frees the archive the message comes from.
  if (zip_close(FArchive) != 0) {
    const std::string text = ArchiveError(FArchive);
    Discard();
    throw EWriteError("Cannot write the package: " + text);
  }
  // A successful zip_close has already freed the archive, so it is only forgotten here, not
  // discarded.
  FArchive = nullptr;
  FEntries.clear();
  FIndex.clear();
  FPending.clear();
  FReadBytes = 0;
}

void TPBVFile::Discard() {
  // zip_discard frees the archive without writing, so entries added since opening are lost.
  if (FArchive) zip_discard(FArchive);
  FArchive = nullptr;
  FEntries.clear();
  FIndex.clear();
  FPending.clear();
  FReadBytes = 0;
}

std::optional<int64_t> TPBVFile::Find(const std::string& Name) const {
  const auto found = FIndex.find(Name);
  if (found == FIndex.end()) return std::nullopt;
  return found->second;
}

std::string TPBVFile::Read(int64_t Index) {
  if (!FArchive) throw EPresetsImportError("The package is not open");
  // Any index outside the table, negative ones included, is reported with the same size message.
  const TPackageEntry* found = Index >= 0 && size_t(Index) < FEntries.size() ? &FEntries[size_t(Index)] : nullptr;
  if (!found || found->Size > FLimits.EntryBytes)
    throw EPresetsImportError("an entry larger than " + MiB(FLimits.EntryBytes));
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(FArchive, zip_uint64_t(Index), 0),
                                                         zip_fclose);
  if (!file) throw EPresetsImportError("an entry that cannot be read: " + ArchiveError(FArchive));
  // Never more than the entry claims (libzip checks size and checksum at its end)
  // and never more than the caps, whatever the header said.
  const uint64_t limit = std::min(found->Size, FLimits.EntryBytes);
  std::string bytes;
  // Sized up front to the bounded length, so no more than limit bytes are ever held for one entry.
  bytes.resize(size_t(limit));
  uint64_t done = 0;
  while (done < limit) {
    const zip_int64_t n = zip_fread(file.get(), bytes.data() + done, limit - done);
    if (n < 0) throw EPresetsImportError("an entry that cannot be read: " + std::string(zip_file_strerror(file.get())));
    // A stream that ends before limit is caught by the check below as a size mismatch.
    if (n == 0) break;
    done += uint64_t(n);
  }
  char extra = 0;
  // One more readable byte after limit means the entry is longer than announced or over the cap;
  // both cases are refused.
  if (done < limit || zip_fread(file.get(), &extra, 1) != 0)
    throw EPresetsImportError("an entry whose size differs from what the package says");
  // FReadBytes grows across every Read until Close or Discard resets it.
  FReadBytes += done;
  if (FReadBytes > FLimits.TotalBytes) throw EPresetsImportError(TooLarge());
  return bytes;
}

void TPBVFile::Add(const std::string& Name, std::string Bytes) {
  if (!FArchive) throw EWriteError("The package is not open");
  // FPending is a list, so earlier buffers never move. zip_source_buffer keeps pointers to them
  // until zip_close reads the data.
  FPending.push_back(std::move(Bytes));
  const std::string& data = FPending.back();
  zip_source_t* source = zip_source_buffer(FArchive, data.data(), data.size(), 0);
  if (!source) throw EWriteError("Cannot add " + Name + ": " + ArchiveError(FArchive));
  const zip_int64_t index = zip_file_add(FArchive, Name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // On failure zip_file_add has not taken the source, so it is freed here.
    zip_source_free(source);
    throw EWriteError("Cannot add " + Name + ": " + ArchiveError(FArchive));
  }
  zip_set_file_compression(FArchive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
}

void TPBVFile::SetComment(const std::string& Comment) {
  // The archive comment length is 16 bits, so longer text is cut at 65535 bytes.
  if (FArchive) zip_set_archive_comment(FArchive, Comment.data(), zip_uint16_t(std::min<size_t>(Comment.size(), 65535)));
}

std::string TPBVFile::Comment() const {
  if (!FArchive) return {};
  int length = 0;
  const char* text = zip_get_archive_comment(FArchive, &length, 0);
  return text ? std::string(text, size_t(length)) : std::string();
}

}  // namespace velvorin
