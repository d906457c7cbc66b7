#include "platform/ui/LocalInstanceChannel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <condition_variable>
#include <future>
#include <mutex>
#include <random>
#include <QThread>

#include "platform/ui/tests/TestApplication.h"

namespace velvorin {
namespace {

// A first copy on a thread of its own, so the test thread can play the second copy
// with blocking socket calls.
class TFirstCopy {
 public:
  explicit TFirstCopy(const QString& Folder) {
    std::promise<TInstanceClaim> claimed;
    auto result = claimed.get_future();
    FThread.reset(QThread::create([this, Folder, &claimed] {
      TLocalInstanceChannel channel(Folder);
      channel.SetArgumentHandler([this](const std::string& Argument) {
        std::lock_guard lock(FLock);
        FReceived.push_back(Argument);
        FChanged.notify_all();
      });
      const TInstanceClaim claim = channel.Claim();
      QEventLoop loop;
      FLoop = &loop;
      claimed.set_value(claim);
      loop.exec();
    }));
    FThread->start();  // Qt's socket notifiers need a QThread
    FClaim = result.get();
  }
  ~TFirstCopy() {
    QMetaObject::invokeMethod(FLoop, "quit", Qt::QueuedConnection);
    FThread->wait();
  }
  TInstanceClaim Claim() const { return FClaim; }
  std::vector<std::string> WaitFor(size_t Count) {
    std::unique_lock lock(FLock);
    FChanged.wait_for(lock, std::chrono::seconds(20), [&] { return FReceived.size() >= Count; });
    return FReceived;
  }

 private:
  std::unique_ptr<QThread> FThread;
  QEventLoop* FLoop = nullptr;
  TInstanceClaim FClaim{};
  std::mutex FLock;
  std::condition_variable FChanged;
  std::vector<std::string> FReceived;
};

class LocalInstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    ASSERT_TRUE(FFolder.isValid());
  }
  QTemporaryDir FFolder;
};

TEST_F(LocalInstanceChannelTest, SecondCopyHandsOverWholeArgumentsInOrder) {
  TFirstCopy first(FFolder.path());
  ASSERT_EQ(first.Claim(), TInstanceClaim::First);

  const std::vector<std::string> arguments = {
      "/home/user/" + std::string(300, 'a') + ".vld",  // far beyond 255 characters
      "",                                              // empty arguments survive too
      "Bild \xC3\xA4\xE2\x82\xAC.png",                 // UTF-8 stays intact
      "last"};
  TLocalInstanceChannel second(FFolder.path());
  ASSERT_EQ(second.Claim(), TInstanceClaim::Second);
  ASSERT_TRUE(second.HandOver(arguments)) << second.LastProblem();
  EXPECT_EQ(first.WaitFor(arguments.size()), arguments);
}

