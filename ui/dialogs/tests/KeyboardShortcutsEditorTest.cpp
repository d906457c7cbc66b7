// The keyboard shortcuts editor: which keys each kind of command takes, conflicts,
// clearing, the named sets saved, loaded and deleted, what OK and Cancel leave in the
// program's set and menu, and the exported page (escaped, declared UTF-8).
#include "ui/dialogs/KeyboardShortcutsEditorForm.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/ui/Keys.h"
#include "services/SafeFileStream.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/TreeView.h"
#include "ui/dialogs/KeyboardShortcutsEditorHelper.h"
#include "ui/dialogs/KeyboardShortcutsEditorHtml.h"
#include "ui/dialogs/KeyboardShortcutsSets.h"
#include "ui/dialogs/tests/DialogTestSupport.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcuts.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcutsHelper.h"
#include "ui/mainwindow/shortcuts/ShortcutsFile.h"

namespace velvorin {
namespace {

using K = TKeyboardShortcutKind;
// Modifier bits are ORed with a key code to make one shortcut value, e.g. Ctrl | 'O'.
constexpr TShortCut Ctrl = ShortCutCtrl, Shift = ShortCutShift, Alt = ShortCutAlt;

// Turns the modifier bits of a shortcut value into the shift state that ProcessKey expects; the
// key code bits are ignored.
TShiftState Modifiers(TShortCut Value) {
  TShiftState shift;
  if (Value & Ctrl) shift.Include(TShiftStateItem::ssCtrl);
  if (Value & Shift) shift.Include(TShiftStateItem::ssShift);
  if (Value & Alt) shift.Include(TShiftStateItem::ssAlt);
  return shift;
}

// Disk folders listed as the standard-resources service lists them.
class TDiskResources : public IStandardResources {
 public:
  // Nothing to set up or release for plain disk folders.
  void Initialize(const std::string&) override {}
  void Release() override {}
  // Lists only ".vks" files and ignores the second argument. The error_code overload turns a
  // missing folder into an empty list instead of an exception. Sorting keeps the list order stable
  // (A before B in the delete test).
  std::vector<std::string> GetFiles(const std::string& Folder, const std::string&) override {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Folder, error))
      if (entry.path().extension() == ".vks") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
  }
  // No sub-folders are reported.
  std::vector<std::string> GetFolders(const std::string&) override { return {}; }
  bool Exists(const std::string& FileName) override { return std::filesystem::exists(FileName); }
  // A file that cannot be opened gives nullptr instead of a failed stream.
  std::unique_ptr<std::istream> Load(const std::string& FileName) override {
    auto stream = std::make_unique<std::ifstream>(FileName, std::ios::binary);
    if (!*stream) return nullptr;
    return stream;
  }
  // Copying is refused for every file.
  bool Copy(const std::string&, const std::string&) override { return false; }
};

// Records every request; an empty FAnswer acts as Cancel, otherwise FAnswer is returned as the one
// chosen file.
class TFakeFileDialogs : public IFileDialogs {
 public:
  bool Execute(TFileDialogRequest& Request, std::vector<std::string>& Files) override {
    FRequests.push_back(Request);
    if (FAnswer.empty()) return false;
    Files = {FAnswer};
    return true;
  }
  std::vector<TFileDialogRequest> FRequests;
  std::string FAnswer;
};

// Creates the folder tree first, then writes the whole set through the safe stream and commits it
// once writing is done.
void WriteSet(const std::string& Path, const std::vector<TKeyboardShortcut>& Shortcuts) {
  std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
  TSafeFileStream stream(Path);
  TKeyboardShortcutsVKSWriter(&stream).WriteFile(Shortcuts);
  stream.Commit();
}

// The object name is what MenuId turns into the command's id. Items made with Command false get no
// dynamic shortcut mode, and the tree and page leave their entries out.
TQDLMenuItem* AddItem(QWidget* Owner, const char* Name, const char* Text, bool Command = true) {
  auto* item = new TQDLMenuItem(QString::fromUtf8(Text), Owner);
  item->setObjectName(QString::fromLatin1(Name));
  if (Command) item->SetShortCutMode(TShortCutMode::Dynamic);
  Owner->addAction(item);
  return item;
}

// A sub-menu is an item with no command of its own, carrying a popup that later items are added
// to.
QMenu* AddSubMenu(QWidget* Owner, const char* Name, const char* Text) {
  TQDLMenuItem* item = AddItem(Owner, Name, Text, false);
  auto* popup = new QMenu(Owner);
  item->SetSubMenu(popup);
  return popup;
}

