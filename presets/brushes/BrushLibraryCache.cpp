/*
 * Keeps brush variants between runs in one binary file: an 11-byte header of magic, version and
 * table position, then each variant's record preceded by its 4-byte hash, then a table of hash and
 * record-offset pairs. LoadCache reads the whole file into FCache, and ReadTable turns each
 * checked table entry into an item that decodes its record only when GetVariant first asks for it.
 * Claim ties each hash to the first file name that asks for it in the session. A second name with
 * the same hash makes it a collision, after which neither name is answered, added or written.
 * BuildCache writes the file anew from the categories' variants.
 */
#include "presets/brushes/BrushLibraryCache.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/Folders.h"
#include "platform/TextEncoding.h"
#include "presets/brushes/BrushVariant.h"
#include "services/Hash.h"
#include "services/Log.h"
#include "services/xml/XMLParser.h"

namespace velvorin {

namespace {

// Id, two empty counted names, input, captured id and settings.
constexpr int64_t MinRecordSize = 16 + 2 + 4 + 16 + 2 + static_cast<int64_t>(PaintCoreBrushSettingsSize);

// Little-endian read: the bytes 01 02 00 00 give 0x0201, which is 513.
uint32_t ReadCardinalAt(const std::vector<uint8_t>& Bytes, uint64_t Offset) {
  uint32_t value = 0;
  // Bytes past the end read as zeros.
  for (uint64_t i = 0; i < 4 && Offset + i < Bytes.size(); ++i)
    value |= static_cast<uint32_t>(Bytes[Offset + i]) << (8 * i);
  return value;
}

// The size is checked before allocating, so an oversized file is refused without being read. The
// vector is cut to the bytes actually read in case fewer arrive than the size said.
// std::filesystem::file_size throws for a missing file, and LoadCache catches every
// std::exception.
std::vector<uint8_t> ReadWholeFile(const std::string& FileName) {
  const auto size = std::filesystem::file_size(FileName);
  if (size > static_cast<uintmax_t>(BrushCacheMaxBytes)) throw EReadError("File too large: " + FileName);
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file " + FileName);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) throw EReadError("Cannot read file " + FileName);
  return bytes;
}

// Lays out the 11 bytes that ReadTable checks: the magic at offset 0, the version at 3 and the
// table position at 7. BuildCache calls it twice, first with 0 to reserve the space and then with
// the real table position.
void WriteHeader(TStream& Stream, uint32_t TablePosition) {
  TStreamHelper helper(Stream);
  Stream.WriteBuffer(BrushCacheMagic, sizeof(BrushCacheMagic));
  helper.WriteInteger(BrushCacheVersion);
  helper.WriteCardinal(TablePosition);
}

// An empty name when the variant does not offer IBrushVariantAccess.
std::string FileNameOf(const std::shared_ptr<IBrushVariant>& Variant) {
  const auto access = std::dynamic_pointer_cast<IBrushVariantAccess>(Variant);
  return access ? access->GetFileName() : std::string();
}

}  // namespace

uint32_t BrushCacheHash(const std::string& FileName) { return SuperFastHash(Utf8ToUtf16(FileName)); }

// --- TBrushLibraryCacheItem ---

TBrushLibraryCacheItem::TBrushLibraryCacheItem(TMemoryStream* Stream, uint32_t Position,
                                               std::shared_ptr<IMessenger> Messenger,
                                               std::shared_ptr<IStandardResources> Resources)
    : FStream(Stream), FPosition(Position), FMessenger(std::move(Messenger)), FResources(std::move(Resources)) {}

TBrushLibraryCacheItem::TBrushLibraryCacheItem(std::shared_ptr<IBrushVariant> Variant,
                                               std::shared_ptr<IMessenger> Messenger,
                                               std::shared_ptr<IStandardResources> Resources)
    : FVariant(std::move(Variant)), FMessenger(std::move(Messenger)), FResources(std::move(Resources)) {}

// The first successful read is kept in FVariant, so later calls neither seek nor decode again. A
// record that ends past End, or that raises EStreamError, leaves FVariant empty and returns null;
// GetVariant then drops the item.
std::shared_ptr<IBrushVariant> TBrushLibraryCacheItem::LoadVariant(const std::string& FileName, int64_t End) {
  if (FVariant || !FStream) return FVariant;
  try {
    FStream->SetPosition(FPosition);
    auto variant = TBrushVariant::CreateFromStream(FileName, *FStream, FMessenger, FResources);
    // A record running into the table was not written as one.
    if (FStream->Position() > End) return nullptr;
    FVariant = std::move(variant);
  } catch (const EStreamError& e) {
    TLog<TBrushLibraryCache>::Warning(e, "Damaged cache record for " + FileName);
  }
  return FVariant;
}

// --- TBrushLibraryCache ---

TBrushLibraryCache::TBrushLibraryCache(std::shared_ptr<IMessenger> Messenger,
                                       std::shared_ptr<IStandardResources> Resources)
    : FMessenger(std::move(Messenger)), FResources(std::move(Resources)) {}

// FClaims and FCollisions are kept, so hashes claimed earlier in the session stay tied to their
// names.
void TBrushLibraryCache::Clear() {
  FItems.clear();
  FCache.Clear();
  FTablePosition = 0;
}

bool TBrushLibraryCache::LoadCache(const std::string& FileName) {
  if (!FileExists(FileName)) return false;
  // Clears before reading so that no items of an earlier load remain.
  Clear();
  try {
    FCache.Bytes() = ReadWholeFile(FileName);
  } catch (const std::exception& e) {
    // The variants are read from their definitions instead; start-up goes on.
    TLog<TBrushLibraryCache>::Warning(e, "Failed to load from " + FileName);
    Clear();
    return false;
  }
  return ReadTable();
}

bool TBrushLibraryCache::ReadTable() {
  const std::vector<uint8_t>& bytes = FCache.Bytes();
  // The header must be whole and must carry the magic and the expected version; otherwise no item
  // is loaded.
  if (static_cast<int64_t>(bytes.size()) < BrushCacheHeaderSize ||
      std::memcmp(bytes.data(), BrushCacheMagic, sizeof(BrushCacheMagic)) != 0 ||
      static_cast<int32_t>(ReadCardinalAt(bytes, 3)) != FVersion)
    return false;
  const uint32_t tablePosition = ReadCardinalAt(bytes, 7);
  // 0 is the value the placeholder header carries, so no table position was recorded.
  if (tablePosition == 0) return false;
  FTablePosition = tablePosition;
  const int32_t count = static_cast<int32_t>(ReadCardinalAt(bytes, tablePosition));
  const uint64_t tableStart = uint64_t{tablePosition} + 4;
  // Entries are capped by what fits after the count. With 1000 bytes and the table at 900, (1000 -
  // 904) / 8 = 12, so a count of 50 reads 12 entries, and a count of zero or below reads none.
  const uint64_t available = tableStart < bytes.size() ? (bytes.size() - tableStart) / 8 : 0;
  const uint64_t entries = count > 0 ? std::min<uint64_t>(static_cast<uint64_t>(count), available) : 0;
  // A position of at least 15 keeps the hash read at position - 4 behind the 11-byte header. When
  // a hash appears twice, its first entry is kept.
  for (uint64_t i = 0; i < entries; ++i) {
    const uint32_t hash = ReadCardinalAt(bytes, tableStart + 8 * i);
    const uint32_t position = ReadCardinalAt(bytes, tableStart + 8 * i + 4);
    // The record must lie between the header and the table, right after its hash.
    if (position < BrushCacheHeaderSize + 4 || int64_t{position} + MinRecordSize > int64_t{tablePosition} ||
        ReadCardinalAt(bytes, position - 4) != hash || FItems.count(hash))
      continue;
    FItems.emplace(hash, std::make_unique<TBrushLibraryCacheItem>(&FCache, position, FMessenger, FResources));
  }
  return true;
}

void TBrushLibraryCache::AnnounceFiles(const std::vector<std::string>& FileNames) {
  for (const std::string& name : FileNames) Claim(name, BrushCacheHash(name));
}

bool TBrushLibraryCache::Claim(const std::string& FileName, uint32_t Hash) {
  // Once a hash is a collision, every name with it is refused, including the name that claimed it
  // first.
  if (FCollisions.count(Hash)) return false;
  const auto [claim, added] = FClaims.emplace(Hash, FileName);
  // The same name asking again keeps its claim.
  if (added || claim->second == FileName) return true;
  TLog<TBrushLibraryCache>::Warning("%s and %s share the cache key %u; both are read from their definitions",
                                    claim->second, FileName, Hash);
  FCollisions.insert(Hash);
  // Drops any loaded or added item for the hash, so neither name can be answered from it.
  FItems.erase(Hash);
  return false;
}

bool TBrushLibraryCache::ContainsVariant(const std::string& FileName) {
  const uint32_t hash = BrushCacheHash(FileName);
  // Claims the hash as a side effect, so asking about a name counts as using it.
  return Claim(FileName, hash) && FItems.count(hash) != 0;
}

std::shared_ptr<IBrushVariant> TBrushLibraryCache::GetVariant(const std::string& FileName) {
  const uint32_t hash = BrushCacheHash(FileName);
  if (!Claim(FileName, hash)) return nullptr;
  const auto item = FItems.find(hash);
  if (item == FItems.end()) return nullptr;
  // Records whether the record was decoded before this call, so only its first decode is counted
  // in FRecordsRead.
  const bool decoded = item->second->IsValid();
  auto variant = item->second->LoadVariant(FileName, FTablePosition);
  if (!variant) {
    // A record that could not be decoded is dropped. The caller then reads the definition, and
    // AddVariant can store that variant under the same hash.
    FItems.erase(item);
    return nullptr;
  }
  if (!decoded) ++FRecordsRead;
  return variant;
}

void TBrushLibraryCache::AddVariant(const std::string& FileName, std::shared_ptr<IBrushVariant> Variant) {
  if (!Variant) return;
  const uint32_t hash = BrushCacheHash(FileName);
  // An existing item, whether loaded from the file or added before, is left in place.
  if (!Claim(FileName, hash) || FItems.count(hash)) return;
  FItems.emplace(hash, std::make_unique<TBrushLibraryCacheItem>(std::move(Variant), FMessenger, FResources));
}

void TBrushLibraryCache::RemoveVariant(const std::shared_ptr<IBrushVariant>& Variant) {
  // Compares against the variant each item holds; items whose record was never decoded hold null.
  // Only the first match is erased.
  for (auto it = FItems.begin(); it != FItems.end(); ++it) {
    if (it->second->Variant() == Variant) {
      FItems.erase(it);
      return;
    }
  }
}

void TBrushLibraryCache::RemoveVariants(const TBrushVariantList& Variants) {
  for (const auto& variant : Variants) RemoveVariant(variant);
}

bool TBrushLibraryCache::BuildCache(const TBrushCategoryList& Categories, const std::string& FileName) {
  // Hashes that two file names share are left out, so neither is answered wrongly.
  std::map<uint32_t, std::string> names;
  // Starts from the session's collisions, then adds the hashes that two different names among the
  // categories share.
  std::set<uint32_t> skipped = FCollisions;
  for (const auto& category : Categories)
    for (const auto& variant : category->Variants()) {
      const std::string name = FileNameOf(variant);
      const uint32_t hash = BrushCacheHash(name);
      const auto [known, added] = names.emplace(hash, name);
      if (!added && known->second != name) skipped.insert(hash);
    }

  TMemoryStream stream;
  TStreamHelper helper(stream);
  WriteHeader(stream, 0);
  std::vector<TCacheFileTableItem> table;
  std::set<uint32_t> written;
  for (const auto& category : Categories)
    for (const auto& variant : category->Variants()) {
      const auto access = std::dynamic_pointer_cast<IBrushVariantAccess>(variant);
      if (!access) continue;
      const uint32_t hash = BrushCacheHash(access->GetFileName());
      // Hash 0 is never written, skipped hashes are left out, and a hash already written is not
      // written again.
      if (hash == 0 || skipped.count(hash) || !written.insert(hash).second) continue;
      const int64_t position = stream.Position();
      // Table entries hold 32-bit offsets, so the record's offset, 4 bytes after its hash, must
      // fit in uint32_t.
      if (position + 4 > std::numeric_limits<uint32_t>::max()) throw EWriteError("Brush cache too large");
      table.push_back({hash, static_cast<uint32_t>(position + 4)});
      helper.WriteCardinal(hash);
      access->SaveToStream(stream);
    }
  const int64_t tablePosition = stream.Position();
  // The table is the count followed by one hash and offset pair per record, which is the layout
  // ReadTable reads.
  helper.WriteInteger(static_cast<int32_t>(table.size()));
  for (const TCacheFileTableItem& entry : table) {
    helper.WriteCardinal(entry.Hash);
    helper.WriteCardinal(entry.ItemPosition);
  }
  // Goes back to rewrite the header now that the table position is known.
  stream.SetPosition(0);
  WriteHeader(stream, static_cast<uint32_t>(tablePosition));
  const auto& bytes = stream.Bytes();
  // Write errors propagate to the caller; otherwise the result is always true.
  xml::WriteFileAtomic(FileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return true;
}

}  // namespace velvorin
