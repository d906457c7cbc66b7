#pragma once
// The buttons of a custom palette: each command object owns its control, keeps it
// up to date (picture, text, hint) and carries out the click. A tool button makes
// its tool active; a menu button runs an item of the main menu; a preset button
// keeps its action and value (so the file keeps it) and shows what it selects.
//
// Threads: main thread only.
#include <QAction>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <string>

#include "services/Subscriptions.h"
#include "tools/interfaces/Tools.h"
#include "ui/palettes/PresetBoxes.h"
#include "ui/palettes/PresetKinds.h"
#include "ui/palettes/interfaces/CustomPalettes.h"

namespace velvorin {

class IMessenger;
class IPresets;
class ILocalization;

enum class TCommandControlSize : uint8_t { Default, Big };
VELVORIN_ENUM_NAMES(TCommandControlSize, "Default", "Big");

class TCustomFrameCommand {
 public:
  virtual ~TCustomFrameCommand();
  TCustomFrameCommand(const TCustomFrameCommand&) = delete;
  TCustomFrameCommand& operator=(const TCustomFrameCommand&) = delete;

  // Takes the command and size and makes the control (parented to Parent).
  void Initialize(TCommandControlSize Size, const TCustomPaletteCommand& Command, QWidget* Parent);
  void SetSize(TCommandControlSize Size);
  TCustomPaletteCommand Command() const { return {FAction, FValue}; }
  QWidget* Control() const { return FControl; }
  // The hint of the control and the text the delete question names.
  virtual std::string GetCaption() = 0;

 protected:
  TCustomFrameCommand() = default;
  virtual QWidget* CreateControl(QWidget* Parent) = 0;
  virtual void UpdateControl() = 0;

  TCustomPaletteAction FAction = TCustomPaletteAction::None;
  std::string FValue;
  QPointer<QWidget> FControl;
  TCommandControlSize FSize = TCommandControlSize::Default;
};

// The tool of a tool button's value; Brush for a name that is no selectable tool.
TToolName CustomPaletteTool(const std::string& Value);

class TSelectToolCommand : public TCustomFrameCommand {
 public:
  explicit TSelectToolCommand(std::shared_ptr<ITools> Tools) : FTools(std::move(Tools)) {}
  std::string GetCaption() override;
  void Click();

 protected:
  QWidget* CreateControl(QWidget* Parent) override;
  void UpdateControl() override;

 private:
  std::shared_ptr<ITools> FTools;
};

// The dynamic item of the main menu with that shortcut id; null when the main window
// does not exist or no item matches.
QAction* FindCustomPaletteMenuItem(uint32_t Id);
// The main window's new-document item, the stand-in for an id that matches nothing.
QAction* FallbackCustomPaletteMenuItem();

class TClickMenuCommand : public TCustomFrameCommand {
 public:
  explicit TClickMenuCommand(std::shared_ptr<IMessenger> Messenger);
  ~TClickMenuCommand() override;
  std::string GetCaption() override;
  void Click();
  void UpdateText();

 protected:
  QWidget* CreateControl(QWidget* Parent) override;
  void UpdateControl() override;

 private:
  QAction* MenuItem() const;
  std::shared_ptr<IMessenger> FMessenger;
  TMessengerSubscriptions FSubscriptions;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// A preset button: the preset's picture in a frame, drawn in the highlight colour
// while that preset is the active one; a click makes it active. Without the preset
// libraries the button keeps its action and value (so the file keeps it) and only
// shows them in its hint.
class TSelectPresetCommand : public TCustomFrameCommand {
 public:
  TSelectPresetCommand(std::unique_ptr<TPresetKind> Kind, std::shared_ptr<IMessenger> Messenger);
  ~TSelectPresetCommand() override;
  std::string GetCaption() override;
  void Click();
  // True while the button's preset is the active one.
  bool Highlighted() const;

 protected:
  QWidget* CreateControl(QWidget* Parent) override;
  void UpdateControl() override;

 private:
  TGUID PresetId() const;
  void UpdateHighlight();
  std::unique_ptr<TPresetKind> FKind;
  std::shared_ptr<IMessenger> FMessenger;
  TMessengerSubscriptions FSubscriptions;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The services a palette's buttons work with.
struct TCustomFrameServices {
  std::shared_ptr<ITools> Tools;
  std::shared_ptr<IMessenger> Messenger;
  std::shared_ptr<IPresets> Presets;
  std::shared_ptr<IPresetPreview> Preview;
  std::shared_ptr<ILocalization> Localization;
};

// The command object of an action; null for None.
std::unique_ptr<TCustomFrameCommand> CreateCustomFrameCommand(TCustomPaletteAction Action,
                                                              const TCustomFrameServices& Services);

}  // namespace velvorin
