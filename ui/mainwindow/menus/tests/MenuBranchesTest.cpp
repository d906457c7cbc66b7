// The branch builders in a real menu bar: recent files, plug-in entries and filter
// groups, the Last Filter entry, the Window menu's documents, palettes and layouts,
// and the texts and check marks that follow the document.
#include <gtest/gtest.h>

#include <QMenu>
#include <algorithm>

#include "document/GridAccess.h"
#include "document/Layer.h"
#include "document/history/History.h"
#include "services/Hash.h"
#include "services/TypesRegistry.h"
#include "ui/mainwindow/interfaces/DocumentArea.h"
#include "ui/mainwindow/menus/MainMenu.h"
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/mainwindow/menus/MenuHelperPlugin.h"
#include "ui/mainwindow/menus/Registration.h"
#include "ui/mainwindow/menus/tests/MenuFakes.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// The title equals the id, so captions such as "Hide Layers" can be checked from the id alone.
class TFakePalette : public IPalette {
 public:
  TFakePalette(std::string Id, TPaletteKind Kind) : FId(std::move(Id)), FKind(Kind) {}
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  std::string ID() override { return FId; }
  std::string GetTitle() override { return FId; }
  TPaletteKind GetKind() override { return FKind; }

 private:
  std::string FId;
  TPaletteKind FKind;
};

// A palette counts as visible exactly when its id is in Visible. Every LoadFrom call is recorded
// in Loaded, with empty values recorded for null.
class TFakePalettes : public IPalettes {
 public:
  void Initialize() override {}
  std::vector<std::shared_ptr<IPalette>> GetAll() override { return List; }
  void Release() override {}
  std::shared_ptr<IPalette> Get(const std::string& ID) override {
    for (auto& p : List)
      if (p->ID() == ID) return p;
    return nullptr;
  }
  bool GetVisible(const std::string& ID) override { return Visible.count(ID) > 0; }
  void SetVisible(const std::string& ID, bool Value) override {
    if (Value)
      Visible.insert(ID);
    else
      Visible.erase(ID);
  }
  bool LoadFrom(const TPalettesLayoutValues* Values) override {
    Loaded.push_back(Values ? *Values : TPalettesLayoutValues{});
    return Values != nullptr;
  }
  bool SaveTo(TPalettesLayoutValues* Values) override { return Values != nullptr; }
  std::vector<std::shared_ptr<IPalette>> List;
  std::set<std::string> Visible;
  std::vector<TPalettesLayoutValues> Loaded;
};

// Registers the palettes and document-area instances before Build, so resolving the menu types
// picks them up.
class MenuBranchesTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    MenuApplication();
    S.Container->RegisterInstance<IPalettes>(Palettes);
    S.Container->RegisterInstance<IDocumentArea>(Area);
  }
  void TearDown() override {
    // The helper and the window are released before the documents are closed and before the base
    // teardown.
    Helper.reset();
    Window.reset();
    S.Documents->CloseAll();
    DocumentTest::TearDown();
  }
  // Builds the menu in a window's menu bar and runs the builders over it.
  void Build() {
    // Resolve below only sees types that were registered and copied into the container first.
    RegisterMainWindowMenusTypes();
    RegisterIdleMenuCommands(*S.Container);
    TTypesRegistry::Instance().CopyInto(*S.Container);
    Window = std::make_unique<QMainWindow>();
    // BuildMainMenu creates the named items, such as the separators, that Initialize then looks
    // up.
    BuildMainMenu(Window->menuBar());
    Helper = S.Container->Resolve<TMenuHelper>();
    Helper->Initialize(Window->menuBar());
    Plugin = S.Container->Resolve<TMenuHelperPlugin>();
  }
  TQDLMenuItem* Item(const char* Name) const { return FindMenuItem(Window->menuBar(), QString::fromLatin1(Name)); }
  QMenu* Menu(const char* Name) const { return SubMenuOf(Item(Name)); }
  // Component names of a menu's items from the one named First on.
  static QStringList NamesFrom(const QMenu* Menu, const QString& First) {
    QStringList names;
    bool on = First.isEmpty();
    for (const QAction* a : Menu->actions()) {
      on = on || a->objectName() == First;
      if (on) names.append(a->objectName());
    }
    return names;
  }
  // Opens a 64 by 48 document with one pixel layer named Paint; an empty file name is allowed.
  TDocumentData* Open(const std::string& FileName = {}) {
    TDocumentData* doc = S.Documents
                             ->Add(std::make_shared<TDocumentData>(FileName, 64, 48, 72, TTesselColorMode::RGB8, "New",
                                                                   10, false, "Velvorin"))
                             ->Data();
    AddPixel(*doc, "Paint", -1, 64, 48);
    return doc;
  }

  TMenuServices S;
  std::shared_ptr<TFakePalettes> Palettes = std::make_shared<TFakePalettes>();
  std::shared_ptr<TFakeDocumentArea> Area = std::make_shared<TFakeDocumentArea>();
  std::unique_ptr<QMainWindow> Window;
  std::shared_ptr<TMenuHelper> Helper;
  std::shared_ptr<TMenuHelperPlugin> Plugin;
};

