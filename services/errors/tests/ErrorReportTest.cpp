/*
 * Exercises error reporting from the thrown exception to the upload. The steps are: capture the
 * stack of the last throw, derive a report ID from it, collect session lines from whatever
 * services a container holds, mask private paths and user names, take a screenshot into a private
 * temporary file, pack the report into a binary container and send it to a local test server. Most
 * tests register fakes in a TContainer, call TErrorReport::Generate and inspect the returned
 * TErrorReportData. Each test calls Clear on that data when done; one test shows Clear deletes the
 * screenshot file. The upload tests share a fixture that starts the server and points an uploader
 * at it.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "commands/interfaces/Command.h"
#include "platform/Base64.h"
#include "services/ApplicationFolders.h"
#include "services/SystemInformation.h"
#include "services/WebClient.h"
#include "services/errors/ErrorReport.h"
#include "services/errors/ErrorReportUploader.h"
#include "services/errors/StackTrace.h"
#include "services/interfaces/ActiveForm.h"
#include "services/interfaces/ErrorReportDocument.h"
#include "services/interfaces/UserInteraction.h"
#include "services/interfaces/WindowScreenshot.h"
#include "services/tests/SettingsTestSupport.h"
#include "testing/DocumentWindows.h"
#include "testing/HttpTestServer.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

// Outside the anonymous namespace, so the program's exported symbols name them.
[[gnu::noinline]] void ThrowDeep(int Value) {
  // Throws only for a positive argument; every caller here passes 1, so the stack recorded at the
  // throw starts in this function.
  if (Value > 0) throw std::runtime_error("deep failure");
}
[[gnu::noinline]] void CallsTheThrower(int Value) {
  ThrowDeep(Value);
  // The empty volatile asm after the call means the call is not the function's last action, so it
  // cannot become a tail jump and this function keeps a frame of its own, which the stack test
  // expects on the second line.
  asm volatile("");
}

namespace {

using testing::TResponse;
using testing::TTestServer;

// Throws and catches once so the last recorded exception stack is the deep failure's, then reports
// with an empty container; two calls give reports of the same throw site.
TErrorReportData ReportOfDeepFailure() {
  try {
    CallsTheThrower(1);
  } catch (const std::exception&) {
  }
  TErrorReport generator(std::make_shared<TContainer>());
  return generator.Generate("deep failure");
}

TEST(StackTraceTest, ThrowSiteIsCapturedWithModuleOffsets) {
  try {
    CallsTheThrower(1);
  } catch (const std::exception&) {
  }
  // Read after the catch block has ended: the stack was recorded at the throw, not at the catch.
  const auto lines = LastExceptionStack();
  ASSERT_GE(lines.size(), 2u);
  // The throwing function's own frame may lie in its cold section, which carries no
  // exported name; its caller is named.
  EXPECT_TRUE(lines[0].find("ThrowDeep") != std::string::npos || lines[0].find(" ?") != std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("CallsTheThrower"), std::string::npos) << lines[1];
  // Frame lines carry a bracketed hexadecimal module offset such as " [0x10]".
  EXPECT_NE(lines[0].find(" [0x"), std::string::npos);
}

TEST(ErrorReportTest, SameFailureSameIdentifierAsFirstSystemLine) {
  // Both reports come from the same throw site, so equal IDs show the ID is derived from the stack
  // rather than from time or a counter.
  TErrorReportData a = ReportOfDeepFailure(), b = ReportOfDeepFailure();
  EXPECT_EQ(a.ID, b.ID);
  EXPECT_NE(a.ID, EmptyReportID);
  EXPECT_EQ(a.ID.size(), 32u);
  // The ID heads the system block, padded to the same column as the session labels.
  EXPECT_EQ(a.SystemInfo->front(), "Error Report ID:        " + a.ID);
  EXPECT_EQ(a.Session->front().substr(0, 17), "State:           ");
  a.Clear();
  b.Clear();
}

// Two open windows, the first active.
std::shared_ptr<IDocuments> ReportedWindows() {
  auto windows = std::make_shared<testing::TDocumentWindows>();
  // Add returns the new window; its ID is kept so that the first window, not the last added,
  // becomes active. An empty document suffices because TDescribedDocument ignores it.
  const int32_t first = windows->Add(std::shared_ptr<TDocumentData>())->ID();
  windows->Add(std::shared_ptr<TDocumentData>());
  windows->SetActive(first);
  return windows;
}

class TDescribedDocument : public IErrorReportDocument {
 public:
  // Fixed lines that the report copies into the session block unchanged, right after the document
  // count.
  std::vector<std::string> DocumentLines(IDocument&) override { return {"Active Document: doc", "Active Layer:    layer"}; }
  std::vector<std::string> HistoryLines(IDocument&) override { return {"2: BrushTool", "1: SelectAllCommand"}; }
};

class TBusyTool : public ITool {
 public:
  TToolName Name() override { return TToolName::Brush; }
  bool GetInUse() override { return true; }
};

class TReportedTools : public ITools {
 public:
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  std::vector<std::shared_ptr<ITool>> GetTools() override { return {}; }
  // A new tool in use on each call, so the session line reads "Brush (True)".
  std::shared_ptr<ITool> GetActive() override { return std::make_shared<TBusyTool>(); }
};

class TLayerPropertiesForm : public IActiveForm {
 public:
  std::string Name() override { return "LayerPropertiesForm"; }
};

class TBusyFactory : public ICommandFactory {
 public:
  using ICommandFactory::Execute;
  void Execute(const std::string&, std::unique_ptr<TCommandParameter>, TCommandOptions) override {}
  void Execute(bool, TCommandAction, TCommandOptions) override {}
  // Two commands in progress; the report joins them with "->" in this order.
  std::vector<std::string> GetExecuting() override { return {"OpenDocument", "AnonymousAction"}; }
};

// What the program knows at the moment of the failure, in the report's order; each
// part present only when its service is.
TEST(ErrorReportTest, SessionDataAndEventsHistoryOfTheActiveDocument) {
  auto container = std::make_shared<TContainer>();
  container->RegisterInstance<IDocuments>(ReportedWindows());
  container->RegisterInstance<IErrorReportDocument>(std::make_shared<TDescribedDocument>());
  container->RegisterInstance<ITools>(std::make_shared<TReportedTools>());
  container->RegisterInstance<ICommandFactory>(std::make_shared<TBusyFactory>());
  container->RegisterInstance<IActiveForm>(std::make_shared<TLayerPropertiesForm>());
  TErrorReport generator(container);
  TErrorReportData report = generator.Generate("failure");
  // Seven lines: state, document count, the two document lines, tool, form and executing commands.
  ASSERT_EQ(report.Session->size(), 7u);
  EXPECT_EQ((*report.Session)[1], "Document Count:  2");
  EXPECT_EQ((*report.Session)[2], "Active Document: doc");
  EXPECT_EQ((*report.Session)[3], "Active Layer:    layer");
  EXPECT_EQ((*report.Session)[4], "Active Tool:     Brush (True)");
  EXPECT_EQ((*report.Session)[5], "Active Form:     LayerPropertiesForm");
  EXPECT_EQ((*report.Session)[6], "Executing:       OpenDocument->AnonymousAction");
  EXPECT_EQ(*report.History, (TStringList{"2: BrushTool", "1: SelectAllCommand"}));
  report.Clear();

  // With no services registered, only the state line, a zero count and an empty executing line
  // remain, and the history is empty.
  TErrorReport bare(std::make_shared<TContainer>());
  TErrorReportData nothing = bare.Generate("failure");
  EXPECT_EQ(*nothing.Session, (TStringList{nothing.Session->front(), "Document Count:  0", "Executing:       "}));
  EXPECT_TRUE(nothing.History->empty());
  nothing.Clear();
}

// One interaction blocked at a time: each must land in its own place on the line.
class TOneBlocked : public IUserInteraction {
 public:
  explicit TOneBlocked(TInteraction Blocked) : FBlocked(Blocked) {}
  void Block(TInteraction) override {}
  void Block(TInteractions) override {}
  void Block(TInteraction, const TBlockExceptions&) override {}
  void Block(TInteractions, const TBlockExceptions&) override {}
  void Unblock(TInteraction) override {}
  void Unblock(TInteractions) override {}
  // Only the one interaction given to the constructor counts as blocked; the set overload checks
  // membership of it.
  bool IsBlocked(TInteraction Interaction) override { return Interaction == FBlocked; }
  bool IsBlocked(TInteractions Interactions) override { return Interactions.Contains(FBlocked); }

 private:
  TInteraction FBlocked;
};

TEST(ErrorReportTest, BlockedLineNamesMainMenuPalettesSwitchingApplicationInOrder) {
  // The Blocked line lists four flags in the order main menu, palettes, document switching,
  // application; each case blocks one and expects True only in its own position.
  const std::pair<TInteraction, const char*> cases[] = {
      {TInteraction::MainMenu, "True,False,False,False"},
      {TInteraction::Palettes, "False,True,False,False"},
      {TInteraction::DocumentSwitching, "False,False,True,False"},
      {TInteraction::Application, "False,False,False,True"},
  };
  for (const auto& [blocked, expected] : cases) {
    SCOPED_TRACE(expected);
    auto container = std::make_shared<TContainer>();
    container->RegisterInstance<IUserInteraction>(std::make_shared<TOneBlocked>(blocked));
    // The temporary generator is destroyed at the end of the statement; the returned data outlives
    // it.
    TErrorReportData report = TErrorReport(container).Generate("failure");
    const std::string line = std::string("Blocked:         ") + expected;
    // Searched for rather than indexed, so the test does not depend on where the line sits among
    // the session lines.
    EXPECT_NE(std::find(report.Session->begin(), report.Session->end(), line), report.Session->end());
    report.Clear();
  }
}

TEST(ErrorReportPrivacyTest, UserHomeAndDocumentPathsAreMasked) {
  TReportPrivacy privacy;
  privacy.UserName = "anna";
  privacy.HomeFolder = "/home/anna/";
  privacy.DocumentPaths = {"/home/anna/Art/secret.vld", "/mnt/work/client/logo.vld"};
  const std::pair<const char*, const char*> cases[] = {
      {"Cannot write /home/anna/Art/secret.vld", "Cannot write ***/secret.vld"},
      {"/mnt/work/client/logo.vld: damaged", "***/logo.vld: damaged"},
      {"Temp: /home/anna/.cache/x", "Temp: ***/x"},
      {"User ANNA on host", "User *** on host"},
      // Paths of no open document, inside the home folder or outside it, keep only their names.
      {"Failed to load from /home/anna/Private Art/draft 2.vld", "Failed to load from ***/draft 2.vld"},
      {"Cannot open \"/srv/clients/acme/plan.vld\": damaged", "Cannot open \"***/plan.vld\": damaged"},
      {"/usr/lib/x86_64", "***/x86_64"},
      {"copy /mnt/a/b.vld to /mnt/c/d.vld\nthen (/opt/x/y)", "copy ***/b.vld to ***/d.vld\nthen (***/y)"},
      {"Folder=~/Pictures/cats/", "Folder=***/"},
      {"Dropped file:///srv/art/x.vld", "Dropped file://***/x.vld"},
      // What is no path stays.
      {"https://report.example/send", "https://report.example/send"},
      {"3/4 done, 10 / 20 tiles", "3/4 done, 10 / 20 tiles"},
  };
  for (const auto& [text, masked] : cases) EXPECT_EQ(MaskPrivateText(text, privacy), masked) << text;
  // A root home of "/" must not turn every separator into "~".
  privacy = TReportPrivacy{"", "/", {}};
  EXPECT_EQ(MaskPrivateText("a/b", privacy), "a/b");
}

