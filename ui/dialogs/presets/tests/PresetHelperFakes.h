#pragma once
// Fakes for the preset operations: boxes answered from a script, save dialogs that
// return set values, a command factory and a gradient editor that record their calls.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "commands/interfaces/Command.h"
#include "document/DocumentData.h"
#include "document/fonts/VectorFigure.h"
#include "document/operations/Gradient.h"
#include "presets/libraries/tests/PresetTestSupport.h"
#include "testing/DocumentWindows.h"
#include "testing/SilentDialogs.h"
#include "ui/dialogs/interfaces/PresetDialogs.h"
#include "ui/dialogs/interfaces/PresetManagerHelpers.h"
#include "workspace/interfaces/Progress.h"
#include "ui/mainwindow/interfaces/FileDialogs.h"

namespace velvorin::transfer_testing {

// Input boxes answered from a queue (nullopt: Cancel), confirmations with Answer;
// every box's text is kept.
class TScriptedDialogs : public velvorin::testing::TSilentDialogs {
 public:
  // A box as shown: its message, the details under it (empty for a message box) and
  // its icon.
  struct TBox {
    std::string Message, Details;
    TQDLMsgDlgType Type;
  };
  using TSilentDialogs::MessageBox;
  using TSilentDialogs::NotificationBox;
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType Type, TQDLMsgDlgButtons) override {
    (Type == TQDLMsgDlgType::Confirmation ? Questions : Type == TQDLMsgDlgType::Warning ? Warnings : Notes)
        .push_back(Message);
    Boxes.push_back({Message, {}, Type});
    return Type == TQDLMsgDlgType::Confirmation ? Answer : mrOk;
  }
  TModalResult NotificationBox(const std::string& Message, const std::string& Details, TQDLMsgDlgType Type,
                               TQDLMsgDlgButtons) override {
    Boxes.push_back({Message, Details, Type});
    return mrOk;
  }
  std::vector<TBox> Boxes;
  bool InputQuery(const std::string& Caption, const std::string&, std::string& Value) override {
    Captions.push_back(Caption);
    Shown.push_back(Value);
    if (Names.empty()) return false;
    const std::optional<std::string> answer = Names.front();
    Names.pop_front();
    if (!answer) return false;
    Value = *answer;
    return true;
  }
  std::deque<std::optional<std::string>> Names;
  TModalResult Answer = mrYes;
  std::vector<std::string> Captions, Shown, Questions, Warnings, Notes;
};

// Answers the next file dialog with the file given (empty: cancelled) and keeps the
// requests.
class TScriptedFileDialogs : public IFileDialogs {
 public:
  bool Execute(TFileDialogRequest& Request, std::vector<std::string>& Files) override {
    Requests.push_back(Request);
    if (Answer.empty()) return false;
    Files = {Answer};
    return true;
  }
  std::string Answer;
  std::vector<TFileDialogRequest> Requests;
};

// Keeps what the progress window was asked to do: "show:<text>" and "hide".
class TRecordingProgress : public IProgress {
 public:
  bool Show(const std::string& Text, int32_t Steps) override {
    Calls.push_back("show:" + Text + (Steps == 0 ? "" : "+steps"));
    return true;
  }
  bool Hide() override {
    Calls.push_back("hide");
    return true;
  }
  std::vector<std::string> Calls;
};

class TScriptedPresetDialogs : public IPresetDialogs {
 public:
  bool SaveBrush(const std::string&, const std::string&, std::string& Name, TGUID& CategoryId,
                 std::string& CategoryName) override {
    Name = BrushName;
    CategoryId = Category;
    CategoryName = NewCategory;
    return Confirm;
  }
  bool SaveCaptured(const std::string&, const std::string&, std::string& Name, bool& Update, bool& Create,
                    std::string& Brush) override {
    Name = BrushName;
    Update = UpdateBrush;
    Create = CreateBrush;
    Brush = VariantName;
    return Confirm;
  }
  bool SaveImagestamp(std::string& Name, int32_t& Width, int32_t& Height, int32_t& Count) override {
    Name = BrushName;
    Width = Height = 16;
    Count = 4;
    return Confirm;
  }
  bool GenerateCaptured(const std::string&, std::string& Name, TPaintCoreBuffer& Data) override {
    Name = BrushName;
    FreePaintCoreBuffer(Data);
    Data = velvorin::testing::GrayImage(20, 10, 9);
    return Confirm;
  }
  bool Confirm = true, UpdateBrush = false, CreateBrush = false;
  std::string BrushName, VariantName, NewCategory;
  TGUID Category;
};

class TRecordingCommandFactory : public ICommandFactory {
 public:
  using ICommandFactory::Execute;
  void Execute(const std::string& Name, std::unique_ptr<TCommandParameter> Parameter, TCommandOptions Options) override {
    Names.push_back(Name);
    Parameters.push_back(std::move(Parameter));
    IgnoresBlocking = Options.Contains(TCommandOption::IgnoreBlockedUserInteraction);
  }
  void Execute(bool, TCommandAction Action, TCommandOptions) override { Action(); }
  std::vector<std::string> GetExecuting() override { return {}; }
  std::vector<std::string> Names;
  std::vector<std::unique_ptr<TCommandParameter>> Parameters;
  bool IgnoresBlocking = false;
};

// Edits the first segment's middle point and right colour.
class TFakeGradientEditor : public IGradientEditorForm {
 public:
  bool Show(TGradientData& Data) override {
    ++Shown;
    if (!Accept) return false;
    TGradientData edited = TGradientData::Clone(Data);
    (*edited.Segments)[0].Middle = 0.25f;
    (*edited.Segments)[0].RightColor = TGradientColor::Create(0, 1, 0, 1);
    Data.Release();
    Data = edited;
    return true;
  }
  bool Accept = true;
  int Shown = 0;
};

// A document with a white background layer.
inline std::shared_ptr<TDocumentData> WhiteDocument() {
  auto data = std::make_shared<TDocumentData>("", 64, 48, 96, TTesselColorMode::RGB8, "Test", 0, false, "Velvorin");
  data->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  return data;
}

// A gradient of one red-to-blue segment.
inline TGradientData TwoStops() {
  TGradientData data = TGradientData::Create(TGradientType::Linear, 0, TGradientBlendMode::Custom);
  data.AddSegment(0, 0.5f, 1, TGradientColor::Create(1, 0, 0, 1), TGradientColor::Create(0, 0, 1, 1),
                  TGradientSegmentStyle::Linear);
  return data;
}

// A filled square shape.
inline TVectorFigureGroup Square() {
  TVectorFigure figure;
  figure.Opacity = 255;
  figure.AddPath(TVectorFigurePath::Create(TVectorFigurePathKind::Rect, {-1, -1}, {1, 1}));
  TVectorFigureGroup group;
  group.AddFigure(figure);
  return group;
}

}  // namespace velvorin::transfer_testing
