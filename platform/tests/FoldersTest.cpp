/*
 * Tests the path, folder and memory helpers: XDG and TMPDIR lookups with their fallbacks, the
 * running executable's path, string operations on paths, existence and free-space checks. The
 * memory tests drive detail functions that take meminfo text, a cgroup root and a cgroup line as
 * arguments, so they can run on files the test writes itself. TEnvOverride sets each variable only
 * for the scope of one test and restores it afterwards.
 */
#include "platform/Folders.h"
#include "platform/tests/EnvOverride.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace velvorin {
namespace {

// mkdtemp replaces the trailing XXXXXX inside the string's own buffer, so the returned string
// names the created folder. On failure only a test failure is recorded and the unmodified pattern
// is returned. These folders are not removed.
std::string MakeTempDir() {
  std::string pattern = TempPath() + "/folders-XXXXXX";
  EXPECT_NE(mkdtemp(pattern.data()), nullptr);
  return pattern;
}

void WriteFile(const std::string& Path, const std::string& Text) {
  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete once this returns.
  std::ofstream(Path, std::ios::binary) << Text;
}

TEST(Folders, XdgVariablesNameTheBaseFolders) {
  // A trailing delimiter is dropped: "/x/data/" gives "/x/data".
  TEnvOverride data("XDG_DATA_HOME", "/x/data/");
  TEnvOverride cache("XDG_CACHE_HOME", "/x/cache");
  TEnvOverride state("XDG_STATE_HOME", "/x/state");
  EXPECT_EQ(UserDataHome(), "/x/data");
  EXPECT_EQ(UserCacheHome(), "/x/cache");
  EXPECT_EQ(UserStateHome(), "/x/state");
}

TEST(Folders, UnsetOrRelativeXdgVariablesFallBackBelowHome) {
  TEnvOverride home("HOME", "/home/someone");
  TEnvOverride data("XDG_DATA_HOME", nullptr);
  // Relative and empty values are ignored like unset ones, and the defaults below HOME apply.
  TEnvOverride cache("XDG_CACHE_HOME", "relative/cache");
  TEnvOverride state("XDG_STATE_HOME", "");
  EXPECT_EQ(UserDataHome(), "/home/someone/.local/share");
  EXPECT_EQ(UserCacheHome(), "/home/someone/.cache");
  EXPECT_EQ(UserStateHome(), "/home/someone/.local/state");
}

TEST(Folders, TempPathFromTmpdirElseTmp) {
  {
    // The inner scope restores TMPDIR before the second override unsets it.
    TEnvOverride tmp("TMPDIR", "/some/tmp/");
    EXPECT_EQ(TempPath(), "/some/tmp");
  }
  TEnvOverride tmp("TMPDIR", nullptr);
  EXPECT_EQ(TempPath(), "/tmp");
}

TEST(Folders, ExecutableFileIsThisTestProgram) {
  const std::string exe = ExecutableFile();
  // Depends on the test binary being named platform_tests.
  EXPECT_EQ(ExtractFileName(exe), "platform_tests");
  EXPECT_TRUE(FileExists(exe));
  EXPECT_TRUE(DirectoryExists(ExtractFileDir(exe)));
}

TEST(Folders, PathHelpers) {
  struct Case {
    std::string a, b, joined;
  } cases[] = {{"/a", "b", "/a/b"},   {"/a/", "b", "/a/b"}, {"/a//", "/b", "/a/b"},
               {"/", "b", "/b"},      {"", "b", "b"},       {"/a", "", "/a"},
               {"a", "b/c.txt", "a/b/c.txt"}};
  // Delimiters at the joint collapse to one ("/a//" + "/b" gives "/a/b"), and an empty side gives
  // the other side unchanged.
  for (const auto& c : cases) EXPECT_EQ(PathCombine(c.a, c.b), c.joined) << c.a << " + " << c.b;
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a//"), "/a");
  // The root keeps its only delimiter.
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
  EXPECT_EQ(ExtractFileDir("/a/b.txt"), "/a");
  // A file directly in the root has "/" as its folder, while a bare name has none at all.
  EXPECT_EQ(ExtractFileDir("/b.txt"), "/");
  EXPECT_EQ(ExtractFileDir("b.txt"), "");
  EXPECT_EQ(ExtractFileName("/a/b.txt"), "b.txt");
}

TEST(Folders, ExistenceChecksTellFilesFromFolders) {
  const std::string dir = MakeTempDir();
  const std::string file = dir + "/f.txt";
  WriteFile(file, "x");
  EXPECT_TRUE(DirectoryExists(dir));
  EXPECT_FALSE(FileExists(dir));
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_FALSE(FileExists(dir + "/missing"));
  // An empty path counts as no folder.
  EXPECT_FALSE(DirectoryExists(""));
}

TEST(Folders, FreeBytesOfAnExistingVolumeOnly) {
  const auto free = FreeBytesAvailable(TempPath());
  ASSERT_TRUE(free.has_value());
  // The temp folder's volume must report some free space; missing or empty paths give no value.
  EXPECT_GT(*free, 0);
  EXPECT_FALSE(FreeBytesAvailable("/no/such/folder/anywhere").has_value());
  EXPECT_FALSE(FreeBytesAvailable("").has_value());
}

// Values with a kB unit are scaled by 1024; a field without a unit, such as HugePages_Total, is
// taken as it stands.
TEST(Memory, MemInfoFieldsInBytes) {
  const std::string text =
      "MemTotal:       16384000 kB\nMemFree:         1000 kB\nMemAvailable:    8192000 kB\n"
      "HugePages_Total:       0\n";
  EXPECT_EQ(detail::MemInfoField(text, "MemTotal"), int64_t{16384000} * 1024);
  EXPECT_EQ(detail::MemInfoField(text, "MemAvailable"), int64_t{8192000} * 1024);
  EXPECT_EQ(detail::MemInfoField(text, "HugePages_Total"), 0);
  // "Mem" must match a whole field name, so it does not match MemTotal.
  EXPECT_FALSE(detail::MemInfoField(text, "Mem").has_value());
  EXPECT_FALSE(detail::MemInfoField("MemTotal: garbage kB\n", "MemTotal").has_value());
  EXPECT_FALSE(detail::MemInfoField("", "MemTotal").has_value());
}

// The temporary folder is passed as the cgroup root, and the "0::" line names the process's group
// below it. The limit is the lowest memory.max found on the group and its ancestors ("max" meaning
// none): here 4096 from user, while Current comes from user/app's own memory.current.
TEST(Memory, CgroupLimitIsTheTightestOfTheProcessGroupAndItsAncestors) {
  const std::string root = MakeTempDir();
  ASSERT_EQ(mkdir((root + "/user").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((root + "/user/app").c_str(), 0700), 0);
  WriteFile(root + "/user/memory.max", "4096\n");
  WriteFile(root + "/user/app/memory.max", "max\n");
  WriteFile(root + "/user/app/memory.current", "1000\n");
  auto limit = detail::CgroupMemoryLimit(root, "0::/user/app\n");
  ASSERT_TRUE(limit.has_value());
  EXPECT_EQ(limit->Limit, 4096);
  EXPECT_EQ(limit->Current, 1000);

  WriteFile(root + "/user/memory.max", "max\n");
  // Once every level says "max", there is no limit at all.
  EXPECT_FALSE(detail::CgroupMemoryLimit(root, "0::/user/app\n").has_value());
  // cgroup v1 lines and hostile paths give no limit.
  EXPECT_FALSE(detail::CgroupMemoryLimit(root, "4:memory:/user/app\n").has_value());
  // A group path that climbs out of the root with ".." is rejected.
  EXPECT_FALSE(detail::CgroupMemoryLimit(root, "0::/../../etc\n").has_value());
  EXPECT_FALSE(detail::CgroupMemoryLimit(root, "").has_value());
}

// MemoryStatusFrom starts from the total it is given and MemAvailable (800 kB, which is 819200
// bytes). A cgroup limit of 500000 below the total becomes the total, and available becomes Limit
// minus Current: 500000 − 300000 = 200000.
TEST(Memory, StatusTakesTheCgroupLimitAsCeilingOnlyWhenLower) {
  const std::string meminfo = "MemTotal: 1000 kB\nMemAvailable: 800 kB\n";
  const int64_t total = 1024000;
  auto plain = detail::MemoryStatusFrom(meminfo, total, std::nullopt);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->TotalPhysical, total);
  EXPECT_EQ(plain->AvailablePhysical, 819200);

  auto capped = detail::MemoryStatusFrom(meminfo, total, detail::TCgroupMemory{500000, 300000});
  ASSERT_TRUE(capped);
  EXPECT_EQ(capped->TotalPhysical, 500000);
  EXPECT_EQ(capped->AvailablePhysical, 200000);

  auto over = detail::MemoryStatusFrom(meminfo, total, detail::TCgroupMemory{500000, 900000});
  // Current above Limit clamps available to 0 instead of going negative.
  EXPECT_EQ(over->AvailablePhysical, 0);

  auto higher = detail::MemoryStatusFrom(meminfo, total, detail::TCgroupMemory{int64_t{1} << 40, 0});
  // A limit above the machine's total leaves the total unchanged.
  EXPECT_EQ(higher->TotalPhysical, total);

  // A total of 0 makes MemTotal the total: 1000 kB gives 1024000.
  auto fromMeminfo = detail::MemoryStatusFrom(meminfo, 0, std::nullopt);
  EXPECT_EQ(fromMeminfo->TotalPhysical, 1024000);
  EXPECT_FALSE(detail::MemoryStatusFrom("", 0, std::nullopt).has_value());
}

TEST(Memory, ThisMachineReportsPlausibleMemory) {
  const auto status = MemoryStatus();
  ASSERT_TRUE(status.has_value());
  EXPECT_GT(status->TotalPhysical, 0);
  EXPECT_LE(status->AvailablePhysical, status->TotalPhysical);
  // TotalPhysicalMemory must agree with the total in MemoryStatus.
  EXPECT_EQ(TotalPhysicalMemory(), status->TotalPhysical);
}

}  // namespace
}  // namespace velvorin
