#pragma once
// The preset preview cache: rendered previews kept in one file ("Preview Cache" in the
// local cache folder), keyed by kind, preset id and pixel size.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/GUID.h"
#include "presets/interfaces/PresetPreview.h"

namespace velvorin {

// Stored as one byte; Deleted marks a free slot.
enum class TBitmapCacheGroup : uint8_t {
  Deleted,
  BrushCategory,
  BrushVariantTip,
  BrushVariantStroke,
  Captured,
  Paper,
  Imagestamp,
  GradientIcon,
  CustomShape,
};

class IBitmapCache {
 public:
  virtual ~IBitmapCache() = default;
  // Opens (creating when missing) and reads the index. A file that cannot be read
  // counts as an empty cache; always True.
  virtual bool Initialize(const std::string& FileName) = 0;
  virtual bool Exists(TBitmapCacheGroup Group, const TGUID& ID, TPreviewSize Size) = 0;
  virtual bool Add(TBitmapCacheGroup Group, const TGUID& ID, const TBitmapSurface* Bitmap) = 0;
  // A new surface, or null when the key is not cached or its data cannot be read.
  virtual std::unique_ptr<TBitmapSurface> Get(TBitmapCacheGroup Group, const TGUID& ID, TPreviewSize Size) = 0;
  virtual bool Update(TBitmapCacheGroup Group, const TGUID& ID, const TBitmapSurface* Bitmap) = 0;
  // Frees every cached size of the preset.
  virtual bool Delete(TBitmapCacheGroup Group, const TGUID& ID) = 0;
  virtual bool Clear() = 0;
};

}  // namespace velvorin
