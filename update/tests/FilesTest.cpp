/*
 * Tests the packed file format, the checks on server names and folders, the retention of
 * downloaded files and the digest cache, each on files in a fresh folder from TUpdateFolderTest.
 * The packed-file tests edit header bytes in place. The 6-byte magic and two format bytes fill
 * offsets 0–7, the SHA-256 fills 8–39 and the little-endian length fills 40–43, 44 bytes in all.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "update/Digests.h"
#include "update/DownloadedFiles.h"
#include "update/PackedFile.h"
#include "update/Paths.h"
#include "update/tests/UpdateFixture.h"

namespace velvorin::update {
namespace {

class PackedFileTest : public testing::TUpdateFolderTest {};

TEST_F(PackedFileTest, RoundTripAndDigest) {
  const std::string content(300000, 'v');
  PackData(content, Path("p.dat"));
  EXPECT_TRUE(IsPackedFile(Path("p.dat")));
  ASSERT_TRUE(UnpackFile(Path("p.dat"), Path("out"), 0));
  EXPECT_EQ(ReadFile(Path("out")), content);
  // The default digest of GetFileHash is SHA-256, and a missing file gives an empty string.
  EXPECT_EQ(GetFileHash(Path("out")), GetFileHash(Path("out"), THashCacheDigest::SHA256));
  EXPECT_EQ(GetFileHash(Path("absent")), "");
}

TEST_F(PackedFileTest, HeaderRecognition) {
  // Magic and format bytes alone are 8 of the 44 header bytes, too short to be a packed file.
  WriteFile(Path("eight"), std::string("KVRdat\x01\x01", 8));
  EXPECT_FALSE(IsPackedFile(Path("eight")));
  // The second format byte is 2 instead of 1, and 12 bytes are still shorter than the header.
  WriteFile(Path("twelve"), std::string("KVRdat\x01\x02xxxx", 12));
  EXPECT_FALSE(IsPackedFile(Path("twelve")));
  WriteFile(Path("out"), "kept");
  EXPECT_FALSE(UnpackFile(Path("twelve"), Path("out"), 0));
  EXPECT_EQ(ReadFile(Path("out")), "kept");  // untouched after a wrong header
  EXPECT_FALSE(UnpackFile(Path("absent"), Path("out"), 0));
  PackData("x", Path("p.dat"));
  EXPECT_FALSE(UnpackFile(Path("p.dat"), "", 0));
}

TEST_F(PackedFileTest, DamageIsDetected) {
  PackData("the content of a module", Path("p.dat"));
  std::string bytes = ReadFile(Path("p.dat"));

  std::string wrongDigest = bytes;
  // Offset 8 is the first digest byte: the content unpacks but no longer matches, and the output
  // is deleted.
  wrongDigest[8] ^= 1;
  WriteFile(Path("digest.dat"), wrongDigest);
  EXPECT_FALSE(UnpackFile(Path("digest.dat"), Path("out"), 0));
  EXPECT_FALSE(std::filesystem::exists(Path("out")));

  std::string longer = bytes;
  // Offset 40 is the low length byte: the 23-byte content is stated as 28, so the zlib stream ends
  // early and EPackedFileError is raised.
  longer[40] = static_cast<char>(longer[40] + 5);  // states more than the stream holds
  WriteFile(Path("long.dat"), longer);
  EXPECT_THROW(UnpackFile(Path("long.dat"), Path("out"), 0), EPackedFileError);

  std::string garbled = bytes;
  // Keeps a valid header in front of bytes that are no longer a zlib stream.
  for (size_t i = PackedHeaderSize; i < garbled.size(); ++i) garbled[i] = static_cast<char>(0x55 ^ i);
  WriteFile(Path("garbled.dat"), garbled);
  EXPECT_THROW(UnpackFile(Path("garbled.dat"), Path("out"), 0), EPackedFileError);
}

TEST_F(PackedFileTest, BombStopsAtTheStatedLength) {
  // 64 MiB of zeros stated as 1 KiB: only 1 KiB is written, and the digest fails.
  PackData(std::string(64u << 20, '\0'), Path("bomb.dat"));
  std::string bytes = ReadFile(Path("bomb.dat"));
  // Little-endian 0x00000400 = 1024: decompression must stop after 1 KiB rather than expanding all
  // 64 MiB.
  bytes[40] = 0; bytes[41] = 4; bytes[42] = 0; bytes[43] = 0;
  WriteFile(Path("bomb.dat"), bytes);
  EXPECT_FALSE(UnpackFile(Path("bomb.dat"), Path("out"), 0));
  EXPECT_FALSE(std::filesystem::exists(Path("out")));
}

TEST_F(PackedFileTest, StatedLengthsBeyondTheExpectedSizeAreRefusedBeforeWriting) {
  // A small file whose header states 1 GiB: nothing is written, whatever the stream holds.
  PackData(std::string(4096, 'z'), Path("big.dat"));
  std::string bytes = ReadFile(Path("big.dat"));
  bytes[40] = 0;
  bytes[41] = 0;
  bytes[42] = 0;
  // Little-endian 0x40000000 = 1 GiB, above both MaxUnpackedSize (512 MiB) and the 4096 bytes the
  // catalog would state.
  bytes[43] = 0x40;
  WriteFile(Path("big.dat"), bytes);
  const struct {
    const char* Name;
    uint64_t Expected;
  } cases[] = {{"the catalog's size", 4096}, {"no size stated", 0}, {"a size past the ceiling", uint64_t(2) << 30}};
  for (const auto& c : cases) {
    EXPECT_FALSE(UnpackFile(Path("big.dat"), Path("out"), c.Expected)) << c.Name;
    EXPECT_FALSE(std::filesystem::exists(Path("out"))) << c.Name;
  }
  // The stated length within the expected size unpacks.
  PackData(std::string(4096, 'z'), Path("fits.dat"));
  // The stated 4096 is one byte over an expected 4095, so it is refused.
  EXPECT_FALSE(UnpackFile(Path("fits.dat"), Path("out"), 4095));
  EXPECT_TRUE(UnpackFile(Path("fits.dat"), Path("out"), 4096));
}

TEST(PathsTest, ServerNames) {
  struct {
    const char* Name;
    bool Safe;
  } cases[] = {{"index.dat", true},   {"beta/catalog.dat", true}, {"../x", false},   {"a/../../x", false},
               {"/etc/passwd", false}, {"a\\b", false},           {"", false},       {"a//b", false},
               {"a/", false},          {"..", false},             {"a/..b", true}};
  // Empty components, a trailing '/', ".." alone and backslashes are refused; "..b" is an ordinary
  // name because only whole components are compared with "..".
  for (const auto& c : cases) EXPECT_EQ(IsSafeRelativeName(c.Name), c.Safe) << c.Name;
  EXPECT_FALSE(IsSafeRelativeName(std::string("a\0b", 3)));
  EXPECT_THROW(JoinInside("/tmp/t", "../x"), EUnsafeName);
  // A trailing '/' on the folder is not doubled.
  EXPECT_EQ(JoinInside("/tmp/t/", "a/b"), "/tmp/t/a/b");
}

class InsideFolderTest : public testing::TUpdateFolderTest {};

TEST_F(InsideFolderTest, LinksAndDotsAreResolved) {
  std::filesystem::create_directories(Path("app/sub"));
  std::filesystem::create_directories(Path("elsewhere"));
  // app/link points outside app, so a path through it lies outside once links are resolved.
  std::filesystem::create_directory_symlink(Path("elsewhere"), Path("app/link"));
  EXPECT_TRUE(IsInsideFolder(Path("app/sub/new.so"), Path("app")));
  EXPECT_TRUE(IsInsideFolder(Path("app/x"), Path("app/")));
  EXPECT_FALSE(IsInsideFolder(Path("app/../elsewhere/x"), Path("app")));
  EXPECT_FALSE(IsInsideFolder(Path("app/link/x"), Path("app")));
  // The folder itself, and a sibling whose name only begins with "app", both count as outside.
  EXPECT_FALSE(IsInsideFolder(Path("app"), Path("app")));
  EXPECT_FALSE(IsInsideFolder(Path("application/x"), Path("app")));
}

class DownloadedFilesTest : public testing::TUpdateFolderTest {};

TEST_F(DownloadedFilesTest, RetentionPolicies) {
  struct {
    TKVRRetentionPolicy Policy;
    bool MetaLeft, DataLeft;
  } cases[] = {{TKVRRetentionPolicy::None, false, false},
               {TKVRRetentionPolicy::KeepMetaData, true, false},
               {TKVRRetentionPolicy::KeepAll, true, true}};
  for (const auto& c : cases) {
    WriteFile(Path("index.dat"), "i");
    WriteFile(Path("module.dat"), "m");
    TDownloadedFiles files;
    files.Add(Path("index.dat"), TFileKind::MetaData);
    files.Add(Path("module.dat"), TFileKind::Data);
    files.Add(Path("module.dat"), TFileKind::Data);  // fetched twice, deleted once
    files.Delete(c.Policy);
    EXPECT_EQ(std::filesystem::exists(Path("index.dat")), c.MetaLeft);
    EXPECT_EQ(std::filesystem::exists(Path("module.dat")), c.DataLeft);
    // All three entries stay, including the duplicate; Delete removes files, not entries.
    EXPECT_EQ(files.Items().size(), 3u);
  }
}

TEST_F(DownloadedFilesTest, DigestCacheKeepsTheFirstDigestForTheCycle) {
  WriteFile(Path("f"), "one");
  // The test expects GetCachedFileHash to keep returning the first digest of a path after the file
  // changes, until cache.Clear().
  TCache cache;
  const std::string first = GetCachedFileHash(Path("f"));
  WriteFile(Path("f"), "two");
  EXPECT_EQ(GetCachedFileHash(Path("f")), first);
  cache.Clear();
  EXPECT_NE(GetCachedFileHash(Path("f")), first);
  // An MD5 digest is 16 bytes, which is 32 hex characters.
  EXPECT_EQ(cache.Get(THashCacheDigest::MD5, Path("f")).size(), 32u);
}

}  // namespace
}  // namespace velvorin::update
