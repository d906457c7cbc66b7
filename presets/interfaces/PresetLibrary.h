#pragma once
// The generic interface of the captured, paper, image-stamp, gradient and
// custom-shape libraries, as the start-up and session steps use it.
#include <string>

#include "services/interfaces/SessionStore.h"

namespace velvorin {

class IPresetLibrary {
 public:
  virtual ~IPresetLibrary() = default;
  // Adds the presets of a folder.
  virtual bool LoadPresets(const std::string& folderName) = 0;
  // The library's keys in the session section Presets.
  virtual bool LoadSession(const TSessionValues* values) = 0;
  virtual bool SaveSession(TSessionValues* values) = 0;
};

}  // namespace velvorin