TEST_F(MenuBranchesTest, UnknownBranchIsLoggedAndTakenNamesGetAZero) {
  Build();
  struct TLines : TTesselLogger {
    void Log(TTesselLoggerSeverity, const std::string& Msg) override { Lines.push_back(Msg); }
    std::vector<std::string> Lines;
  };
  // The capturing logger is only installed for the one call. The default logger is restored before
  // any assertion, so a failed ASSERT cannot leave the capturing logger behind.
  auto* log = new TLines();
  TTesselLogger::SetDefault(log);
  Helper->UpdateMenu("MenuEditPurge");
  const auto lines = log->Lines;
  TTesselLogger::SetDefault(new TTesselDefaultLogger());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Unknown menu item to update: MenuEditPurge"), std::string::npos);

  // A name taken elsewhere in the menu bar: the new item's name gets a "0".
  auto* taken = new QAction(Menu("MenuEdit"));
  taken->setObjectName(QStringLiteral("MenuMRU1"));
  Menu("MenuEdit")->addAction(taken);
  S.MRU->AddFileName("/pics/a.vld");
  // MenuMRU1 is already taken by the added action, so the first recent file's entry becomes
  // MenuMRU10.
  EXPECT_TRUE(Window->menuBar()->findChild<QAction*>(QStringLiteral("MenuMRU10")));
}

TEST_F(MenuBranchesTest, RecentFilesAreNumberedNewestFirstAndFollowTheList) {
  Build();
  // Files are added from file10 down to file1, so file1 is the newest and becomes entry 1. That
  // gives ten entries plus a separator and Clear Recent, 12 actions in all.
  for (int i = 10; i >= 1; --i) S.MRU->AddFileName("/pics/file" + std::to_string(i) + ".vld");
  const QList<QAction*> actions = Menu("MenuOpenRecent")->actions();
  ASSERT_EQ(actions.size(), 12);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(actions[i]->objectName(), QStringLiteral("MenuMRU%1").arg(i + 1));
    EXPECT_EQ(actions[i]->text(), QStringLiteral("%1: /pics/file%1.vld").arg(i + 1));
  }
  EXPECT_EQ(actions[10]->objectName(), QStringLiteral("MenuSeparator3"));
  EXPECT_EQ(actions[11]->objectName(), QStringLiteral("MenuClearRecent"));

  // Clearing the list removes the entries at once, but the submenu is only disabled once
  // UpdateMenus runs.
  S.MRU->Clear();
  EXPECT_TRUE(ItemsWithPrefix(Menu("MenuOpenRecent"), QStringLiteral("MenuMRU")).isEmpty());
  Helper->UpdateMenus();
  EXPECT_FALSE(Item("MenuOpenRecent")->isEnabled());
}

