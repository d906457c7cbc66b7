/*
 * Builds and runs the keyboard shortcut editing dialog, and the entry point that opens it. The
 * form keeps a working copy of shortcuts in FShortcuts, loaded from the program's current set or
 * from a named set. The tree lists the commands of the category chosen in the second box and shows
 * each leaf's shortcut from that copy. Keys pressed in the tree pass through eventFilter to
 * ProcessKey, which checks them and stores the new pairing, while the buttons save, delete, clear
 * or export. FUpdateCount, raised by TUpdateGuard, makes the change handlers and buttons do
 * nothing while the form changes its own boxes, and TKeyboardShortcutsEditor shows the form on the
 * main thread and applies the copy once it is confirmed.
 */
#include "ui/dialogs/KeyboardShortcutsEditorForm.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "platform/Format.h"
#include "platform/ui/Keys.h"
#include "platform/ui/SvgImageList.h"
#include "services/Common.h"
#include "services/SafeFileStream.h"
#include "ui/controls/Button.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/DefaultPath.h"
#include "ui/controls/Dialogs.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/Labl.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/TreeView.h"
#include "ui/dialogs/KeyboardShortcutsEditorHtml.h"
#include "ui/dialogs/KeyboardShortcutsSets.h"
#include "ui/mainwindow/forms/ProgramForms.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcutsHelper.h"

namespace velvorin {

using namespace DialogMetrics;

namespace {

// Item data role holding the command's shortcut id as a uint32_t in column 0; NewItem writes it
// and IdOf reads it back.
constexpr int IdRole = Qt::UserRole;
constexpr int TreeTop = 64, TreeWidth = 494, TreeHeight = 343;
// Messages sit 10 pixels under the tree: 64 + 343 + 10 = 417.
constexpr int MessageTop = TreeTop + TreeHeight + 10;
constexpr int GlyphSize = 24;

constexpr const char* CurrentSetText = "Current shortcut set";
constexpr const char* InvalidKeyText = "The pressed key cannot be used as shortcut.";
constexpr const char* InvalidMenuText =
    "%s is not a valid shortcut. A valid shortcut must contain the ctrl/shift key or a function key.";
constexpr const char* InvalidToolText =
    "%s is not a valid shortcut. A valid shortcut for tools can only contain chars between A and Z.";
constexpr const char* InUseText = "The shortcut \"%s\" is already in use. Please choose another shortcut.";
constexpr const char* SetExistsText =
    "That shortcut set already exists. Please choose a different name for this shortcut set.";
constexpr const char* DeleteSetText = "Delete the shortcut set \"%s\"?";
// Characters other systems forbid in file names too, so a set can travel.
constexpr const char* ForeignInvalidFileNameChars = "\\:*?\"<>|";

// A message glyph: the shared message picture (index 3 error, 1 information), or the
// drawn one before start-up made the pictures.
QWidget* NewMessageGlyph(QWidget* Parent, const char* Name, bool Error) {
  QWidget* glyph = nullptr;
  if (TSvgImageList* images = MessageImageList()) {
    auto* label = new QLabel(Parent);
    label->setPixmap(images->Pixmap(Error ? 3 : 1, QSize(GlyphSize, GlyphSize)));
    glyph = label;
  } else if (Error) {
    glyph = new TQDLErrorGlyph(Parent);
  } else {
    glyph = new TQDLInformationGlyph(Parent);
  }
  glyph->setObjectName(QString::fromLatin1(Name));
  return glyph;
}

QTreeWidgetItem* NewItem(const std::string& Text, TKeyboardShortcutId Id) {
  auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(Text)});
  item->setData(0, IdRole, QVariant::fromValue<uint32_t>(Id));
  return item;
}

// Every item this form adds carries an id; top-level menus carry 0, which the handlers treat as no
// command.
TKeyboardShortcutId IdOf(const QTreeWidgetItem* Item) { return Item->data(0, IdRole).value<uint32_t>(); }

// Whether any direct entry of the item runs a menu command.
bool HasCommandEntries(const QAction* Item) {
  // Only the item's own entries count, not those of nested submenus, so AddMenuEntries leaves out
  // a submenu whose commands all lie one level deeper.
  if (!Item->menu()) return false;
  for (const TQDLMenuItem* entry : MenuItemsOf(Item->menu()->actions()))
    if (IsCommandItem(entry) && !entry->menu()) return true;
  return false;
}

}  // namespace