// File: Open, a separator, Open Recent (entries not bound to commands), Export (Png
// bound); Edit: "Cut && Paste", an "Öffnen <alt>" item.
std::unique_ptr<QMenuBar> MakeMenu() {
  auto bar = std::make_unique<QMenuBar>();
  QMenu* file = AddSubMenu(bar.get(), "MenuFile", "&File");
  AddItem(file, "MenuOpenDocument", "&Open...");
  // The "-" item is marked as a separator, and the File node lists only Open... and Export.
  TQDLMenuItem* separator = AddItem(file, "N1", "-");
  separator->setSeparator(true);
  QMenu* recent = AddSubMenu(file, "MenuOpenRecent", "Open &Recent");
  AddItem(recent, "MenuRecent1", "picture.vld", false);
  QMenu* exportMenu = AddSubMenu(file, "MenuExport", "E&xport");
  AddItem(exportMenu, "MenuExportPng", "&Png...");
  QMenu* edit = AddSubMenu(bar.get(), "MenuEdit", "&Edit");
  AddItem(edit, "MenuEditCutPaste", "Cut && Paste");
  AddItem(edit, "MenuEditGerman", "Öffnen <alt>");
  return bar;
}

// The id a menu command is stored under, taken from its object name.
TKeyboardShortcutId MenuId(const char* Name) { return GetShortcutIdOfName(Name); }

// Each test gets a fresh temporary root, with one shipped set and an empty user folder.
class KeyboardShortcutsEditorTest : public ::testing::Test {
 protected:
  // The shipped set holds only Ctrl+O. The program's set has four shortcuts, two of them for Cut &
  // Paste, so replacing or keeping every shortcut of one command can be checked.
  void SetUp() override {
    testing::Application();
    ASSERT_TRUE(FFolder.isValid());
    FRoot = FFolder.path().toStdString();
    FStandard = FRoot + "/Standard/Keyboard Shortcuts";
    FUser = FRoot + "/User/Keyboard Shortcuts";
    WriteSet(FStandard + "/Velvorin Default.vks", {{MenuId("MenuOpenDocument"), K::Menu, TShortCut(Ctrl | 'O')}});
    FShortcuts->SetShortcuts({{MenuId("MenuOpenDocument"), K::Menu, TShortCut(Ctrl | 'O')},
                              {GetToolShortcutId(TToolName::Brush), K::Tool, TShortCut('B')},
                              {MenuId("MenuEditCutPaste"), K::Menu, TShortCut(Ctrl | 'X')},
                              {MenuId("MenuEditCutPaste"), K::Menu, TShortCut(Ctrl | Shift | 'V')}});
    FMenu = MakeMenu();
  }

  // The editor helper is made once and passed to the page builder as well, so both use the same
  // rules and names.
  TKeyboardShortcutsEditorServices Services() {
    TKeyboardShortcutsEditorServices services;
    services.KeyboardShortcuts = FShortcuts;
    services.KeyboardShortcutsHelper = FHelper;
    services.Sets = FSets;
    services.EditorHelper = std::make_shared<TKeyboardShortcutsEditorHelper>(nullptr);
    services.Html = std::make_shared<TKeyboardShortcutsEditorHtml>(nullptr, FHelper, services.EditorHelper);
    services.ErrorHandler = FErrors;
    services.Dialogs = FDialogs;
    services.FileDialogs = FFileDialogs;
    return services;
  }
  // Re-reads the set folders each time, so sets written after SetUp show up. FSets must be
  // assigned before Services() copies it.
  std::unique_ptr<TKeyboardShortcutsEditorForm> Open() {
    FSets = std::make_shared<TKeyboardShortcutsSets>(std::make_shared<TDiskResources>(), FStandard, FUser,
                                                     FRoot + "/User");
    return std::make_unique<TKeyboardShortcutsEditorForm>(Services(), FMenu.get());
  }
  // Key and Char are both passed; tools can be given by character alone with Key 0.
  static void Press(TKeyboardShortcutsEditorForm& Form, uint16_t Key, TShortCut Mods = 0, char16_t Char = 0) {
    Form.ProcessKey(Key, Char, Modifiers(Mods));
  }
  static std::string Message(const TKeyboardShortcutsEditorForm& Form) {
    return Form.MessageLabel()->text().toStdString();
  }
  // All values bound to one id, in the order of the set.
  static std::vector<TShortCut> ValuesOf(const std::vector<TKeyboardShortcut>& Set, TKeyboardShortcutId Id) {
    std::vector<TShortCut> values;
    for (const auto& s : Set)
      if (s.Id == Id) values.push_back(s.Value);
    return values;
  }

