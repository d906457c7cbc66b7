// The "Custom Palette" button window over the program's own selector frames, made by
// the registered frame factory from real libraries: brushes by category and variant,
// presets of a kind, the tools, and the main menu's commands as a tree; and the
// palettes' access object running it modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "input/GUIDText.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/PresetId.h"
#include "testing/OneTool.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/PresetView.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/TreeView.h"
#include "ui/dialogs/KeyboardShortcutsEditorHelper.h"
#include "ui/dialogs/presets/MenuSelectorFrame.h"
#include "ui/dialogs/presets/PresetSelectorFrame.h"
#include "ui/dialogs/presets/ToolSelectorFrame.h"
#include "ui/dialogs/presets/tests/Grabs.h"
#include "ui/dialogs/presets/tests/PresetScene.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/palettes/custom/CustomPaletteForms.h"

namespace velvorin::transfer_testing {
namespace {

using A = TCustomPaletteAction;

// The menu items' shortcut identifiers as the program works them out.
class TMenuIds : public IKeyboardShortcutsHelper {
 public:
  // Keys pass through unchanged. Only GetShortcutId does real work, through GetMenuShortcutId, so
  // the menu frame's ids equal the ones the menu test computes itself.
  uint16_t GetKey(uint16_t Key, char16_t, TShiftState) override { return Key; }
  TShortCut GetShortcut(uint16_t Key, TShiftState) override { return Key; }
  TKeyboardShortcutId GetShortcutId(const TQDLMenuItem* MenuItem) override { return GetMenuShortcutId(MenuItem); }
  std::string ShortcutToText(TShortCut) override { return {}; }
  void UpdateMenu(QMenuBar*) override {}
  bool IsSupportedShortcut(TShortCut) override { return true; }
};

class AddCustomPaletteFormTest : public PresetSceneTest {
 protected:
  void SetUp() override {
    PresetSceneTest::SetUp();
    Tools->Active = std::make_shared<testing::TNamedTool>(TToolName::Lasso);
    // The container registers itself with a no-op deleter, because the fixture's own shared_ptr
    // already owns it and a second owner would delete it twice.
    Container->RegisterInstance<TContainer>(std::shared_ptr<TContainer>(Container.get(), [](TContainer*) {}));
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<IPresets>(Facade);
    Container->RegisterInstance<IPresetPreview>(Preview);
    Container->RegisterInstance<ITools>(Tools);
    // The real editor helper supplies the tools' display names, such as "Lasso tool", which the
    // tool list shows.
    Container->RegisterInstance<IKeyboardShortcutsEditorHelper>(std::make_shared<TKeyboardShortcutsEditorHelper>(nullptr));
    Container->RegisterInstance<IKeyboardShortcutsHelper>(std::make_shared<TMenuIds>());
    // The factory is built from the same instances the container holds, so the frames and anything
    // resolved later see the same libraries.
    Frames = std::make_shared<TPresetSelectorFrameFactory>(Messenger, Facade, Preview,
                                                           Container->Resolve<IKeyboardShortcutsHelper>(), Tools,
                                                           Container->Resolve<IKeyboardShortcutsEditorHelper>());
    Container->RegisterInstance<IPresetSelectorFrameFactory>(Frames);
    // Two brush categories and three papers, the second one active.
    for (const auto& [category, variants] : {std::pair{"Pencils", std::vector<const char*>{"HB", "2B"}},
                                             std::pair{"Inks", std::vector<const char*>{"Pen", "Brush", "Wash"}}}) {
      // The category folders and variant XML files are written to disk and then loaded, giving 2
      // categories holding 2 and 3 variants.
      fs::create_directories(BrushesFolder() / category);
      for (const char* name : variants)
        TBrushVariantXMLWriter((BrushesFolder() / category / (std::string(name) + ".xml")).string())
            .WriteFile(CreateId(), name, DefaultBrushVariantInput(), DefaultBrushVariantPresets(),
                       DefaultBrushSettings());
    }
    Brushes->LoadBrushes(BrushesFolder().string());
    TPaintCoreBuffer grain = testing::GrayImage(16, 16, 3);
    TPaintCoreBufferHolder holder(grain);
    // All three papers are added with the same grey grain; only their names and ids differ.
    for (const char* name : {"Rough", "Smooth", "Laid"}) PaperIds.push_back(Paper->AddItem(CreateId(), name, grain));
    // "Smooth" (PaperIds[1]) is made active so the paper frame can be checked to start at it.
    Paper->SetActiveItem(PaperIds[1]);
  }
  void TearDown() override {
    // The main window and its menu go first, then the registered instances, including the
    // container's self-registration, and only then the base fixture's libraries.
    MainWindow.reset();
    Container->Clear();
    TransferTest::TearDown();
  }
  std::unique_ptr<TAddCustomPaletteForm> Open() {
    // The form takes only the frame factory; its first and third arguments are null here.
    return std::make_unique<TAddCustomPaletteForm>(nullptr, Frames, nullptr);
  }
  // A main window whose menu has File > New (changeable) and File > Recent (fixed).
  TQDLMenuItem* ShowMainMenu() {
    MainWindow = std::make_unique<QMainWindow>();
    // All items are parented to the bar, so resetting MainWindow frees them.
    auto* bar = new TQDLMainMenu(MainWindow.get());
    MainWindow->setMenuBar(bar);
    auto* file = new TQDLMenuItem(QStringLiteral("&File"), bar);
    auto* menu = new TQDLPopupMenu(bar);
    auto* item = new TQDLMenuItem(QStringLiteral("&New..."), bar);
    item->setObjectName(QStringLiteral("MenuNewDocument"));
    // Only New gets the Dynamic shortcut mode. Recent keeps the default, and the menu frame leaves
    // it out.
    item->SetShortCutMode(TShortCutMode::Dynamic);
    auto* recent = new TQDLMenuItem(QStringLiteral("Recent"), bar);
    menu->addAction(item);
    menu->addAction(recent);
    file->SetSubMenu(menu);
    bar->addAction(file);
    return item;
  }

  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<testing::TOneTool> Tools = std::make_shared<testing::TOneTool>();
  std::shared_ptr<TPresetSelectorFrameFactory> Frames;
  std::vector<TGUID> PaperIds;
  std::unique_ptr<QMainWindow> MainWindow;
};

TEST_F(AddCustomPaletteFormTest, BrushesAreChosenByCategoryAndVariant) {
  auto form = Open();
  // A fresh form starts on SelectBrush.
  EXPECT_EQ(form->Action(), A::SelectBrush);
  auto* frame = dynamic_cast<TBrushSelectorFrame*>(form->Frame(A::SelectBrush));
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->isHidden());
  ASSERT_EQ(frame->CategoryView()->ItemCount(), 2);
  std::shared_ptr<IBrushCategory> inks;
  for (const auto& category : Brushes->Categories())
    if (category->GetName() == "Inks") inks = category;
  ASSERT_NE(inks, nullptr);
  // Selecting a category fills the variant view with that category's variants, 3 for Inks.
  frame->CategoryView()->SelectItem(inks->Id());
  EXPECT_EQ(frame->VariantView()->ItemCount(), 3);
  const TGUID wash = inks->Variants()[2]->Id();
  frame->VariantView()->SelectItem(wash);
  // The command carries the chosen variant's id as GUID text. Choosing it leaves the library's
  // active variant unchanged.
  EXPECT_EQ(form->Command(), (TCustomPaletteCommand{A::SelectBrush, GUIDToString(wash)}));
  EXPECT_NE(Brushes->GetActiveVariant(), wash) << "the library is not changed";
}

TEST_F(AddCustomPaletteFormTest, EachActionShowsItsOwnFrame) {
  auto form = Open();
  // Seven actions are listed; index 3 is SelectPaper and index 2 is SelectTool, as the following
  // checks assert.
  EXPECT_EQ(form->CommandBox()->count(), 7);
  // Papers start at the library's active paper.
  form->CommandBox()->setCurrentIndex(3);
  EXPECT_EQ(form->Action(), A::SelectPaper);
  auto* papers = dynamic_cast<TPresetSelectorFrame*>(form->Frame(A::SelectPaper));
  ASSERT_NE(papers, nullptr);
  EXPECT_FALSE(papers->isHidden());
  // Switching actions hides the previous frame.
  EXPECT_TRUE(form->Frame(A::SelectBrush)->isHidden());
  EXPECT_EQ(papers->PresetView()->ItemCount(), 3);
  EXPECT_EQ(form->Command(), (TCustomPaletteCommand{A::SelectPaper, GUIDToString(PaperIds[1])}));
  papers->PresetView()->SelectItem(PaperIds[2]);
  EXPECT_EQ(form->Command(), (TCustomPaletteCommand{A::SelectPaper, GUIDToString(PaperIds[2])}));
  // Selecting in the frame only changes the form's command, never the library's active paper.
  EXPECT_EQ(Paper->GetActiveItem(), PaperIds[1]) << "the library's active paper stays";

  // Tools: 17 of them, starting at the active one.
  form->SetAction(A::SelectTool);
  EXPECT_EQ(form->CommandBox()->currentIndex(), 2);
  auto* tools = dynamic_cast<TToolSelectorFrame*>(form->Frame(A::SelectTool));
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->PresetView()->ItemCount(), 17);
  for (TToolName hidden : {TToolName::Unknown, TToolName::Playback, TToolName::LayerTransform,
                           TToolName::SelectionTransform}) {
    const auto listed = tools->Tools();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), hidden), listed.end()) << EnumName(hidden);
  }
  // The command stores the tool's enum name, while the list row shows the helper's display name.
  EXPECT_EQ(form->Command(), (TCustomPaletteCommand{A::SelectTool, "Lasso"}));
  EXPECT_EQ(tools->PresetView()->GetSelectedItem()->text(), QStringLiteral("Lasso tool"));
}

