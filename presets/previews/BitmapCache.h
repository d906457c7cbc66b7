#pragma once
// The preview cache file: an 8-byte header ("BMC", version 4, a fresh flag) and
// records back to back, each a 25-byte header (group, id, width, height, slot size)
// and a data slot holding a PNG. Freed slots are reused by additions that fit; the
// file shrinks only when cleared. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "presets/interfaces/BitmapCache.h"

namespace velvorin {

struct TBitmapCacheEntry {
  TBitmapCacheGroup Group = TBitmapCacheGroup::Deleted;
  TGUID ID;
  uint16_t Width = 0;
  uint16_t Height = 0;
  uint32_t Size = 0;       // length of the data slot
  int64_t StreamPos = 0;   // file position of the slot's first byte
};

class TBitmapCache : public IBitmapCache {
 public:
  static constexpr size_t HeaderSize = 8;
  static constexpr size_t RecordHeaderSize = 25;
  static constexpr uint32_t Version = 4;
  // Previews are small: a stored PNG claiming more pixel memory than this is damaged.
  static constexpr int DecodeLimitMiB = 64;

  TBitmapCache() = default;
  ~TBitmapCache() override;
  TBitmapCache(const TBitmapCache&) = delete;
  TBitmapCache& operator=(const TBitmapCache&) = delete;

  bool Initialize(const std::string& FileName) override;
  bool Exists(TBitmapCacheGroup Group, const TGUID& ID, TPreviewSize Size) override;
  bool Add(TBitmapCacheGroup Group, const TGUID& ID, const TBitmapSurface* Bitmap) override;
  std::unique_ptr<TBitmapSurface> Get(TBitmapCacheGroup Group, const TGUID& ID, TPreviewSize Size) override;
  bool Update(TBitmapCacheGroup Group, const TGUID& ID, const TBitmapSurface* Bitmap) override;
  bool Delete(TBitmapCacheGroup Group, const TGUID& ID) override;
  bool Clear() override;

  const std::vector<TBitmapCacheEntry>& Entries() const { return FEntries; }

  // PNG bytes of a surface, and a surface from PNG bytes (null when they do not
  // decode within the limit).
  static std::vector<uint8_t> EncodePNG(const TBitmapSurface& Bitmap);
  static std::unique_ptr<TBitmapSurface> DecodePNG(const std::vector<uint8_t>& Bytes);

 private:
  int32_t IndexOf(TBitmapCacheGroup Group, const TGUID& ID, uint32_t Width, uint32_t Height) const;
  bool Usable(TBitmapCacheGroup Group, const TBitmapSurface* Bitmap) const;
  // Reads the records after the header; false when they do not fit the file.
  bool ReadRecords(int64_t FileSize);
  void WriteFreshHeader();
  void WriteRecordHeader(int64_t Position, const TBitmapCacheEntry& Entry, uint32_t Size);
  void WriteAt(int64_t Position, const void* Data, size_t Count);
  bool ReadAt(int64_t Position, void* Data, size_t Count);
  int64_t FileSize() const;
  void CloseFile();

  int FCacheFile = -1;
  bool FFresh = false;
  std::vector<TBitmapCacheEntry> FEntries;
};

}  // namespace velvorin