  // The temporary folder and its sets are removed when the fixture ends.
  QTemporaryDir FFolder;
  std::string FRoot, FStandard, FUser;
  // The program's live set; the editor works on a copy of it until it is applied.
  std::shared_ptr<TKeyboardShortcuts> FShortcuts = std::make_shared<TKeyboardShortcuts>(nullptr);
  std::shared_ptr<TKeyboardShortcutsHelper> FHelper =
      std::make_shared<TKeyboardShortcutsHelper>(FShortcuts, std::make_shared<TMenuService>(nullptr));
  std::shared_ptr<TKeyboardShortcutsSets> FSets;
  std::shared_ptr<testing::TRecordingErrorHandler> FErrors = std::make_shared<testing::TRecordingErrorHandler>();
  std::shared_ptr<testing::TScriptedDialogs> FDialogs = std::make_shared<testing::TScriptedDialogs>();
  std::shared_ptr<TFakeFileDialogs> FFileDialogs = std::make_shared<TFakeFileDialogs>();
  std::unique_ptr<QMenuBar> FMenu;
};

// Menu commands take Ctrl (alone or with Shift) or an unmodified function key. Tools take only a
// bare letter.
TEST(KeyboardShortcutsEditorHelperTest, RulesOfEachKind) {
  TKeyboardShortcutsEditorHelper helper(nullptr);
  struct TCase {
    TShortCut Value;
    bool Menu, Tool;
  };
  // Shift+F5 fails for menus, Alt alone is not enough, a digit or Shift+letter fails for tools,
  // and the code just past F12 fails for both.
  const TCase cases[] = {
      {TShortCut(Ctrl | 'S'), true, false},
      {VK::F5, true, false},
      {TShortCut(Shift | VK::F5), false, false},
      {TShortCut(Alt | 'X'), false, false},
      {TShortCut(Ctrl | Shift | 'X'), true, false},
      {'B', false, true},
      {'Z', false, true},
      {'1', false, false},
      {TShortCut(Shift | 'B'), false, false},
      {VK::F12 + 1, false, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(helper.IsValidMenuShortcut(c.Value), c.Menu) << c.Value;
    EXPECT_EQ(helper.IsValidToolShortcut(c.Value), c.Tool) << c.Value;
  }
  // These keys are refused whatever the second argument is.
  for (uint16_t key : {VK::Backspace, VK::Enter, VK::Shift, VK::Space, VK::PageUp, VK::Left, VK::Insert, VK::LeftWin,
                       VK::LeftShift, VK::RightAlt, VK::Backslash})
    EXPECT_TRUE(helper.IsInvalidKey(key, true)) << key;
  // A true second argument admits Escape and Delete, as the custom-command category accepts them
  // in the key test.
  EXPECT_TRUE(helper.IsInvalidKey(VK::Escape, false));
  EXPECT_FALSE(helper.IsInvalidKey(VK::Escape, true));
  EXPECT_TRUE(helper.IsInvalidKey(VK::Delete, false));
  EXPECT_FALSE(helper.IsInvalidKey(VK::Delete, true));
  EXPECT_FALSE(helper.IsInvalidKey('A', false));
  // A tool that takes no shortcut is named "---".
  EXPECT_EQ(helper.GetToolName(TToolName::Selection), "Shape Selection tool");
  EXPECT_EQ(helper.GetToolName(TToolName::Playback), "---");
  EXPECT_EQ(helper.GetCustomName(TKeyboardShortcutsCustom::ViewRotate90Deg), "Document rotate 90°");
  EXPECT_EQ(helper.GetCustomName(TKeyboardShortcutsCustom::ToggleBrushMirrorPainting),
            "Switch brush tool mirror painting");
}

// Set index 0 is the working copy, and the shipped sets follow.
TEST_F(KeyboardShortcutsEditorTest, OpensOnTheCurrentSetWithTheMenuTree) {
  auto form = Open();
  EXPECT_EQ(form->SetBox()->currentText(), QStringLiteral("Current shortcut set"));
  EXPECT_EQ(form->SetBox()->count(), 2);
  EXPECT_EQ(form->SetBox()->itemText(1), QStringLiteral("Velvorin Default"));
  EXPECT_EQ(form->ShortcutsBox()->currentIndex(), 0);
  // The working copy starts as all four of the program's shortcuts.
  EXPECT_EQ(form->Shortcuts().size(), 4u);
  QTreeWidget* tree = form->ShortcutsView();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  QTreeWidgetItem* file = tree->topLevelItem(0);
  EXPECT_EQ(file->text(0), QStringLiteral("File"));
  // Open, and Export with its bound entry; Open Recent holds no command entry.
  ASSERT_EQ(file->childCount(), 2);
  EXPECT_EQ(file->child(0)->text(0), QStringLiteral("Open..."));
  EXPECT_EQ(file->child(0)->text(1), QStringLiteral("Ctrl+O"));
  EXPECT_EQ(file->child(1)->text(0), QStringLiteral("Export"));
  EXPECT_EQ(file->child(1)->child(0)->text(0), QStringLiteral("Png..."));
  // The doubled ampersand shows as one "&". The command has two shortcuts, and the column shows
  // Ctrl+X.
  EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("Cut & Paste"));
  EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(1), QStringLiteral("Ctrl+X"));
  EXPECT_EQ(form->MessageKind(), TShortcutsMessageKind::Information);
  EXPECT_NE(Message(*form).find("To edit keyboard shortcuts:"), std::string::npos);
  // The message reset timer runs only after a key has been accepted.
  EXPECT_FALSE(form->ResetMessageTimer().isActive());

  // Category 1 lists tools and category 2 lists 24 custom commands, each under its own header.
  form->ShortcutsBox()->setCurrentIndex(1);
  EXPECT_EQ(tree->topLevelItemCount(), 17);  // every tool but the four that take none
  EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Tool palette command"));
  form->ShortcutsBox()->setCurrentIndex(2);
  EXPECT_EQ(tree->topLevelItemCount(), 24);
}

