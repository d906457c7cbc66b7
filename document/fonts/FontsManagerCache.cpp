/*
 * Caches, for each font file, the faces and styles it holds, keyed by a hash of the file's path
 * and status data. LoadFonts reads the cache file into FCache and runs the base scan. The scan's
 * calls to the overridden LoadFromFile replay cached entries for known keys, open only unknown
 * files, and record every file's key in FFileKeys. BuildCache then regroups the finished list by
 * key and WriteCache replaces the cache file. FCache and FFileKeys hold data only for the duration
 * of one LoadFonts call.
 */
#include "document/fonts/FontsManagerCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "document/fonts/VectorBuffer.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/TextEncoding.h"
#include "services/ApplicationFolders.h"
#include "services/Hash.h"
#include "services/StreamHelper.h"

namespace velvorin {

namespace {

// Far above any real cache; a larger file is not a cache of ours.
constexpr int64_t MaxCacheFileSize = int64_t(64) << 20;
// Bytes of the smallest group and entry, to bound counts by what remains.
constexpr int64_t MinGroupSize = 8;
constexpr int64_t MinEntrySize = 7;

// Measures the size by seeking to the end and rejects anything over 64 MiB before allocating. An
// empty file gives an empty vector.
std::vector<uint8_t> ReadWholeFile(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw EFOpenError(Format("Cannot open file \"%s\"", FileName));
  in.seekg(0, std::ios::end);
  const int64_t size = in.tellg();
  if (size < 0 || size > MaxCacheFileSize) throw EReadError("Fonts cache too large");
  in.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) throw EReadError("Fonts cache unreadable");
  return bytes;
}

}  // namespace

TFontsManagerCache::TFontsManagerCache() : TFontsManagerCache(GetFontsCacheFolder()) {}

TFontsManagerCache::TFontsManagerCache(std::string CacheFileName)
    : FCacheFileName(std::move(CacheFileName)), FVersion(GetMajorVersion() + 72) {}

uint32_t TFontsManagerCache::FileKey(const std::string& FileName) {
  struct stat info {};
  // A failed stat gives 0, which LoadFromFile treats as "no such file". A hash that happens to be
  // 0 is treated the same way.
  if (::stat(FileName.c_str(), &info) != 0) return 0;
  const std::u16string path = Utf8ToUtf16(FileName);
  // Size and modification time alone miss a file replaced by one of the same size
  // whose time was kept (copies and packages keep it): the file number and the status
  // change time, which no program can set back, change with every replacement.
  const int64_t stamps[] = {int64_t(info.st_size), int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                            int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec, int64_t(info.st_ino),
                            int64_t(info.st_dev)};
  // Layout: each UTF-16 unit of the path as two bytes, low byte first, then the five stamps as
  // eight bytes each, low byte first. For a three-unit path that is 6 + 40 = 46 bytes. The fixed
  // byte order keeps the key independent of the host's endianness.
  std::vector<uint8_t> bytes(path.size() * 2 + sizeof stamps);
  for (size_t i = 0; i < path.size(); ++i) {
    bytes[i * 2] = uint8_t(path[i] & 0xFF);
    bytes[i * 2 + 1] = uint8_t(path[i] >> 8);
  }
  for (size_t s = 0; s < std::size(stamps); ++s)
    for (size_t b = 0; b < 8; ++b) bytes[path.size() * 2 + 8 * s + b] = uint8_t(uint64_t(stamps[s]) >> (8 * b));
  return SuperFastHash(bytes.data(), int64_t(bytes.size()));
}

// Format: 3-byte magic, version, group count, then for each group a key, an entry count and its
// entries (face name, style byte, face index). A header with the wrong magic or version, or a
// count of zero or less, gives an empty cache instead of raising.
TFontsCache TFontsManagerCache::ReadCache(const std::string& FileName) const {
  TFontsCache cache;
  if (!FileExists(FileName)) return cache;
  TMemoryStream stream(ReadWholeFile(FileName));
  TStreamHelper reader(stream);
  char magic[3];
  // 11 bytes is the header: 3 of magic plus two 4-byte integers.
  if (stream.Size() < 11) return cache;
  stream.ReadBuffer(magic, 3);
  const int32_t version = reader.ReadInteger();
  const int32_t count = reader.ReadInteger();
  if (std::memcmp(magic, FontsCacheMagic, 3) != 0 || version != FVersion || count <= 0) return cache;
  // Bounding counts by the bytes that remain makes a corrupt count raise instead of running long.
  // For example, 80 remaining bytes allow at most 10 groups.
  if (count > stream.Remaining() / MinGroupSize) throw EReadError("Fonts cache group count beyond its file");
  for (int32_t g = 0; g < count; ++g) {
    const uint32_t key = reader.ReadCardinal();
    const int32_t itemCount = reader.ReadInteger();
    if (itemCount < 0 || itemCount > stream.Remaining() / MinEntrySize)
      throw EReadError("Fonts cache entry count beyond its file");
    // A key that appears twice merges its entries into one list.
    std::vector<TCacheFileItem>& list = cache[key];
    for (int32_t i = 0; i < itemCount; ++i) {
      TCacheFileItem item;
      item.FaceName = reader.ReadString();
      const uint8_t style = reader.ReadByte();
      // Only 0 to 3 are accepted, matching the four values of TCacheFileItemStyle.
      if (style > 3) throw ENotSupportedException(Format("Unsupported font item style %d", int(style)));
      item.Style = TCacheFileItemStyle(style);
      item.Index = reader.ReadInteger();
      list.push_back(std::move(item));
    }
  }
  return cache;
}

