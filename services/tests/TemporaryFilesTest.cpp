// Temporary files of saves that did not finish: a save killed while writing leaves
// its file, which the next start removes wherever the save went; files of running
// writers, of other forms, links and folders are left alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "services/SafeFileStream.h"
#include "services/TemporaryFiles.h"
#include "services/tests/PrivateFolders.h"

namespace velvorin {
namespace {

namespace fs = std::filesystem;

pid_t DeadProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

void Touch(const fs::path& Path) { std::ofstream(Path) << "bytes"; }

class TemporaryFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Documents);
    SetTemporaryFilesJournal(Journal.string());
  }
  void TearDown() override { SetTemporaryFilesJournal(""); }

  testing::TPrivateFolders Folders;
  fs::path Documents = fs::path(Folders.Root()) / "documents";
  fs::path Journal = fs::path(Folders.Root()) / "journal";
};

TEST_F(TemporaryFilesTest, SaveKilledWhileWritingIsRemovedAtTheNextStart) {
  const std::string target = (Documents / "Picture.vld").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TSafeFileStream stream(target);
    const std::string bytes(1 << 16, 'x');
    stream.WriteBuffer(bytes.data(), bytes.size());
    kill(getpid(), SIGKILL);
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto left = [&] {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(Documents)) n += TemporaryFileWriter(entry.path()) == child;
    return n;
  };
  ASSERT_EQ(left(), 1);
  EXPECT_EQ(RemoveDeadTemporaryFiles({}), 1);
  EXPECT_EQ(left(), 0);
  EXPECT_TRUE(fs::is_empty(Journal));
  EXPECT_FALSE(fs::exists(target));
  // A save that finishes leaves neither its file nor its record.
  TSafeFileStream stream(target);
  stream.WriteBuffer("v", 1);
  stream.Commit();
  EXPECT_TRUE(fs::is_empty(Journal));
  EXPECT_EQ(std::distance(fs::directory_iterator(Documents), fs::directory_iterator()), 1);
}

TEST_F(TemporaryFilesTest, OnlyOurOwnNamesOfGoneWritersAreRemoved) {
  const std::string dead = std::to_string(DeadProcess());
  const fs::path outside = fs::path(Folders.Root()) / "outside.vld";
  Touch(outside);
  const struct {
    const char* Name;
    bool Removed;
  } files[] = {
      {"a.vld.tmp-DEAD-0", true},
      {"a.vld.tmp-OWN-3", false},       // this process still writes it
      {"a.vld.tmp-DEAD-x", false},
      {"a.vld.tmp-DEAD-", false},
      {".tmp-DEAD-1", false},
      {"a.vld.tmp-0-1", false},
      {"a.vld", false},
  };
  const auto name = [&](std::string Name) {
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"DEAD", dead}, {"OWN", std::to_string(getpid())}})
      if (const size_t at = Name.find(key); at != std::string::npos) Name.replace(at, key.size(), value);
    return Documents / Name;
  };
  for (const auto& file : files) Touch(name(file.Name));
  fs::create_symlink(outside, name("b.vld.tmp-DEAD-1"));
  fs::create_directory(name("c.vld.tmp-DEAD-2"));
  EXPECT_EQ(RemoveDeadTemporaryFiles({Documents.string()}), 1);
  for (const auto& file : files) EXPECT_EQ(fs::exists(name(file.Name)), !file.Removed) << file.Name;
  EXPECT_TRUE(fs::is_symlink(name("b.vld.tmp-DEAD-1")));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::is_directory(name("c.vld.tmp-DEAD-2")));
  // A journal record that names a file of another writer removes nothing.
  fs::create_directories(Journal);
  std::ofstream(Journal / (dead + "-9")) << outside.string();
  EXPECT_EQ(RemoveDeadTemporaryFiles({}), 0);
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::is_empty(Journal));
}

}  // namespace
}  // namespace velvorin