// Categories are 0 for menus, 1 for tools and 2 for custom commands. Every case starts on the
// first command of its category.
TEST_F(KeyboardShortcutsEditorTest, KeysEachKindTakesAndRefuses) {
  const std::string invalidKey = "The pressed key cannot be used as shortcut.";
  struct TCase {
    int Category;
    uint16_t Key;
    TShortCut Mods;
    char16_t Char;
    std::string Message;  // empty: accepted
  };
  const TCase cases[] = {
      {0, VK::F5, 0, 0, ""},
      {0, VK::F5, Shift, 0,
       "Shift+F5 is not a valid shortcut. A valid shortcut must contain the ctrl/shift key or a function key."},
      {0, 'X', Alt, 0,
       "Alt+X is not a valid shortcut. A valid shortcut must contain the ctrl/shift key or a function key."},
      {0, 'X', TShortCut(Ctrl | Shift), 0, ""},
      {0, VK::Escape, 0, 0, invalidKey},
      {0, VK::Delete, Ctrl, 0, invalidKey},
      {0, 'O', Ctrl, 0, "The shortcut \"Ctrl+O\" is already in use. Please choose another shortcut."},
      {0, 'B', 0, 0, "B is not a valid shortcut. A valid shortcut must contain the ctrl/shift key or a function key."},
      {1, 0, 0, u'e', ""},
      {1, 'E', Ctrl, 0,
       "Ctrl+E is not a valid shortcut. A valid shortcut for tools can only contain chars between A and Z."},
      {1, 'B', 0, 0, "The shortcut \"B\" is already in use. Please choose another shortcut."},
      {1, VK::Escape, 0, 0, invalidKey},
      {2, VK::Escape, 0, 0, ""},
      {2, VK::Delete, 0, 0, ""},
      {2, VK::Left, 0, 0, invalidKey},
      {2, VK::Space, 0, 0, invalidKey},
      {2, VK::Enter, 0, 0, invalidKey},
  };
  for (const TCase& c : cases) {
    // A new form per case, so an accepted key cannot cause a conflict in a later case.
    auto form = Open();
    form->ShortcutsBox()->setCurrentIndex(c.Category);
    // The first command of the category (Open... for the menus).
    QTreeWidgetItem* first = form->ShortcutsView()->topLevelItem(0);
    // Menu commands sit under their menu's node; tools and custom commands are top-level items.
    form->ShortcutsView()->setCurrentItem(c.Category == 0 ? first->child(0) : first);
    const auto before = form->Shortcuts();
    Press(*form, c.Key, c.Mods, c.Char);
    const std::string what = std::to_string(c.Category) + " key " + std::to_string(c.Key);
    if (c.Message.empty()) {
      // An accepted key changes the copy, clears the message and starts the reset timer.
      EXPECT_NE(form->Shortcuts(), before) << what;
      EXPECT_EQ(form->MessageKind(), TShortcutsMessageKind::None) << what;
      EXPECT_TRUE(form->ResetMessageTimer().isActive()) << what;
    } else {
      // A refused key leaves the copy unchanged and shows an error message instead.
      EXPECT_EQ(form->Shortcuts(), before) << what;
      EXPECT_EQ(Message(*form), c.Message) << what;
      EXPECT_EQ(form->MessageKind(), TShortcutsMessageKind::Error) << what;
    }
  }
}

