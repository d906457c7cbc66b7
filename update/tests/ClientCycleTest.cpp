/*
 * Drives TClient4D through whole update cycles against a local HTTPS test server that serves
 * packed index, catalog, changelog and module files. Publish builds and serves a catalog with one
 * setup module and one binary module. RepublishCatalog serves it again after a test edits it.
 * Configuration points the client at the server and at folders under the test folder. The download
 * policy is global, so SetUp and TearDown reset it around each test. Further tests cover
 * configuration checks, refused server answers, the execute callback, the URL rules and the
 * library's single export.
 */
#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "update/Catalog.h"
#include "update/Client.h"
#include "update/Digests.h"
#include "update/Downloader.h"
#include "update/PackedFile.h"
#include "testing/HttpTestServer.h"
#include "update/tests/UpdateFixture.h"

namespace velvorin::update {
namespace {

using velvorin::testing::TResponse;
using velvorin::testing::TTestCertificates;
using velvorin::testing::TTestServer;

// The digest is taken of a scratch file because GetFileHash works on files; each call overwrites
// the same scratch file.
std::string Sha256Of(const std::string& Content, const std::string& Scratch) {
  testing::TUpdateFolderTest::WriteFile(Scratch, Content);
  return GetFileHash(Scratch);
}

const TTestCertificates& Certificates() {
  // One set per process: CTest runs several of these programs at once.
  static const TTestCertificates certificates(
      (std::filesystem::temp_directory_path() / ("velvorin-update-certificates-" + std::to_string(getpid()))).string());
  return certificates;
}

class ClientCycleTest : public testing::TUpdateFolderTest {
 public:
  void SetUp() override {
    TUpdateFolderTest::SetUp();
    std::filesystem::create_directories(Path("temp"));
    std::filesystem::create_directories(Path("app/Plugins"));
    std::filesystem::create_directories(Path("logs"));
    // Starts from a fresh policy that trusts only the test CA, with short timeouts so that the
    // stalling-server case fails within seconds.
    DownloadPolicy() = TDownloadPolicy{};
    DownloadPolicy().CertificateAuthorityFile = Certificates().CaFile;
    DownloadPolicy().LowSpeedTimeSeconds = 1;
    DownloadPolicy().ConnectTimeoutSeconds = 2;
    // true with the certificates gives an HTTPS server, the same kind DownloaderTest uses as its
    // secure server.
    FServer = std::make_unique<TTestServer>(true, &Certificates());
  }
  void TearDown() override {
    // The server is dropped first, then the global policy is restored so later tests in the same
    // process start clean.
    FServer.reset();
    DownloadPolicy() = TDownloadPolicy{};
    TUpdateFolderTest::TearDown();
  }

  // Packs through a scratch file and returns the packed bytes, which is the form the server must
  // serve.
  std::string Packed(const std::string& Content) {
    const std::string file = Path("scratch.dat");
    PackData(Content, file);
    return ReadFile(file);
  }