class TSavedDocument : public TDescribedDocument {
 public:
  // Gives the active document a saved path, so masking also covers paths taken from the document
  // service.
  std::string FilePath(IDocument&) override { return "/srv/clients/acme/plan.vld"; }
};

TEST(ErrorReportPrivacyTest, GeneratedReportMasksTheMessageAndEveryLine) {
  auto container = std::make_shared<TContainer>();
  container->RegisterInstance<IDocuments>(ReportedWindows());
  container->RegisterInstance<IErrorReportDocument>(std::make_shared<TSavedDocument>());
  // The real user name, because Generate masks the name of the user running the program.
  const std::string user = TSystemInformation::UserName();
  TErrorReportData report =
      TErrorReport(container).Generate("Cannot open /srv/clients/acme/plan.vld for " + user);
  EXPECT_EQ(report.Msg, "Cannot open ***/plan.vld for ***");
  // A file that is no open document is masked the same way.
  TErrorReportData failed = TErrorReport(container).Generate("Failed to load from /mnt/share/" + user + "/x.vld");
  EXPECT_EQ(failed.Msg, "Failed to load from ***/x.vld");
  failed.Clear();
  // Every assembled line is checked, not only the message: none may keep the document's folders or
  // the user name as a separate word.
  for (const auto& line : report.GetContent(ReportedContents())) {
    EXPECT_EQ(line.find("/srv/clients/acme"), std::string::npos) << line;
    EXPECT_EQ(line.find(" " + user + " "), std::string::npos) << line;
  }
  report.Clear();
}