TEST_F(MenuBranchesTest, ARecentFileThatIsGoneIsReportedAndLeavesTheList) {
  Build();
  // The existing file is added last, so it is the newest and becomes entries[0]; the missing one
  // becomes entries[1].
  const std::string present = std::string(VELVORIN_SOURCE_DIR) + "/CMakeLists.txt";
  S.MRU->AddFileName("/nowhere/gone.vld");
  S.MRU->AddFileName(present);
  QList<QAction*> entries = ItemsWithPrefix(Menu("MenuOpenRecent"), QStringLiteral("MenuMRU"));
  ASSERT_EQ(entries.size(), 2);
  entries[0]->trigger();
  ASSERT_EQ(S.Factory->Requests.size(), 1u);
  EXPECT_EQ(S.Factory->LastName(), "OpenDocument");
  EXPECT_TRUE(S.Factory->Requests[0].Options.Contains(TCommandOption::IgnoreBlockedUserInteraction));

  entries[1]->trigger();
  ASSERT_EQ(S.Dialogs->Messages.size(), 1u);
  // Triggering the missing file reports it, drops it from the list and removes its entry.
  EXPECT_EQ(S.Dialogs->Messages[0], "Cannot find the file \"/nowhere/gone.vld\".");
  EXPECT_EQ(S.MRU->Names, std::vector<std::string>{present});
  EXPECT_EQ(ItemsWithPrefix(Menu("MenuOpenRecent"), QStringLiteral("MenuMRU")).size(), 1);
}

TEST_F(MenuBranchesTest, FiltersAppearSortedAfterTheirAnchorAndInTheirGroups) {
  // Filters are registered before Build so that Initialize finds them.
  S.PluginHost->AddFilter("B", "MENUPATH_FILTER", "b");
  S.PluginHost->AddFilter("A", "MENUPATH_FILTER", "a");
  S.PluginHost->AddFilter("C", "MENUPATH_FILTER", "c");
  S.PluginHost->AddFilter("Gauss", "MENUPATH_FILTERBLUR", "Gaussian Blur...");
  S.PluginHost->AddFilter("Mine1", "My Effects", "Glow");
  S.PluginHost->AddFilter("Mine2", "My Effects", "Aura");
  // The path is in small letters, so it does not match the built-in filter path and lands in a
  // custom group.
  S.PluginHost->AddFilter("Odd", "menupath_filter", "Odd One");
  S.PluginHost->AddFilter("Adj", "MENUPATH_IMAGEADJUSTMENTS", "Levels...");
  Build();

  QStringList captions;
  for (const QAction* a : Menu("MenuFilter")->actions()) captions.append(a->text());
  const QStringList names = NamesFrom(Menu("MenuFilter"), QString());
  // Captions and names come from the same action list, so an index found in one applies to the
  // other.
  const qsizetype anchor = names.indexOf(QStringLiteral("MenuSeparator30"));
  ASSERT_GE(anchor, 0);
  EXPECT_EQ(captions.mid(anchor + 1, 3), (QStringList{"a", "b", "c"}));
  EXPECT_TRUE(Item("MenuSeparator30")->isVisible());
  EXPECT_TRUE(Item("MenuSeparator31")->isVisible());
  EXPECT_TRUE(Item("MenuSeparator32")->isVisible());

  // The Blur group holds its filter; a group without entries is hidden.
  TQDLMenuItem* blur = Item("MenuPluginDefaultMENUPATH_FILTERBLUR");
  ASSERT_NE(blur, nullptr);
  EXPECT_TRUE(blur->isVisible());
  EXPECT_EQ(SubMenuOf(blur)->actions().first()->text(), QStringLiteral("Gaussian Blur..."));
  EXPECT_FALSE(Item("MenuPluginDefaultMENUPATH_FILTERNOISE")->isVisible());
  // The eight groups follow their anchor in the order of their names.
  const qsizetype groups = names.indexOf(QStringLiteral("MenuSeparator31"));
  // The eight group entries after separator 31 must already be in sorted order.
  QStringList groupTexts = captions.mid(groups + 1, 8);
  QStringList sorted = groupTexts;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(groupTexts, sorted);
  EXPECT_EQ(groupTexts.size(), 8);

  // Custom groups: one per path text, sorted; a path in small letters is one of them.
  const qsizetype custom = names.indexOf(QStringLiteral("MenuSeparator32"));
  // Capital M sorts before small m, so My Effects comes first.
  EXPECT_EQ(captions.mid(custom + 1), (QStringList{"My Effects", "menupath_filter"}));
  QMenu* mine = SubMenuOf(Item(("MenuPluginCustom" + PluginNameKey("My Effects")).c_str()));
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->actions().size(), 2);
  // Entries within a group are sorted by caption: Aura comes before Glow, although Glow was added
  // first.
  EXPECT_EQ(mine->actions()[0]->text(), QStringLiteral("Aura"));
  // Entry names are the hash of the plug-in name, the same in every run.
  EXPECT_NE(Item(("MenuPlugin" + PluginNameKey("A")).c_str()), nullptr);
}

