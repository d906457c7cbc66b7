#pragma once
// The preset preview cache file.
#include <string>

namespace velvorin {

class IBitmapCache {
 public:
  virtual ~IBitmapCache() = default;
  // Opens (creating when missing) and reads the index; on failure empties the cache
  // instead of throwing.
  virtual bool Initialize(const std::string& fileName) = 0;
};

}  // namespace velvorin
