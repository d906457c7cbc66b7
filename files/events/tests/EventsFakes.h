/*
 * Records what the recording code under test asks of the dialog, progress and localization
 * interfaces, so tests can check it afterwards. Each message box is logged with its type and
 * answered with a preset result. Progress calls log their texts and positions and track whether
 * the window is showing. Every translation hands its input back unchanged.
 */
#pragma once
// Stand-ins for the dialogs, progress window, localization and preset libraries that
// recordings talk to.
#include <string>
#include <vector>

#include "files/events/Interfaces.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"
#include "testing/SilentDialogs.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin::recording_testing {

class TFakeDialogs : public testing::TSilentDialogs {
 public:
  using TSilentDialogs::MessageBox;
  // Overriding this one overload needs the using declaration above, or the base's other MessageBox
  // overloads would be hidden.
  TModalResult MessageBox(const std::string& Message, TMsgDlgType Type, TMsgDlgButtons) override {
    Boxes.push_back(Message);
    Types.push_back(Type);
    return Answer;
  }

  // A test sets this before the call to choose the button that every box answers with.
  TModalResult Answer = mrOk;
  std::vector<std::string> Boxes;
  std::vector<TMsgDlgType> Types;
};

class TFakeProgress : public IProgress {
 public:
  bool Show(const std::string& Text, int32_t Steps) override {
    Texts.push_back(Text);
    this->Steps = Steps;
    Visible = true;
    return true;
  }
  void Update(int32_t Position) override { Positions.push_back(Position); }
  // Answers whether the window was showing, so a second Hide in a row answers false.
  bool Hide() override {
    const bool was = Visible;
    Visible = false;
    return was;
  }
  std::vector<std::string> Texts;
  std::vector<int32_t> Positions;
  int32_t Steps = 0;
  bool Visible = false;
};

class TFakeLocalization : public ILocalization {
 public:
  void Initialize() override {}
  int32_t LanguageCode() override { return 1033; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& Input, uint32_t) override { return Input; }
  std::string TranslateText(const std::string& Input) override { return Input; }
  std::string TranslatePreset(const std::string& Input) override { return Input; }
};

}  // namespace velvorin::recording_testing
