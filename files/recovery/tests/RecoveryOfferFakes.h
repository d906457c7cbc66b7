/*
 * Each helper records what it was asked in public vectors or counters that a test reads back after
 * Show, and takes answers or failures through public fields set before the call. TFactory adds its
 * windows to the TDocumentWindows it was given. When that is the same object the message was
 * handed, each open request becomes a window the message can rename.
 */
#pragma once
// Stand-ins for what the recovery offer talks to: boxes that answer as told, an error
// handler, a dictionary, document windows and a command factory whose open command
// opens a window per readable file.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/interfaces/OpenDocument.h"
#include "document/DocumentData.h"
#include "services/interfaces/Dialogs.h"
#include "testing/DocumentWindows.h"
#include "testing/SilentDialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"

namespace velvorin::recovery_testing {

// HasPreference tells which MessageBox overload recorded the box; Preference is meaningful only
// when it is true.
struct TBox {
  std::string Message;
  TQDLMsgDlgType Type;
  TQDLMsgDlgButtons Buttons;
  bool HasPreference;
  TPreferencesEntry Preference;
};

class TAnsweringDialogs : public testing::TSilentDialogs {
 public:
  using TSilentDialogs::MessageBox;
  // A box without a preference always returns mrOk, whatever Answer holds. Only the switchable
  // question below returns Answer.
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType Type, TQDLMsgDlgButtons Buttons) override {
    Boxes.push_back({Message, Type, Buttons, false, {}});
    return mrOk;
  }
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType Type, TQDLMsgDlgButtons Buttons,
                          TPreferencesEntry Preference) override {
    Boxes.push_back({Message, Type, Buttons, true, Preference});
    return Answer;
  }

  // Defaults to mrYes, so a test that sets nothing restores the copies.
  TModalResult Answer = mrYes;
  std::vector<TBox> Boxes;
};

class TErrors : public IErrorHandler {
 public:
  void ShowError(TErrorCode Code) override { Codes.push_back(Code); }
  void ShowError(TErrorCode Code, bool) override { Codes.push_back(Code); }
  void ShowError(TErrorCode Code, const TErrorArgs&) override { Codes.push_back(Code); }
  std::vector<TErrorCode> Codes;
};

class TDictionary : public ILocalization {
 public:
  void Initialize() override {}
  int32_t LanguageCode() override { return 1031; }
  std::string LanguageFile() override { return {}; }
  // The second argument is ignored; both paths look up the same Words map.
  std::string Translate(const std::string& Input, uint32_t) override { return TranslateText(Input); }
  std::string TranslateText(const std::string& Input) override {
    const auto found = Words.find(Input);
    // Text with no entry comes back unchanged, so an empty dictionary produces the English source
    // texts.
    return found == Words.end() ? Input : found->second;
  }
  std::string TranslatePreset(const std::string& Input) override { return Input; }
  std::map<std::string, std::string> Words;
};

// A small document of that file name.
inline std::shared_ptr<TDocumentData> NamedDocument(const std::string& FileName) {
  // The document's file name is the given string, which is what RecoveryMessageTest's Names reads
  // back.
  return std::make_shared<TDocumentData>(FileName, 8, 8, 72, TTesselColorMode::RGB8, "New", 10, false, "Velvorin");
}

struct TRequest {
  std::string Command;
  std::string FileName;
  bool UpdateMRU;
  TCommandOptions Options;
};

// Opens a window per request, as the open command does for a readable file; a file
// named "unreadable.vld" opens nothing (the command reports that itself).
class TFactory : public ICommandFactory {
 public:
  explicit TFactory(testing::TDocumentWindows& Windows) : FWindows(Windows) {}
  using ICommandFactory::Execute;
  void Execute(const std::string& CommandName, std::unique_ptr<TCommandParameter> Parameter,
               TCommandOptions Options) override {
    // Any parameter other than an open-document parameter fails the test and returns at the
    // ASSERT.
    const auto* open = dynamic_cast<const TOpenDocumentCommandParameter*>(Parameter.get());
    ASSERT_NE(open, nullptr);
    // Recorded before the window is opened, so an unreadable file still appears in Requests.
    Requests.push_back({CommandName, open->FileName(), open->UpdateMRU(), Options});
    if (open->FileName() != "unreadable.vld") FWindows.Add(NamedDocument(open->FileName()));
  }
  void Execute(bool Async, TCommandAction Action, TCommandOptions) override {
    // The message must ask for synchronous execution, because the action runs inline here before
    // Execute returns.
    EXPECT_FALSE(Async);
    // A blocked factory neither counts nor runs the action, as when a command cannot start.
    if (Blocked) return;
    ++Actions;
    Action();
  }
  std::vector<std::string> GetExecuting() override { return {}; }

  std::vector<TRequest> Requests;
  bool Blocked = false;
  int Actions = 0;

 private:
  testing::TDocumentWindows& FWindows;
};

}  // namespace velvorin::recovery_testing
