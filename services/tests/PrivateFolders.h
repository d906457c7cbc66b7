#pragma once
// Gives one test user data, cache and state folders of its own: the test programs
// share their folders between tests, and CTest runs the tests of one program side by
// side, so a test that empties or migrates the user data folder takes a private one.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/Folders.h"
#include "platform/tests/EnvOverride.h"
#include "services/ApplicationFolders.h"

namespace velvorin::testing {

class TPrivateFolders {
 public:
  TPrivateFolders()
      : FRoot(MakeRoot()),
        FData("XDG_DATA_HOME", (FRoot + "/data").c_str()),
        FCache("XDG_CACHE_HOME", (FRoot + "/cache").c_str()),
        FState("XDG_STATE_HOME", (FRoot + "/state").c_str()) {
    InitializeApplicationFolders();
  }
  ~TPrivateFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(FRoot, ignored);
  }
  TPrivateFolders(const TPrivateFolders&) = delete;
  TPrivateFolders& operator=(const TPrivateFolders&) = delete;

  const std::string& Root() const { return FRoot; }

 private:
  static std::string MakeRoot() {
    std::string pattern = IncludeTrailingPathDelimiter(TempPath()) + "private-folders-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }
  // Runs last (members are destroyed in reverse order): the folders are worked out
  // again once the environment is back.
  struct TReinitialize {
    ~TReinitialize() { InitializeApplicationFolders(); }
  };

  TReinitialize FReinitialize;
  std::string FRoot;
  TEnvOverride FData, FCache, FState;
};

}  // namespace velvorin::testing
