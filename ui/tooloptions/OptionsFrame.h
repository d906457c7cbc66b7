#pragma once
// The option panel of one tool in the property bar: one row of controls bound to the
// tool's option rows. The panel keeps no option value of its own: it reads the tool
// through the rows after start-up (SessionInit), after a reset of its tool and after
// its tool's own change messages, and writes a control's change back through them.
#include <QFrame>
#include <QPointer>
#include <memory>
#include <vector>

#include "services/Subscriptions.h"
#include "services/interfaces/Messenger.h"
#include "ui/tooloptions/OptionRows.h"

class QAbstractButton;
class QComboBox;
class QHBoxLayout;
class QMenu;
class QToolButton;

namespace velvorin {

class IApplyCancelFrameFactory;
struct TRowKit;

// Makes the option panel of one tool; registered under the tool's enumeration name.
class IToolOptionsFrameFactory {
 public:
  virtual ~IToolOptionsFrameFactory() = default;
  // A new panel without parent; the caller owns it.
  virtual QWidget* Create() = 0;
  // Whether the panel may be made when its tool is first chosen rather than with the
  // property bar: it only shows its tool's options and acts on nothing while hidden.
  virtual bool MayWait() { return false; }
};

class TToolOptionsFrame : public QFrame {
  Q_OBJECT
 public:
  static constexpr int FrameHeight = 30;

  TToolOptionsFrame(std::unique_ptr<TOptionRows> Rows, std::shared_ptr<IMessenger> Messenger,
                    std::shared_ptr<IApplyCancelFrameFactory> ApplyCancel = nullptr, QWidget* Parent = nullptr);
  ~TToolOptionsFrame() override;

  TOptionRows& Rows() { return *FRows; }
  // Reads every option of the tool into the controls.
  void UpdateControls();
  // The control of a row (the edit, box, check box or button; the first button of a
  // mode group), or null.
  QWidget* Control(const std::string& RowName) const;
  // Puts Control (made by the panel's maker, reparented to the panel) in the place of
  // the Custom row RowName; Update runs each time the panel reads the tool. False when
  // there is no such row.
  bool SetCustomControl(const std::string& RowName, QWidget* Control, std::function<void()> Update);
  // The tool's context menu (its actions, apply and cancel), null for a tool without
  // any; a right click of the tool over a document opens it.
  QMenu* ToolPopupMenu() const { return FToolPopupMenu; }
  // Checks and shows the menu's option items as the tool's options stand now (done
  // each time the menu opens).
  void UpdateToolPopupMenu();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  struct TMenuItem {
    QAction* Action;
    size_t Row;
    int32_t Item;  // the item of a Modes or Choice row; -1 for a Check row; ActionItem
  };
  // An action's item, enabled by its row's rule only.
  static constexpr int32_t ActionItem = -2;

  // What a change of a row's control does: the value goes to the tool through the rows.
  std::function<void(double)> RowChange(size_t Index);
  void BuildRow(size_t Index);
  // The control of a row of each kind (null for separators and menu-only actions),
  // made by the kit's builder for the kind.
  QWidget* BuildPart(const TRowKit& Kit, size_t Index, const TOptionNumber& Part);
  QWidget* BuildPart(const TRowKit& Kit, size_t Index, const TOptionCheck& Part);
  QWidget* BuildPart(const TRowKit& Kit, size_t Index, const TOptionChoice& Part);
  QWidget* BuildPart(const TRowKit& Kit, size_t Index, const TOptionModes& Part);
  QWidget* BuildPart(const TRowKit& Kit, size_t Index, const TOptionAction& Part);
  QWidget* BuildPart(const TRowKit& Kit, size_t Index, const TOptionSeparator& Part);
  QWidget* BuildPart(const TRowKit& Kit, size_t Index, const TOptionApplyCancel& Part);
  QWidget* BuildPart(const TRowKit& Kit, size_t Index, const TOptionColor& Part);
  QWidget* BuildPart(const TRowKit& Kit, size_t Index, const TOptionCustom& Part);
  QWidget* BuildPart(const TRowKit& Kit, size_t Index, const TOptionMenu& Part);
  void BuildToolPopupMenu();
  void AddMenuOptions(size_t Index);
  QAction* AddMenuAction(const char* Name, const QString& Text, size_t Row, int32_t Value);
  // A menu button's picture for the value.
  static void ShowMenuValue(const TOptionMenu& Menu, QToolButton& Button, int32_t Value);
  void FillChoiceBox(size_t Index);
  // A changing list: the box's items again when they differ from Items.
  static void RefillChoiceBox(QComboBox& Box, const std::vector<std::string>& Items);
  void MessageListener(const void* Sender, const TMessage& Message);
  void OnMainThread(const std::function<void()>& Work);

  std::unique_ptr<TOptionRows> FRows;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IApplyCancelFrameFactory> FApplyCancel;
  TMessengerSubscriptions FMessageSubscriptions;
  QHBoxLayout* FLayout;
  QMenu* FToolPopupMenu = nullptr;
  // One entry per row: the control that shows its value (null for separators).
  std::vector<QWidget*> FControls;
  // Every control of each row (label, box, buttons), shown and hidden together.
  std::vector<std::vector<QWidget*>> FRowWidgets;
  std::vector<TMenuItem> FMenuItems;
  // The update of each Custom row's control (empty for the other rows).
  std::vector<std::function<void()>> FCustomUpdates;
  // The text fields of numeric boxes whose focus changes their rows hear of.
  std::vector<std::pair<QObject*, size_t>> FFocusWatched;
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

}  // namespace velvorin