TEST_F(MenuBranchesTest, TheLastFilterIsOnlyOneRunFromTheFilterMenu) {
  S.PluginHost->AddFilter("Sharp", "MENUPATH_FILTER", "Sharpen...");
  S.PluginHost->AddFilter("Adj", "MENUPATH_IMAGEADJUSTMENTS", "Levels...");
  Build();
  Open();
  // An image-adjustment filter runs but is not recorded as the last filter.
  Item(("MenuPlugin" + PluginNameKey("Adj")).c_str())->trigger();
  EXPECT_EQ(S.Factory->LastName(), "ApplyFilter");
  EXPECT_EQ(Plugin->LastFilter(), nullptr);

  Item(("MenuPlugin" + PluginNameKey("Sharp")).c_str())->trigger();
  ASSERT_NE(Plugin->LastFilter(), nullptr);
  EXPECT_EQ(Plugin->LastFilter()->Name, "Sharp");
  auto* parameter = S.Factory->Last<TApplyFilterCommandParameter>();
  ASSERT_NE(parameter, nullptr);
  // A run from the menu is not silent and creates an undo step; the repeat through Last Filter
  // below is silent.
  EXPECT_FALSE(parameter->FOptions.Contains(TApplyFilterCommandOption::Silent));
  EXPECT_TRUE(parameter->FOptions.Contains(TApplyFilterCommandOption::CreateUndo));

  Helper->UpdateMenus();
  // The caption is the filter's text without its trailing dots.
  EXPECT_EQ(Item("MenuFilterLastFilter")->text(), QStringLiteral("Sharpen"));
  EXPECT_TRUE(Item("MenuFilterLastFilter")->isEnabled());
  Item("MenuFilterLastFilter")->trigger();
  EXPECT_TRUE(S.Factory->Last<TApplyFilterCommandParameter>()->FOptions.Contains(TApplyFilterCommandOption::Silent));

  // A repeat that fails leaves no last filter.
  S.Factory->Succeed = false;
  Item("MenuFilterLastFilter")->trigger();
  EXPECT_EQ(Plugin->LastFilter(), nullptr);
  Helper->UpdateMenus();
  EXPECT_EQ(Item("MenuFilterLastFilter")->text(), QStringLiteral("Last Filter"));
  EXPECT_FALSE(Item("MenuFilterLastFilter")->isEnabled());
}