  // Publishes an index with the "Release" channel and a catalog of one setup module
  // and one binary module; returns the catalog for further changes.
  TCatalog& Publish() {
    // The index names the channel "Release" while Configuration asks for "release"; the full cycle
    // is still expected to find it.
    TIndex index;
    index.AddChannel(std::make_unique<TChannel>("Release", "release/catalog.dat"));
    index.SaveToFile(Path("index.xml"));
    FServer->Serve("/index.dat", {200, Packed(ReadFile(Path("index.xml")))});

    // The setup program writes its arguments, each followed by '|', to setup-args, so a test can
    // see both how FArgs was split and whether the program ran at all.
    FSetupScript = "#!/bin/sh\nprintf '%s|' \"$@\" > " + Path("setup-args") + "\n";
    FSetupSource = Packed(FSetupScript);
    auto setup = std::make_unique<TSetupModule>("Setup81");
    setup->FName = "linx64";
    setup->FKind = "setup";
    setup->FVersion = "8.1.0.0";
    setup->FSrcName = "modules/setup.dat";
    setup->FSrcHash = Sha256Of(FSetupSource, Path("h"));
    // FSrcSize is the size of the packed file on the server, FSize the size after unpacking.
    setup->FSrcSize = static_cast<uint32_t>(FSetupSource.size());
    setup->FSize = static_cast<uint32_t>(FSetupScript.size());
    // With the "{setup}" variable from Configuration this becomes velvorin-setup.run, the name the
    // later tests look for.
    setup->FTmpName = "{setup}.run";
    setup->FTmpHash = Sha256Of(FSetupScript, Path("h"));
    setup->FArgs = "--dir \"{app}\" --silent";
    setup->FChangelogName = "changes/8.1.dat";
    FServer->Serve("/modules/setup.dat", {200, FSetupSource});
    FServer->Serve("/changes/8.1.dat", {200, Packed("Faster brushes.")});

    FBinaryContent = std::string(5000, 'b');
    const std::string binarySource = Packed(FBinaryContent);
    auto binary = std::make_unique<TBinaryModule>("Plugin");
    binary->FName = "linx64";
    binary->FKind = "binary";
    binary->FVersion = "8.0.1";
    binary->FSrcName = "modules/plugin.dat";
    binary->FSrcHash = Sha256Of(binarySource, Path("h"));
    binary->FSrcSize = static_cast<uint32_t>(binarySource.size());
    binary->FDstName = "{app}/Plugins/tool.so";
    binary->FDstHash = Sha256Of(FBinaryContent, Path("h"));
    FServer->Serve("/modules/plugin.dat", {200, binarySource});
    // The installed copy the binary module should replace; RefusedServerAnswers checks that this
    // text survives every refused case.
    WriteFile(Path("app/Plugins/tool.so"), "old plug-in");

    FCatalog = std::make_unique<TCatalog>();
    // The setup module is added first and the binary module second, so tests reach them as
    // GetItem(0) and GetItem(1).
    FCatalog->AddModule(std::move(setup));
    FCatalog->AddModule(std::move(binary));
    RepublishCatalog();
    return *FCatalog;
  }

  void RepublishCatalog() {
    // Must follow every change to FCatalog: the server serves only the bytes packed here.
    FCatalog->SaveToFile(Path("catalog.xml"));
    FServer->Serve("/release/catalog.dat", {200, Packed(ReadFile(Path("catalog.xml")))});
  }

  TKVRClient4DConfiguration Configuration() {
    TKVRClient4DConfiguration c;
    c.UpdateUrl = FServer->BaseUrl();
    c.IndexFile = "index.dat";
    c.UpdateChannel = "release";
    c.CurrentVersion = "8.0.0";
    c.TempFolder = Path("temp");
    // {app} maps destinations such as "{app}/Plugins/tool.so" into the test's app folder; {setup}
    // names the unpacked setup program.
    c.EnvVariables = {{"{app}", Path("app")}, {"{setup}", "velvorin-setup"}};
    c.LogFile = Path("logs/Update.log");
    c.LogLevel = TKVRLogLevel::Debug;
    return c;
  }