// Pressing a key replaces every shortcut of the command, not just one of them.
TEST_F(KeyboardShortcutsEditorTest, AKeyPressedInTheTreeReplacesEveryShortcutOfTheCommand) {
  auto form = Open();
  form->SetBox()->setCurrentIndex(1);  // the default set: Ctrl+O only
  form->SetBox()->setCurrentIndex(0);  // back to the current set, loaded again
  ASSERT_TRUE(form->SelectCommand(MenuId("MenuEditCutPaste")));
  // A real Qt key event sent to the tree, so the tree's own key handling reaches the editor.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, QStringLiteral("k"));
  QApplication::sendEvent(form->ShortcutsView(), &press);
  // Both of Cut & Paste's shortcuts are replaced by the single Ctrl+K.
  EXPECT_EQ(ValuesOf(form->Shortcuts(), MenuId("MenuEditCutPaste")), std::vector<TShortCut>{TShortCut(Ctrl | 'K')});
  EXPECT_EQ(form->ShortcutText(MenuId("MenuEditCutPaste")), "Ctrl+K");
  EXPECT_EQ(form->ShortcutsView()->currentItem()->text(1), QStringLiteral("Ctrl+K"));

  // A key on a sub-menu only clears the message.
  form->ShortcutsView()->setCurrentItem(form->ShortcutsView()->topLevelItem(0)->child(1));
  const auto before = form->Shortcuts();
  Press(*form, 'J', Ctrl);
  EXPECT_EQ(form->Shortcuts(), before);
  EXPECT_EQ(form->MessageKind(), TShortcutsMessageKind::None);
  // Running the timer's handler brings back the instructions.
  form->ResetMessageTimerTimer();
  EXPECT_NE(Message(*form).find("3) Save the set"), std::string::npos);
}

// Clearing removes the shortcut, frees it for another command and switches the set box to the
// working copy.
TEST_F(KeyboardShortcutsEditorTest, ClearRemovesTheCommandsShortcutAndSelectsTheCurrentSet) {
  auto form = Open();
  // A shipped set is loaded first, so the switch back to index 0 can be seen.
  form->SetBox()->setCurrentIndex(1);
  ASSERT_TRUE(form->SelectCommand(MenuId("MenuOpenDocument")));
  form->ClearBtnClick();
  EXPECT_TRUE(ValuesOf(form->Shortcuts(), MenuId("MenuOpenDocument")).empty());
  EXPECT_EQ(form->ShortcutsView()->currentItem()->text(1), QString());
  EXPECT_EQ(form->SetBox()->currentIndex(), 0);
  // Cleared, the shortcut is free for another command.
  ASSERT_TRUE(form->SelectCommand(MenuId("MenuExportPng")));
  Press(*form, 'O', Ctrl);
  EXPECT_EQ(ValuesOf(form->Shortcuts(), MenuId("MenuExportPng")), std::vector<TShortCut>{TShortCut(Ctrl | 'O')});
}

// A save asks for a name with an "Untitled N" proposal. Characters unfit for file names become
// "_", and the new set is selected.
TEST_F(KeyboardShortcutsEditorTest, SavedSetsAreNamedSafelyAndNeverTwice) {
  auto form = Open();
  ASSERT_TRUE(form->SelectCommand(MenuId("MenuExportPng")));
  Press(*form, VK::F5);
  // "/" and "?" are each replaced by "_", giving "My_Set_".
  FDialogs->FInput = "My/Set?";
  form->SaveBtnClick();
  EXPECT_EQ(FDialogs->FProposed.back(), "Untitled 1");
  const std::string saved = FUser + "/My_Set_.vks";
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(form->SetBox()->currentText(), QStringLiteral("My_Set_"));
  // The new set comes after the working copy and the shipped set.
  EXPECT_EQ(form->SetBox()->currentIndex(), 2);
  std::ifstream file(saved, std::ios::binary);
  TKeyboardShortcutsVKSReader reader(&file);
  ASSERT_TRUE(reader.ReadFile());
  // Reading the written file back gives exactly the working copy.
  EXPECT_EQ(reader.Items(), form->Shortcuts());

  // The same name in other letters is refused with the warning, and nothing is written.
  FDialogs->FInput = "my_set_";
  form->SaveBtnClick();
  // The proposal counts up even when the previous save was refused.
  EXPECT_EQ(FDialogs->FProposed.back(), "Untitled 2");
  ASSERT_FALSE(FDialogs->FMessages.empty());
  EXPECT_EQ(FDialogs->FMessages.back(),
            "That shortcut set already exists. Please choose a different name for this shortcut set.");
  // The refused name adds no entry.
  EXPECT_EQ(form->SetBox()->count(), 3);

  // Cancelled, nothing happens.
  FDialogs->FInput.reset();
  form->SaveBtnClick();
  EXPECT_EQ(form->SetBox()->count(), 3);
}