TKeyboardShortcutsEditorForm::TKeyboardShortcutsEditorForm(TKeyboardShortcutsEditorServices Services,
                                                           const QMenuBar* Menu, QWidget* Parent)
    : TDialogForm("KeyboardShortcutsEditorForm", "Keyboard Shortcuts", ClientWidth, ClientHeight,
                  Services.Localization, Parent),
      FServices(std::move(Services)),
      FMenu(Menu) {
  auto* setLabel = AddLabel("Label1", "Set:", Margin, Margin);
  FSetBox = Place(new TQDLComboBox(this), "SetBox", 100, Margin, 260);
  auto* shortcutsLabel = AddLabel("Label2", "Shortcuts for:", Margin, Margin + RowSpacing);
  FShortcutsBox = Place(new TQDLComboBox(this), "ShortcutsBox", 100, Margin + RowSpacing, 260);

  FShortcutsView = Place(new TQDLTreeView(this), "ShortcutsView", Margin, TreeTop, TreeWidth, TreeHeight);
  FShortcutsView->setColumnCount(2);
  FShortcutsView->header()->setStretchLastSection(true);
  FShortcutsView->header()->setSectionsMovable(false);
  FShortcutsView->setUniformRowHeights(true);
  FShortcutsView->setSelectionMode(QAbstractItemView::SingleSelection);
  FShortcutsView->installEventFilter(this);

  auto* saveBtn = AddColumnButton("SaveBtn", "Save...", 3);
  auto* deleteBtn = AddColumnButton("DeleteBtn", "Delete...", 4);
  auto* clearBtn = AddColumnButton("ClearBtn", "Clear", 6);
  auto* exportBtn = AddColumnButton("ExportBtn", "Export...", 7);
  connect(saveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(deleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
  connect(clearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
  connect(exportBtn, &QPushButton::clicked, this, [this] { ExportBtnClick(); });

  FErrorGlyph = NewMessageGlyph(this, "ErrorGlyph", true);
  FInfoGlyph = NewMessageGlyph(this, "InfoGlyph", false);
  // Both glyphs share one spot; ShowMessage makes at most one of them visible.
  for (QWidget* glyph : {FErrorGlyph, FInfoGlyph}) glyph->setGeometry(Margin, MessageTop, GlyphSize, GlyphSize);
  FMessageLabel = Place(new TQDLLabel(this), "Label5", Margin + GlyphSize + 8, MessageTop - 2,
                        ClientWidth - 2 * Margin - GlyphSize - 8, 67);
  FMessageLabel->setWordWrap(true);
  FMessageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // After MessageResetMs (4000 ms) an error or a cleared message gives way to the instructions
  // again; ResetMessageTimerTimer stops the timer, so it fires once per message.
  FResetMessageTimer.setInterval(MessageResetMs);
  connect(&FResetMessageTimer, &QTimer::timeout, this, [this] { ResetMessageTimerTimer(); });
  FinishSetup();
  ArrangeControlsEx({setLabel, shortcutsLabel}, {FSetBox, FShortcutsBox}, int(TArrangeOption::NoMoveLeft));

  // The guard keeps the handlers idle during the initial fill, and the change signals are
  // connected only at the end, so start-up loads the program's current set once through
  // LoadShortcuts(-1) rather than through SetBoxChange.
  TUpdateGuard update(FUpdateCount);
  for (const char* category : {"Application menus", "Tools", "Misc"})
    FShortcutsBox->addItem(QString::fromStdString(_(category)));
  FShortcutsBox->setCurrentIndex(0);
  FillSetBox();
  FSetBox->setCurrentIndex(0);
  LoadShortcuts(-1);
  BuildTree();
  ShowMessage(TShortcutsMessageKind::Information, {}, false);
  ShowInstructions();
  connect(FSetBox, &QComboBox::currentIndexChanged, this, [this] { SetBoxChange(); });
  connect(FShortcutsBox, &QComboBox::currentIndexChanged, this, [this] { ShortcutsBoxChange(); });
}

template <class F>
void TKeyboardShortcutsEditorForm::Guarded(F&& Action) {
  // A std::exception is logged with its message before the report, and any other exception is only
  // reported; without an ErrorHandler nothing is shown and the dialog carries on.
  try {
    Action();
  } catch (const std::exception& error) {
    Log::Error("%s", error.what());
    if (FServices.ErrorHandler) FServices.ErrorHandler->ShowError(TErrorCode::ExecuteCommand);
  } catch (...) {
    if (FServices.ErrorHandler) FServices.ErrorHandler->ShowError(TErrorCode::ExecuteCommand);
  }
}

TKeyboardShortcutKind TKeyboardShortcutsEditorForm::SelectedKind() const {
  // The category box's row gives the kind by position; clamping maps -1 (no row) to row 0 and
  // keeps any row past the third inside the enum.
  return static_cast<TKeyboardShortcutKind>(std::clamp(FShortcutsBox->currentIndex(), 0, 2));
}

// Slot 0 is always the current program set, so named set i sits at box index i + 1; every handler
// that maps between the two adds or subtracts 1.
void TKeyboardShortcutsEditorForm::FillSetBox() {
  TUpdateGuard update(FUpdateCount);
  FSetBox->clear();
  FSetBox->addItem(QString::fromStdString(_(CurrentSetText)));
  // Without a sets service only the current-set slot exists.
  if (!FServices.Sets) return;
  for (const std::string& set : FServices.Sets->GetSets())
    FSetBox->addItem(QString::fromStdString(TKeyboardShortcutsSets::DisplayName(set)));
}

// SetIndex -1 means the program's current shortcuts, and 0 and above a named set; a missing
// service leaves the copy empty, so no command shows a shortcut.
void TKeyboardShortcutsEditorForm::LoadShortcuts(int32_t SetIndex) {
  std::vector<TKeyboardShortcut> loaded;
  if (SetIndex < 0) {
    if (FServices.KeyboardShortcuts) loaded = FServices.KeyboardShortcuts->GetShortcuts();
  } else if (FServices.Sets) {
    loaded = FServices.Sets->LoadSet(SetIndex);
  }
  // Every entry stays, a target's second and third shortcut too, so OK without an
  // edit gives the program back the set it had.
  FShortcuts = std::move(loaded);
}

const TKeyboardShortcut* TKeyboardShortcutsEditorForm::Find(TKeyboardShortcutId Id) const {
  const auto it = std::find_if(FShortcuts.begin(), FShortcuts.end(), [Id](const auto& S) { return S.Id == Id; });
  return it == FShortcuts.end() ? nullptr : &*it;
}

// Overwrites the first entry with this id in place, then drops any later ones, so an id with three
// entries ends with one entry holding the new value; an unknown id is appended.
void TKeyboardShortcutsEditorForm::Store(const TKeyboardShortcut& Shortcut) {
  const auto first =
      std::find_if(FShortcuts.begin(), FShortcuts.end(), [&](const auto& S) { return S.Id == Shortcut.Id; });
  if (first == FShortcuts.end()) {
    FShortcuts.push_back(Shortcut);
    return;
  }
  *first = Shortcut;
  FShortcuts.erase(std::remove_if(std::next(first), FShortcuts.end(), [&](const auto& S) { return S.Id == Shortcut.Id; }),
                   FShortcuts.end());
}

std::string TKeyboardShortcutsEditorForm::ShortcutText(TKeyboardShortcutId Id) const {
  const TKeyboardShortcut* shortcut = Find(Id);
  if (!shortcut || !FServices.KeyboardShortcutsHelper) return {};
  return FServices.KeyboardShortcutsHelper->ShortcutToText(shortcut->Value);
}

void TKeyboardShortcutsEditorForm::UpdateItemShortcut(QTreeWidgetItem* Item) {
  // Only leaves with a nonzero id show a shortcut; top-level menus and submenus stay blank even
  // when their id has an entry.
  const bool command = Item->childCount() == 0 && IdOf(Item) != 0;
  Item->setText(1, command ? QString::fromStdString(ShortcutText(IdOf(Item))) : QString());
}

QTreeWidgetItem* TKeyboardShortcutsEditorForm::AddCommand(QTreeWidgetItem* Parent, const std::string& Text,
                                                          TKeyboardShortcutId Id) {
  QTreeWidgetItem* item = NewItem(Text, Id);
  if (Parent)
    Parent->addChild(item);
  else
    FShortcutsView->addTopLevelItem(item);
  return item;
}

void TKeyboardShortcutsEditorForm::AddMenuEntries(QTreeWidgetItem* Parent, const QList<QAction*>& Entries) {
  for (const TQDLMenuItem* entry : MenuItemsOf(Entries)) {
    if (!entry->isVisible()) continue;
    // An entry is kept when it is a command itself or a submenu holding direct commands; hidden
    // entries are skipped.
    const bool leafCommand = !entry->menu() && IsCommandItem(entry);
    if (!leafCommand && !HasCommandEntries(entry)) continue;
    // Submenus get their menu id too, but UpdateItemShortcut and ProcessKey ignore items that have
    // children.
    QTreeWidgetItem* item = AddCommand(Parent, StripAccelerators(entry->text().toStdString()), GetMenuShortcutId(entry));
    if (entry->menu()) AddMenuEntries(item, entry->menu()->actions());
  }
}

void TKeyboardShortcutsEditorForm::BuildTree() {
  // The old blocked state is kept and restored at the end, so a caller that already blocked
  // signals stays blocked; clearing and refilling raise no selection signals.
  const bool blocked = FShortcutsView->blockSignals(true);
  FShortcutsView->setUpdatesEnabled(false);
  FShortcutsView->clear();
  const TKeyboardShortcutKind kind = SelectedKind();
  const char* title = kind == TKeyboardShortcutKind::Menu   ? "Application menu command"
                      : kind == TKeyboardShortcutKind::Tool ? "Tool palette command"
                                                            : "Misc command";
  FShortcutsView->setHeaderLabels({QString::fromStdString(_(title)), QString::fromStdString(_("Shortcut"))});
  FShortcutsView->header()->resizeSection(0, CommandColumnWidth);
  switch (kind) {
    case TKeyboardShortcutKind::Menu:
      if (FMenu)
        for (const TQDLMenuItem* top : MenuItemsOf(FMenu->actions())) {
          // Top-level menus get id 0, so they can never take a shortcut.
          QTreeWidgetItem* item = AddCommand(nullptr, StripAccelerators(top->text().toStdString()), 0);
          if (top->menu()) AddMenuEntries(item, top->menu()->actions());
        }
      break;
    case TKeyboardShortcutKind::Tool:
      // Walks every tool value from Unknown to Stamp and keeps those IsToolShortcutAllowed
      // accepts; names come from the editor helper when present, else from GetToolShortcutName.
      for (int tool = int(TToolName::Unknown); tool <= int(TToolName::Stamp); ++tool) {
        const auto name = static_cast<TToolName>(tool);
        if (!IsToolShortcutAllowed(name)) continue;
        AddCommand(nullptr, FServices.EditorHelper ? FServices.EditorHelper->GetToolName(name) : GetToolShortcutName(name),
                   GetToolShortcutId(name));
      }
      break;
    case TKeyboardShortcutKind::Custom:
      for (size_t custom = 0; custom < EnumCount<TKeyboardShortcutsCustom>(); ++custom) {
        const auto action = static_cast<TKeyboardShortcutsCustom>(custom);
        AddCommand(nullptr,
                   FServices.EditorHelper ? FServices.EditorHelper->GetCustomName(action) : GetCustomShortcutName(action),
                   GetCustomShortcutId(action));
      }
      break;
  }
  // Shortcut texts are filled only after the whole tree exists, because a submenu's children are
  // added after its own item, so childCount is final only here.
  for (QTreeWidgetItemIterator it(FShortcutsView); *it; ++it) UpdateItemShortcut(*it);
  FShortcutsView->setUpdatesEnabled(true);
  FShortcutsView->blockSignals(blocked);
}

// The walk is depth-first in tree order, so the first matching item wins.
bool TKeyboardShortcutsEditorForm::SelectCommand(TKeyboardShortcutId Id) {
  for (QTreeWidgetItemIterator it(FShortcutsView); *it; ++it)
    if (IdOf(*it) == Id) {
      FShortcutsView->setCurrentItem(*it);
      return true;
    }
  return false;
}

// After an edit the copy no longer matches a saved set; the switch happens under the guard so
// SetBoxChange does not reload and discard the edit.
void TKeyboardShortcutsEditorForm::SelectCurrentSetQuietly() {
  TUpdateGuard update(FUpdateCount);
  FSetBox->setCurrentIndex(0);
}

void TKeyboardShortcutsEditorForm::ProcessKey(uint16_t Key, char16_t KeyChar, TShiftState Shift) {
  QTreeWidgetItem* item = FShortcutsView->currentItem();
  if (!item) return;
  // A key on a top-level menu or submenu only clears the message.
  if (item->childCount() > 0 || IdOf(item) == 0) {
    ClearMessage();
    return;
  }
  const TKeyboardShortcutKind kind = SelectedKind();
  auto* helper = FServices.KeyboardShortcutsHelper.get();
  auto* rules = FServices.EditorHelper.get();
  // Without either helper the key is dropped and no message is shown.
  if (!helper || !rules) return;
  // Escape and Delete pass this check only for misc commands, the Custom kind.
  if (rules->IsInvalidKey(Key, kind == TKeyboardShortcutKind::Custom)) {
    ShowError(_(InvalidKeyText));
    return;
  }
  // The raw key becomes a key code, then a shortcut value with the modifiers; a zero value, Space,
  // or a value with no text is refused.
  const uint16_t key = helper->GetKey(Key, KeyChar, Shift);
  const TShortCut value = helper->GetShortcut(key, Shift);
  const std::string text = value == 0 ? std::string() : helper->ShortcutToText(value);
  if (value == 0 || key == VK::Space || text.empty()) {
    ShowError(_(InvalidKeyText));
    return;
  }
  // Kind rules come after the general key checks, and the in-use check comes last, so a key that
  // breaks a rule reports that rule and not a clash.
  if (kind == TKeyboardShortcutKind::Menu && !rules->IsValidMenuShortcut(value)) {
    ShowError(FormatTranslated(_(InvalidMenuText), InvalidMenuText, text));
    return;
  }
  if (kind == TKeyboardShortcutKind::Tool && !rules->IsValidToolShortcut(value)) {
    ShowError(FormatTranslated(_(InvalidToolText), InvalidToolText, text));
    return;
  }
  // The search covers every entry of the copy, of any kind and any id.
  if (std::any_of(FShortcuts.begin(), FShortcuts.end(), [value](const auto& S) { return S.Value == value; })) {
    ShowError(FormatTranslated(_(InUseText), InUseText, text));
    return;
  }
  // Store leaves this id with only the new value; the row's text is redrawn and the set box drops
  // back to the current set.
  Store({IdOf(item), kind, value});
  UpdateItemShortcut(item);
  SelectCurrentSetQuietly();
  ClearMessage();
}

bool TKeyboardShortcutsEditorForm::eventFilter(QObject* Watched, QEvent* Event) {
  // Only the tree with a current item is handled here; in every other case events take the usual
  // path.
  if (Watched != FShortcutsView || !FShortcutsView->currentItem()) return TDialogForm::eventFilter(Watched, Event);
  switch (Event->type()) {
    case QEvent::ShortcutOverride:
      // Every key goes to the tree while a command is chosen, none to a shortcut.
      Event->accept();
      return true;
    // Every key press is consumed after ProcessKey, so the tree's own navigation keys, arrows
    // included, do nothing while an item is current.
    case QEvent::KeyPress: {
      const TKeyPress press = KeyPressFromEvent(*static_cast<QKeyEvent*>(Event));
      ProcessKey(press.Key, press.KeyChar, press.Shift);
      return true;
    }
    default:
      return TDialogForm::eventFilter(Watched, Event);
  }
}

void TKeyboardShortcutsEditorForm::ClearBtnClick() {
  // The FUpdateCount check keeps the button from acting while the form is changing its own boxes.
  if (FUpdateCount > 0) return;
  Guarded([this] {
    QTreeWidgetItem* item = FShortcutsView->currentItem();
    // Nothing happens when no item is selected or the id has no entry; otherwise every entry of
    // the id is removed.
    if (!item || !Find(IdOf(item))) return;
    const TKeyboardShortcutId id = IdOf(item);
    FShortcuts.erase(std::remove_if(FShortcuts.begin(), FShortcuts.end(), [id](const auto& S) { return S.Id == id; }),
                     FShortcuts.end());
    UpdateItemShortcut(item);
    ClearMessage();
    SelectCurrentSetQuietly();
  });
}

void TKeyboardShortcutsEditorForm::SaveBtnClick() {
  if (FUpdateCount > 0 || !FServices.Sets || !FServices.Dialogs) return;
  Guarded([this] {
    // The default name counts the saved sets, at least 1: with none saved it is "Untitled 1", with
    // three it is "Untitled 3".
    std::string name = Format("Untitled %d", std::max<int32_t>(1, FServices.Sets->Count()));
    // A cancelled query stops here; otherwise name holds what the user typed.
    if (!FServices.Dialogs->InputQuery(_("Save shortcut set"), _("Name:"), name)) return;
    // Characters in ForeignInvalidFileNameChars are replaced before the duplicate check, so the
    // check sees the name that is stored.
    name = ReplaceInvalidFileNameChars(name, ForeignInvalidFileNameChars);
    if (!FServices.Sets->CanAddSet(name)) {
      FServices.Dialogs->MessageBox(_(SetExistsText), TQDLMsgDlgType::Warning, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
      return;
    }
    // AddSet returns the new set's index; adding 1 gives its box slot, which is selected under the
    // guard so the just-saved copy is not reloaded.
    const int32_t index = FServices.Sets->AddSet(name, FShortcuts);
    FillSetBox();
    TUpdateGuard update(FUpdateCount);
    FSetBox->setCurrentIndex(index + 1);
  });
}

void TKeyboardShortcutsEditorForm::DeleteBtnClick() {
  if (FUpdateCount > 0 || !FServices.Sets || !FServices.Dialogs) return;
  Guarded([this] {
    // Box slot 0 is the current set and cannot be deleted; it gives index -1 and stops here.
    const int32_t index = FSetBox->currentIndex() - 1;
    if (index < 0 || !FServices.Sets->CanDeleteSet(index)) return;
    const std::string question =
        FormatTranslated(_(DeleteSetText), DeleteSetText, FSetBox->currentText().toStdString());
    if (FServices.Dialogs->MessageBox(question, TQDLMsgDlgType::Confirmation,
                                      TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) != mrYes)
      return;
    // With sets A, B and C the box reads current, A, B, C; deleting B (slot 2) leaves current, A,
    // C and selects min(2, 2) = 2, which is C, while deleting C (slot 3) selects min(3, 2) = 2,
    // which is A.
    const int oldIndex = FSetBox->currentIndex();
    FServices.Sets->DeleteSet(index);
    FillSetBox();
    // The next set takes the deleted one's place; after the last, the one before it.
    const int next = std::min(oldIndex, FSetBox->count() - 1);
    // FillSetBox leaves slot 0 current with its change silenced by the guard; selecting slot 0
    // again would emit no signal, so SetBoxChange is called directly, while setCurrentIndex fires
    // it for any other slot.
    if (next == FSetBox->currentIndex()) {
      SetBoxChange();
    } else {
      FSetBox->setCurrentIndex(next);
    }
  });
}

void TKeyboardShortcutsEditorForm::ExportBtnClick() {
  if (FUpdateCount > 0 || !FServices.FileDialogs || !FServices.Html) return;
  Guarded([this] {
    TFileDialogRequest request;
    request.Title = _("Export Keyboard Shortcuts");
    request.Filter = "Keyboard Shortcuts (*.Htm)|*.htm";
    request.DefaultExt = "htm";
    request.Save = true;
    // The selected set's name is the suggested file name.
    request.FileName = FSetBox->currentText().toStdString();
    std::vector<std::string> files;
    // Only the first chosen file is written.
    if (!FServices.FileDialogs->Execute(request, files) || files.empty()) return;
    const std::string page = FServices.Html->Generate(FMenu, FShortcuts);
    TSafeFileStream stream(files.front());
    // These bytes are written ahead of the page text.
    static constexpr unsigned char ByteOrderMark[] = {0xEF, 0xBB, 0xBF};
    stream.WriteBuffer(ByteOrderMark, sizeof ByteOrderMark);
    stream.WriteBuffer(page.data(), page.size());
    stream.Commit();
  });
}

void TKeyboardShortcutsEditorForm::SetBoxChange() {
  if (FUpdateCount > 0) return;
  Guarded([this] {
    // Box slot 0 maps to -1, the program's current shortcuts, and the tree is rebuilt from the new
    // copy.
    LoadShortcuts(FSetBox->currentIndex() - 1);
    BuildTree();
    // The instructions stay up; any other message is cleared, which restarts the timer.
    if (!InstructionsShown()) ClearMessage();
  });
}

void TKeyboardShortcutsEditorForm::ShortcutsBoxChange() {
  if (FUpdateCount > 0) return;
  BuildTree();
  if (!InstructionsShown()) ClearMessage();
}

void TKeyboardShortcutsEditorForm::ShowMessage(TShortcutsMessageKind Kind, const std::string& Text, bool StartTimer) {
  // Kind None hides both glyphs and an empty text hides the label; the timer restarts only when
  // asked, so a shown message lasts MessageResetMs.
  FMessageKind = Kind;
  FErrorGlyph->setVisible(Kind == TShortcutsMessageKind::Error);
  FInfoGlyph->setVisible(Kind == TShortcutsMessageKind::Information);
  FMessageLabel->setText(QString::fromStdString(Text));
  FMessageLabel->setVisible(!Text.empty());
  FResetMessageTimer.stop();
  if (StartTimer) FResetMessageTimer.start();
}

void TKeyboardShortcutsEditorForm::ShowInstructions() {
  const std::string text = _("To edit keyboard shortcuts:") + "\r\n" + _("1) Select a set to modify.") + "\r\n" +
                           _("2) Click on a command and press the keyboard shortcut to assign.") + "\r\n" +
                           _("3) Save the set when you are done editing to save all your changes.");
  ShowMessage(TShortcutsMessageKind::Information, text, false);
}

bool TKeyboardShortcutsEditorForm::InstructionsShown() const {
  // The instructions are the only Information message with text that the form shows.
  return FMessageKind == TShortcutsMessageKind::Information && !FMessageLabel->text().isEmpty();
}

void TKeyboardShortcutsEditorForm::ResetMessageTimerTimer() {
  // Stopped so the timer fires once; ShowInstructions passes false and does not restart it.
  FResetMessageTimer.stop();
  ShowInstructions();
}

// --- Access ---

void ApplyKeyboardShortcuts(const std::vector<TKeyboardShortcut>& Shortcuts, IKeyboardShortcuts& KeyboardShortcuts,
                            IKeyboardShortcutsHelper& Helper, QMenuBar* MainMenu) {
  KeyboardShortcuts.SetShortcuts(Shortcuts);
  Helper.UpdateMenu(MainMenu);
}

void TKeyboardShortcutsEditor::Show() {
  Log::Info("Showing");
  const std::shared_ptr<TContainer> container = FContainer.lock();
  // When the container is already gone, the dialog is not shown.
  if (!container) return;
  // Every program has these: one that is missing is the container's error naming it.
  TKeyboardShortcutsEditorServices services;
  services.Localization = container->Resolve<ILocalization>();
  services.KeyboardShortcuts = container->Resolve<IKeyboardShortcuts>();
  services.KeyboardShortcutsHelper = container->Resolve<IKeyboardShortcutsHelper>();
  services.Sets = container->Resolve<IKeyboardShortcutsSets>();
  services.EditorHelper = container->Resolve<IKeyboardShortcutsEditorHelper>();
  services.Html = container->Resolve<IKeyboardShortcutsEditorHtml>();
  services.ErrorHandler = container->Resolve<IErrorHandler>();
  services.Dialogs = container->Resolve<IDialogs>();
  services.FileDialogs = container->Resolve<IFileDialogs>();
  // The lambda captures services by reference, so RunOnMainThread has to run it before Show
  // returns.
  RunOnMainThread([&] {
    auto* mainForm = qobject_cast<QMainWindow*>(MainFormWidget());
    QMenuBar* menu = mainForm ? mainForm->menuBar() : nullptr;
    TKeyboardShortcutsEditorForm form(services, menu, MainFormWidget());
    // Changes are applied only when the dialog is confirmed and a main window exists; a cancelled
    // dialog leaves the program's shortcuts as they were.
    if (!form.ShowModal() || !mainForm) return;
    ApplyKeyboardShortcuts(form.Shortcuts(), *services.KeyboardShortcuts, *services.KeyboardShortcutsHelper, menu);
  });
}

}  // namespace velvorin
