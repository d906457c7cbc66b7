/*
 * Checks the update logging helpers: a seeded byte hash and the eight-hex-digit failure code built
 * on it, readable size text, and the file logger installed as the process default. The logger
 * tests use the per-test folder fixture. Each one writes a log there and reads it back to look for
 * exact lines, with the tab after the closing bracket and the CRLF ending.
 */
#include <gtest/gtest.h>

#include "update/Log.h"
#include "update/tests/UpdateFixture.h"

namespace velvorin::update {
namespace {

using testing::TUpdateFolderTest;

TEST(LookupHashTest, PublishedValues) {
  // Fixed reference results. An empty input with seed 0 gives 0xdeadbeef, and seed 1 gives a
  // different hash for the same 30 bytes.
  EXPECT_EQ(HashLittle("", 0, 0), 0xdeadbeefu);
  EXPECT_EQ(HashLittle("Four score and seven years ago", 30, 0), 0x17770551u);
  EXPECT_EQ(HashLittle("Four score and seven years ago", 30, 1), 0xcd628161u);
}

TEST(LookupHashTest, FailureCodeIsStableAndHashesUtf16Units) {
  EXPECT_EQ(FailureCode("Disk error"), FailureCode("Disk error"));
  EXPECT_EQ(FailureCode("A").size(), 8u);
  const char units[] = {'A', 0};
  // FailureCode hashes the text as UTF-16 little-endian units, so "A" becomes the two bytes 'A',0
  // with seed 0, printed as eight uppercase hex digits.
  EXPECT_EQ(FailureCode("A"), Format("%08X", HashLittle(units, 2, 0)));
}

TEST(FormatSizeTest, Ranges) {
  // Sizes under 1024 stay in bytes. Larger units are cut down, not rounded: 6000/1024 = 5.86 gives
  // "5 KB" and 1048575 gives "1023 KB". One decimal shows only when it is not zero (1572864 gives
  // "1.5 MB"). 3221225472 needs the full unsigned 32-bit range.
  struct {
    uint32_t Size;
    const char* Text;
  } cases[] = {{0, "0 bytes"},          {1023, "1023 bytes"},  {1024, "1 KB"},
               {6000, "5 KB"},          {1048575, "1023 KB"},  {1048576, "1 MB"},
               {1572864, "1.5 MB"},     {1073741824, "1 GB"},  {3221225472u, "3 GB"}};
  for (const auto& c : cases) EXPECT_EQ(FormatSize(c.Size), c.Text) << c.Size;
}

class FileLoggerTest : public TUpdateFolderTest {};

TEST_F(FileLoggerTest, DefaultLevelWritesInfoOnlyWithoutTags) {
  TKVRClient4DConfiguration c;
  c.LogFile = Path("u.log");
  // TearDown calls SetDefault() again, so this logger does not outlive the test folder.
  logfacade::SetDefault(std::make_unique<TFileLogger>(c));
  TLogger<FileLoggerTest> log;
  log.Info("visible %d", 1);
  log.Debug("hidden");
  const std::string text = ReadFile(c.LogFile);
  // At the default level, lines carry no level name and no tag, and Debug lines are dropped.
  EXPECT_NE(text.find("]\tvisible 1\r\n"), std::string::npos);
  EXPECT_EQ(text.find("hidden"), std::string::npos);
  EXPECT_EQ(text.find("INFO"), std::string::npos);
}

TEST_F(FileLoggerTest, DebugLevelNamesLevelsAndTagsDebugLines) {
  TKVRClient4DConfiguration c;
  c.LogFile = Path("u.log");
  c.LogLevel = TKVRLogLevel::Debug;
  logfacade::SetDefault(std::make_unique<TFileLogger>(c));
  TLogger<FileLoggerTest> log;
  log.Info("plain");
  log.Debug("detail");
  const std::string text = ReadFile(c.LogFile);
  EXPECT_NE(text.find("]\t[INFO] plain\r\n"), std::string::npos);
  // At Debug level every line gets its level name, and debug lines also get the logger's type name
  // in braces.
  EXPECT_NE(text.find("]\t[DEBUG] {FileLoggerTest} detail\r\n"), std::string::npos);
}

TEST_F(FileLoggerTest, UnwritableLogIsIgnored) {
  TKVRClient4DConfiguration c;
  // The folder is never created, so opening the log fails, and Log must swallow that.
  c.LogFile = Path("missing/folder/u.log");
  TFileLogger logger(c);
  logger.Log(TLogMessageLevel::Info, "nowhere");  // no throw
  SUCCEED();
}

TEST_F(FileLoggerTest, FooterCountsFetchedFiles) {
  TKVRClient4DConfiguration c;
  c.LogFile = Path("u.log");
  TStatistics statistics;
  for (int size : {1000, 2000, 3000}) {
    WriteFile(Path(std::to_string(size)), std::string(static_cast<size_t>(size), 'x'));
    statistics.IncFile(Path(std::to_string(size)));
  }
  // A file that does not exist is not counted. Three files of 1000+2000+3000 = 6000 bytes give "5
  // KB".
  statistics.IncFile(Path("absent"));
  TFileLogger(c).WriteFooter(statistics);
  EXPECT_NE(ReadFile(c.LogFile).find("Summary:\r\n\t\t3 files downloaded with a total size of 5 KB\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace velvorin::update
