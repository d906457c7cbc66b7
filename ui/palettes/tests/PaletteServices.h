#pragma once
// Quiet stand-ins for the services a palette asks for that belong to the main window
// or the dialogs: no document open, menu commands that only record their names, colour
// and sort windows that are always cancelled, a refresh entry that refreshes nothing,
// tool names the shortcuts editor does not know, and preset drop-downs with their
// shared default sizes and no menus.
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "presets/libraries/Presets.h"
#include "testing/NoPreviews.h"
#include "ui/controls/CustomCursor.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "ui/dialogs/interfaces/KeyboardShortcutsEditor.h"
#include "ui/dialogs/interfaces/PresetSelector.h"
#include "workspace/interfaces/Frames.h"
#include "ui/mainwindow/interfaces/MenuCommandFactory.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin::testing {

class TRecordingMenuCommands : public IMenuCommandFactory {
 public:
  std::shared_ptr<IMenuCommand> Get(const std::string&) override { return nullptr; }
  void Execute(const std::string& CommandName) override { Executed.push_back(CommandName); }
  std::vector<std::string> Executed;
};

class TCancelledColorDialog : public IColorDialog {
 public:
  using IColorDialog::Show;
  bool Show(const std::string&, TColorRGB8&, TColorDialogOptions) override { return false; }
};

class TCancelledSort : public ISortColorSetDialog {
 public:
  bool Show(TColorSetSortOrder&, bool&) override { return false; }
};

class TQuietFrames : public IFrames {
 public:
  void Initialize() override {}
};

// Every tool unnamed ("---"): the palettes keep their own hints.
class TUnnamedTools : public IKeyboardShortcutsEditorHelper {
 public:
  std::string GetToolName(TToolName) override { return "---"; }
  std::string GetCustomName(TKeyboardShortcutsCustom) override { return "---"; }
  bool IsValidMenuShortcut(TShortCut) override { return true; }
  bool IsValidToolShortcut(TShortCut) override { return true; }
  bool IsInvalidKey(uint16_t, bool) override { return false; }
};

class TQuietSelectorHelper : public IPresetManagerSelectorHelper {
 public:
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  void ShowPopupMenu(QWidget*, TPresetManagerSelector) override {}
  TQDLPresetViewStyle GetStyle(TPresetManagerSelector) override { return TQDLPresetViewStyle::List; }
  void SetStyle(TPresetManagerSelector, TQDLPresetViewStyle) override {}
  TPresetSelectorSize GetSize(TPresetManagerSelector) override { return {255, 226}; }
  void SetSize(TPresetManagerSelector, TPresetSelectorSize) override {}
  TSize GetMinSize(TPresetManagerSelector) override { return {185, 120}; }
  void AsCommand(TPresetManagerSelector) override {}
  std::string GetHint(TPresetManagerSelector) override { return {}; }
};

// The colour set palette's cursors (not loaded: the views keep the cross) and its sort window.
inline void RegisterColorSetWindows(TContainer& Container) {
  Container.RegisterInstance<ICustomCursor>(std::make_shared<TCustomCursorStore>());
  Container.RegisterInstance<ISortColorSetDialog>(std::make_shared<TCancelledSort>());
}

// No preset library at all: the tool bar shows no preset boxes.
inline void RegisterNoPresets(TContainer& Container) {
  Container.RegisterInstance<IPresets>(
      std::make_shared<TPresets>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  Container.RegisterInstance<IPresetPreview>(std::make_shared<TNoPreviews>());
  Container.RegisterInstance<IPresetManagerSelectorHelper>(std::make_shared<TQuietSelectorHelper>());
}

}  // namespace velvorin::testing