  std::unique_ptr<TTestServer> FServer;
  std::unique_ptr<TCatalog> FCatalog;
  std::string FSetupScript, FSetupSource, FBinaryContent;
};

TEST_F(ClientCycleTest, FullCycleInstallsTheBinaryAndStartsTheSetupProgram) {
  Publish();
  TClient4D client;
  ASSERT_EQ(client.Initialize(Configuration()).Error, TKVRError::NoError);
  // A second Initialize on the same client is refused instead of starting over.
  EXPECT_EQ(client.Initialize(Configuration()).Error, TKVRError::Unsupported);

  // The catalog's modules are named "linx64", so the lookup is expected to ignore case; a name
  // with no module gives false.
  const auto has = client.HasUpdate("LINX64");
  EXPECT_TRUE(has.Result);
  EXPECT_EQ(has.Error, TKVRError::NoError);
  EXPECT_FALSE(client.HasUpdate("wlcmsg").Result);

  const auto changelog = client.GetChangelog("linx64");
  EXPECT_EQ(changelog.Error, TKVRError::NoError);
  EXPECT_EQ(changelog.Result, "Faster brushes.");

  EXPECT_TRUE(client.GetUpdate("linx64").Result);
  const auto installed = client.InstallUpdate("linx64");
  EXPECT_EQ(installed.Error, TKVRError::NoError);
  EXPECT_EQ(installed.Result, TKVRUpdateResult::SuccessFinalizePending);
  EXPECT_EQ(ReadFile(Path("app/Plugins/tool.so")), FBinaryContent);

  const auto finalized = client.Finalize();
  EXPECT_TRUE(finalized.Result);
  // Finalize starts the setup program without waiting, so the test polls for its output for up to
  // 200 × 25 ms = 5 s.
  for (int i = 0; i < 200 && !std::filesystem::exists(Path("setup-args")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  // The quotes around {app} in FArgs keep the folder as a single argument between "--dir" and
  // "--silent".
  EXPECT_EQ(ReadFile(Path("setup-args")), "--dir|" + Path("app") + "|--silent|");

  // Retention None: every fetched file is gone again.
  EXPECT_FALSE(std::filesystem::exists(Path("temp/modules/plugin.dat")));
  EXPECT_FALSE(std::filesystem::exists(Path("temp/index.dat")));

  const std::string log = ReadFile(Path("logs/Update.log"));
  // Five files are fetched: the index, the catalog, the changelog, the setup source and the
  // plug-in source.
  for (const char* line : {"Update Client 6.0.0.138 (64 bit)\r\n", "Version:\t8.0.0\r\n", "Channel:\trelease\r\n",
                           "Updater started", "New update available for \"LINX64\": 8.1.0.0",
                           "Update successfully installed for \"linx64\"", "Updates successfully finalized",
                           "Updater stopped", "Summary:\r\n\t\t5 files downloaded with a total size of "})
    EXPECT_NE(log.find(line), std::string::npos) << line;

  const auto requests = FServer->Requests();
  ASSERT_FALSE(requests.empty());
  // No HttpUserAgentString was configured, so the default filled in by SetDefaults is sent.
  EXPECT_NE(requests[0].Head.find("User-Agent: KVR/Client"), std::string::npos);
}

TEST_F(ClientCycleTest, CallsBeforeInitializeAreUnsupported) {
  TClient4D client;
  EXPECT_EQ(client.HasUpdate("linx64").Error, TKVRError::Unsupported);
  EXPECT_EQ(client.GetChangelog("linx64").Error, TKVRError::Unsupported);
  // Only the Result is checked here: before Initialize, InstallUpdate answers NothingToDo.
  EXPECT_EQ(client.InstallUpdate("linx64").Result, TKVRUpdateResult::NothingToDo);
  EXPECT_EQ(client.Finalize().Error, TKVRError::Unsupported);
  EXPECT_EQ(client.GetVersion(), "251010-6.0.0.138");
}

TEST_F(ClientCycleTest, ConfigurationCheckNamesTheFirstBadField) {
  // Each case spoils one field of an otherwise valid configuration and gives the field Validate
  // must name; an empty name means the configuration is valid.
  struct {
    void (*Change)(TKVRClient4DConfiguration&);
    const char* Field;
  } cases[] = {
      {[](TKVRClient4DConfiguration& C) { C.UpdateUrl.clear(); }, "UpdateUrl"},
      {[](TKVRClient4DConfiguration& C) { C.UpdateChannel.clear(); }, "UpdateChannel"},
      {[](TKVRClient4DConfiguration& C) { C.CurrentVersion = "6.0.0.0.1"; }, "CurrentVersion"},
      {[](TKVRClient4DConfiguration& C) { C.CurrentVersion = "6.x"; }, "CurrentVersion"},
      {[](TKVRClient4DConfiguration& C) { C.TempFolder += "/absent"; }, "TempFolder"},
      {[](TKVRClient4DConfiguration& C) { C.LogFile = "Update.log"; }, "LogFile"},
      {[](TKVRClient4DConfiguration& C) { C.CurrentVersion = "6.0"; }, ""},
  };
  // SetDefaults runs before Validate because a missing index name or user agent is filled in
  // rather than refused.
  for (const auto& c : cases) {
    TKVRClient4DConfiguration configuration = Configuration();
    c.Change(configuration);
    SetDefaults(configuration);
    EXPECT_EQ(Validate(configuration), c.Field);
  }
  TKVRClient4DConfiguration noIndex = Configuration();
  noIndex.IndexFile.clear();
  noIndex.UpdateUrl = "https://updates.invalid";
  SetDefaults(noIndex);
  EXPECT_EQ(noIndex.IndexFile, "index.dat");
  EXPECT_EQ(noIndex.UpdateUrl, "https://updates.invalid");  // the address is never defaulted
  EXPECT_EQ(noIndex.HttpUserAgentString, "KVR/Client");
}

TEST_F(ClientCycleTest, FinalizeRightAfterInitializeReportsNothingFetched) {
  TClient4D client;
  ASSERT_TRUE(client.Initialize(Configuration()).Result);
  EXPECT_TRUE(client.Finalize().Result);
  const std::string log = ReadFile(Path("logs/Update.log"));
  // The summary is logged even when nothing was fetched, but no finalizing step is logged when
  // there is nothing to finalize.
  EXPECT_NE(log.find("0 files downloaded with a total size of 0 bytes"), std::string::npos);
  EXPECT_EQ(log.find("Finalizing updates"), std::string::npos);
}

// Each case changes what the server publishes or how it is reached; none may write
// outside the temporary folder, touch the installed file or run anything.
TEST_F(ClientCycleTest, RefusedServerAnswers) {
  // The three error fields are the results expected from HasUpdate, GetUpdate and InstallUpdate,
  // in that order; a refusal can first show at any of the three steps.
  struct TCase {
    const char* Name;
    std::function<void(ClientCycleTest&, TKVRClient4DConfiguration&)> Change;
    TKVRError HasUpdateError, GetUpdateError, InstallError;
  };
  const TKVRError ok = TKVRError::NoError, download = TKVRError::DownloadFailed;
  const std::vector<TCase> cases = {
      {"plain HTTP to another host",
       [](ClientCycleTest&, TKVRClient4DConfiguration& C) { C.UpdateUrl = "http://updates.invalid"; }, download,
       download, download},
      {"redirect to plain HTTP",
       [](ClientCycleTest& T, TKVRClient4DConfiguration& C) {
         C.HttpOptions.Include(TKVRHttpOption::FollowRedirect);
         // The target is loopback plain HTTP, which UrlPolicyTest allows for a first request; here
         // it is reached by a redirect from HTTPS.
         T.FServer->Serve("/index.dat", {302, "", {"Location: http://127.0.0.1:1/index.dat"}});
       },
       download, download, download},
      {"certificate of another CA",
       [](ClientCycleTest&, TKVRClient4DConfiguration&) {
         DownloadPolicy().CertificateAuthorityFile = Certificates().OtherCaFile;
       },
       download, download, download},
      {"forged source digest",
       [](ClientCycleTest& T, TKVRClient4DConfiguration&) {
         // The catalog itself is intact, so checking and fetching are expected to pass; the forged
         // digest of the binary module's source is refused at install.
         static_cast<TBinaryModule*>(T.FCatalog->GetItem(1))->FSrcHash = std::string(64, 'a');
         T.RepublishCatalog();
       },
       ok, ok, download},
      {"source name leaving the temporary folder",
       [](ClientCycleTest& T, TKVRClient4DConfiguration&) {
         // HasUpdate is expected to pass; the name is refused from GetUpdate on.
         T.FCatalog->GetItem(1)->FSrcName = "../escape.dat";
         T.RepublishCatalog();
       },
       ok, download, download},
      {"absolute destination outside the program folder",
       [](ClientCycleTest& T, TKVRClient4DConfiguration&) {
         // Destinations are checked at install, which answers NoRights; the earlier steps pass.
         static_cast<TBinaryModule*>(T.FCatalog->GetItem(1))->FDstName = T.Path("elsewhere.so");
         T.RepublishCatalog();
       },
       ok, ok, TKVRError::NoRights},
      {"destination climbing out with ..",
       [](ClientCycleTest& T, TKVRClient4DConfiguration&) {
         static_cast<TBinaryModule*>(T.FCatalog->GetItem(1))->FDstName = "{app}/../elsewhere.so";
         T.RepublishCatalog();
       },
       ok, ok, TKVRError::NoRights},
      {"setup program name leaving the temporary folder",
       [](ClientCycleTest& T, TKVRClient4DConfiguration&) {
         // This case keeps the setup module and deletes the binary module, so the DeleteModule(0)
         // below skips it; an unpack name outside the temporary folder fails with ExtractFailed.
         static_cast<TSetupModule*>(T.FCatalog->GetItem(0))->FTmpName = "{app}/setup.run";
         T.FCatalog->DeleteModule(1);
         T.RepublishCatalog();
       },
       ok, ok, TKVRError::ExtractFailed},
      {"body larger than the stated size",
       [](ClientCycleTest& T, TKVRClient4DConfiguration&) {
         // 10 bytes is far below the packed plug-in's size, so the body goes past the stated cap
         // during GetUpdate.
         T.FCatalog->GetItem(1)->FSrcSize = 10;
         T.RepublishCatalog();
       },
       ok, download, download},
      {"server that stalls",
       [](ClientCycleTest& T, TKVRClient4DConfiguration&) {
         // The extra flag makes the server hold the response; the 1-second low speed limit set in
         // SetUp ends the transfer.
         T.FServer->Serve("/modules/plugin.dat", {200, "", {}, true});
       },
       ok, download, download},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from a fresh test folder, server and policy, since the cases change all
    // three.
    TearDown();
    SetUp();
    Publish();
    TKVRClient4DConfiguration configuration = Configuration();
    // Change runs before the binary-only trim below, while GetItem(1) is still the binary module
    // that the case edits target.
    c.Change(*this, configuration);
    if (std::string(c.Name) != "setup program name leaving the temporary folder") {
      // The binary module alone: a valid setup module would rightly be started, and
      // a stall must be the last request the server sees.
      FCatalog->DeleteModule(0);
      RepublishCatalog();
    }
    TClient4D client;
    ASSERT_TRUE(client.Initialize(configuration).Result);
    EXPECT_EQ(client.HasUpdate("linx64").Error, c.HasUpdateError);
    EXPECT_EQ(client.GetUpdate("linx64").Error, c.GetUpdateError);
    const auto installed = client.InstallUpdate("linx64");
    if (c.InstallError == ok) EXPECT_EQ(installed.Error, ok);
    else EXPECT_EQ(installed.Error, c.InstallError);
    // Finalize runs even after failures, so the checks below also cover anything it could start or
    // write.
    client.Finalize();
    EXPECT_EQ(ReadFile(Path("app/Plugins/tool.so")), "old plug-in");
    EXPECT_FALSE(std::filesystem::exists(Path("escape.dat")));
    EXPECT_FALSE(std::filesystem::exists(Path("elsewhere.so")));
    EXPECT_FALSE(std::filesystem::exists(Path("setup-args")));
  }
}

TEST_F(ClientCycleTest, ExecuteCallbackThatHandlesTheStartRunsNothingItself) {
  Publish();
  // One object serves as both handler and execute callback; enable_shared_from_this lets
  // QueryExecuteCallback return a shared pointer to itself, which works because the object is made
  // with make_shared.
  struct THandler : IKVRCallback, IKVRExecuteCallback, std::enable_shared_from_this<THandler> {
    std::vector<std::string> Started;
    std::shared_ptr<IKVRExecuteCallback> QueryExecuteCallback() override { return shared_from_this(); }
    bool Execute(const std::string& FileName, const std::string& Args, TKVRExecutionMode, bool,
                 bool& Handled) override {
      Started.push_back(FileName + " " + Args);
      // Handled = true reports the start as done here, so the client must not start the program
      // itself.
      Handled = true;
      return true;
    }
  };
  auto handler = std::make_shared<THandler>();
  TClient4D client;
  ASSERT_TRUE(client.Initialize(Configuration()).Result);
  client.SetCallback(handler);
  ASSERT_TRUE(client.GetUpdate("linx64").Result);
  EXPECT_EQ(client.InstallUpdate("linx64").Result, TKVRUpdateResult::SuccessFinalizePending);
  EXPECT_TRUE(client.Finalize().Result);
  ASSERT_EQ(handler->Started.size(), 1u);
  // The checked copy in a new folder only this user can enter.
  const std::string started = handler->Started[0];
  const std::string program = started.substr(0, started.find(' '));
  // The program is expected under a new "setup-" folder inside the temporary folder, not at
  // temp/velvorin-setup.run where it was unpacked.
  EXPECT_EQ(program.rfind(Path("temp/setup-"), 0), 0u) << program;
  EXPECT_EQ(std::filesystem::path(program).filename(), "velvorin-setup.run");
  // Args arrive as FArgs with {app} replaced and the quotes kept; splitting them is left to
  // whoever starts the program.
  EXPECT_EQ(started.substr(program.size()), " --dir \"" + Path("app") + "\" --silent");
  struct stat folder {};
  ASSERT_EQ(stat(std::filesystem::path(program).parent_path().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(ReadFile(program), FSetupScript);
  // A short wait gives any wrongly started program time to write setup-args.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(Path("setup-args")));
}

TEST_F(ClientCycleTest, SetupProgramChangedAfterUnpackingIsNotStarted) {
  Publish();
  TClient4D client;
  ASSERT_TRUE(client.Initialize(Configuration()).Result);
  ASSERT_TRUE(client.GetUpdate("linx64").Result);
  ASSERT_EQ(client.InstallUpdate("linx64").Result, TKVRUpdateResult::SuccessFinalizePending);
  const std::string installer = Path("temp/velvorin-setup.run");
  ASSERT_TRUE(std::filesystem::exists(installer));
  // Replacing the unpacked program between install and Finalize must make Finalize refuse it,
  // since its content no longer matches the catalog's digest.
  WriteFile(installer, "#!/bin/sh\ntouch " + Path("setup-args") + "\n");
  EXPECT_FALSE(client.Finalize().Result);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(Path("setup-args")));
}

TEST(UrlPolicyTest, OnlyHttpsOrLoopbackHttp) {
  struct {
    const char* Url;
    bool Allowed;
  } cases[] = {{"https://updates.example/index.dat", true}, {"HTTPS://x/y", true},
               {"http://127.0.0.1:8080/x", true},           {"http://127.9.9.9/x", true},
               {"http://localhost/x", true},                {"http://[::1]:80/x", true},
               {"http://10.0.0.1/x", false},                {"http://example.com/x", false},
               {"http://127.0.0.1.evil/x", false},          {"http://user@127.0.0.1/x", false},
               {"ftp://127.0.0.1/x", false},                {"file:///etc/passwd", false}};
  for (const auto& c : cases) EXPECT_EQ(IsAllowedUrl(c.Url), c.Allowed) << c.Url;
  // JoinUrl adds a '/' only when the base lacks one.
  EXPECT_EQ(JoinUrl("https://a/", "b/c.dat"), "https://a/b/c.dat");
  EXPECT_EQ(JoinUrl("https://a", "b"), "https://a/b");
}

TEST(LibraryTest, ExportsCreateClientOnly) {
  void* library = dlopen(VELVORIN_UPDATE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto create = reinterpret_cast<TCreateClientFunc>(dlsym(library, CreateClientExportName));
  ASSERT_NE(create, nullptr);
  // A member of TClient4D must not be visible as a symbol; the client is reached only through the
  // C export.
  EXPECT_EQ(dlsym(library, "_ZN8velvorin6update9TClient4D8FinalizeEv"), nullptr);
  IKVRClient4DRef client;
  // The export returns the pointer it was given and fills the variable it points to.
  EXPECT_EQ(create(&client), &client);
  ASSERT_TRUE(client);
  EXPECT_EQ(client->GetVersion(), "251010-6.0.0.138");
  EXPECT_EQ(client->HasUpdate("linx64").Error, TKVRError::Unsupported);
  // The client's code lives in the library, so the last reference is dropped before dlclose unmaps
  // it.
  client.reset();
  dlclose(library);
}

}  // namespace
}  // namespace velvorin::update
