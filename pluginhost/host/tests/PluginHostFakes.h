/*
 * Provides in-memory fakes for localization, preferences and the host user interface, plus a
 * struct that wires them into a complete host built from the real string buffer, filter data, menu
 * items, session, undo, selection and block factories. The fakes return fixed values and keep what
 * the host asked of them in public fields that tests read or preset. TPluginHostParts builds its
 * members in declaration order, and each initializer uses members declared above it: Session comes
 * before Undo, Undo before Selection, and Helper before HostBlock. Reordering the fields would
 * hand the constructors members that are not yet built. The one session object is shared by undo,
 * selection, the helper and the host, so they all see the same call state.
 */
#pragma once
// Fakes of the services the plug-in host calls, and a host put together from the
// real call services with them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentData.h"
#include "pluginhost/core/tests/PluginTestSupport.h"
#include "services/ApplicationFolders.h"
#include "pluginhost/host/PluginHost.h"
#include "pluginhost/host/PluginHostBlock.h"
#include "pluginhost/host/PluginHostFilterData.h"
#include "pluginhost/host/PluginHostSelection.h"
#include "pluginhost/host/PluginHostSession.h"
#include "pluginhost/host/PluginHostStringBuffer.h"
#include "pluginhost/host/PluginHostUndo.h"
#include "pluginhost/host/PluginLanguageBlock.h"
#include "pluginhost/host/PluginMenuItems.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "services/tests/StartupFakes.h"

namespace velvorin::testing {

// Translate looks up the pair (Source, Input) in Texts and returns the input unchanged when the
// pair is absent, so with an empty map every text passes through as is. TranslateText looks up
// source 0 only, and presets are never translated.
class TFakeLocalization : public ILocalization {
 public:
  void Initialize() override {}
  int32_t LanguageCode() override { return 1031; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& Input, uint32_t Source) override {
    auto it = Texts.find({Source, Input});
    return it == Texts.end() ? Input : it->second;
  }
  std::string TranslateText(const std::string& Input) override { return Translate(Input, 0); }
  std::string TranslatePreset(const std::string& Input) override { return Input; }
  // Keyed by source id first, then the text, so the same text can translate differently per
  // source.
  std::map<std::pair<uint32_t, std::string>, std::string> Texts;
};

// Loading and saving report success without touching any file. GetValue gives a
// default-constructed TValue for any entry that was never set.
class TFakePreferences : public IPreferences {
 public:
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry Entry) override {
    auto it = Values.find(Entry);
    return it == Values.end() ? TValue{} : it->second;
  }
  void SetValue(TPreferencesEntry Entry, const TValue& Value) override { Values[Entry] = Value; }
  std::map<TPreferencesEntry, TValue> Values;
};

// The colours, window handle, bounds, cursor and scale are fixed. Progress calls only update the
// public fields below, so a test can check what was shown.
class TFakeUserInterface : public IPluginHostUserInterface {
 public:
  TPluginHostColor GetForegroundColor() override { return {10, 20, 30}; }
  TPluginHostColor GetBackgroundColor() override { return {200, 210, 220}; }
  bool ProgressVisible() override { return Progress; }
  void ShowProgress(const std::string& Text, int32_t) override {
    Progress = true;
    ProgressText = Text;
  }
  void UpdateProgress(int32_t Step) override { LastStep = Step; }
  void HideProgress() override { Progress = false; }
  // When ConfirmColor is false the dialog counts as cancelled and Color is left as the caller
  // passed it.
  bool ShowColorDialog(const std::string&, TPluginHostColor& Color) override {
    if (!ConfirmColor) return false;
    Color = {1, 2, 3};
    return true;
  }
  uint64_t MainWindowHandle() override { return 0x1234; }
  TRect MainWindowBounds() override { return {10, 20, 800, 600}; }
  void CursorPos(double& X, double& Y) override {
    X = 10.6;
    Y = -3.4;
  }
  double ScreenScale() override { return 1.5; }
  bool Progress = false;
  bool ConfirmColor = true;
  std::string ProgressText;
  // Stays -1 until UpdateProgress is first called.
  int32_t LastStep = -1;
};

// The host with its real call services and blocks 1000 and 1004 over fakes.
struct TPluginHostParts {
  std::shared_ptr<TRecordingMessenger> Messenger = std::make_shared<TRecordingMessenger>();
  std::shared_ptr<TFakeLocalization> Localization = std::make_shared<TFakeLocalization>();
  std::shared_ptr<TFakePreferences> Preferences = std::make_shared<TFakePreferences>();
  std::shared_ptr<TFakeUserInterface> UserInterface = std::make_shared<TFakeUserInterface>();
  std::shared_ptr<TPluginHostStringBuffer> StringBuffer = std::make_shared<TPluginHostStringBuffer>();
  std::shared_ptr<TPluginHostFilterData> FilterData = std::make_shared<TPluginHostFilterData>();
  std::shared_ptr<TPluginMenuItems> MenuItems = std::make_shared<TPluginMenuItems>();
  std::shared_ptr<TPluginHostSession> Session = std::make_shared<TPluginHostSession>();
  // Needs Session already built, which is why it is declared after it.
  std::shared_ptr<TPluginHostUndo> Undo = std::make_shared<TPluginHostUndo>(Session);
  std::shared_ptr<TPluginHostSelection> Selection = std::make_shared<TPluginHostSelection>(Session, Undo);
  // The helper and the host block factory each get their own vector holding the same single user
  // interface.
  std::shared_ptr<TPluginHostBlockHelper> Helper = std::make_shared<TPluginHostBlockHelper>(
      Session, Localization, std::vector<std::shared_ptr<IPluginHostUserInterface>>{UserInterface});
  std::shared_ptr<TPluginHostBlockFactory> HostBlock = std::make_shared<TPluginHostBlockFactory>(
      StringBuffer, FilterData, Preferences, Helper,
      std::vector<std::shared_ptr<IPluginHostUserInterface>>{UserInterface});
  std::shared_ptr<TPluginLanguageBlockFactory> LanguageBlock =
      std::make_shared<TPluginLanguageBlockFactory>(StringBuffer, Localization);
  // The host receives both block factories in this order, together with every shared service
  // above.
  std::shared_ptr<TPluginHost> Host = std::make_shared<TPluginHost>(
      std::vector<std::shared_ptr<IPluginHostBlock>>{HostBlock, LanguageBlock}, Messenger, Localization,
      StringBuffer, MenuItems, Session, Undo, Selection);
};

}  // namespace velvorin::testing