TEST_F(MenuBranchesTest, FilterEntriesFollowTheLayerAndItsColourModes) {
  S.PluginHost->AddFilter("Any", "MENUPATH_FILTER", "Any");
  // One filter for any mode, one only for the impasto mode and one only for plain RGBA8.
  S.PluginHost->AddFilter("Relief", "MENUPATH_FILTER", "Relief", {TPluginColorMode::RGBAImpasto8});
  S.PluginHost->AddFilter("Flat", "MENUPATH_FILTER", "Flat", {TPluginColorMode::RGBA8});
  Build();
  TDocumentData* doc = Open();
  // With impasto on the active layer the impasto-only filter is enabled and the plain RGBA8 one is
  // not.
  doc->Layer()->Active()->AddImpasto();
  Helper->UpdateMenus();
  const auto entry = [&](const char* Name) { return Item(("MenuPlugin" + PluginNameKey(Name)).c_str()); };
  EXPECT_TRUE(entry("Any")->isEnabled());
  EXPECT_TRUE(entry("Relief")->isEnabled());
  EXPECT_FALSE(entry("Flat")->isEnabled());

  // After a group is added, every filter is expected to be disabled, whatever its modes.
  doc->Layer()->NewGroup("Group", TLayerColor::Default(), false, -1);
  Helper->UpdateMenus();
  EXPECT_FALSE(entry("Any")->isEnabled());
  EXPECT_FALSE(entry("Relief")->isEnabled());

  // A blocked main menu keeps the entries disabled even with layer 0 active again.
  S.Interaction->Block(TInteraction::MainMenu);
  doc->Layer()->SetActiveIndex(0);
  Helper->UpdateMenus();
  EXPECT_FALSE(entry("Any")->isEnabled());
}

TEST_F(MenuBranchesTest, UndoAndRedoNameTheirSteps) {
  Build();
  TDocumentData* doc = Open();
  ASSERT_NE(doc->History(), nullptr);
  doc->History()->Start("New");
  doc->History()->BeginAdd("Brush Stroke", THistoryEntryKind::BrushTool);
  // Two steps after the start, so Undo names the last one and Redo has nothing to name.
  doc->History()->BeginAdd("Fill", THistoryEntryKind::Default);
  Helper->UpdateMenus();
  EXPECT_EQ(Item("MenuEditUndo")->text(), QStringLiteral("Undo: Fill"));
  EXPECT_EQ(Item("MenuEditRedo")->text(), QStringLiteral("Redo"));
  THistoryItemRestoreOptions options;
  // One step back moves Fill over to Redo.
  doc->History()->StepBack(options);
  Helper->UpdateMenus();
  EXPECT_EQ(Item("MenuEditUndo")->text(), QStringLiteral("Undo: Brush Stroke"));
  EXPECT_EQ(Item("MenuEditRedo")->text(), QStringLiteral("Redo: Fill"));
  // A blocked main menu drops the step names from both entries.
  S.Interaction->Block(TInteraction::MainMenu);
  Helper->UpdateMenus();
  EXPECT_EQ(Item("MenuEditUndo")->text(), QStringLiteral("Undo"));
  EXPECT_EQ(Item("MenuEditRedo")->text(), QStringLiteral("Redo"));
}

