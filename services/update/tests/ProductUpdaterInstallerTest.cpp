/*
 * Runs copies of sleep named VelvorinUpdate and holds the installer's lock itself to drive IsReady
 * through each of its answers: process absent, process without its lock, lock held, and process
 * ending early.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "services/tests/SettingsTestSupport.h"
#include "services/update/ProductUpdaterInstaller.h"

extern char** environ;

namespace velvorin {
namespace {

// Runs a copy of sleep under the installer's name.
pid_t StartInstaller(const std::string& Folder, const char* Seconds) {
  const std::string program = Folder + "/" + TProductUpdaterInstaller::ProcessName;
  // A copy, not a link, gives both the exe link and comm the installer's name.
  std::filesystem::copy_file("/bin/sleep", program, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  pid_t pid = 0;
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(Seconds), nullptr};
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  return pid;
}

void Stop(pid_t Pid) {
  kill(Pid, SIGKILL);
  waitpid(Pid, nullptr, 0);
}

TEST(ProductUpdaterInstallerTest, ReadyOnlyWhileTheInstallerRunsAndHoldsItsLock) {
  const std::string folder = testing::MakeTestFolder("installer");
  EXPECT_FALSE(TProductUpdaterInstaller::IsReady(500));  // not running

  const pid_t running = StartInstaller(folder, "30");
  // Lower case here shows that the comparison ignores letter case.
  for (int i = 0; i < 50 && !TProductUpdaterInstaller::IsProcessRunning("velvorinupdate"); ++i) usleep(20000);
  EXPECT_FALSE(TProductUpdaterInstaller::IsReady(300));  // running, but never took its lock
  // The lock file sits in the user's real runtime folder, so the test removes it at the end.
  const int lock = open(TProductUpdaterInstaller::LockFileName().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  // Held by another open file description, as the installer process holds it.
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  EXPECT_TRUE(TProductUpdaterInstaller::IsReady(2000));
  close(lock);
  Stop(running);

  // sleep 0.2 exits after about 200 ms but stays a zombie until Stop reaps it, so the zombie check
  // in IsProcessRunning is what ends the wait long before the timeout.
  const pid_t shortLived = StartInstaller(folder, "0.2");
  for (int i = 0; i < 50 && !TProductUpdaterInstaller::IsProcessRunning("VelvorinUpdate"); ++i) usleep(5000);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(TProductUpdaterInstaller::IsReady(10000));  // ends before taking its lock
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  Stop(shortLived);
  std::filesystem::remove(TProductUpdaterInstaller::LockFileName());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velvorin
