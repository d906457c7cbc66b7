// Linked into every test program: before anything runs, the program points the XDG
// folders and the temporary folder at its own folders in the build tree, so no test
// touches the user's data, and draws off screen unless a Qt platform is named. A
// plain run, by hand or by ctest, needs no environment of its own.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

void SetFolder(const char* Variable, const std::string& Folder, mode_t Mode) {
  ::mkdir(Folder.c_str(), Mode);
  setenv(Variable, Folder.c_str(), 1);
}

[[gnu::constructor]] void SetUpTestEnvironment() {
  const std::string home = VELVORIN_TEST_HOME;
  ::mkdir((home.substr(0, home.rfind('/'))).c_str(), 0755);
  ::mkdir(home.c_str(), 0755);
  SetFolder("XDG_DATA_HOME", home + "/data", 0755);
  SetFolder("XDG_CACHE_HOME", home + "/cache", 0755);
  SetFolder("XDG_STATE_HOME", home + "/state", 0755);
  SetFolder("XDG_RUNTIME_DIR", home + "/run", 0700);
  SetFolder("TMPDIR", home + "/tmp", 0755);
  setenv("VELVORIN_SOURCE_DIR", VELVORIN_SOURCE_DIR, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

}  // namespace
