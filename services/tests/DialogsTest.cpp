/*
 * Tests TDialogs, which takes a preferences store, a localization and an IDialogBoxes backend, and
 * passes each box on to that backend. A scripted backend answers with a set result and records
 * what reached it. The tests check how message and notification boxes forward their texts, types
 * and buttons. They also cover how a preference entry can silence a warning and be switched off by
 * the box's check box, how input and folder boxes return values, and how a call made on a worker
 * thread is run on the main thread.
 */
#include "services/Dialogs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Thread.h"
#include "services/Preferences.h"
#include "services/tests/StartupFakes.h"

namespace velvorin {
namespace {

// Answers every box with a scripted button and check-box state, and notes what it was
// asked to show.
class TScriptedBoxes : public IDialogBoxes {
 public:
  // Records every argument and then returns Answer. The message tests read back these fields to
  // see what TDialogs passed on.
  TModalResult MessageDlg(const std::string& Message, const std::string& Details,
                          TQDLMsgDlgType DialogType, TQDLMsgDlgButtons Buttons,
                          const TTranslateProc& Translate, bool* DoNotShowAgain) override {
    ++Shown;
    LastMessage = Message;
    LastDetails = Details;
    LastType = DialogType;
    LastButtons = Buttons;
    // Stores the check box's state as it came in, before the scripted Tick may overwrite it. A
    // null pointer counts as unchecked.
    CheckedAtStart = DoNotShowAgain && *DoNotShowAgain;
    // Runs the translate callback that TDialogs hands over. With the fixture's dictionary,
    // "Warning" comes back as "Warnung".
    Caption = Translate("Warning");
    OnMainThread = IsMainThread();
    // The check box is written only when the box offers the DoNotShowAgain button and a flag
    // pointer was given.
    if (DoNotShowAgain && Buttons.Contains(TQDLMsgDlgBtn::DoNotShowAgain)) *DoNotShowAgain = Tick;
    return Answer;
  }
  bool InputQuery(const std::string& Caption, const std::string& Prompt, const TTranslateProc&,
                  std::string& Value) override {
    // Records the incoming Value before replacing it, so a test can check both what was shown and
    // what comes back.
    LastMessage = Caption + "|" + Prompt + "|" + Value;
    Value = "typed";
    return Answer == mrOk;
  }
  bool SelectDirectory(const std::string& Caption, std::string& Value) override {
    LastMessage = Caption + "|" + Value;
    Value = "/chosen";
    return Answer == mrOk;
  }
  // Scripted result for every kind of box. InputQuery and SelectDirectory report success only when
  // it is mrOk.
  TModalResult Answer = mrOk;
  bool Tick = false;
  int Shown = 0;
  std::string LastMessage, LastDetails, Caption;
  TQDLMsgDlgType LastType = TQDLMsgDlgType::Information;
  TQDLMsgDlgButtons LastButtons;
  bool CheckedAtStart = false;
  bool OnMainThread = false;
};

class DialogsTest : public ::testing::Test {
 protected:
  std::shared_ptr<TPreferences> FPreferences = std::make_shared<TPreferences>();
  std::shared_ptr<TScriptedBoxes> FBoxes = std::make_shared<TScriptedBoxes>();
  // The localization knows one text, "Warning" to "Warnung". That lets a test see whether the
  // box's own texts went through the service.
  std::shared_ptr<TDialogs> FDialogs =
      std::make_shared<TDialogs>(FPreferences, std::make_shared<testing::TDictionaryLocalization>(
                                          std::map<std::string, std::string>{{"Warning", "Warnung"}}), FBoxes);
  const TQDLMsgDlgButtons OkCancel{TQDLMsgDlgBtn::OK, TQDLMsgDlgBtn::Cancel};
  const TPreferencesEntry Warning = TPreferencesEntry::WarningLayerLocked;
  // Reads the warning's preference, taking false when it has no value.
  bool Enabled() { return FPreferences->GetValueAs<bool>(Warning, false); }
};

TEST_F(DialogsTest, BoxesShowWhatTheyAreGivenAndTranslateTheirOwnTexts) {
  EXPECT_EQ(FDialogs->MessageBox("Saved", TQDLMsgDlgType::Information, OkCancel), mrOk);
  EXPECT_EQ(FBoxes->LastMessage, "Saved");
  EXPECT_EQ(FBoxes->LastButtons, OkCancel);
  EXPECT_EQ(FBoxes->Caption, "Warnung");

  FBoxes->Answer = mrNo;
  // A TMsgDlgType and TMsgDlgButtons call, converted to the TQDL forms. The Custom type reaches
  // the box as Information, and the buttons keep their members.
  EXPECT_EQ(FDialogs->NotificationBox("Broken", "line 3", TMsgDlgType::Custom,
                                      TMsgDlgButtons{TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Help}),
            mrNo);
  EXPECT_EQ(FBoxes->LastDetails, "line 3");
  EXPECT_EQ(FBoxes->LastType, TQDLMsgDlgType::Information);
  EXPECT_EQ(FBoxes->LastButtons,
            (TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No, TQDLMsgDlgBtn::Help}));
  EXPECT_EQ(TDialogs::ToQDL(TMsgDlgButtons{TMsgDlgBtn::Cancel, TMsgDlgBtn::Close}),
            (TQDLMsgDlgButtons{TQDLMsgDlgBtn::Cancel, TQDLMsgDlgBtn::Close}));
  EXPECT_EQ(TDialogs::ToQDL(TMsgDlgType::Error), TQDLMsgDlgType::Error);
}

// A warning tied to a preference entry is shown only while that entry is true. A confirming answer
// given with the check box ticked turns the entry off.
TEST_F(DialogsTest, SwitchableWarningsFollowTheirPreference) {
  FPreferences->SetValue(Warning, false);
  // Disabled: nothing is shown, and the result is mrNone.
  EXPECT_EQ(FDialogs->MessageBox("Locked", TQDLMsgDlgType::Warning, OkCancel, Warning), mrNone);
  EXPECT_EQ(FBoxes->Shown, 0);

  FPreferences->SetValue(Warning, true);
  FBoxes->Tick = true;
  FBoxes->Answer = mrCancel;  // a cancelled box keeps the warning
  // Enabled: the box gets a DoNotShowAgain button added, with the check box unticked at the start.
  EXPECT_EQ(FDialogs->MessageBox("Locked", TQDLMsgDlgType::Warning, OkCancel, Warning), mrCancel);
  EXPECT_TRUE(FBoxes->LastButtons.Contains(TQDLMsgDlgBtn::DoNotShowAgain));
  EXPECT_FALSE(FBoxes->CheckedAtStart);
  EXPECT_TRUE(Enabled());

  FBoxes->Answer = mrOk;
  EXPECT_EQ(FDialogs->NotificationBox("Locked", "details", TQDLMsgDlgType::Warning, OkCancel, Warning), mrOk);
  EXPECT_FALSE(Enabled());
  EXPECT_EQ(FDialogs->MessageBox("Locked", TQDLMsgDlgType::Warning, OkCancel, Warning), mrNone);
  // Only two boxes appeared: the cancelled one and the notification. Both disabled calls stayed
  // silent.
  EXPECT_EQ(FBoxes->Shown, 2);

  // Confirming without the tick switches the warning on again.
  FPreferences->SetValue(Warning, true);
  FBoxes->Tick = false;
  FBoxes->Answer = mrYes;
  // The answer confirms but the box is left unticked, and the entry stays true.
  FDialogs->MessageBox("Locked", TQDLMsgDlgType::Warning, OkCancel, Warning);
  EXPECT_TRUE(Enabled());
  // Only these results count as confirming. Any other result, including an out-of-range 100,
  // leaves the preference untouched.
  for (TModalResult r : {mrOk, mrIgnore, mrYes, mrContinue, mrAll, mrYesToAll})
    EXPECT_TRUE(TDialogs::IsConfirming(r)) << r;
  for (TModalResult r : {mrNone, mrCancel, mrAbort, mrRetry, mrNo, mrClose, mrNoToAll, 100})
    EXPECT_FALSE(TDialogs::IsConfirming(r)) << r;
}

TEST_F(DialogsTest, CheckBoxStateTravelsBothWays) {
  bool doNotShowAgain = true;
  FBoxes->Tick = false;
  FBoxes->Answer = mrCancel;
  // The caller's flag goes to the box as its starting state and comes back as the box left it,
  // here unticked.
  FDialogs->NotificationBox("m", "d", TQDLMsgDlgType::Confirmation, OkCancel, doNotShowAgain);
  EXPECT_TRUE(FBoxes->CheckedAtStart);
  EXPECT_FALSE(doNotShowAgain);  // whatever the result
}

TEST_F(DialogsTest, InputAndFolderBoxesReturnWhatWasEntered) {
  std::string value = "start";
  EXPECT_TRUE(FDialogs->InputQuery("Name", "Layer name:", value));
  EXPECT_EQ(FBoxes->LastMessage, "Name|Layer name:|start");
  EXPECT_EQ(value, "typed");
  std::string folder = "/home";
  FBoxes->Answer = mrCancel;
  // The fake always writes "/chosen", yet after a cancel the caller's folder is expected to stay
  // "/home". The value is only handed back on success.
  EXPECT_FALSE(FDialogs->SelectDirectory("Pick", folder));
  EXPECT_EQ(folder, "/home");
  FBoxes->Answer = mrOk;
  EXPECT_TRUE(FDialogs->SelectDirectory("Pick", folder));
  EXPECT_EQ(folder, "/chosen");
}

TEST_F(DialogsTest, CallsFromWorkerThreadsRunOnTheMainThreadAndWait) {
  SetMainThread();
  // -1 marks "no result yet" for the main thread's wait.
  std::atomic<TModalResult> result{-1};
  std::thread worker([&] {
    result = FDialogs->MessageBox("From a worker", TQDLMsgDlgType::Information, OkCancel);
    NotifyWaiters();
  });
  // The test thread, marked as main by SetMainThread, runs WaitServing until the worker has stored
  // its result. The box then records that it ran on the main thread.
  WaitServing([&] { return result.load() != -1; });
  worker.join();
  EXPECT_EQ(result.load(), mrOk);
  EXPECT_TRUE(FBoxes->OnMainThread);
}

// With no TDialogs instance alive, the static Translate has no localization to ask and returns its
// input unchanged.
TEST(DialogsTranslationTest, WithoutALivingServiceTextsStayAsTheyAre) {
  EXPECT_EQ(TDialogs::Translate("Warning"), "Warning");
}

}  // namespace
}  // namespace velvorin
