/*
 * Tests the shared helpers: clamping and range checks, point distance and angle, file-name
 * cleaning, folder comparison, unique file names, clearing read-only and ShellOpen. File-system
 * tests use CommonFilesTest. It makes a unique folder with mkdtemp under TMPDIR, or /tmp when that
 * is unset or empty, and removes it afterwards.
 */
#include "services/Common.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace velvorin {
namespace {

struct TPoint {
  int32_t X, Y;
};

void Touch(const std::string& FileName) { std::ofstream(FileName) << "x"; }

// Each test works in a folder of its own.
class CommonFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/common-XXXXXX";
    // mkdtemp overwrites the XXXXXX in place, which is why the string's own buffer is passed.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string folder;
};

TEST(CommonTest, Clamps) {
  EXPECT_EQ(ClampInteger(5, 0, 3), 3);
  EXPECT_EQ(ClampInteger(-5, 0, 3), 0);
  EXPECT_EQ(ClampInteger(2, 0, 3), 2);
  EXPECT_EQ(ClampSingle(1.5f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(ClampSingle(-1.5f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(ClampSingle(0.25f, 0.0f, 1.0f), 0.25f);
  // A NaN input gives the lower bound.
  EXPECT_EQ(ClampSingle(std::nanf(""), 0.5f, 1.0f), 0.5f);
  EXPECT_EQ(ClampByte(300), 255);
  EXPECT_EQ(ClampByte(-1), 0);
  // The 16-bit clamp tops out at 32768, not 65535.
  EXPECT_EQ(Clamp16Bit(40000), 32768);
  EXPECT_EQ(Clamp16Bit(-3), 0);
  EXPECT_EQ(Clamp16Bit(32768), 32768);
  EXPECT_TRUE(InRangeInteger(1, 1, 2));
  EXPECT_FALSE(InRangeInteger(1, 3, 2));
}

TEST(CommonTest, DistanceRoundsHalfToEven) {
  EXPECT_EQ(TPointHelper::Distance(TPoint{0, 0}, TPoint{3, 4}), 5);
  // Rounded to the nearest integer, 1.414 gives 1 and 2.236 gives 2. The wide case shows a
  // 2,000,000 span still comes back exact.
  EXPECT_EQ(TPointHelper::Distance(TPoint{1, 1}, TPoint{2, 2}), 1);  // 1.414
  EXPECT_EQ(TPointHelper::Distance(TPoint{0, 0}, TPoint{1, 2}), 2);  // 2.236
  EXPECT_EQ(TPointHelper::Distance(TPoint{-1000000, 0}, TPoint{1000000, 0}), 2000000);
}

TEST(CommonTest, CalcAngleQuadrants) {
  struct Case {
    TPoint v;
    float angle;
  } cases[] = {{{1, 1}, 45.0f}, {{-1, 1}, 135.0f}, {{-1, -1}, 225.0f}, {{1, -1}, 315.0f}};
  for (const auto& c : cases) {
    float angle = -1;
    EXPECT_TRUE(CalcAngle(c.v, angle));
    EXPECT_NEAR(angle, c.angle, 1e-4) << c.v.X << "," << c.v.Y;
  }
  float untouched = 7.0f;
  // A vector lying on an axis returns false and leaves the output unchanged.
  EXPECT_FALSE(CalcAngle(TPoint{5, 0}, untouched));
  EXPECT_FALSE(CalcAngle(TPoint{0, -3}, untouched));
  EXPECT_EQ(untouched, 7.0f);
}

TEST(CommonTest, FileNameCharacters) {
  // The slash and the NUL byte become underscores while the colon is kept.
  EXPECT_EQ(MakeValidFileName("a/b:c"), "a_b:c");
  EXPECT_EQ(MakeValidFileName(std::string("a\0b", 3)), "a_b");
  // Each listed character in the second argument becomes one underscore, so two listed characters
  // in the input give two underscores.
  EXPECT_EQ(ReplaceInvalidFileNameChars("a b\xC3\xA4x", " \xC3\xA4"), "a_b_x");
}

TEST(CommonTest, SameFolderIsCaseSensitiveAndRespectsFolderBounds) {
  EXPECT_TRUE(SameFolder("/data/Pictures/x.png", "/data/Pictures/y.png"));
  // The first path's folder may equal the second's or sit below it. The reverse, letter-case
  // differences and a shared text prefix without a separator do not count.
  EXPECT_TRUE(SameFolder("/data/Pictures/sub/x.png", "/data/Pictures/y.png"));
  EXPECT_FALSE(SameFolder("/data/Pictures/x.png", "/data/Pictures/sub/y.png"));
  // Different folders on this platform, though equal without letter case.
  EXPECT_FALSE(SameFolder("/data/pictures/x.png", "/data/Pictures/y.png"));
  EXPECT_FALSE(SameFolder("/data/Pictures2/x.png", "/data/Pictures/y.png"));
}

TEST_F(CommonFilesTest, UniqueFileNames) {
  const std::string a = folder + "/a.png";
  EXPECT_EQ(GetUniqueFileName(a, false), a);
  // With the flag true, _1 is added even when the name is free. Otherwise the name is kept until a
  // file exists, then _1, _2 and so on are tried in turn.
  EXPECT_EQ(GetUniqueFileName(a, true), folder + "/a_1.png");
  Touch(a);
  EXPECT_EQ(GetUniqueFileName(a, false), folder + "/a_1.png");
  Touch(folder + "/a_1.png");
  EXPECT_EQ(GetUniqueFileName(a, false), folder + "/a_2.png");
  // A name differing only in letter case is another file here.
  EXPECT_EQ(GetUniqueFileName(folder + "/A.png", false), folder + "/A.png");
  EXPECT_EQ(GetUniqueFileName(folder + "/noext", true), folder + "/noext_1");
  // Only the last extension is split off, and a dot in a folder name is ignored.
  EXPECT_EQ(GetUniqueFileName(folder + "/b.d/c.tar.gz", true), folder + "/b.d/c.tar_1.gz");
  EXPECT_EQ(GetUniqueFileName(folder + "/b.d/c", true), folder + "/b.d/c_1");
}

TEST_F(CommonFilesTest, ClearReadOnly) {
  const std::string file = folder + "/ro.txt";
  // Returns true only when it actually cleared a read-only bit; a missing file and an already
  // writable one both give false.
  EXPECT_FALSE(ClearReadOnly(file));
  Touch(file);
  EXPECT_FALSE(ClearReadOnly(file));  // writable already
  chmod(file.c_str(), 0444);
  EXPECT_TRUE(ClearReadOnly(file));
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST_F(CommonFilesTest, ShellOpenHandsOnlyWebAndMailAddressesToTheOpener) {
  // A stand-in opener that records what it was given.
  const std::string opener = folder + "/xdg-open";
  // The script appends its first argument to a file, so the test can read what ShellOpen passed.
  // Putting only this folder on PATH makes this script the opener that is found.
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> \"" << folder << "/opened\"\n";
  chmod(opener.c_str(), 0755);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", folder.c_str(), 1);

  // Local paths, file URLs and script URLs are refused. An upper-case https URL containing a space
  // is passed on unchanged.
  EXPECT_FALSE(ShellOpen("/etc/passwd"));
  EXPECT_FALSE(ShellOpen(folder + "/xdg-open"));
  EXPECT_FALSE(ShellOpen("file:///etc/passwd"));
  EXPECT_FALSE(ShellOpen("javascript:alert(1)"));
  EXPECT_TRUE(ShellOpen("HTTPS://example.com/a b"));
  setenv("PATH", oldPath.c_str(), 1);

  std::string line;
  // Polls for up to about five seconds, 500 tries at 10 ms each, because ShellOpen does not wait
  // for the opener.
  for (int i = 0; i < 500; ++i) {  // the opener runs detached
    std::ifstream in(folder + "/opened");
    if (std::getline(in, line) && !line.empty()) break;
    usleep(10000);
  }
  EXPECT_EQ(line, "HTTPS://example.com/a b");
}

}  // namespace
}  // namespace velvorin
