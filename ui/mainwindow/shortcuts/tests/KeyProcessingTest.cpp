// Key presses against the shortcut set: the key the layout names, the texts menus
// show, what the processor announces and what it leaves to the menu, and the
// shortcuts written into a menu bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/QtApplication.h"
#include "services/Messenger.h"
#include "tools/interfaces/PaintingTool.h"
#include "ui/controls/MenuItem.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcuts.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcutsHelper.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcutsProcessor.h"

namespace velvorin {
namespace {

using K = TKeyboardShortcutKind;

// Creates the Qt application once for the whole test binary; argc and argv are static because Qt
// keeps references to them, and the application is never freed, so it outlives every test.
QApplication& App() {
  static int argc = 1;
  static char name[] = "shortcut_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new TQtApplication(argc, argv);
  return *app;
}

// German names for a few keys, the rest as they are.
class TGermanKeyNames : public ILocalization {
 public:
  void Initialize() override {}
  int32_t LanguageCode() override { return 1031; }
  std::string LanguageFile() override { return {}; }
  // The second argument is ignored; every lookup goes through TranslateText.
  std::string Translate(const std::string& Input, uint32_t) override { return TranslateText(Input); }
  std::string TranslateText(const std::string& Input) override {
    // Only whole, exact strings match, so "Ctrl+" is the modifier piece the menu texts are
    // assembled from.
    if (Input == "Ctrl+") return "Strg+";
    if (Input == "Del") return "Entf";
    if (Input == "Num Lock") return "Num-Feststell";
    if (Input == "Left") return "Links";
    return Input;
  }
  std::string TranslatePreset(const std::string& Input) override { return Input; }
};

// The Block and Unblock calls change nothing; only the Blocked field that the tests set decides
// what counts as blocked.
class TInteraction : public IUserInteraction {
 public:
  // The qualified name is needed because, inside this class, TInteraction names the fake itself.
  void Block(velvorin::TInteraction) override {}
  void Block(TInteractions) override {}
  void Block(velvorin::TInteraction, const TBlockExceptions&) override {}
  void Block(TInteractions, const TBlockExceptions&) override {}
  void Unblock(velvorin::TInteraction) override {}
  void Unblock(TInteractions) override {}
  bool IsBlocked(velvorin::TInteraction I) override { return Blocked == I; }
  // A set counts as blocked when it contains the single blocked interaction.
  bool IsBlocked(TInteractions I) override { return Blocked && I.Contains(*Blocked); }
  std::optional<velvorin::TInteraction> Blocked;
};

// A brush tool the tests can mark as painting or in use, to see the processor hold back.
class TBusyTool : public ITool, public IPaintingTool {
 public:
  TToolName Name() override { return TToolName::Brush; }
  bool GetInUse() override { return InUse; }
  bool GetIsPainting() override { return Painting; }
  bool InUse = false, Painting = false;
};

// Every lookup, whatever name it asks for, returns the one busy tool.
class TTools : public ITools {
 public:
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  std::vector<std::shared_ptr<ITool>> GetTools() override { return {Tool}; }
  std::shared_ptr<ITool> GetActive() override { return Tool; }
  std::shared_ptr<ITool> GetTool(TToolName) override { return Tool; }
  void SetActive(TToolName) override {}
  std::shared_ptr<TBusyTool> Tool = std::make_shared<TBusyTool>();
};

class KeyProcessingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // A German menu service, so texts show the fake's translations such as "Strg+".
    Service = std::make_shared<TMenuService>(std::make_shared<TGermanKeyNames>());
    // US layout names, under which ';' is key 186 and ']' is key 221.
    Service->SetKeyNames(TKeyboardLayoutNames::FromLayout("us"));
    // Built with no resources; the test fills it directly.
    Set = std::make_shared<TKeyboardShortcuts>(nullptr);
    // Ctrl is 0x4000 and Ctrl+Shift is 0x6000, so 0x4041 is Ctrl+A; Redo appears twice, and key
    // 221 is ']' in the US layout.
    Set->SetShortcuts({{GetShortcutIdOfName("MenuSelectAll"), K::Menu, 0x4041},
                       {GetToolShortcutId(TToolName::Brush), K::Tool, 'B'},
                       {GetCustomShortcutId(TKeyboardShortcutsCustom::SwapColors), K::Custom, 'X'},
                       {GetShortcutIdOfName("MenuEditRedo"), K::Menu, 0x6000 | 'Z'},
                       {GetShortcutIdOfName("MenuEditRedo"), K::Menu, 0x4000 | 'Y'},
                       {GetCustomShortcutId(TKeyboardShortcutsCustom::IncBrushSize), K::Custom, 221}});
    Helper = std::make_shared<TKeyboardShortcutsHelper>(Set, Service);
    // The processor looks shortcuts up in the same set the helper uses, and asks Interaction and
    // Tools whether it may act.
    Processor = std::make_shared<TKeyboardShortcutsProcessor>(Set, Messenger, Helper, Interaction, Tools);
    // Each announcement is recorded as its kind and id, in the order sent.
    Messenger->Subscribe<TKeyboardShortcutPressed>(MakeListener<TKeyboardShortcutPressed>(
        [this](const void*, const TKeyboardShortcutPressed& M) { Pressed.emplace_back(M.ValueA(), M.ValueB()); }));
  }
  // Process takes the key by reference; KeyAfter reports what it left there, 0 once a shortcut has
  // consumed the key.
  bool Press(uint16_t Key, char16_t KeyChar, TShiftState Shift, uint16_t* KeyAfter = nullptr) {
    const bool consumed = Processor->Process(Key, KeyChar, Shift);
    if (KeyAfter) *KeyAfter = Key;
    return consumed;
  }