TEST_F(MenuBranchesTest, TextsAndCheckMarksFollowTheDocument) {
  Build();
  Helper->UpdateMenus();
  EXPECT_FALSE(Item("MenuDocumentMode8Bits")->isChecked());
  EXPECT_FALSE(Item("MenuViewSnap")->isChecked());
  EXPECT_EQ(Item("MenuViewShowHideGuides")->text(), QStringLiteral("Show Guides"));

  TDocumentData* doc = Open();
  // Snapping on, one horizontal guide, grid and guides shown, guides locked.
  S.Preferences->SetValue(TPreferencesEntry::SnapToBounds, TValue(true));
  doc->Data()->Guides()->Add(TTesselGuideOrientation::Horizontal, 10);
  doc->Grid()->SetGuidesVisible(true);
  doc->Grid()->SetGridVisible(true);
  doc->Grid()->SetGuidesLocked(true);
  Helper->UpdateMenus();
  EXPECT_TRUE(Item("MenuDocumentMode8Bits")->isChecked());
  EXPECT_FALSE(Item("MenuDocumentMode16Bits")->isChecked());
  EXPECT_TRUE(Item("MenuViewSnap")->isChecked());
  EXPECT_TRUE(Item("MenuViewLockGuides")->isChecked());
  EXPECT_EQ(Item("MenuViewShowHideGrid")->text(), QStringLiteral("Hide Grid"));
  EXPECT_EQ(Item("MenuViewShowHideGuides")->text(), QStringLiteral("Hide Guides"));
  // The document has no impasto, so the impasto toggle still offers Show.
  EXPECT_EQ(Item("MenuViewShowHideImpasto")->text(), QStringLiteral("Show Impasto"));
  EXPECT_EQ(Item("LayerNewFromBackground")->text(), QStringLiteral("Background from Layer"));
  EXPECT_EQ(Item("MenuLayerMergeDown")->text(), QStringLiteral("Merge Down"));

  // With a group added, the merge and background entries switch to their other texts.
  doc->Layer()->NewGroup("Group", TLayerColor::Default(), false, -1);
  Helper->UpdateMenus();
  EXPECT_EQ(Item("MenuLayerMergeDown")->text(), QStringLiteral("Merge Layer Group"));
  EXPECT_EQ(Item("LayerNewFromBackground")->text(), QStringLiteral("Layer from Background..."));
}

TEST_F(MenuBranchesTest, WindowMenuListsDocumentsPalettesAndLayouts) {
  // Two default palettes with only Layers visible, and one saved layout, all in place before
  // Build.
  Palettes->List = {std::make_shared<TFakePalette>("Layers", TPaletteKind::Default),
                    std::make_shared<TFakePalette>("Colors", TPaletteKind::Default)};
  Palettes->Visible = {"Layers"};
  S.Layouts->AddItem("Painting", {{"k", "v"}});
  Build();
  QMenu* window = Menu("MenuWindow");

  // No document: the documents' separator is hidden and no arrangement can be chosen.
  Helper->UpdateMenus();
  EXPECT_FALSE(Item("MenuSeparator39")->isVisible());
  for (const char* name :
       {"MenuWindow2UpHorizontal", "MenuWindow2UpVertical", "MenuWindow4Up", "MenuWindowConsolidateAll"})
    EXPECT_FALSE(Item(name)->isEnabled()) << name;

  // Palettes follow their anchor; a hidden one reads "Show", a shown one "Hide".
  EXPECT_EQ(NamesFrom(window, QStringLiteral("MenuSeparator38")).mid(1, 2),
            (QStringList{"MenuWindowPaletteLayers", "MenuWindowPaletteColors"}));
  EXPECT_EQ(Item("MenuWindowPaletteLayers")->text(), QStringLiteral("Hide Layers"));
  EXPECT_EQ(Item("MenuWindowPaletteColors")->text(), QStringLiteral("Show Colors"));
  EXPECT_EQ(Item("MenuWindowPaletteColors")->ShortCutMode(), TShortCutMode::Dynamic);
  // Triggering the entry toggles visibility, but the text only changes on the next UpdateMenus.
  Item("MenuWindowPaletteColors")->trigger();
  Helper->UpdateMenus();
  EXPECT_EQ(Item("MenuWindowPaletteColors")->text(), QStringLiteral("Hide Colors"));

  // Two documents: entries named after their files, the active one checked.
  Open("/pics/first.vld");
  Open("/pics/second.png");
  // With two frames, the test expects the 2-up arrangements enabled and 4-up disabled.
  Area->Frames = 2;
  // The assertions here and after CloseAll show the rebuild has already run when Send returns.
  S.Messenger->Send<TDocumentsCountChangedMessage>(this);
  Helper->UpdateMenus();
  EXPECT_TRUE(Item("MenuSeparator39")->isVisible());
  const QStringList tail = NamesFrom(window, QStringLiteral("MenuSeparator39"));
  EXPECT_EQ(tail, (QStringList{"MenuSeparator39", "MenuWindowDocument0", "MenuWindowDocument1"}));
  EXPECT_EQ(Item("MenuWindowDocument0")->text(), QStringLiteral("first.vld"));
  EXPECT_FALSE(Item("MenuWindowDocument0")->isChecked());
  // The document opened second is the active one, so entry 1 is checked.
  EXPECT_TRUE(Item("MenuWindowDocument1")->isChecked());
  EXPECT_TRUE(Item("MenuWindow2UpHorizontal")->isEnabled());
  EXPECT_TRUE(Item("MenuWindow2UpVertical")->isEnabled());
  EXPECT_FALSE(Item("MenuWindow4Up")->isEnabled());
  EXPECT_FALSE(Item("MenuWindowConsolidateAll")->isEnabled()) << "already the arrangement";
  Item("MenuWindowDocument0")->trigger();
  // Clicking entry 0 activates the first document, whose id is 1.
  EXPECT_EQ(S.Documents->GetActive()->ID(), 1);
  Item("MenuWindow2UpVertical")->trigger();
  EXPECT_EQ(Area->Arrangement, TQDLDocumentAreaArrangement::TwoTilesVert);

  // Closing the last document removes the entries and hides the separator.
  S.Documents->CloseAll();
  S.Messenger->Send<TDocumentsCountChangedMessage>(this);
  EXPECT_TRUE(ItemsWithPrefix(window, QStringLiteral("MenuWindowDocument")).isEmpty());
  EXPECT_FALSE(Item("MenuSeparator39")->isVisible());

  // Layouts: named from the hash of the layout's name; a new one appears at once.
  const QString painting =
      QStringLiteral("MenuWindowPalettesLayout%1").arg(SuperFastHash(std::u16string_view(u"Painting")));
  ASSERT_NE(Item(painting.toLatin1().constData()), nullptr);
  S.Layouts->AddItem("Sketching", {{"k", "v"}});
  S.Messenger->Send<TPalettesLayoutLibraryChangedMessage>(this);
  // Layout entries live in the Arrange Palettes submenu, and the library message alone adds the
  // new one.
  EXPECT_EQ(ItemsWithPrefix(Menu("MenuWindowArrangePalettes"), QStringLiteral("MenuWindowPalettesLayout")).size(), 2);
  Helper->UpdateMenus();
  EXPECT_EQ(Item(painting.toLatin1().constData())->text(), QStringLiteral("Painting"));
  Item(painting.toLatin1().constData())->trigger();
  ASSERT_EQ(Palettes->Loaded.size(), 1u);
  // LoadFrom is expected to receive values that name the layout under the key Layout.
  EXPECT_EQ(Palettes->Loaded[0].at("Layout"), "Painting");
}