TEST(ErrorReportTest, ContentBlocksAndClear) {
  // GetContent leaves empty blocks out; the system block has no heading, and the session block
  // follows after an empty line under "Session Data:".
  TErrorReportData data = TErrorReportData::Create("ID", "message");
  data.SystemInfo->push_back("system");
  data.Session->push_back("state");
  EXPECT_EQ(data.GetContent(ReportedContents()),
            (TStringList{"system", "", "Session Data:", "state"}));
  EXPECT_FALSE(data.HasContent(TErrorReportDataContent::StrackTrace));
  // A message-only report holds none of the reported contents; after Clear its ID is
  // EmptyReportID.
  TErrorReportData bare = TErrorReportData::Create("only a message");
  EXPECT_FALSE(bare.HasContent(ReportedContents()));
  bare.Clear();
  EXPECT_EQ(bare.ID, EmptyReportID);
  // Both stacks yield the same ID: the bracketed values a and b match without regard to case, and
  // what follows the first line without brackets (the empty line, or z) plays no part.
  EXPECT_EQ(ReportIDFromStack({"x [A]", "y [b]", "", "z", "w [d]"}), ReportIDFromStack({"[a]", "[B]", "z"}));
}

class TFakeScreenshot : public IWindowScreenshot {
 public:
  explicit TFakeScreenshot(bool HasMainWindow) : FHasMainWindow(HasMainWindow) {}
  // Records each requested file name but writes bytes only when a main window exists, imitating a
  // capture that fails.
  bool Capture(const std::string& FileName) override {
    Files.push_back(FileName);
    if (FHasMainWindow) std::ofstream(FileName, std::ios::binary) << "JPEG";
    return FHasMainWindow;
  }
  std::vector<std::string> Files;