TEST_F(LocalInstanceChannelTest, LockAndSocketArePrivateToTheUser) {
  TFirstCopy first(FFolder.path());
  TLocalInstanceChannel probe(FFolder.path());
  struct stat info {};
  ASSERT_EQ(::stat(probe.ServerName().toLocal8Bit().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;
  EXPECT_TRUE(QFileInfo::exists(probe.LockFileName()));
}

TEST_F(LocalInstanceChannelTest, LockHolderThatDoesNotAnswerLeavesUsFirst) {
  // The lock is held but nobody listens: the copy runs as the first one.
  QLockFile holder(TLocalInstanceChannel(FFolder.path()).LockFileName());
  holder.setStaleLockTime(0);
  ASSERT_TRUE(holder.tryLock(0));
  TLocalInstanceChannel channel(FFolder.path());
  EXPECT_EQ(channel.Claim(), TInstanceClaim::First);
  EXPECT_NE(channel.LastProblem().find("does not answer"), std::string::npos);
}

TEST_F(LocalInstanceChannelTest, LockThatCannotBeCreatedIsReportedAndRunsFirst) {
  const QString missing = FFolder.path() + "/no/such/folder";
  TLocalInstanceChannel channel(missing);
  EXPECT_EQ(channel.Claim(), TInstanceClaim::First);
  EXPECT_NE(channel.LastProblem().find("Cannot create the instance lock"), std::string::npos);
}

// Without a runtime folder the channel lives under the shared temporary folder,
// where another local user could have made the folder first: only a folder that is
// ours, private and no link is used; otherwise the channel is refused.
TEST_F(LocalInstanceChannelTest, FallbackFolderMustBeOurOwnAndPrivate) {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), temp = qgetenv("TMPDIR");
  qunsetenv("XDG_RUNTIME_DIR");
  qputenv("TMPDIR", QFile::encodeName(FFolder.path()));
  const QString expected = FFolder.path() + QStringLiteral("/velvorin-%1").arg(::getuid());
  const QByteArray path = QFile::encodeName(expected);
  EXPECT_EQ(TLocalInstanceChannel::RuntimeFolder(), expected);  // made private
  struct stat info {};
  ASSERT_EQ(::lstat(path.constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  ASSERT_EQ(::chmod(path.constData(), 0777), 0);  // open to everyone: refused
  EXPECT_EQ(TLocalInstanceChannel::RuntimeFolder(), QString());
  ASSERT_EQ(::rmdir(path.constData()), 0);
  const QByteArray elsewhere = QFile::encodeName(FFolder.path() + "/elsewhere");
  ASSERT_EQ(::mkdir(elsewhere.constData(), 0700), 0);
  ASSERT_EQ(::symlink(elsewhere.constData(), path.constData()), 0);  // a planted link: refused
  EXPECT_EQ(TLocalInstanceChannel::RuntimeFolder(), QString());
  TLocalInstanceChannel channel;
  EXPECT_EQ(channel.Claim(), TInstanceClaim::First);
  EXPECT_NE(channel.LastProblem().find("No private folder"), std::string::npos);
  if (::geteuid() == 0) {  // a folder of another user can only be made as root
    ASSERT_EQ(::unlink(path.constData()), 0);
    ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
    ASSERT_EQ(::chown(path.constData(), 12345, 12345), 0);
    EXPECT_EQ(TLocalInstanceChannel::RuntimeFolder(), QString());
  }
  qputenv("XDG_RUNTIME_DIR", runtime);
  qputenv("TMPDIR", temp);
}

TEST_F(LocalInstanceChannelTest, ForeignBytesEndTheConnectionAndTheFirstCopyGoesOn) {
  TFirstCopy first(FFolder.path());
  const QString server = TLocalInstanceChannel(FFolder.path()).ServerName();
  std::vector<QByteArray> junk = {
      QByteArray("GET / HTTP/1.1\r\n\r\n"),
      QByteArray("S\xff\xff\xff\x7f", 5),        // an argument far too long
      QByteArray("I\x01\x00\x00\x00x", 6),       // identification with a payload
      QByteArray("S\x05\x00\x00\x00" "ab", 7)};  // cut short, then the link drops
  // A valid hand-over cut at every length, and seeded random bytes.
  const QByteArray valid = QByteArray("A\0\0\0\0", 5) + QByteArray("S\x03\0\0\0" "abc", 8);
  for (qsizetype cut = 1; cut < valid.size(); ++cut) junk.push_back(valid.left(cut));
  std::mt19937 random(8000);
  for (int i = 0; i < 40; ++i) {
    QByteArray bytes(static_cast<qsizetype>(random() % 64), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    if (!bytes.isEmpty() && i % 2 == 0) bytes[0] = "IAS"[i % 3];  // known kinds, odd lengths
    junk.push_back(bytes);
  }
  for (const QByteArray& bytes : junk) {
    QLocalSocket socket;
    socket.connectToServer(server);
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(bytes);
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
  }
  TLocalInstanceChannel second(FFolder.path());
  ASSERT_EQ(second.Claim(), TInstanceClaim::Second);
  ASSERT_TRUE(second.HandOver({"still served"}));
  EXPECT_EQ(first.WaitFor(1), std::vector<std::string>{"still served"});
}

}  // namespace
}  // namespace velvorin
