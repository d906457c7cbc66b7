/*
 * Collects what the dialog tests share. The fakes stand in for the services the forms ask for:
 * they record what they were asked, answer as a test sets them, or report that nothing is
 * installed. GrabDialog shows a form, saves its picture and widget tree under the artefact folder,
 * and hides it again. RegisterPreferencesWindowDefaults fills a container with fakes for whatever
 * a test has not registered itself. It must therefore run after the test's own registrations and
 * before the container is built.
 */
#pragma once
// What the dialog tests share: the application object, fakes of the services the
// dialogs talk to, and grabbing a window into the artefacts folder.
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/interfaces/Command.h"
#include "pluginhost/interfaces/PreferencesPlugin.h"
#include "platform/Container.h"
#include "platform/ui/tests/ClippedTexts.h"
#include "platform/ui/tests/TestApplication.h"
#include "platform/ui/tests/WidgetTree.h"
#include "presets/interfaces/DocumentSizePresets.h"
#include "presets/interfaces/PresetPreview.h"
#include "services/Messenger.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "testing/DocumentWindows.h"
#include "testing/NoPreviews.h"
#include "testing/SilentDialogs.h"
#include "ui/base/Styles.h"
#include "ui/dialogs/ColorPickerForm.h"
#include "ui/dialogs/LanguageFiles.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "document/DocumentData.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Colors.h"
#include "testing/PlainLocalization.h"

namespace velvorin::testing {

inline void Application() { TestApplication(); }

// Size presets kept in memory, matched as the preset list matches them.
class TMemorySizePresets : public IDocumentSizePresets {
 public:
  bool LoadFromFile(const std::string&, TPresetFlags) override { return false; }
  bool SaveToFile(const std::string&, TPresetFlags) override { return false; }
  // Captions match without regard to case, so "a4 (300 DPI)" finds "A4 (300 dpi)".
  int32_t IndexOf(const std::string& Caption) override {
    for (size_t i = 0; i < FPresets.size(); ++i)
      if (Lower(FPresets[i].Caption) == Lower(Caption)) return int32_t(i);
    return -1;
  }
  // Matches on size, resolution, content, content colour and mode. Caption and flags are not
  // compared, so the same size under another name still matches.
  int32_t IndexOf(const TSizePreset& P) override {
    for (size_t i = 0; i < FPresets.size(); ++i) {
      const TSizePreset& q = FPresets[i];
      if (q.Width == P.Width && q.Height == P.Height && q.Dpi == P.Dpi && q.Content == P.Content &&
          q.ContentValue.R == P.ContentValue.R && q.ContentValue.G == P.ContentValue.G &&
          q.ContentValue.B == P.ContentValue.B && q.Mode == P.Mode)
        return int32_t(i);
    }
    return -1;
  }
  int32_t AddPreset(const TSizePreset& Preset) override {
    FPresets.push_back(Preset);
    // Returns the new preset's index, which is always the last one.
    return int32_t(FPresets.size()) - 1;
  }
  bool DeletePreset(int32_t Index) override {
    // An empty list refuses. Otherwise an out-of-range index is clamped to the nearer end: with
    // two presets, 5 deletes index 1 and -3 deletes index 0.
    if (FPresets.empty()) return false;
    FPresets.erase(FPresets.begin() + std::clamp<int32_t>(Index, 0, int32_t(FPresets.size()) - 1));
    return true;
  }
  // at() throws std::out_of_range for an index outside the list.
  TSizePreset GetPreset(int32_t Index) override { return FPresets.at(size_t(Index)); }
  int32_t PresetCount() override { return int32_t(FPresets.size()); }

  static std::string Lower(std::string S) {
    // Goes through unsigned char because std::tolower on a negative char value is undefined.
    for (char& c : S) c = char(std::tolower(static_cast<unsigned char>(c)));
    return S;
  }
  std::vector<TSizePreset> FPresets;
};

inline TSizePreset SizePreset(const char* Caption, int32_t Width, int32_t Height, int32_t Dpi,
                              TPresetFlag Flag = TPresetFlag::Default) {
  TSizePreset p;
  p.Caption = Caption;
  p.Width = Width;
  p.Height = Height;
  p.Dpi = Dpi;
  // Every field not set here keeps its default.
  p.Flags = TPresetFlags{Flag};
  return p;
}

// Answers queries and boxes as a test scripts them, and remembers what was asked.
class TScriptedDialogs : public TSilentDialogs {
 public:
  using TSilentDialogs::MessageBox;
  // The using declaration above keeps the other MessageBox overloads visible. This one records the
  // message and its type and answers FAnswer, which is mrYes unless a test changes it.
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType Type, TQDLMsgDlgButtons) override {
    FMessages.push_back(Message);
    FTypes.push_back(Type);
    return FAnswer;
  }
  // Records the proposed value. With no FInput set, the query counts as cancelled and Value is
  // left as it was; otherwise Value becomes FInput.
  bool InputQuery(const std::string&, const std::string&, std::string& Value) override {
    FProposed.push_back(Value);
    if (!FInput) return false;
    Value = *FInput;
    return true;
  }
  std::vector<std::string> FMessages;
  std::vector<TQDLMsgDlgType> FTypes;
  std::vector<std::string> FProposed;
  std::optional<std::string> FInput;
  TModalResult FAnswer = mrYes;
};