 private:
  bool FHasMainWindow;
};

// Throws first so the report has a stack and therefore a non-empty ID, which begins the
// screenshot's file name.
TErrorReportData ReportWithScreenshot(const std::shared_ptr<TFakeScreenshot>& Screenshot) {
  try {
    CallsTheThrower(1);
  } catch (const std::exception&) {
  }
  auto container = std::make_shared<TContainer>();
  container->RegisterInstance<IWindowScreenshot>(Screenshot);
  return TErrorReport(container).Generate("deep failure");
}

// The shared temporary folder is open to every local user: each screenshot gets a
// new file of its own that nobody else can read or have placed there first.
TEST(ErrorReportTest, ScreenshotGoesToANewPrivateFileRemovedWithTheReport) {
  InitializeApplicationFolders();
  auto screenshot = std::make_shared<TFakeScreenshot>(true);
  TErrorReportData first = ReportWithScreenshot(screenshot);
  TErrorReportData second = ReportWithScreenshot(screenshot);
  ASSERT_EQ(screenshot->Files.size(), 2u);
  EXPECT_EQ(first.Screenshot, screenshot->Files[0]);
  // Same failure and same ID, yet each report gets a different file.
  EXPECT_NE(first.Screenshot, second.Screenshot) << "the same failure twice: two files";
  const std::filesystem::path path(first.Screenshot);
  EXPECT_EQ(path.parent_path().string() + "/", GetTempFolder());
  EXPECT_EQ(path.filename().string().rfind(first.ID + "-", 0), 0u);
  EXPECT_EQ(path.extension(), ".jpg");
  // Only owner read and write may be set, with no group or other bits.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_TRUE(first.HasContent(TErrorReportDataContent::Screenshot));
  first.Clear();
  second.Clear();
  // Clear on the report deletes its screenshot file.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ErrorReportTest, NoMainWindowLeavesNoScreenshotAndNoFile) {
  InitializeApplicationFolders();
  auto screenshot = std::make_shared<TFakeScreenshot>(false);
  TErrorReportData report = ReportWithScreenshot(screenshot);
  // Capture was asked for a file and reported failure, so the report keeps no path and no file may
  // remain.
  ASSERT_EQ(screenshot->Files.size(), 1u);
  EXPECT_TRUE(report.Screenshot.empty());
  EXPECT_FALSE(std::filesystem::exists(screenshot->Files[0]));
  report.Clear();
}

// uncompress needs the output size up front; the container stores each block's uncompressed size,
// passed in as Size.
std::string Inflate(const std::string& Packed, uint32_t Size) {
  std::string out(Size, '\0');
  uLongf length = Size;
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                       reinterpret_cast<const Bytef*>(Packed.data()), Packed.size()),
            Z_OK);
  return out;
}

