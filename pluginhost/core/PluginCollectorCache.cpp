/*
 * Reads and writes the cache file: a 12-byte header, then one record per registry item, with
 * integers little-endian and text as a 16-bit count followed by bytes or UTF-16 units.
 * LoadFromFile groups records under MakeEntryKey of their path and checksum. Contains computes the
 * same key from the file on disk, and Register copies that group into the registry. ExportRegistry
 * writes the registry back with fresh checksums.
 */
#include "pluginhost/core/PluginCollectorCache.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/SafeFile.h"
#include "platform/TextEncoding.h"
#include "services/Hash.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<TPluginCollectorCache>;

namespace {

constexpr size_t HeaderSize = 12;
// The cache is a small private file; anything larger is not ours.
constexpr std::streamoff MaxCacheFileSize = 64 << 20;

class TCacheReader {
 public:
  explicit TCacheReader(const std::string& Data) : FData(Data) {}

  const char* Take(size_t N) {
    // FPos never passes the size, so the subtraction cannot wrap; a read past the end throws,
    // which LoadFromFile turns into a cleared cache.
    if (N > FData.size() - FPos) throw std::runtime_error("Unexpected end of file");
    const char* p = FData.data() + FPos;
    FPos += N;
    return p;
  }
  uint8_t U8() { return static_cast<uint8_t>(*Take(1)); }
  uint16_t U16() {
    const auto* p = reinterpret_cast<const uint8_t*>(Take(2));
    return static_cast<uint16_t>(p[0] | p[1] << 8);
  }
  uint32_t U32() {
    const auto* p = reinterpret_cast<const uint8_t*>(Take(4));
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
  std::string Ansi() {
    const uint16_t n = U16();
    return std::string(Take(n), n);
  }
  std::string Wide() {
    const uint16_t n = U16();
    // A count of at most 65535 units needs at most 131070 bytes, checked by Take before the units
    // are combined low byte first.
    const auto* p = reinterpret_cast<const uint8_t*>(Take(size_t{n} * 2));
    std::u16string text(n, u'\0');
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
    return Utf16ToUtf8(text);
  }

 private:
  const std::string& FData;
  size_t FPos = 0;
};

void PutU8(std::string& S, uint8_t V) { S.push_back(static_cast<char>(V)); }
void PutU16(std::string& S, uint16_t V) {
  PutU8(S, static_cast<uint8_t>(V));
  PutU8(S, static_cast<uint8_t>(V >> 8));
}
void PutU32(std::string& S, uint32_t V) {
  for (int i = 0; i < 4; ++i) PutU8(S, static_cast<uint8_t>(V >> (8 * i)));
}
void PutAnsi(std::string& S, const std::string& Text) {
  // Lengths must fit the 16-bit count that Ansi reads back.
  if (Text.size() > 0xFFFF) throw std::length_error("Name too long");
  PutU16(S, static_cast<uint16_t>(Text.size()));
  S += Text;
}
void PutWide(std::string& S, const std::string& Text) {
  const std::u16string wide = Utf8ToUtf16(Text);
  if (wide.size() > 0xFFFF) throw std::length_error("Text too long");
  PutU16(S, static_cast<uint16_t>(wide.size()));
  for (char16_t c : wide) PutU16(S, static_cast<uint16_t>(c));
}

// Offsets 0-2 magic, 3 version, 4-7 count, 8 flags, 9-11 zero: 12 bytes, matching HeaderSize and
// the byte LoadFromFile compares with Flags.
std::string Header(int32_t Count, uint8_t Flags) {
  std::string s(PluginCacheMagic, 3);
  PutU8(s, PluginCacheVersion);
  PutU32(s, static_cast<uint32_t>(Count));
  PutU8(s, Flags);
  s.append(3, '\0');
  return s;
}

std::unique_ptr<TPluginCollectorCacheItem> LoadItem(TCacheReader& Reader) {
  auto item = std::make_unique<TPluginCollectorCacheItem>();
  item->Checksum = Reader.U32();
  item->Name = Reader.Ansi();
  // Every record read back is a module file entry: the cache never makes an entry
  // that calls into the program.
  item->Module = TPluginModule{TPluginModuleVerb::Lib, Reader.Wide(), nullptr};
  const uint32_t kind = Reader.U32();
  if (kind > static_cast<uint32_t>(TPluginKind::Dummy)) throw std::runtime_error("Invalid plugin kind");
  item->Kind = static_cast<TPluginKind>(kind);
  // Internal is always removed and the upper selector and feature bits are masked off, so stored
  // bits cannot set them on a cached item.
  item->Properties = TPluginProperties::FromBits(Reader.U8()) - TPluginProperties{TPluginProperty::Internal};
  item->Selectors = TPluginSelectors::FromBits(Reader.U8() & 0x3F);
  item->ColorModes = TPluginColorModes::FromBits(Reader.U8());
  item->Features = TPluginFeatures::FromBits(Reader.U8() & 0x7F);
  // Reads one text for each slot Entries has on a new item, in the order SaveToStream writes them.
  for (std::string& entry : item->Entries) entry = Reader.Wide();
  return item;
}

bool ReadWholeFile(const std::string& FileName, std::string& Data) {
  std::ifstream in(FileName, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  // A negative size from tellg, or one above 64 MiB, throws rather than allocating.
  if (size < 0 || size > MaxCacheFileSize) throw std::runtime_error("Invalid file size");
  Data.resize(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(Data.data(), size)) throw std::runtime_error("Read error");
  return true;
}

}  // namespace

uint32_t FileChecksum(const std::string& FileName) {
  struct stat st {};
  // Missing, non-regular or unnamed files give 0 rather than throwing.
  if (FileName.empty() || stat(FileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  std::tm utc{};
  const time_t seconds = st.st_mtim.tv_sec;
  if (gmtime_r(&seconds, &utc) == nullptr) return 0;
  char text[64];
  // The text holds the UTC date and time of the last write, nine digits of nanoseconds after a dot
  // and the size after a colon; it is hashed as UTF-16.
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d.%09ld:%lld", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<long>(st.st_mtim.tv_nsec),
                static_cast<long long>(st.st_size));
  return SuperFastHash(Utf8ToUtf16(text));
}

std::string MakeEntryKey(const std::string& FileName, uint32_t Checksum) {
  // The cast makes checksums of 2^31 and above negative: 0xFFFFFFFF gives "/m/a.so:-1".
  return FileName + ":" + std::to_string(static_cast<int32_t>(Checksum));
}

bool TPluginCollectorCache::LoadFromFile(const std::string& FileName, uint8_t Flags) {
  try {
    if (!FileExists(FileName)) return false;
    std::string data;
    if (!ReadWholeFile(FileName, data)) return false;
    // A short file, other magic, other version or other flags byte is refused without touching
    // entries already loaded.
    if (data.size() < HeaderSize || std::memcmp(data.data(), PluginCacheMagic, 3) != 0 ||
        static_cast<uint8_t>(data[3]) != PluginCacheVersion || static_cast<uint8_t>(data[8]) != Flags)
      return false;
    TCacheReader reader(data);
    // Skips magic and version, reads the count at offset 4, then skips the flags byte and padding.
    reader.Take(4);
    const int32_t count = static_cast<int32_t>(reader.U32());
    reader.Take(4);
    if (count < 0) throw std::runtime_error("Invalid item count");
    for (int32_t i = 0; i < count; ++i) {
      auto item = LoadItem(reader);
      const std::string key = MakeEntryKey(item->Module.Path, item->Checksum);
      // Several items of one module share a key and are kept in the order read.
      FEntries[key].push_back(std::move(item));
    }
    return true;
  } catch (const std::exception& e) {
    Log::Error(e, Format("Failed to load from file %s", FileName));
    // One bad record drops every entry, including those read before it, so a partial cache is
    // never used.
    Clear();
    return false;
  }
}

bool TPluginCollectorCache::SaveToStream(std::string& Stream, const TPluginRegistryItem& Item, uint32_t Checksum) {
  // Func entries point into the running program and are not written.
  if (Item.Module.Verb == TPluginModuleVerb::Func) return false;
  PutU32(Stream, Checksum);
  PutAnsi(Stream, Item.Name);
  PutWide(Stream, Item.Module.Path);
  PutU32(Stream, static_cast<uint32_t>(Item.Kind));
  PutU8(Stream, static_cast<uint8_t>(Item.Properties.Bits()));
  PutU8(Stream, static_cast<uint8_t>(Item.Selectors.Bits()));
  PutU8(Stream, static_cast<uint8_t>(Item.ColorModes.Bits()));
  PutU8(Stream, static_cast<uint8_t>(Item.Features.Bits()));
  for (const std::string& entry : Item.Entries) PutWide(Stream, entry);
  return true;
}

bool TPluginCollectorCache::ExportRegistry(const std::string& FileName, uint8_t Flags) {
  try {
    std::string records;
    int32_t count = 0;
    for (const TPluginRegistryItem* item : FRegistry.GetAll()) {
      // Skipped items are not counted, so the header count equals the records written.
      if (item->Properties.Contains(TPluginProperty::NoCaching) || item->Module.Verb == TPluginModuleVerb::Func)
        continue;
      // The checksum is taken from the module on disk now, matching what Contains computes at the
      // next start if the file is unchanged.
      if (SaveToStream(records, *item, FileChecksum(item->Module.Path))) ++count;
    }
    // Replaced in one step, so a failed write never leaves a half cache behind.
    WriteFileSafely(FileName, Header(count, Flags) + records);
    return true;
  } catch (const std::exception& e) {
    // A text too long for its 16-bit count throws before the write, leaving the previous cache
    // file in place.
    Log::Error(e, Format("Failed to save to file %s", FileName));
    return false;
  }
}

bool TPluginCollectorCache::Contains(const std::string& FileName) const {
  std::string key;
  return Contains(FileName, key);
}

bool TPluginCollectorCache::Contains(const std::string& FileName, std::string& EntryKey) const {
  // The key is written back even on a miss, so SearchFile can pass it straight to Register.
  EntryKey = MakeEntryKey(FileName, FileChecksum(FileName));
  return FEntries.contains(EntryKey);
}

bool TPluginCollectorCache::Register(const std::string& EntryKey) {
  auto it = FEntries.find(EntryKey);
  if (it == FEntries.end()) return false;
  for (const auto& cached : it->second) {
    // Only the base part is copied, so Checksum does not reach the registry.
    auto copy = std::make_unique<TPluginRegistryItem>(static_cast<const TPluginRegistryItem&>(*cached));
    FRegistry.Add(copy);  // a refused copy is freed here
  }
  return true;
}

void TPluginCollectorCache::Clear() { FEntries.clear(); }

}  // namespace velvorin