class TFakeColorDialog : public IColorDialog {
 public:
  using IColorDialog::Show;
  // Records each caption. Without FAnswer the dialog counts as cancelled and Color is left as it
  // was.
  bool Show(const std::string& Caption, TColorRGB8& Color, TColorDialogOptions) override {
    FCaptions.push_back(Caption);
    if (!FAnswer) return false;
    Color = *FAnswer;
    return true;
  }
  std::vector<std::string> FCaptions;
  std::optional<TColorRGB8> FAnswer;
};

class TRecordingErrorHandler : public IErrorHandler {
 public:
  // Each overload records only the code; the flag and the arguments are dropped.
  void ShowError(TErrorCode Code) override { FCodes.push_back(Code); }
  void ShowError(TErrorCode Code, bool) override { FCodes.push_back(Code); }
  void ShowError(TErrorCode Code, const TErrorArgs&) override { FCodes.push_back(Code); }
  std::vector<TErrorCode> FCodes;
};

// Texts stay as they are written.
class TFakeColors : public IColors {
 public:
  TColorRGB8 GetForegroundColor() override { return FForeground; }
  TColorRGB8 GetBackgroundColor() override { return FBackground; }
  // Ignores its argument, so the two colours stay whatever the test set.
  void SetActiveColor(const TColorRGB8&) override {}
  TColorRGB8 FForeground{1, 2, 3};
  TColorRGB8 FBackground{250, 251, 252};
};

// Grabs a shown window as "<name>-<style>.png" into the artefacts folder.
inline QImage GrabDialog(QWidget& Dialog, const QString& Name) {
  Dialog.show();
  // Processing events lets the show take effect before the grab, so the picture holds the
  // laid-out, painted window.
  QApplication::processEvents();
  const QImage image = Dialog.grab().toImage();
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR) + QStringLiteral("/dialogs");
  // mkpath creates the folder and any missing parents, and does nothing when it already exists.
  QDir().mkpath(folder);
  const QString path =
      folder + QStringLiteral("/%1-%2.png").arg(Name, QString::fromStdString(GetStyleName()).toLower());
  image.save(path);
  // The widget tree is kept under the same path as the picture.
  KeepWidgetTree(Dialog, path);
  // The window is hidden again, so a caller that needs it shown must show it itself.
  Dialog.hide();
  return image;
}

// A program without plug-ins: the preferences have no plug-in pages.
class TNoPluginPreferences : public IPreferencesPlugin {
 public:
  std::vector<std::shared_ptr<IPreferencesEntry>> CreateEntries(QWidget*) override { return {}; }
  void ReleaseEntries() override {}
  IPreferencesPluginFrame* GetFrame(const std::string&) override { return nullptr; }
};

// Takes the commands a window hands on and runs none.
class TIdleCommandFactory : public ICommandFactory {
 public:
  using ICommandFactory::Execute;
  // Only the name is recorded; the parameter is dropped and nothing runs.
  void Execute(const std::string& CommandName, std::unique_ptr<TCommandParameter>, TCommandOptions) override {
    Names.push_back(CommandName);
  }
  void Execute(bool, TCommandAction, TCommandOptions) override {}
  std::vector<std::string> GetExecuting() override { return {}; }
  std::vector<std::string> Names;
};

// No language files installed.
class TNoLanguageFiles : public ILanguageFiles {
 public:
  int32_t GetCount() override { return 0; }
  // With a count of 0 there is no valid index, so any call throws.
  std::shared_ptr<ILanguageFile> GetFile(int32_t) override { throw std::out_of_range("no language files"); }
  int32_t FindFile(const std::string&) override { return -1; }
};

// What the preferences window asks beside the preferences, the translations and the
// language files, for a test that does not look at it; a test's own comes first.
inline void RegisterPreferencesWindowDefaults(TContainer& Container) {
  // Each service is registered only when the container has none, so an instance a test registered
  // earlier wins.
  if (!Container.IsRegistered<IDialogs>()) Container.RegisterInstance<IDialogs>(std::make_shared<TSilentDialogs>());
  if (!Container.IsRegistered<IMessenger>()) Container.RegisterInstance<IMessenger>(std::make_shared<TMessenger>());
  if (!Container.IsRegistered<IColorDialog>())
    Container.RegisterInstance<IColorDialog>(std::make_shared<TColorDialog>(nullptr));
  if (!Container.IsRegistered<ILanguageFiles>())
    Container.RegisterInstance<ILanguageFiles>(std::make_shared<TNoLanguageFiles>());
  if (!Container.IsRegistered<ICommandFactory>())
    Container.RegisterInstance<ICommandFactory>(std::make_shared<TIdleCommandFactory>());
  if (!Container.IsRegistered<IPreferencesPlugin>())
    Container.RegisterInstance<IPreferencesPlugin>(std::make_shared<TNoPluginPreferences>());
}

}  // namespace velvorin::testing
