/*
 * Tests the start-up offer of recovered documents, using TCopies as the recovery service and the
 * recording helpers from RecoveryOfferFakes.h. Each Show builds a new TRecoveryMessage over the
 * same shared helpers. Boxes, requests and windows therefore build up across several Show calls in
 * one test unless the test clears them. The tests check the question box and how each answer is
 * handled, and the naming and modified state of restored documents. They also check the count in
 * the closing report, that a failing service only raises an error, and that the message always
 * returns false.
 */
#include "files/recovery/RecoveryMessage.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "files/recovery/tests/RecoveryOfferFakes.h"

namespace velvorin {
namespace {

using namespace recovery_testing;

class TCopies : public IRecoveryInformation {
 public:
  void Initialize() override {}
  void Release() override {}
  std::vector<std::string> Get() override {
    // Lets a test make Get throw, the path that AFailureIsReportedAndTheSequenceGoesOn takes.
    if (Fails) throw std::runtime_error("recovery folder unreadable");
    return Files;
  }
  std::vector<std::string> Files;
  bool Fails = false;
};

class RecoveryMessageTest : public ::testing::Test {
 protected:
  // Also checks on every call that the priority is 100.
  bool Show() {
    TRecoveryMessage message(Copies, Dialogs, Errors, Dictionary, Factory, Windows);
    EXPECT_EQ(message.Priority(), 100);
    return message.Show();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    // Lists the file names of the windows in the order they were opened.
    for (const auto& window : Windows->Open) names.push_back(window->Data()->FileName());
    return names;
  }

