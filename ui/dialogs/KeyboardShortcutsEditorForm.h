#pragma once
// The "Keyboard Shortcuts" dialog: gives shortcuts to the main menu's commands, the
// tools and the misc actions, keeps named sets, loads a set for editing and exports
// the shortcuts as an HTML page. Edits go to a working copy; OK makes it the
// program's shortcut set (written to the user's file at shut-down, so it holds across
// restarts) and updates the main menu.
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "platform/ShiftState.h"
#include "services/Log.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/dialogs/interfaces/Forms.h"
#include "ui/dialogs/interfaces/KeyboardShortcutsEditor.h"
#include "ui/mainwindow/interfaces/FileDialogs.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"

class QMenuBar;
class QTreeWidgetItem;

namespace velvorin {

class TQDLComboBox;
class TQDLLabel;
class TQDLTreeView;

struct TKeyboardShortcutsEditorServices {
  std::shared_ptr<ILocalization> Localization;
  std::shared_ptr<IKeyboardShortcuts> KeyboardShortcuts;
  std::shared_ptr<IKeyboardShortcutsHelper> KeyboardShortcutsHelper;
  std::shared_ptr<IKeyboardShortcutsSets> Sets;
  std::shared_ptr<IKeyboardShortcutsEditorHelper> EditorHelper;
  std::shared_ptr<IKeyboardShortcutsEditorHtml> Html;
  std::shared_ptr<IErrorHandler> ErrorHandler;
  std::shared_ptr<IDialogs> Dialogs;
  std::shared_ptr<IFileDialogs> FileDialogs;
};

enum class TShortcutsMessageKind { None, Error, Information };

class TKeyboardShortcutsEditorForm : public TDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 618, ClientHeight = 510;
  static constexpr int CommandColumnWidth = 320;
  static constexpr int MessageResetMs = 4000;

  // Menu is the main window's menu bar the menu commands are listed from (may be null).
  TKeyboardShortcutsEditorForm(TKeyboardShortcutsEditorServices Services, const QMenuBar* Menu,
                               QWidget* Parent = nullptr);

  // The working copy: every shortcut of the set being edited.
  const std::vector<TKeyboardShortcut>& Shortcuts() const { return FShortcuts; }

  // The handlers, public so tests drive them as the controls do.
  // A key pressed in the tree while a command is selected.
  void ProcessKey(uint16_t Key, char16_t KeyChar, TShiftState Shift);
  void ClearBtnClick();
  void SaveBtnClick();
  void DeleteBtnClick();
  void ExportBtnClick();
  void SetBoxChange();
  void ShortcutsBoxChange();
  void ResetMessageTimerTimer();
  // Selects the first command of the tree with that id; false when none.
  bool SelectCommand(TKeyboardShortcutId Id);

  TQDLComboBox* SetBox() const { return FSetBox; }
  TQDLComboBox* ShortcutsBox() const { return FShortcutsBox; }
  TQDLTreeView* ShortcutsView() const { return FShortcutsView; }
  TQDLLabel* MessageLabel() const { return FMessageLabel; }
  TShortcutsMessageKind MessageKind() const { return FMessageKind; }
  const QTimer& ResetMessageTimer() const { return FResetMessageTimer; }
  // The text the tree shows in the shortcut column for the id ("" for none).
  std::string ShortcutText(TKeyboardShortcutId Id) const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  using Log = TLog<TKeyboardShortcutsEditorForm>;
  TKeyboardShortcutKind SelectedKind() const;
  void FillSetBox();
  void LoadShortcuts(int32_t SetIndex);
  void BuildTree();
  void AddMenuEntries(QTreeWidgetItem* Parent, const QList<QAction*>& Entries);
  QTreeWidgetItem* AddCommand(QTreeWidgetItem* Parent, const std::string& Text, TKeyboardShortcutId Id);
  void UpdateItemShortcut(QTreeWidgetItem* Item);
  const TKeyboardShortcut* Find(TKeyboardShortcutId Id) const;
  // Makes the entry the id's only shortcut.
  void Store(const TKeyboardShortcut& Shortcut);
  void SelectCurrentSetQuietly();
  void ShowMessage(TShortcutsMessageKind Kind, const std::string& Text, bool StartTimer);
  void ShowError(const std::string& Text) { ShowMessage(TShortcutsMessageKind::Error, Text, true); }
  void ClearMessage() { ShowMessage(TShortcutsMessageKind::None, {}, true); }
  void ShowInstructions();
  bool InstructionsShown() const;
  // Runs an action of a button; a failure is reported and the dialog stays open.
  template <class F>
  void Guarded(F&& Action);

  TKeyboardShortcutsEditorServices FServices;
  const QMenuBar* FMenu;
  std::vector<TKeyboardShortcut> FShortcuts;
  TQDLComboBox* FSetBox;
  TQDLComboBox* FShortcutsBox;
  TQDLTreeView* FShortcutsView;
  QWidget* FErrorGlyph;
  QWidget* FInfoGlyph;
  TQDLLabel* FMessageLabel;
  TShortcutsMessageKind FMessageKind = TShortcutsMessageKind::None;
  QTimer FResetMessageTimer;
};

// Opens the dialog from any thread and applies what it confirmed.
class TKeyboardShortcutsEditor : public IKeyboardShortcutsEditorForm {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TKeyboardShortcutsEditor(std::shared_ptr<TContainer> Container) : FContainer(Container) {}
  void Show() override;

 private:
  using Log = TLog<TKeyboardShortcutsEditor>;
  std::weak_ptr<TContainer> FContainer;
};

// Applies a confirmed working copy: the program's set and the main menu's items.
void ApplyKeyboardShortcuts(const std::vector<TKeyboardShortcut>& Shortcuts, IKeyboardShortcuts& KeyboardShortcuts,
                            IKeyboardShortcutsHelper& Helper, QMenuBar* MainMenu);

}  // namespace velvorin
