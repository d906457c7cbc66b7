// Linked into every test program: before anything runs, the program points the XDG
// folders and the temporary folder at its own folders in the build tree, so no test
// touches the user's data, and draws off screen unless a Qt platform is named. A
// plain run, by hand or by ctest, needs no environment of its own.
//
// The user data, cache and state folders are the process's own: CTest runs each test
// case as a process of its own, side by side with the other cases of the program, and
// a case that writes the user's files (shortcuts, preferences, palettes) must never
// see what another case wrote. They go when the process ends.
//
// Each test also gets a program folder of its own: CTest runs the tests of all
// programs side by side, and they share the folder the test programs are built in,
// so a test that puts a plug-in or an update library there would show it to every
// other test. The private folder holds links to the shared one's files, so the built
// standard files and plug-ins are found; whatever a test creates stays in its folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Folders.h"

namespace {

namespace fs = std::filesystem;

void SetFolder(const char* Variable, const std::string& Folder, mode_t Mode) {
  ::mkdir(Folder.c_str(), Mode);
  setenv(Variable, Folder.c_str(), 1);
}

class TPrivateProgramFolder : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    const std::string shared = velvorin::ProgramFolder();
    std::string pattern = velvorin::TempPath() + "/program-XXXXXX";
    if (!::mkdtemp(pattern.data())) return;  // the test runs in the shared folder
    FFolder = pattern;
    Mirror(shared, FFolder);
    velvorin::SetProgramFolder(FFolder);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (FFolder.empty()) return;
    velvorin::SetProgramFolder({});
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);  // removes the links, never what they point to
    FFolder.clear();
  }

 private:
  // Folders are made anew and files linked, so a file a test adds to a subfolder
  // (Standard/...) lands in its own folder too.
  static void Mirror(const fs::path& From, const fs::path& To) {
    std::error_code error;
    for (fs::directory_iterator it(From, error), end; !error && it != end; it.increment(error)) {
      const fs::path target = To / it->path().filename();
      std::error_code ignored;
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        if (fs::create_directory(target, ignored)) Mirror(it->path(), target);
      } else {
        fs::create_symlink(it->path(), target, ignored);
      }
    }
  }

  std::string FFolder;
};

// The process's own user folders; removed at exit by the process that made them
// (not by a forked child). Never destroyed: the removal runs after static destructors.
const std::string* GUserFolders = nullptr;
pid_t GUserFoldersOwner = 0;

void RemoveUserFolders() {
  if (!GUserFolders || ::getpid() != GUserFoldersOwner) return;
  std::error_code ignored;
  fs::remove_all(*GUserFolders, ignored);
}

[[gnu::constructor]] void SetUpTestEnvironment() {
  const std::string home = VELVORIN_TEST_HOME;
  ::mkdir((home.substr(0, home.rfind('/'))).c_str(), 0755);
  ::mkdir(home.c_str(), 0755);
  std::string user = home + "/user-XXXXXX";
  if (::mkdtemp(user.data())) {
    GUserFolders = new std::string(user);
    GUserFoldersOwner = ::getpid();
    std::atexit(RemoveUserFolders);
  } else {
    user = home;  // the program's shared folders
  }
  SetFolder("XDG_DATA_HOME", user + "/data", 0755);
  SetFolder("XDG_CACHE_HOME", user + "/cache", 0755);
  SetFolder("XDG_STATE_HOME", user + "/state", 0755);
  SetFolder("XDG_RUNTIME_DIR", home + "/run", 0700);
  SetFolder("TMPDIR", home + "/tmp", 0755);
  setenv("VELVORIN_SOURCE_DIR", VELVORIN_SOURCE_DIR, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TPrivateProgramFolder);
}

}  // namespace