// Deleting asks first, only works on user sets, and then loads the set that took the deleted one's
// place.
TEST_F(KeyboardShortcutsEditorTest, OnlyUserSetsAreDeletedAndTheNeighbourIsLoaded) {
  WriteSet(FUser + "/A.vks", {{MenuId("MenuExportPng"), K::Menu, VK::F5}});
  WriteSet(FUser + "/B.vks", {{MenuId("MenuExportPng"), K::Menu, TShortCut(VK::F5 + 1)}});
  auto form = Open();
  // Working copy, shipped set, A and B.
  ASSERT_EQ(form->SetBox()->count(), 4);
  form->DeleteBtnClick();  // the current set
  form->SetBox()->setCurrentIndex(1);
  form->DeleteBtnClick();  // the shipped set
  // No confirmation is even asked for those two.
  EXPECT_TRUE(FDialogs->FMessages.empty());
  EXPECT_EQ(form->SetBox()->count(), 4);

  // Answering No keeps the file.
  FDialogs->FAnswer = mrNo;
  form->SetBox()->setCurrentIndex(3);
  form->DeleteBtnClick();
  EXPECT_EQ(FDialogs->FMessages.back(), "Delete the shortcut set \"B\"?");
  EXPECT_TRUE(std::filesystem::exists(FUser + "/B.vks"));

  FDialogs->FAnswer = mrYes;
  // Still on B, now answered Yes.
  form->DeleteBtnClick();
  EXPECT_FALSE(std::filesystem::exists(FUser + "/B.vks"));
  ASSERT_EQ(form->SetBox()->count(), 3);
  // The neighbour A is loaded, and its F5 for Png becomes the working copy.
  EXPECT_EQ(form->SetBox()->currentText(), QStringLiteral("A"));
  EXPECT_EQ(ValuesOf(form->Shortcuts(), MenuId("MenuExportPng")), std::vector<TShortCut>{VK::F5});
  EXPECT_TRUE(FErrors->FCodes.empty());
}

// The user folder does not exist yet, so only the shipped set is counted.
TEST_F(KeyboardShortcutsEditorTest, SetsRefuseIndicesOutsideTheList) {
  TKeyboardShortcutsSets sets(std::make_shared<TDiskResources>(), FStandard, FUser, FRoot + "/User");
  EXPECT_EQ(sets.Count(), 1);
  EXPECT_THROW(sets.LoadSet(1), std::out_of_range);
  EXPECT_THROW(sets.CanDeleteSet(-1), std::out_of_range);
  EXPECT_THROW(sets.DeleteSet(5), std::out_of_range);
  // A damaged file loads as an empty set.
  std::filesystem::create_directories(FUser);
  // A file that cannot be read as a set.
  std::ofstream(FUser + "/Broken.vks") << "VKS\x06garbage";
  TKeyboardShortcutsSets again(std::make_shared<TDiskResources>(), FStandard, FUser, FRoot + "/User");
  ASSERT_EQ(again.Count(), 2);
  EXPECT_TRUE(again.LoadSet(1).empty());
  // User sets can be deleted and the shipped set at index 0 cannot.
  EXPECT_TRUE(again.CanDeleteSet(1));
  EXPECT_FALSE(again.CanDeleteSet(0));
}

// Only applying the working copy changes the program's set, its menu and its saved file.
TEST_F(KeyboardShortcutsEditorTest, OkGivesTheProgramTheWorkingCopyAndCancelNothing) {
  const auto original = FShortcuts->GetShortcuts();
  {
    auto form = Open();
    ASSERT_TRUE(form->SelectCommand(MenuId("MenuExportPng")));
    Press(*form, 'X', TShortCut(Ctrl | Shift));
    form->reject();  // Cancel: the access object applies nothing
  }
  EXPECT_EQ(FShortcuts->GetShortcuts(), original);

  // OK without an edit keeps every shortcut, a command's second one too.
  {
    auto form = Open();
    // Applying the unchanged copy keeps Cut & Paste's second shortcut as well.
    ApplyKeyboardShortcuts(form->Shortcuts(), *FShortcuts, *FHelper, FMenu.get());
  }
  EXPECT_EQ(FShortcuts->GetShortcuts(), original);

  auto form = Open();
  ASSERT_TRUE(form->SelectCommand(MenuId("MenuExportPng")));
  Press(*form, 'X', TShortCut(Ctrl | Shift));
  ApplyKeyboardShortcuts(form->Shortcuts(), *FShortcuts, *FHelper, FMenu.get());
  // The menu action gets the Qt key sequence of the applied shortcut.
  const QAction* png = FMenu->findChild<QAction*>(QStringLiteral("MenuExportPng"));
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
  // Looking up by value and looking up by id must give the same entry.
  EXPECT_EQ(FShortcuts->FindShortcut(TShortCut(Ctrl | Shift | 'X')),
            FShortcuts->FindShortcutById(MenuId("MenuExportPng")));

  // What the program writes at shut-down comes back at the next start.
  const std::string file = FRoot + "/Keyboard Shortcuts.vks";
  FShortcuts->SaveToFile(file);
  // A fresh object on disk resources loads what was saved.
  TKeyboardShortcuts next(std::make_shared<TDiskResources>());
  ASSERT_TRUE(next.LoadFromFile(file));
  EXPECT_EQ(next.GetShortcuts(), FShortcuts->GetShortcuts());
}

// --- The exported page ---

