/*
 * Tests TSafeFile and WriteFileSafely. Contents go to a uniquely named temporary file beside the
 * target, and Commit renames that file over the target. Destroying the object without a commit
 * removes the temporary file and leaves the target as it was. Each failure throws an
 * ESafeFileError that carries the failing step, the target name and the errno value. The fixture
 * gives every test a fresh folder and removes it afterwards.
 */
#include "platform/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Folders.h"

namespace velvorin {
namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
 protected:
  // A fresh folder per test means Leftovers sees only files this test made.
  void SetUp() override {
    std::string pattern = TempPath() + "/safe-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FDir = pattern;
    FTarget = FDir + "/target.dat";
  }
  void TearDown() override { fs::remove_all(FDir); }

  static void Put(const std::string& Path, const std::string& Text) { std::ofstream(Path, std::ios::binary) << Text; }
  static std::string Get(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The names in the folder besides the target: what a save left behind.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FDir))
      if (entry.path() != FTarget) names.push_back(entry.path().filename().string());
    return names;
  }

  std::string FDir;
  std::string FTarget;
};

TEST_F(SafeFileTest, CommitReplacesTheTargetAndLeavesNothingBehind) {
  // The old contents are longer than the new, so a leftover tail would show if the target were
  // overwritten in place.
  Put(FTarget, "old contents that are longer");
  WriteFileSafely(FTarget, "new");
  EXPECT_EQ(Get(FTarget), "new");
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SafeFileTest, WithoutCommitTheTargetIsUntouchedAndTheTemporaryGone) {
  Put(FTarget, "old");
  {
    TSafeFile file(FTarget);
    file.Write("new", 3);
    // The temporary file exists while the uncommitted writer lives.
    EXPECT_TRUE(fs::exists(file.TempName()));
    EXPECT_EQ(Get(FTarget), "old");
  }
  EXPECT_EQ(Get(FTarget), "old");
  EXPECT_TRUE(Leftovers().empty());
}

// Each writer gets a temporary file of its own, made exclusively: never a fixed name
// another save (or a planted link) could share.
TEST_F(SafeFileTest, TemporaryNamesAreUniqueAndAnExistingNameIsNeverReused) {
  TSafeFile first(FTarget), second(FTarget);
  EXPECT_NE(first.TempName(), second.TempName());
  // rfind from position 0 returns 0 only when the name starts with the target plus ".tmp-".
  EXPECT_EQ(first.TempName().rfind(FTarget + ".tmp-", 0), 0u);
  EXPECT_NE(first.TempName(), FTarget + ".tmp");

  const std::string victim = FDir + "/victim";
  Put(victim, "keep");
  // The next names a writer of this process would try, planted as links.
  const std::string prefix = FTarget + ".tmp-" + std::to_string(::getpid()) + "-";
  // Names run prefix, process id, "-", counter. Parsing the second writer's counter gives the next
  // three names a writer would try, and symlinks to victim are planted there. The save must skip
  // those names rather than write through a link.
  const unsigned next = static_cast<unsigned>(std::stoul(second.TempName().substr(prefix.size()))) + 1;
  for (unsigned n = next; n < next + 3; ++n) ASSERT_EQ(::symlink(victim.c_str(), (prefix + std::to_string(n)).c_str()), 0);
  WriteFileSafely(FTarget, "new");
  EXPECT_EQ(Get(FTarget), "new");
  // The victim keeps its contents, so no planted link was written through.
  EXPECT_EQ(Get(victim), "keep");
}

TEST_F(SafeFileTest, AMissingFolderFailsToCreateAndTouchesNothing) {
  const std::string target = FDir + "/missing/target.dat";
  try {
    WriteFileSafely(target, "new");
    FAIL() << "no error";
  } catch (const ESafeFileError& e) {
    // A missing folder fails at the Create step with ENOENT, and the save creates no folder on the
    // way.
    EXPECT_EQ(e.Step(), TSafeFileStep::Create);
    EXPECT_EQ(e.FileName(), target);
    EXPECT_EQ(e.Error(), ENOENT);
  }
  EXPECT_FALSE(fs::exists(FDir + "/missing"));
}

TEST_F(SafeFileTest, AFailedRenameRemovesTheTemporaryAndKeepsTheTarget) {
  // A folder cannot be replaced by a file.
  fs::create_directory(FTarget);
  Put(FTarget + "/inside", "kept");
  try {
    WriteFileSafely(FTarget, "new");
    FAIL() << "no error";
  } catch (const ESafeFileError& e) {
    // Renaming a file over a folder fails at the Replace step.
    EXPECT_EQ(e.Step(), TSafeFileStep::Replace);
  }
  EXPECT_EQ(Get(FTarget + "/inside"), "kept");
  // After the failed rename, the temporary file is gone and the folder keeps its contents.
  EXPECT_TRUE(Leftovers().empty());
}

// When the target is a symlink, the save writes the file the link points to, keeps the link itself
// and keeps that file's 0600 permissions.
TEST_F(SafeFileTest, ALinkIsFollowedAndPermissionsAreKept) {
  const std::string real = FDir + "/real.dat";
  Put(real, "old");
  ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
  ASSERT_EQ(::symlink(real.c_str(), FTarget.c_str()), 0);
  WriteFileSafely(FTarget, "new");
  EXPECT_TRUE(fs::is_symlink(FTarget));
  EXPECT_EQ(Get(real), "new");
  struct stat st;
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  // Masking with 07777 keeps the permission bits and the setuid, setgid and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(SafeFileTest, WritersThatNeedAPathWriteTheTemporaryFileByName) {
  TSafeFile file(FTarget);
  // The file is written by name instead of through Write; Commit then renames it, and afterwards
  // TempName is empty.
  Put(file.TempName(), "by name");
  file.Commit();
  EXPECT_EQ(Get(FTarget), "by name");
  EXPECT_TRUE(file.TempName().empty());
}

}  // namespace
}  // namespace velvorin