  std::shared_ptr<TMenuService> Service;
  std::shared_ptr<TKeyboardShortcuts> Set;
  std::shared_ptr<TKeyboardShortcutsHelper> Helper;
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TInteraction> Interaction = std::make_shared<TInteraction>();
  std::shared_ptr<TTools> Tools = std::make_shared<TTools>();
  std::shared_ptr<TKeyboardShortcutsProcessor> Processor;
  std::vector<std::pair<K, TKeyboardShortcutId>> Pressed;
};

TEST_F(KeyProcessingTest, KeysFromCharactersAndShortcutValues) {
  // With no key code, the printable 'a' gives the key of capital 'A', 65.
  EXPECT_EQ(Helper->GetKey(0, u'a', {}), 65);
  // Ctrl adds 0x4000 to the key, giving 0x4041.
  EXPECT_EQ(Helper->GetShortcut(Helper->GetKey(0, u'a', {}), {TShiftStateItem::ssCtrl}), 0x4041);
  EXPECT_EQ(Helper->GetKey(0, 0, {}), 0);
  EXPECT_EQ(Helper->GetKey(0, u'\x07', {}), 0) << "not printable";
  EXPECT_EQ(Helper->GetKey(0, u';', {}), 186) << "the layout names the key ;";
  EXPECT_EQ(Helper->GetKey('Q', u'z', {}), 'Q') << "a key code wins over the character";
  // All five shift items together set the four top bits, 0xF000.
  EXPECT_EQ(Helper->GetShortcut('S', {TShiftStateItem::ssShift, TShiftStateItem::ssCtrl, TShiftStateItem::ssAlt,
                                      TShiftStateItem::ssCommand, TShiftStateItem::ssLeft}),
            0xF000 | 'S');
}