TEST_F(MenuBranchesTest, ACustomPaletteRebuildKeepsTheDefaultEntries) {
  // One default palette is built first; a custom palette is then added and announced.
  Palettes->List = {std::make_shared<TFakePalette>("Layers", TPaletteKind::Default)};
  Build();
  TQDLMenuItem* layers = Item("MenuWindowPaletteLayers");
  ASSERT_NE(layers, nullptr);
  Palettes->List.push_back(std::make_shared<TFakePalette>("Mine", TPaletteKind::Custom));
  S.Messenger->Send<TPaletteCountChangedMessage>(this);
  // Pointer equality shows the default entry was kept, not recreated, by the custom rebuild.
  EXPECT_EQ(Item("MenuWindowPaletteLayers"), layers);
  ASSERT_NE(Item("MenuWindowPaletteMine"), nullptr);
  EXPECT_EQ(Item("MenuWindowPaletteMine")->ShortCutMode(), TShortCutMode::Static);
  // The custom entry is placed right after the kept default entry.
  EXPECT_EQ(NamesFrom(Menu("MenuWindow"), QStringLiteral("MenuSeparator38")).mid(1, 2),
            (QStringList{"MenuWindowPaletteLayers", "MenuWindowPaletteMine"}));
}

}  // namespace
}  // namespace velvorin
