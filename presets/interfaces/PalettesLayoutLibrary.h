#pragma once
// The palettes layout library, as the start-up and session steps use it.
#include <string>

#include "services/interfaces/SessionStore.h"

namespace velvorin {

class IPalettesLayoutLibrary {
 public:
  virtual ~IPalettesLayoutLibrary() = default;
  virtual bool LoadPresets(const std::string& folderName) = 0;
  // The library's keys in the session section PalettesLayout.
  virtual bool LoadSession(const TSessionValues* values) = 0;
  virtual bool SaveSession(TSessionValues* values) = 0;
};

}  // namespace velvorin
