#pragma once
// A test's own user data, cache and state folders: CTest runs the cases of one program
// side by side, and cases that write the user's files (palettes, preferences, caches)
// must not meet. The folders go, and the shared ones come back, with the object.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "services/ApplicationFolders.h"

namespace velvorin::testing {

class TPrivateUserFolders {
 public:
  TPrivateUserFolders() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/user-XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    FFolder = pattern;
    for (const char* name : Variables) {
      const char* old = std::getenv(name);
      FSaved.push_back(old ? old : "");
      ::setenv(name, (FFolder + "/" + name).c_str(), 1);
    }
    InitializeApplicationFolders();
  }
  ~TPrivateUserFolders() {
    if (FFolder.empty()) return;
    for (size_t i = 0; i < FSaved.size(); ++i) ::setenv(Variables[i], FSaved[i].c_str(), 1);
    InitializeApplicationFolders();
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
  }
  TPrivateUserFolders(const TPrivateUserFolders&) = delete;
  TPrivateUserFolders& operator=(const TPrivateUserFolders&) = delete;

 private:
  static constexpr const char* Variables[] = {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};
  std::string FFolder;
  std::vector<std::string> FSaved;
};

}  // namespace velvorin::testing