  std::shared_ptr<TCopies> Copies = std::make_shared<TCopies>();
  std::shared_ptr<TAnsweringDialogs> Dialogs = std::make_shared<TAnsweringDialogs>();
  std::shared_ptr<TErrors> Errors = std::make_shared<TErrors>();
  std::shared_ptr<TDictionary> Dictionary = std::make_shared<TDictionary>();
  std::shared_ptr<TWindows> Windows = std::make_shared<TWindows>();
  std::shared_ptr<TFactory> Factory = std::make_shared<TFactory>(*Windows);
};

TEST_F(RecoveryMessageTest, WithoutCopiesNothingIsAsked) {
  EXPECT_FALSE(Show());
  EXPECT_TRUE(Dialogs->Boxes.empty());
  EXPECT_EQ(Factory->Actions, 0);
}

TEST_F(RecoveryMessageTest, TheQuestionIsAWarningTheUserCanSwitchOff) {
  Copies->Files = {"/r/Document-3.vld"};
  Dialogs->Answer = mrNo;
  EXPECT_FALSE(Show());
  ASSERT_EQ(Dialogs->Boxes.size(), 1u);
  const TBox& question = Dialogs->Boxes[0];
  EXPECT_EQ(question.Message,
            "Velvorin was unexpectedly quit. There are recovery information of all previous opened documents "
            "available. Do you want to restore them?");
  EXPECT_EQ(question.Type, TQDLMsgDlgType::Warning);
  EXPECT_EQ(question.Buttons, (TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}));
  ASSERT_TRUE(question.HasPreference);
  EXPECT_EQ(question.Preference, TPreferencesEntry::WarningRecovery);
  // Answered No: nothing opens, nothing is reported.
  EXPECT_EQ(Factory->Actions, 0);
  EXPECT_TRUE(Windows->Open.empty());
}

// Yes restores, and so does a question the user switched off (no box, answer 0); No,
// Escape and the box's close button (No on this Yes/No box, or a Cancel) keep the copies
// for another start.
TEST_F(RecoveryMessageTest, OnlyYesOrASwitchedOffQuestionRestores) {
  const struct {
    TModalResult Answer;
    bool Restores;
  } cases[] = {{mrYes, true}, {mrNone, true}, {mrNo, false}, {mrCancel, false}};
  for (const auto& c : cases) {
    // Windows and requests are cleared for each row, but Boxes keeps growing; this test does not
    // look at Boxes.
    Windows->Open.clear();
    Factory->Requests.clear();
    Copies->Files = {"/r/Document-1.vld"};
    Dialogs->Answer = c.Answer;
    EXPECT_FALSE(Show());
    EXPECT_EQ(Factory->Requests.size(), c.Restores ? 1u : 0u) << "answer " << c.Answer;
  }
}

TEST_F(RecoveryMessageTest, TwoCopiesOpenAsUntitledModifiedDocuments) {
  Copies->Files = {"/r/Document-4.vld", "/r/Document-9.vld"};
  EXPECT_FALSE(Show());
  ASSERT_EQ(Factory->Requests.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const TRequest& request = Factory->Requests[i];
    EXPECT_EQ(request.Command, "OpenDocument");
    EXPECT_EQ(request.FileName, Copies->Files[i]);
    EXPECT_FALSE(request.UpdateMRU) << "restored copies stay out of the recent files";
    EXPECT_EQ(request.Options,
              (TCommandOptions{TCommandOption::IgnoreBlockedUserInteraction, TCommandOption::ExecuteSynchronous}));
  }
  // The number in each name counts the restored documents, from 1 upward.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Untitled 1 Recovered", "Untitled 2 Recovered"}));
  for (const auto& window : Windows->Open) EXPECT_TRUE(window->Data()->Modified());
  // Both restored windows are updated after renaming, in the order they were opened.
  EXPECT_EQ(Windows->Updated, (std::vector<int32_t>{1, 2}));
  ASSERT_EQ(Dialogs->Boxes.size(), 2u);
  const TBox& report = Dialogs->Boxes[1];
  EXPECT_EQ(report.Message, "2 documents were successfully restored from the last recovery information");
  EXPECT_EQ(report.Type, TQDLMsgDlgType::Information);
  EXPECT_EQ(report.Buttons, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
  EXPECT_TRUE(Errors->Codes.empty());
}

// A document opened from the command line before the offer keeps its name and state
// and is not counted as restored.
TEST_F(RecoveryMessageTest, DocumentsOpenedOtherwiseKeepTheirNames) {
  Windows->Add("/home/user/Sketch.vld");
  Copies->Files = {"/r/Document-2.vld", "unreadable.vld"};
  EXPECT_FALSE(Show());
  // The Sketch window opened first, yet the restored one is still "Untitled 1": numbering counts
  // only restored documents, and "unreadable.vld" opened no window.
  EXPECT_EQ(Names(), (std::vector<std::string>{"/home/user/Sketch.vld", "Untitled 1 Recovered"}));
  EXPECT_FALSE(Windows->Open[0]->Data()->Modified());
  // Only the restored window is updated, not the Sketch window.
  EXPECT_EQ(Windows->Updated, (std::vector<int32_t>{2}));
  ASSERT_EQ(Dialogs->Boxes.size(), 2u);
  EXPECT_EQ(Dialogs->Boxes[1].Message, "1 documents were successfully restored from the last recovery information");
}

TEST_F(RecoveryMessageTest, NothingRestoredNothingReported) {
  Copies->Files = {"unreadable.vld"};
  // The first call shows only the question: "unreadable.vld" opens no window, so no report
  // follows. That leaves one box.
  EXPECT_FALSE(Show());
  EXPECT_EQ(Dialogs->Boxes.size(), 1u);
  Factory->Blocked = true;  // the factory refuses to start: the action never runs
  Copies->Files = {"/r/Document-1.vld"};
  EXPECT_FALSE(Show());
  EXPECT_TRUE(Windows->Open.empty());
  // The second question makes two boxes. The blocked factory never runs the action, so nothing
  // opens and no report is added.
  EXPECT_EQ(Dialogs->Boxes.size(), 2u);
}

TEST_F(RecoveryMessageTest, AFailureIsReportedAndTheSequenceGoesOn) {
  Copies->Fails = true;
  EXPECT_FALSE(Show());
  // The exception from Get becomes one ExecuteCommand error, with no question box; Show still
  // returns false.
  EXPECT_EQ(Errors->Codes, (std::vector<TErrorCode>{TErrorCode::ExecuteCommand}));
  EXPECT_TRUE(Dialogs->Boxes.empty());
}

// Names and the report are translated; a translation that would read its arguments
// differently from the source is not used.
TEST_F(RecoveryMessageTest, TextsAreTranslatedSafely) {
  Dictionary->Words = {{"Untitled %d", "Unbenannt %d"},
                       {"%s Recovered", "%s wiederhergestellt"},
                       {"%d documents were successfully restored from the last recovery information",
                        "%s Dokumente wurden wiederhergestellt"}};
  Copies->Files = {"/r/Document-1.vld"};
  EXPECT_FALSE(Show());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Unbenannt 1 wiederhergestellt"}));
  ASSERT_EQ(Dialogs->Boxes.size(), 2u);
  // The translated report uses %s where the source has %d, so the English source text is shown.
  // The two name translations have matching arguments and are used.
  EXPECT_EQ(Dialogs->Boxes[1].Message, "1 documents were successfully restored from the last recovery information");
}

}  // namespace
}  // namespace velvorin
