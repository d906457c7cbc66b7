#pragma once
// The buttons of a custom palette: each command object owns its control, keeps it
// up to date (picture, text, hint) and carries out the click. A tool button makes
// its tool active; a menu button runs an item of the main menu; a preset button
// keeps its action and value (so the file keeps it) and shows what it selects.
//
// Threads: main thread only.
#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <string>

#include "services/Subscriptions.h"
#include "tools/interfaces/Tools.h"
#include "ui/palettes/interfaces/CustomPalettes.h"

namespace velvorin {

class IMessenger;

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

// A preset button: framed, its hint the preset kind and id; a click does nothing yet
// beyond keeping the button, so files made elsewhere keep their buttons.
class TSelectPresetCommand : public TCustomFrameCommand {
 public:
  std::string GetCaption() override;

 protected:
  QWidget* CreateControl(QWidget* Parent) override;
  void UpdateControl() override;
};

// The command object of an action; null for None.
std::unique_ptr<TCustomFrameCommand> CreateCustomFrameCommand(TCustomPaletteAction Action,
                                                              const std::shared_ptr<ITools>& Tools,
                                                              const std::shared_ptr<IMessenger>& Messenger);

}  // namespace velvorin