// A shortcut helper whose texts a test chooses.
class TTextHelper : public IKeyboardShortcutsHelper {
 public:
  // The key and value are passed through unchanged, so the numbers in a set are the shortcuts
  // themselves.
  uint16_t GetKey(uint16_t Key, char16_t, TShiftState) override { return Key; }
  TShortCut GetShortcut(uint16_t Key, TShiftState) override { return Key; }
  TKeyboardShortcutId GetShortcutId(const TQDLMenuItem* Item) override { return GetMenuShortcutId(Item); }
  // Values with no chosen text give an empty string.
  std::string ShortcutToText(TShortCut Shortcut) override {
    const auto it = FTexts.find(Shortcut);
    return it == FTexts.end() ? std::string() : it->second;
  }
  void UpdateMenu(QMenuBar*) override {}
  // Every shortcut counts as supported.
  bool IsSupportedShortcut(TShortCut) override { return true; }
  std::map<TShortCut, std::string> FTexts;
};

// Translations with characters the page must escape.
class TMarkupLocalization : public testing::TPlainLocalization {
 public:
  // Only these two texts are translated; all others pass through unchanged.
  std::string TranslateText(const std::string& Input) override {
    if (Input == "Tools") return "Werkzeuge & <Pinsel>";
    if (Input == "Brush tool") return "Pinsel \"weich\" & fein";
    return Input;
  }
};

// A strict reading of the page: every "&" starts a known entity, no "<" or ">"
// stands in text, and the elements nest (meta is the one empty element).
std::string StrictProblems(const std::string& Page) {
  // The named entities the page may use.
  static const std::set<std::string> entities = {"amp", "quot", "lt", "gt", "nbsp", "auml", "Auml",
                                                 "ouml", "Ouml", "uuml", "Uuml", "szlig"};
  std::vector<std::string> open;
  size_t i = 0;
  // The first "</style>", where the skip over the style sheet ends.
  const size_t bodyStart = Page.find("</style>");
  while (i < Page.size()) {
    const char c = Page[i];
    if (c == '&') {
      // The entity name is the text between "&" and the next ";".
      const size_t semicolon = Page.find(';', i);
      if (semicolon == std::string::npos || !entities.count(Page.substr(i + 1, semicolon - i - 1)))
        return "bare ampersand at " + std::to_string(i);
      i = semicolon + 1;
    } else if (c == '<') {
      const size_t close = Page.find('>', i);
      if (close == std::string::npos) return "unclosed tag";
      std::string tag = Page.substr(i + 1, close - i - 1);
      i = close + 1;
      // The doctype is not an element and takes no closing tag.
      if (tag.rfind("!DOCTYPE", 0) == 0) continue;
      if (tag.rfind("style", 0) == 0) {  // the style sheet runs to </style>
        i = bodyStart + std::string_view("</style>").size();
        continue;
      }
      // An odd number of quotes means an attribute value is not closed.
      if (std::count(tag.begin(), tag.end(), '"') % 2 != 0) return "unbalanced quotes in <" + tag + ">";
      const bool closing = !tag.empty() && tag[0] == '/';
      // The name runs up to the first space; without one, substr takes the rest of the tag.
      std::string name = tag.substr(closing ? 1 : 0, tag.find_first_of(" >", closing ? 1 : 0) - (closing ? 1 : 0));
      // meta is the one element allowed without a closing tag.
      if (name == "meta") continue;
      if (!closing) {
        open.push_back(name);
      } else {
        if (open.empty() || open.back() != name) return "misnested </" + name + ">";
        open.pop_back();
      }
    } else if (c == '>') {
      // Tags are consumed whole above, so any ">" reached here stands in text.
      return "bare > at " + std::to_string(i);
    } else {
      ++i;
    }
  }
  // Any element still open at the end is reported.
  return open.empty() ? std::string() : "unclosed <" + open.back() + ">";
}