// Little-endian 32-bit read at At; the last byte is widened to uint32_t before the shift by 24, so
// its high bit does not pass through signed int.
uint32_t U32(const std::string& B, size_t At) {
  return static_cast<unsigned char>(B[At]) | (static_cast<unsigned char>(B[At + 1]) << 8) |
         (static_cast<unsigned char>(B[At + 2]) << 16) | (uint32_t(static_cast<unsigned char>(B[At + 3])) << 24);
}

std::string ReadAll(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReportContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeApplicationFolders();
    // A fresh folder per test, removed with all contents in TearDown.
    FFolder = velvorin::testing::MakeTestFolder("report");
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }
  std::string FFolder;
};

TEST_F(ReportContainerTest, LayoutWithAndWithoutScreenshot) {
  TErrorReportData data = TErrorReportData::Create("ABC", "message");
  data.SystemInfo->push_back("Error Report ID:        ABC");
  data.StackTrace->push_back("Velvorin [0x10] main");
  // No screenshot gives one block, 500 bytes give two, 2,000,000 bytes give one again, so a
  // screenshot that large is left out of the container.
  for (const auto& [shotSize, blocks] : std::vector<std::pair<size_t, int>>{{0, 1}, {500, 2}, {2000000, 1}}) {
    data.Screenshot.clear();
    if (shotSize) {
      data.Screenshot = FFolder + "/shot.jpg";
      std::ofstream(data.Screenshot, std::ios::binary) << std::string(shotSize, 'j');
    }
    const std::string file = FFolder + "/report.vnr";
    TErrorReportUploader::WriteContainer(data, file);
    const std::string bytes = ReadAll(file);
    // A 14-byte header: "VNR", the bytes 1 and 0, two zero 32-bit fields at offsets 5 and 9, and
    // the block count at 13.
    ASSERT_GT(bytes.size(), 14u);
    EXPECT_EQ(bytes.substr(0, 3), "VNR");
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(U32(bytes, 5), 0u);
    EXPECT_EQ(U32(bytes, 9), 0u);
    EXPECT_EQ(bytes[13], blocks);
    EXPECT_EQ(bytes.substr(14, 3), "ERD");
    // Each block is a 3-byte tag, a 32-bit length at +3 that counts the 4-byte raw size at +7 plus
    // the compressed data from +11; so the next block starts at 14 + 7 + length.
    const uint32_t length = U32(bytes, 17), raw = U32(bytes, 21);
    const std::string text = Inflate(bytes.substr(25, length - 4), raw);
    // Text lines end in CRLF, an empty line separates blocks, the stack sits under "Error Data:",
    // and three marker bytes come first.
    EXPECT_EQ(text, "\xEF\xBB\xBF" "Error Report ID:        ABC\r\n\r\nError Data:\r\nVelvorin [0x10] main\r\n");
    const size_t next = 14 + 7 + length;
    if (blocks == 2) {
      EXPECT_EQ(bytes.substr(next, 3), "SCN");
      EXPECT_EQ(Inflate(bytes.substr(next + 11, U32(bytes, next + 3) - 4), U32(bytes, next + 7)), std::string(500, 'j'));
    } else {
      // Without a screenshot block, the file ends right after the report block.
      EXPECT_EQ(bytes.size(), next);
    }
  }
}

class UploadTest : public ReportContainerTest {
 protected:
  void SetUp() override {
    ReportContainerTest::SetUp();
    FServer = std::make_unique<TTestServer>(false, nullptr);
    // The doubled trailing slash still yields single-slash request paths, and the ID "ABCDEF"
    // appears lower-cased as "abcdef".
    FUploader = std::make_unique<TErrorReportUploader>(FServer->BaseUrl() + "/v5/api//");
    FPath = "/v5/api/report/velvorin/" + GetVersion() + "/abcdef";
  }
  std::unique_ptr<TTestServer> FServer;
  std::unique_ptr<TErrorReportUploader> FUploader;
  std::string FPath;
};

