#pragma once
// The changelog text of the selected modules: their packed changelog files, newest
// module first, joined by one line break.
#include <string>
#include <vector>

#include "update/Log.h"
#include "update/Modules.h"

namespace velvorin::update {

class TChangelog {
 public:
  static std::string Create(const std::vector<TModule*>& Modules, const std::string& Folder);

 private:
  static std::string ReadText(const std::string& Path);
};

}  // namespace velvorin::update