TEST_F(KeyProcessingTest, KeyNamesFollowTheKeyboardLayout) {
  const TKeyboardLayoutNames us = TKeyboardLayoutNames::FromLayout("us");
  const TKeyboardLayoutNames de = TKeyboardLayoutNames::FromLayout("de");
  const TKeyboardLayoutNames fr = TKeyboardLayoutNames::FromLayout("fr");
  EXPECT_EQ(us.Name(186), u";");
  EXPECT_EQ(us.Name(219), u"[");
  EXPECT_EQ(de.Name(186), u"\u00D6") << "the key right of L types \u00F6 in German";
  EXPECT_EQ(de.Name(192), u"^") << "a dead key is named by its accent";
  EXPECT_EQ(de.Name(226), u"<");
  EXPECT_EQ(fr.Name(186), u"M");
  // The US layout has no key at code 200, so its name is the number as text.
  EXPECT_EQ(us.Name(200), u"200") << "codes without a key are named by their number";
  EXPECT_EQ(TKeyboardLayoutNames::FromLayout("no-such-layout").Name(186), u"186");

  // The helper reads key names through the shared service, so switching the service's names
  // changes what the helper answers.
  Service->SetKeyNames(de);
  EXPECT_EQ(Helper->GetKey(0, u'\u00D6', {}), 186) << "\u00D6 is typed on the key the layout names so";
  EXPECT_EQ(Helper->ShortcutToText(186), "\u00D6");
}

TEST_F(KeyProcessingTest, ShortcutTextsInTheUsersLanguage) {
  // The code 0x4000 becomes "Ctrl+", which the fake translates to "Strg+".
  EXPECT_EQ(Helper->ShortcutToText(0x4000 | 'S'), "Strg+S");
  EXPECT_EQ(Helper->ShortcutToText(0x2000 | 0x4000 | 'Z'), "Strg+Shift+Z");
  // The code 0x2E is named "Del", which the fake turns into "Entf".
  EXPECT_EQ(Helper->ShortcutToText(0x2E), "Entf");
  EXPECT_EQ(Helper->ShortcutToText(186), ";") << "a layout key alone: its name";
  EXPECT_EQ(Helper->ShortcutToText(0x2000 | 219), "Shift+[");
  // A static parse of untranslated text: Ctrl, Alt and Shift together give 0xE000, plus the key
  // 'K'.
  EXPECT_EQ(TMenuService::TextToShortCut("Ctrl+Alt+Shift+K"), 0xE000 | 'K');
  EXPECT_EQ(TMenuService::TextToShortCut("Ctrl+]"), 0x4000 | 221);
  // Text that names no key gives 0.
  EXPECT_EQ(TMenuService::TextToShortCut("Nonsense"), 0);
}

TEST_F(KeyProcessingTest, KeyNamesAreTranslatedInTableOrder) {
  const auto german = [](const std::string& Name) { return TGermanKeyNames().TranslateText(Name); };
  // Names are replaced piece by piece, each piece looked up through the given function.
  EXPECT_EQ(TMenuService::TranslateKeyNames("Ctrl+A", german), "Strg+A");
  EXPECT_EQ(TMenuService::TranslateKeyNames("Num Lock", german), "Num-Feststell") << "before \"Num\"";
  EXPECT_EQ(TMenuService::TranslateKeyNames("Left Win", german), "Links Win")
      << "\"Left\" comes first; \"Left Win\" then no longer occurs";
  const auto same = [](const std::string& Name) { return Name; };
  // With a function that returns every name unchanged, the text stays as it was.
  EXPECT_EQ(TMenuService::TranslateKeyNames("Shift+PgUp", same), "Shift+PgUp");
}

