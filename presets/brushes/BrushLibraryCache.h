#pragma once
// The brush cache ("Brush Settings" in the user data folder): one variant record per
// brush variant, keyed by a hash of its definition file name, written at every
// shut-down from the variants as they are in memory. At start-up a variant found in
// the cache is taken from it without parsing its definition.
//
// The file is outside input: every position in it is checked before it is used, a
// record that does not fit where its table entry says is not used, and a cache that
// cannot be read counts as empty. The key is a 32-bit hash, so two file names can
// share it; such a pair is never answered from the cache and never written to it.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "presets/interfaces/BrushLibrary.h"
#include "services/StreamHelper.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

inline constexpr char BrushCacheMagic[3] = {'B', 'L', 'C'};
inline constexpr int32_t BrushCacheVersion = 2174;
inline constexpr int64_t BrushCacheHeaderSize = 11;
// A cache larger than this is not one of ours (thousands of variants take a few MiB).
inline constexpr int64_t BrushCacheMaxBytes = 64 << 20;

#pragma pack(push, 1)
struct TCacheFileTableItem {
  uint32_t Hash;
  uint32_t ItemPosition;  // offset of the variant record, 4 bytes after the item's hash
};
#pragma pack(pop)
static_assert(sizeof(TCacheFileTableItem) == 8);

// The key of a definition file: SuperFastHash of its full name's UTF-16 code units.
uint32_t BrushCacheHash(const std::string& FileName);

class TBrushLibraryCacheItem {
 public:
  // An item that reads its record from Stream at Position when first asked.
  TBrushLibraryCacheItem(TMemoryStream* Stream, uint32_t Position, std::shared_ptr<IMessenger> Messenger,
                         std::shared_ptr<IStandardResources> Resources);
  // An item holding a variant already.
  TBrushLibraryCacheItem(std::shared_ptr<IBrushVariant> Variant, std::shared_ptr<IMessenger> Messenger,
                         std::shared_ptr<IStandardResources> Resources);

  bool IsValid() const { return FVariant != nullptr; }
  // The variant, read from the record on the first call; none when there is no
  // record or it does not fit before End.
  std::shared_ptr<IBrushVariant> LoadVariant(const std::string& FileName, int64_t End);
  const std::shared_ptr<IBrushVariant>& Variant() const { return FVariant; }

 private:
  std::shared_ptr<IBrushVariant> FVariant;
  TMemoryStream* FStream = nullptr;
  uint32_t FPosition = 0;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IStandardResources> FResources;
};

class TBrushLibraryCache {
 public:
  TBrushLibraryCache(std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IStandardResources> Resources);

  void Clear();
  // False, with an empty cache, when the file is missing, not a cache of this
  // version, unfinished or unreadable; never raises.
  bool LoadCache(const std::string& FileName);
  // Writes every variant of the categories, in order, replacing the file through a
  // temporary file; file errors raise.
  bool BuildCache(const TBrushCategoryList& Categories, const std::string& FileName);
  // Tells the cache every definition file a load is about to ask for, so that two
  // names sharing a hash are both passed by before either is answered.
  void AnnounceFiles(const std::vector<std::string>& FileNames);
  bool ContainsVariant(const std::string& FileName);
  std::shared_ptr<IBrushVariant> GetVariant(const std::string& FileName);
  void AddVariant(const std::string& FileName, std::shared_ptr<IBrushVariant> Variant);
  void RemoveVariant(const std::shared_ptr<IBrushVariant>& Variant);
  void RemoveVariants(const TBrushVariantList& Variants);

  size_t Count() const { return FItems.size(); }
  // How many records were decoded from the loaded file so far.
  size_t RecordsRead() const { return FRecordsRead; }

 private:
  bool ReadTable();
  // False when FileName's hash belongs to another file name of this session.
  bool Claim(const std::string& FileName, uint32_t Hash);

  std::map<uint32_t, std::unique_ptr<TBrushLibraryCacheItem>> FItems;
  int32_t FVersion = BrushCacheVersion;
  TMemoryStream FCache;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IStandardResources> FResources;
  uint32_t FTablePosition = 0;
  std::map<uint32_t, std::string> FClaims;
  std::set<uint32_t> FCollisions;
  size_t FRecordsRead = 0;
};

}  // namespace velvorin