// Texts and translations full of markup characters must come out escaped, in a page that declares
// UTF-8.
TEST_F(KeyboardShortcutsEditorTest, ExportedPageIsEscapedAndDeclaredUtf8) {
  auto helper = std::make_shared<TTextHelper>();
  // Values 1, 2 and 3 are shortcuts whose texts hold "&" and "<".
  helper->FTexts = {{1, "Ctrl+&"}, {2, "Ctrl+<"}, {3, "B"}};
  auto localization = std::make_shared<TMarkupLocalization>();
  TKeyboardShortcutsEditorHtml html(localization, helper, std::make_shared<TKeyboardShortcutsEditorHelper>(localization));
  const std::vector<TKeyboardShortcut> set = {{MenuId("MenuOpenDocument"), K::Menu, 1},
                                              {MenuId("MenuEditGerman"), K::Menu, 2},
                                              {GetToolShortcutId(TToolName::Brush), K::Tool, 3},
                                              // The right id of another kind is not this tool's shortcut.
                                              {GetToolShortcutId(TToolName::Hand), K::Menu, 3}};
  const std::string page = html.Generate(FMenu.get(), set);

  // The doctype comes first, and lines end in CRLF.
  EXPECT_EQ(page.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n", 0), 0u);
  EXPECT_TRUE(page.ends_with("</html>\r\n"));
  EXPECT_NE(page.find("charset=utf-8"), std::string::npos);
  // No Latin-1 declaration is left in the page.
  EXPECT_EQ(page.find("iso-8859-1"), std::string::npos);
  EXPECT_EQ(StrictProblems(page), "");
  // Menu texts lose their accelerators; a doubled one is a real ampersand.
  EXPECT_NE(page.find("<td colspan=\"5\" bgcolor=\"#cccccc\">File</td>"), std::string::npos);
  EXPECT_NE(page.find(">Open...</td>\r\n\t\t\t<td class=\"shortcutcols\" width=\"75\">&nbsp;</td>\r\n"
                      "\t\t\t<td class=\"shortcutcols\">Ctrl+&amp;</td>"),
            std::string::npos);
  EXPECT_NE(page.find(">Cut &amp; Paste</td>"), std::string::npos);
  // Non-ASCII letters are written as named entities.
  EXPECT_NE(page.find(">&Ouml;ffnen &lt;alt&gt;</td>"), std::string::npos);
  EXPECT_NE(page.find(">Ctrl+&lt;</td>"), std::string::npos);
  // Sub-menus: Open Recent gets its title row and no command rows; Export lists Png.
  EXPECT_NE(page.find("<td colspan=\"3\">Open Recent</td>"), std::string::npos);
  // Entries with no command give no row.
  EXPECT_EQ(page.find("picture.vld"), std::string::npos);
  EXPECT_NE(page.find("<td align=\"right\" width=\"40\">&nbsp;</td>\r\n\t\t\t<td class=\"shortcutcols\">Png...</td>"),
            std::string::npos);
  // Translated names, escaped; tools without a shortcut show a blank cell.
  EXPECT_NE(page.find("<h2>&nbsp;</h2><h2>Werkzeuge &amp; &lt;Pinsel&gt;</h2>"), std::string::npos);
  EXPECT_NE(page.find(">Pinsel &quot;weich&quot; &amp; fein</td>\r\n\t\t\t<td class=\"shortcutcols\" "
                      "width=\"75\">&nbsp;</td>\r\n\t\t\t<td class=\"shortcutcols\">B</td>"),
            std::string::npos);
  EXPECT_NE(page.find(">Hand tool</td>\r\n\t\t\t<td class=\"shortcutcols\" width=\"75\">&nbsp;</td>\r\n"
                      "\t\t\t<td class=\"shortcutcols\">&nbsp;</td>"),
            std::string::npos);
  // A tool named "---" gets no row.
  EXPECT_EQ(page.find("Playback"), std::string::npos);
  // Custom commands are listed on the page too.
  EXPECT_NE(page.find(">Document rotate 270°</td>"), std::string::npos);
  // The builder starts empty each time.
  EXPECT_EQ(html.Generate(FMenu.get(), set), page);
}

// Export writes the chosen set's page with a UTF-8 byte order mark, and a failed write is
// reported.
TEST_F(KeyboardShortcutsEditorTest, ExportWritesThePageWithAByteOrderMark) {
  auto form = Open();
  // The shipped set is chosen, so the page shows its shortcuts and not the working copy's.
  form->SetBox()->setCurrentIndex(1);
  FFileDialogs->FAnswer = FRoot + "/shortcuts.htm";
  form->ExportBtnClick();
  ASSERT_EQ(FFileDialogs->FRequests.size(), 1u);
  const TFileDialogRequest& request = FFileDialogs->FRequests.front();
  EXPECT_EQ(request.Title, "Export Keyboard Shortcuts");
  EXPECT_EQ(request.Filter, "Keyboard Shortcuts (*.Htm)|*.htm");
  EXPECT_EQ(request.DefaultExt, "htm");
  // The proposed file name is the set's name.
  EXPECT_EQ(request.FileName, "Velvorin Default");
  std::ifstream file(FFileDialogs->FAnswer, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GT(written.size(), 3u);
  // The three bytes of the UTF-8 byte order mark.
  EXPECT_EQ(written.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(written.find(">Ctrl+O</td>"), std::string::npos);
  EXPECT_EQ(written.find(">Ctrl+X</td>"), std::string::npos);  // the loaded set, not the program's

  // A file that cannot be written is reported and the dialog stays.
  FFileDialogs->FAnswer = FRoot + "/missing/folder/shortcuts.htm";
  form->ExportBtnClick();
  // A failed write is reported once, under the command error code.
  EXPECT_EQ(FErrors->FCodes, std::vector<TErrorCode>{TErrorCode::ExecuteCommand});
}

}  // namespace
}  // namespace velvorin