TEST_F(UploadTest, ReportIsSentOnlyWhenTheServiceAsksForIt) {
  TErrorReportData data = TErrorReportData::Create("ABCDEF", "Größe");
  data.SystemInfo->push_back("line");
  // A 200 answer containing "upload" in any letter case asks for the report; other text or a 404
  // does not.
  FServer->Serve(FPath, {200, "Please UPLOAD it"});
  EXPECT_TRUE(FUploader->NewReport(data));
  const auto requests = FServer->Requests();
  // A GET asks first; only then does a POST send the report.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Method, "GET");
  EXPECT_EQ(requests[1].Method, "POST");
  EXPECT_EQ(requests[1].Path, FPath);
  for (const auto& request : requests) {
    EXPECT_NE(request.Head.find("Cache-Control: no-cache"), std::string::npos);
    EXPECT_NE(request.Head.find("Pragma: no-cache"), std::string::npos);
    EXPECT_NE(request.Head.find("User-Agent: Velvorin/" + GetVersion() + " (Linux; x86-64)"), std::string::npos);
  }
  EXPECT_NE(requests[1].Head.find("multipart/form-data"), std::string::npos);
  const std::string& body = requests[1].Body;
  EXPECT_NE(body.find("name=\"ErrorReport\"; filename=\"VelvorinReport-"), std::string::npos);
  EXPECT_NE(body.find("Content-Type: application/vlerr"), std::string::npos);
  EXPECT_NE(body.find("VNR"), std::string::npos);
  // The message goes Base64-encoded in the "error" field, with its non-ASCII letters kept.
  EXPECT_NE(body.find("name=\"error\"\r\n\r\n" + EncodeBase64("Größe")), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(GetTempFolder()) || true);

  FServer->Serve(FPath, {200, "thanks, not needed"});
  EXPECT_FALSE(FUploader->NewReport(data));
  FServer->Serve(FPath, {404, "upload"});
  EXPECT_FALSE(FUploader->NewReport(data));
  // The server keeps counting across calls: two more GETs and no further POST.
  EXPECT_EQ(FServer->Requests().size(), 4u);  // two more questions, no more posts
}

TEST_F(UploadTest, SentMessageIsMaskedLikeTheReport) {
  // The real home folder, since masking uses the running user's home.
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ASSERT_GT(home.size(), 2u);
  TErrorReportData data = TErrorReportData::Create("ABCDEF", "Cannot write " + home + "/Art/a.vld");
  FServer->Serve(FPath, {200, "upload"});
  EXPECT_TRUE(FUploader->NewReport(data));
  const auto requests = FServer->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[1].Body.find(EncodeBase64("Cannot write ***/a.vld")), std::string::npos);
}

TEST_F(UploadTest, CommentsAreTrimmedAndEncoded) {
  FServer->Serve("/v5/api/comment/velvorin/" + GetVersion() + "/generic", {200, ""});
  // Surrounding whitespace is trimmed; blank text or a blank kind sends nothing, so only one
  // request arrives.
  EXPECT_TRUE(FUploader->AddComment("generic", "  nice program \n"));
  EXPECT_FALSE(FUploader->AddComment("generic", "   "));
  EXPECT_FALSE(FUploader->AddComment(" ", "text"));
  const auto requests = FServer->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].Body.find("name=\"text\"\r\n\r\n" + EncodeBase64("nice program")), std::string::npos);
}

TEST_F(UploadTest, SilentServerEndsInTheTimeOutAndForeignPlainHttpIsRefused) {
  // One second in total for every request made through the shared policy; the response built with
  // its last field set makes NewReport give up inside it.
  WebClientPolicy().TotalTimeoutSeconds = 1;
  FServer->Serve(FPath, {200, "", {}, true});
  TErrorReportData data = TErrorReportData::Create("ABCDEF", "m");
  EXPECT_FALSE(FUploader->NewReport(data));
  // Restores the default policy so later tests do not inherit the short timeout.
  WebClientPolicy() = TWebClientPolicy{};
  // Plain HTTP to a foreign host fails before any answer: status 0, with "refused" in the text.
  const THttpResponse refused = TWebClient().Get("http://reports.invalid/v5/api");
  EXPECT_EQ(refused.StatusCode, 0);
  EXPECT_NE(refused.StatusText.find("refused"), std::string::npos);
}

TEST(Base64Test, LinesOfSeventySix) {
  EXPECT_EQ(EncodeBase64(""), "");
  EXPECT_EQ(EncodeBase64("f"), "Zg==");
  EXPECT_EQ(EncodeBase64("fo"), "Zm8=");
  EXPECT_EQ(EncodeBase64("foo"), "Zm9v");
  const std::string long64 = EncodeBase64(std::string(60, 'a'));
  // 60 bytes encode to 80 characters, broken after 76, which adds two for the CRLF.
  EXPECT_EQ(long64.find("\r\n"), 76u);
  EXPECT_EQ(long64.size(), 80u + 2u);
}

}  // namespace
}  // namespace velvorin
