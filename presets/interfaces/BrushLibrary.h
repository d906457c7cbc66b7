#pragma once
// The brush library, as the start-up, session and shut-down steps use it.
#include <string>

#include "services/interfaces/SessionStore.h"

namespace velvorin {

class IBrushLibrary {
 public:
  virtual ~IBrushLibrary() = default;
  // Opens the brush settings cache file.
  virtual void Initialize(const std::string& cacheFile) = 0;
  // Adds the brush categories of a folder.
  virtual bool LoadBrushes(const std::string& folderName) = 0;
  virtual bool LoadSession(const TSessionValues* values) = 0;
  virtual bool SaveSession(TSessionValues* values) = 0;
  virtual void Release() = 0;
};

}  // namespace velvorin
