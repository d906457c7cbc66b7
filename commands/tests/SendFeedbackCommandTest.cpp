// SendFeedback against a loopback report service: what is sent, when nothing is
// (blank text, no agreement, no service), and a refusing server.
#include "commands/SendFeedbackCommand.h"

#include <cstdlib>

#include "commands/tests/CommandTestSupport.h"
#include "platform/Base64.h"
#include "services/ApplicationFolders.h"
#include "testing/HttpTestServer.h"

namespace velvorin::command_testing {
namespace {

using R = TCanExecuteResult;
using F = TSendFeedbackReason;

// Each test points the report service at the loopback server through an environment variable and
// removes it afterwards, so requests reach only that server.
class SendFeedbackCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The 1 makes setenv overwrite any value that is already set.
    setenv("VELVORIN_REPORT_SERVER", (Server.BaseUrl() + "/").c_str(), 1);
    // The default answer for the comment path is status 200 with an empty body.
    Server.Serve(Path, {200, ""});
  }
  void TearDown() override {
    unsetenv("VELVORIN_REPORT_SERVER");
    CommandTest::TearDown();
  }
  // Agreed defaults to true, so most tests vary only the reason and the text.
  bool Send(F Reason, const std::string& Content, bool Agreed = true) {
    return Run("SendFeedback", std::make_unique<TSendFeedbackCommandParameter>(Reason, Content, Agreed));
  }
  // Whether the last comment the server got is Text, as the service receives it
  // (trimmed at both ends, Base64).
  bool LastCommentIs(std::string Text) {
    const auto requests = Server.Requests();
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r')) Text.pop_back();
    // Matches the whole value of the multipart field named "text": the header end, a blank line,
    // the Base64 text and then CRLF.
    return !requests.empty() &&
           requests.back().Body.find("name=\"text\"\r\n\r\n" + EncodeBase64(Text) + "\r\n") != std::string::npos;
  }

  testing::TTestServer Server{false, nullptr};
  // The path contains the application version, so it follows GetVersion.
  const std::string Path = "/v5/api/comment/velvorin/" + GetVersion() + "/generic";
};

TEST_F(SendFeedbackCommandTest, TheTextGoesWithReasonVersionAndSystem) {
  const TSendFeedbackCommandParameter problem(F::Problem, "  \t it crashed \r\n", true);
  const std::string text = FeedbackText(problem);
  // rfind with position 0 tests that the text starts with the reason, version and OS lines.
  EXPECT_EQ(text.rfind("Reason: Problem\r\nVersion: " + GetVersion() + "\r\nOS: ", 0), 0u) << text;
  // 16 = 4 for the blank line + 10 for "it crashed" + 2 for the final CRLF. The content is trimmed
  // of its surrounding spaces, tab and CRLF before one CRLF is added.
  EXPECT_EQ(text.substr(text.size() - 16), "\r\n\r\nit crashed\r\n") << text;
  ASSERT_TRUE(Send(F::Problem, "  \t it crashed \r\n"));
  ASSERT_EQ(Server.Requests().size(), 1u);
  EXPECT_EQ(Server.Requests()[0].Method, "POST");
  EXPECT_EQ(Server.Requests()[0].Path, Path);
  EXPECT_TRUE(LastCommentIs(text));
  // Two requests, two comments: nothing is kept between them.
  ASSERT_TRUE(Send(F::Feedback, "nice"));
  EXPECT_EQ(Server.Requests().size(), 2u);
  EXPECT_TRUE(LastCommentIs(FeedbackText(TSendFeedbackCommandParameter(F::Feedback, "nice", true))));
  // The progress display is hidden again once the send finishes.
  EXPECT_FALSE(Progress->FVisible);
}

TEST_F(SendFeedbackCommandTest, NothingLeavesWithoutTextAgreementOrService) {
  const auto command = Container->Resolve<ICommand>("SendFeedback");
  // blank holds only whitespace and a control character, which counts as no text and gives
  // InvalidParameter.
  TSendFeedbackCommandParameter blank(F::Feedback, " \t\r\n\x01 ", true), unagreed(F::Feedback, "hello", false),
      fine(F::Feedback, "hello", true);
  TCommandParameter other;
  EXPECT_EQ(command->CanExecute(nullptr, &fine), R::Ok);
  EXPECT_EQ(command->CanExecute(nullptr, &blank), R::InvalidParameter);
  EXPECT_EQ(command->CanExecute(nullptr, &other), R::InvalidParameter);
  // A missing agreement gives NotSupported, which is distinct from invalid text.
  EXPECT_EQ(command->CanExecute(nullptr, &unagreed), R::NotSupported);
  EXPECT_FALSE(Send(F::Feedback, "hello", false));
  // Without the variable no service is known, so even the valid parameter is refused and Execute
  // fails.
  unsetenv("VELVORIN_REPORT_SERVER");
  EXPECT_EQ(command->CanExecute(nullptr, &fine), R::NotSupported);
  EXPECT_FALSE(command->Execute(nullptr, &fine));
  // None of the refused or failed attempts above sent a request.
  EXPECT_TRUE(Server.Requests().empty());
}

TEST_F(SendFeedbackCommandTest, ARefusingServerGivesFalseAndNoMessage) {
  Server.Serve(Path, {500, "broken"});
  const size_t messages = Dialogs->FMessages.Lines().size();
  EXPECT_FALSE(Send(F::Feedback, "hello"));
  EXPECT_EQ(Server.Requests().size(), 1u);
  // A failed send shows no dialog message; the caller sees only the false result.
  EXPECT_EQ(Dialogs->FMessages.Lines().size(), messages);
  EXPECT_FALSE(Progress->FVisible);
}

}  // namespace
}  // namespace velvorin::command_testing