TEST_F(KeyProcessingTest, ToolAndCustomShortcutsAreAnnouncedMenuShortcutsLeftToTheMenu) {
  uint16_t key = 0;
  // The brush tool's B is consumed, and the key is zeroed so it goes no further.
  EXPECT_TRUE(Press('B', 0, {}, &key));
  EXPECT_EQ(key, 0);
  // No key code, only the character: x finds the X record.
  EXPECT_TRUE(Press(0, u'x', {}));
  // ']' maps to key 221 under the US layout, which is the brush-size record.
  EXPECT_TRUE(Press(0, u']', {}));
  ASSERT_EQ(Pressed.size(), 3u);
  EXPECT_EQ(Pressed[0], std::make_pair(K::Tool, GetToolShortcutId(TToolName::Brush)));
  EXPECT_EQ(Pressed[1], std::make_pair(K::Custom, GetCustomShortcutId(TKeyboardShortcutsCustom::SwapColors)));
  EXPECT_EQ(Pressed[2], std::make_pair(K::Custom, GetCustomShortcutId(TKeyboardShortcutsCustom::IncBrushSize)));

  // Ctrl+A is a menu shortcut, so it is neither consumed nor announced.
  EXPECT_FALSE(Press('A', 0, {TShiftStateItem::ssCtrl}, &key));
  EXPECT_EQ(key, 'A') << "a menu shortcut keeps its key for the menu";
  EXPECT_FALSE(Press('Q', 0, {}));
  // Neither the menu shortcut nor Q, which is not in the set, added an announcement.
  EXPECT_EQ(Pressed.size(), 3u);
}

TEST_F(KeyProcessingTest, NothingIsAnnouncedWhileBusy) {
  // A painting tool and a tool in use each stop B from being taken.
  Tools->Tool->Painting = true;
  EXPECT_FALSE(Press('B', 0, {}));
  Tools->Tool->Painting = false;
  Tools->Tool->InUse = true;
  EXPECT_FALSE(Press('B', 0, {}));
  Tools->Tool->InUse = false;
  // Each of these four blocked interactions alone is enough to stop it.
  for (auto blocked : {velvorin::TInteraction::MainMenu, velvorin::TInteraction::Palettes,
                       velvorin::TInteraction::DocumentSwitching, velvorin::TInteraction::Application}) {
    Interaction->Blocked = blocked;
    EXPECT_FALSE(Press('B', 0, {})) << EnumName(blocked);
  }
  Interaction->Blocked.reset();
  // With nothing busy or blocked, the same key is taken and announced once.
  EXPECT_TRUE(Press('B', 0, {}));
  EXPECT_EQ(Pressed.size(), 1u);
}

TEST_F(KeyProcessingTest, TheSetIsWrittenIntoTheMenuItems) {
  // A menu bar with an Edit popup holding Redo, a separator and Cut, each named by its object
  // name.
  QMenuBar bar;
  auto* edit = new TQDLMenuItem(QStringLiteral("Edit"), &bar);
  edit->setObjectName(QStringLiteral("MenuEdit"));
  auto* popup = new QMenu(&bar);
  edit->SetSubMenu(popup);
  bar.addAction(edit);
  auto* redo = new TQDLMenuItem(QStringLiteral("Redo"), popup);
  redo->setObjectName(QStringLiteral("MenuEditRedo"));
  auto* separator = new TQDLMenuItem(QStringLiteral("-"), popup);
  separator->setObjectName(QStringLiteral("MenuSeparator14"));
  separator->setSeparator(true);
  auto* cut = new TQDLMenuItem(QStringLiteral("Cut"), popup);
  cut->setObjectName(QStringLiteral("MenuEditCut"));
  cut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  popup->addActions({redo, separator, cut});

  // UpdateMenu matches items by object name and writes the set's shortcuts into them.
  Helper->UpdateMenu(&bar);
  // Redo gets both of its records in set order, and its text property shows the first one,
  // translated.
  EXPECT_EQ(redo->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
  EXPECT_EQ(redo->property(ShortCutTextProperty).toString(), QStringLiteral("Strg+Shift+Z"));
  // Cut's own Ctrl+X is cleared because the set has no shortcut for it.
  EXPECT_TRUE(cut->shortcut().isEmpty()) << "no shortcut in the set";
  EXPECT_TRUE(separator->shortcut().isEmpty());
  EXPECT_TRUE(edit->shortcut().isEmpty());
  // Ctrl+Y is in the set, Ctrl+Q is not.
  EXPECT_TRUE(Helper->IsSupportedShortcut(0x4000 | 'Y'));
  EXPECT_FALSE(Helper->IsSupportedShortcut(0x4000 | 'Q'));
}

}  // namespace
}  // namespace velvorin