TEST_F(AddCustomPaletteFormTest, MenuCommandsComeFromTheMainMenuAsATree) {
  TQDLMenuItem* item = ShowMainMenu();
  auto form = Open();
  form->SetAction(A::ClickMenu);
  auto* menus = dynamic_cast<TMenuSelectorFrame*>(form->Frame(A::ClickMenu));
  ASSERT_NE(menus, nullptr);
  TQDLTreeView& tree = *menus->MenuView();
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  // Only Dynamic items become commands, so Recent is missing under File.
  ASSERT_EQ(tree.topLevelItem(0)->childCount(), 1) << "only the changeable command";
  EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0), QStringLiteral("New..."));
  // A top-level menu gives an invalid command until a leaf is chosen.
  EXPECT_FALSE(form->Command().IsValid()) << "a top-level menu is no command";
  tree.setCurrentItem(tree.topLevelItem(0)->child(0));
  EXPECT_EQ(form->Command(), (TCustomPaletteCommand{A::ClickMenu, std::to_string(GetMenuShortcutId(item))}));
}

TEST_F(AddCustomPaletteFormTest, TheAccessObjectRunsTheWindowAndReturnsTheChoice) {
  // The modal run happens with VELVORIN_AUTO_DISMISS set, and the variable is cleared again at the
  // end.
  qputenv("VELVORIN_AUTO_DISMISS", "-1");
  TAddCustomPaletteFormAccess access(nullptr, Frames, nullptr);
  // A zero timer fires once Show's modal loop processes events. The lambda finds the modal form,
  // picks Eraser by its position in Tools(), which is also its row index, and accepts.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TAddCustomPaletteForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Action(), A::SelectTool);
    EXPECT_EQ(form->TargetBox()->count(), 1) << "only a new palette";
    auto* tools = dynamic_cast<TToolSelectorFrame*>(form->Frame(A::SelectTool));
    ASSERT_NE(tools, nullptr);
    const auto listed = tools->Tools();
    const auto eraser = std::find(listed.begin(), listed.end(), TToolName::Eraser);
    ASSERT_NE(eraser, listed.end());
    tools->PresetView()->SelectItem(tools->PresetView()->Item(int(eraser - listed.begin())));
    form->accept();
  });
  // The target starts as "kept" to show that Show overwrites it; with only a new palette on offer
  // it comes back empty.
  std::string target = "kept";
  TCustomPaletteCommand command;
  ASSERT_TRUE(access.Show(A::SelectTool, target, command));
  EXPECT_EQ(command, (TCustomPaletteCommand{A::SelectTool, "Eraser"}));
  EXPECT_EQ(target, "");
  qunsetenv("VELVORIN_AUTO_DISMISS");
}

TEST_F(AddCustomPaletteFormTest, KeepsPicturesInBothStyles) {
  // The tools' pictures, as the running program has them.
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  shared.Initialize();
  // A main menu exists while the grabbed forms are built.
  ShowMainMenu();
  // The factory lambda returns the form as a unique_ptr<QWidget>, which is what KeepStyledGrabs
  // shows and grabs.
  testing::KeepStyledGrabs("addcustompalette-brushes", [this]() -> std::unique_ptr<QWidget> { return Open(); });
  testing::KeepStyledGrabs("addcustompalette-tools", [this]() -> std::unique_ptr<QWidget> {
    auto form = Open();
    form->SetAction(A::SelectTool);
    return form;
  });
}

}  // namespace
}  // namespace velvorin::transfer_testing
