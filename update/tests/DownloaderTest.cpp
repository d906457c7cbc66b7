#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "testing/HttpTestServer.h"
#include "update/Checkers.h"
#include "update/Digests.h"
#include "update/Downloader.h"
#include "update/Modules.h"
#include "update/tests/UpdateFixture.h"

namespace velvorin::update {
namespace {

using velvorin::testing::TResponse;
using velvorin::testing::TTestCertificates;
using velvorin::testing::TTestServer;

const TTestCertificates& Certificates() {
  // One set per process: CTest runs several of these programs at once.
  static const TTestCertificates certificates(
      (std::filesystem::temp_directory_path() / ("velvorin-downloader-certificates-" + std::to_string(getpid())))
          .string());
  return certificates;
}

class DownloaderTest : public testing::TUpdateFolderTest {
 public:
  void SetUp() override {
    TUpdateFolderTest::SetUp();
    DownloadPolicy() = TDownloadPolicy{};
    DownloadPolicy().CertificateAuthorityFile = Certificates().CaFile;
    DownloadPolicy().ConnectTimeoutSeconds = 2;
    DownloadPolicy().LowSpeedTimeSeconds = 1;
  }
  void TearDown() override {
    DownloadPolicy() = TDownloadPolicy{};
    TUpdateFolderTest::TearDown();
  }
  bool Get(const std::string& Url, uint64_t MaxSize = 0, bool Redirects = false) {
    return TDownloader("test", Redirects).GetFile(Url, Path("got"), {}, MaxSize);
  }
  bool Saved() const { return std::filesystem::exists(Path("got")); }
};

// Only a 200 answer is a download; an error page must never stand in for a file.
TEST_F(DownloaderTest, OnlyStatus200IsSaved) {
  TTestServer server(false, nullptr);
  const std::pair<int, bool> cases[] = {{404, false}, {500, false}, {204, false}, {200, true}};
  for (const auto& [status, saved] : cases) {
    SCOPED_TRACE(status);
    server.Serve("/f", {status, "page body"});
    EXPECT_EQ(Get(server.BaseUrl() + "/f"), saved);
    EXPECT_EQ(Saved(), saved);
    if (saved) EXPECT_EQ(ReadFile(Path("got")), "page body");
    std::filesystem::remove(Path("got"));
  }
}

// Without a stated length the cap is enforced while the body streams in.
TEST_F(DownloaderTest, ChunkedBodyOverTheCapIsCutAndNotSaved) {
  TTestServer server(false, nullptr);
  const std::string body(64 * 1024, 'c');
  TResponse chunked{200, body};
  chunked.Chunked = true;
  server.Serve("/big", chunked);
  EXPECT_TRUE(Get(server.BaseUrl() + "/big", body.size()));
  EXPECT_EQ(ReadFile(Path("got")), body);
  std::filesystem::remove(Path("got"));
  EXPECT_FALSE(Get(server.BaseUrl() + "/big", 10000));
  EXPECT_FALSE(Saved());
}

// 20 bytes a second is far above one byte a second but far below any real server.
TEST_F(DownloaderTest, TricklingServerIsDroppedByTheLowSpeedLimit) {
  TTestServer server(false, nullptr);
  TResponse trickle{200, std::string(400, 't')};
  trickle.TrickleMs = 50;
  server.Serve("/slow", trickle);
  EXPECT_FALSE(Get(server.BaseUrl() + "/slow"));
  EXPECT_FALSE(Saved());
}

TEST(TransferTimeLimitTest, GrowsWithTheCapUpToTheCeiling) {
  const TDownloadPolicy policy;
  EXPECT_EQ(TransferTimeLimit(policy, 0), policy.TotalTimeoutSeconds);
  EXPECT_EQ(TransferTimeLimit(policy, 1 << 20), policy.BaseTimeoutSeconds + 32);
  EXPECT_EQ(TransferTimeLimit(policy, uint64_t(1) << 40), policy.TotalTimeoutSeconds);
}

// The plain server is live and serves the file: only the redirect rule keeps it out.
TEST_F(DownloaderTest, RedirectFromHttpsToALivePlainServerIsNotFollowed) {
  TTestServer plain(false, nullptr);
  plain.Serve("/index.dat", {200, "from plain HTTP"});
  TTestServer secure(true, &Certificates());
  secure.Serve("/index.dat", {302, "", {"Location: " + plain.BaseUrl() + "/index.dat"}});
  secure.Serve("/same.dat", {302, "", {"Location: " + secure.BaseUrl() + "/file.dat"}});
  secure.Serve("/file.dat", {200, "from HTTPS"});
  EXPECT_FALSE(Get(secure.BaseUrl() + "/index.dat", 0, true));
  EXPECT_FALSE(Saved());
  EXPECT_TRUE(plain.Requests().empty());
  EXPECT_TRUE(Get(secure.BaseUrl() + "/same.dat", 0, true));
  EXPECT_EQ(ReadFile(Path("got")), "from HTTPS");
}

// Both readers of an address must refuse what either would send elsewhere.
TEST(UrlPolicyTest, UserPartsAndForeignPlainHostsAreRefusedByBothParsers) {
  struct {
    const char* Url;
    bool Allowed;
  } cases[] = {{"http://127.0.0.1:80@example.com/x", false}, {"http://127.0.0.1\\@example.com/x", false},
               {"http://user:pw@127.0.0.1/x", false},        {"http://example.com#@127.0.0.1/x", false},
               {"http://127.0.0.1:8080/x", true},            {"https://updates.example/x", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsAllowedUrl(c.Url) && IsAllowedByTransferParser(c.Url), c.Allowed) << c.Url;
    EXPECT_EQ(IsAllowedByTransferParser(c.Url), c.Allowed) << c.Url;
  }
}

// A destination the server names outside the program's folders is not read: a file
// there whose digest matches must not make the module count as installed.
TEST_F(DownloaderTest, CheckerHashesNoDestinationOutsideTheProgramFolders) {
  WriteFile(Path("outside/secret"), "private bytes");
  WriteFile(Path("app/Plugins/tool.so"), "private bytes");
  TBinaryModule module("Plugin");
  module.FKind = "binary";
  module.FDstHash = GetFileHash(Path("outside/secret"));
  TBinaryChecker checker({{"{app}", Path("app")}});
  module.FDstName = Path("outside/secret");
  EXPECT_FALSE(checker.IsCurrentModule(module, "1.0"));
  module.FDstName = "{app}/../outside/secret";
  EXPECT_FALSE(checker.IsCurrentModule(module, "1.0"));
  module.FDstName = "{app}/Plugins/tool.so";
  EXPECT_TRUE(checker.IsCurrentModule(module, "1.0"));
}

}  // namespace
}  // namespace velvorin::update
