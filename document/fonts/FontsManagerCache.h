#pragma once
// The font scanner that remembers, per font file, which faces it holds, in the file
// "Fonts Cache" of the local cache folder, so that a start with unchanged font files
// opens none of them. A file is known by its path, size and modification time; a
// cache that cannot be read for any reason only costs a full scan.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/fonts/FontManager.h"

namespace velvorin {

enum class TCacheFileItemStyle : uint8_t { Regular, Bold, Italic, BoldItalic };

struct TCacheFileItem {
  std::string FaceName;
  TCacheFileItemStyle Style = TCacheFileItemStyle::Regular;
  int32_t Index = 0;
  friend bool operator==(const TCacheFileItem&, const TCacheFileItem&) = default;
};

using TFontsCache = std::map<uint32_t, std::vector<TCacheFileItem>>;

inline constexpr char FontsCacheMagic[3] = {'F', 'M', 'C'};

class TFontsManagerCache : public TFontEngineNativeFontManager {
 public:
  // The cache file of the program's local cache folder.
  TFontsManagerCache();
  explicit TFontsManagerCache(std::string CacheFileName);

  bool LoadFonts() override;
  void LoadFromFile(const std::string& FileName) override;

  int32_t Version() const { return FVersion; }
  // The key of a font file: hash of its path's UTF-16 code units, size, modification
  // and status change times, file number and device; 0 when the file cannot be asked.
  static uint32_t FileKey(const std::string& FileName);

  // Raises on a damaged file (EReadError, ENotSupportedException); a missing file or a
  // header of another version gives an empty cache.
  TFontsCache ReadCache(const std::string& FileName) const;
  // Written to a temporary file beside the target and renamed over it.
  void WriteCache(const TFontsCache& Cache, const std::string& FileName) const;
  TFontsCache BuildCache();

 private:
  std::string FCacheFileName;
  TFontsCache FCache;
  std::unordered_map<std::string, uint32_t> FFileKeys;  // keys of the files of this scan
  int32_t FVersion;
};

}  // namespace velvorin