// The whole cache is serialized in memory first, so a failure while encoding never touches the
// file on disk.
void TFontsManagerCache::WriteCache(const TFontsCache& Cache, const std::string& FileName) const {
  TMemoryStream stream;
  TStreamHelper writer(stream);
  stream.WriteBuffer(FontsCacheMagic, 3);
  writer.WriteInteger(FVersion);
  writer.WriteInteger(int32_t(Cache.size()));
  for (const auto& [key, list] : Cache) {
    writer.WriteCardinal(key);
    writer.WriteInteger(int32_t(list.size()));
    for (const TCacheFileItem& item : list) {
      writer.WriteString(item.FaceName);
      writer.WriteByte(uint8_t(item.Style));
      writer.WriteInteger(item.Index);
    }
  }
  const std::string folder = ExtractFileDir(FileName);
  if (!folder.empty()) std::filesystem::create_directories(folder);
  // The process id in the temporary name keeps two running instances from writing the same
  // temporary file.
  const std::string temporary = FileName + Format(".%d.tmp", int(::getpid()));
  {
    TFileStream file(temporary, TFileMode::Create);
    file.WriteBuffer(stream.Bytes().data(), stream.Bytes().size());
    file.Flush();
  }
  // On POSIX, rename replaces the target atomically, so a reader sees either the old cache or the
  // new one. errno is saved first because remove may change it.
  if (std::rename(temporary.c_str(), FileName.c_str()) != 0) {
    const int error = errno;
    std::remove(temporary.c_str());
    throw EWriteError(Format("Cannot rename \"%s\". %s", temporary, std::strerror(error)));
  }
}

// Produces one entry per filled slot, grouped under the key of the slot's file. It uses the keys
// recorded during the scan and computes FileKey only for files the scan did not record.
TFontsCache TFontsManagerCache::BuildCache() {
  TFontsCache cache;
  for (int32_t i = 0; i < Count(); ++i) {
    const TFontManagerItem item = GetItem(i);
    for (uint8_t s = 0; s < 4; ++s) {
      const TFontManagerItemFont& font = item.Slot(TFontManagerItemStyle(s));
      if (font.Empty()) continue;
      const auto known = FFileKeys.find(font.FileName);
      const uint32_t key = known != FFileKeys.end() ? known->second : FileKey(font.FileName);
      cache[key].push_back(TCacheFileItem{item.FaceName, TCacheFileItemStyle(s), font.Index});
    }
  }
  return cache;
}

bool TFontsManagerCache::LoadFonts() {
  try {
    // Any failure to read gives a warning and an empty cache, so every file is opened as if there
    // were no cache.
    FCache = ReadCache(FCacheFileName);
  } catch (const std::exception& e) {
    // A damaged cache only costs a full scan.
    Log::Warning(e, Format("Ignoring the fonts cache %s", FCacheFileName));
    FCache.clear();
  }
  bool result = false;
  try {
    // The base scan calls the overridden LoadFromFile for every file.
    result = TFontEngineNativeFontManager::LoadFonts();
    try {
      // A failure to write only warns; the fonts loaded by the scan are kept.
      WriteCache(BuildCache(), FCacheFileName);
    } catch (const std::exception& e) {
      Log::Warning(e, Format("Failed to write the fonts cache %s", FCacheFileName));
    }
  } catch (...) {
    // The per-scan state is cleared on every exit, including when the scan throws and the
    // exception is passed on.
    FCache.clear();
    FFileKeys.clear();
    throw;
  }
  FCache.clear();
  FFileKeys.clear();
  return result;
}

// The extension is checked before the stat. The key is stored for BuildCache whether or not the
// cache knows it.
void TFontsManagerCache::LoadFromFile(const std::string& FileName) {
  if (!IsFontFileName(FileName)) return;
  const uint32_t key = FileKey(FileName);
  if (key == 0) return;  // gone, or cannot be asked
  FFileKeys[FileName] = key;
  const auto cached = FCache.find(key);
  // On a miss, the base class opens and reads the file, which counts toward FilesRead. On a hit,
  // the file is never opened and FilesRead stays unchanged.
  if (cached == FCache.end()) {
    TFontEngineNativeFontManager::LoadFromFile(FileName);
    return;
  }
  for (const TCacheFileItem& entry : cached->second) {
    const int32_t index = IndexOf(entry.FaceName);
    // Same read-modify-write as AddFace, so a cached face replaces an earlier face with the same
    // name and style. Cached entries are filed without validation.
    TFontManagerItem item = index >= 0 ? GetItem(index) : TFontManagerItem{entry.FaceName, {}, {}, {}, {}};
    item.Slot(TFontManagerItemStyle(entry.Style)) = TFontManagerItemFont{FileName, entry.Index};
    SetOrAddItem(index, item);
  }
}

}  // namespace velvorin
