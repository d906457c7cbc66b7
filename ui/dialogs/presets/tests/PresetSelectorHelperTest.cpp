// The preset boxes' shared helper: styles and sizes per kind through the session, and
// the kinds' context menus run against real libraries.
#include <gtest/gtest.h>

#include <QApplication>

#include "commands/interfaces/Command.h"
#include "platform/ui/tests/TestApplication.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/Presets.h"
#include "presets/transfer/tests/TransferTestSupport.h"
#include "ui/dialogs/presets/tests/PresetScene.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/dialogs/interfaces/PresetImport.h"
#include "ui/dialogs/presets/BrushesHelper.h"
#include "ui/dialogs/presets/ItemHelpers.h"
#include "ui/dialogs/presets/PresetSelectorHelper.h"
#include "ui/dialogs/presets/tests/PresetHelperFakes.h"

namespace velvorin::transfer_testing {
namespace {

using TSel = TPresetManagerSelector;
using V = TQDLPresetViewStyle;

TEST(PresetSelectorHelperSessionTest, StylesAndSizesPerKind) {
  // An empty services function is enough here, because this test opens no menu.
  TPresetManagerSelectorHelper helper(std::function<TPresetMenuServices()>{});
  // A first run.
  EXPECT_EQ(helper.GetSize(TSel::Paper), (TPresetSelectorSize{255, 226}));
  EXPECT_EQ(helper.GetStyle(TSel::Paper), V::List);
  EXPECT_EQ(helper.GetStyle(TSel::Variant), V::Detailed);
  EXPECT_EQ(helper.GetMinSize(TSel::Category), (TSize{340, 156}));

  helper.SetSize(TSel::Paper, {100, 100});
  // Worked numbers: 100x100 is asked, 240x200 is read back as the paper minimum, yet the session
  // below stores 100 as it was set.
  EXPECT_EQ(helper.GetSize(TSel::Paper), (TPresetSelectorSize{240, 200}));  // never below the minimum
  helper.SetStyle(TSel::Gradient, V::Detailed);
  // Likewise the saved gradient style below is still "Detailed" even though reading it back gives
  // List.
  EXPECT_EQ(helper.GetStyle(TSel::Gradient), V::List);  // stroke thumbnails only for variants

  TSessionValues values;
  helper.SaveSession(&values);
  EXPECT_EQ(values["PresetSelector.PaperViewWidth"], "100");  // stored as set
  EXPECT_EQ(values["PresetSelector.PaperViewHeight"], "100");
  EXPECT_EQ(values["PresetSelector.GradientViewStyle"], "Detailed");
  // The variant style is saved at its default, while no variant width key is written at all.
  EXPECT_EQ(values["PresetSelector.VariantViewStyle"], "Detailed");
  EXPECT_EQ(values.count("PresetSelector.VariantViewWidth"), 0u);

  // A second helper loads the edited values, to show how bad or extra entries are handled.
  TPresetManagerSelectorHelper next(std::function<TPresetMenuServices()>{});
  values["PresetSelector.CategoryViewWidth"] = "abc";  // keeps the width
  values["PresetSelector.CategoryViewHeight"] = "500";
  values["PresetSelector.CapturedViewStyle"] = "icons";  // names match without regard to case
  // An unknown style name falls back to List.
  values["PresetSelector.ImagestampViewStyle"] = "Huge";
  // Written to test the variant size: 999 does not take effect and the variant size stays 220x200.
  values["PresetSelector.VariantViewWidth"] = "999";
  next.LoadSession(&values);
  // Width "abc" is rejected, so the width stays the default 450 while the height 500 is taken.
  EXPECT_EQ(next.GetSize(TSel::Category), (TPresetSelectorSize{450, 500}));
  // The stored 100x100 paper size is again clamped to the 240x200 minimum when read.
  EXPECT_EQ(next.GetSize(TSel::Paper), (TPresetSelectorSize{240, 200}));
  EXPECT_EQ(next.GetStyle(TSel::Captured), V::Icons);
  EXPECT_EQ(next.GetStyle(TSel::Imagestamp), V::List);
  EXPECT_EQ(next.GetSize(TSel::Variant), (TPresetSelectorSize{220, 200}));
  // A null store is accepted and reported as a success.
  EXPECT_TRUE(next.LoadSession(nullptr));
}

// Adds buttons to no palette: records which kind was asked for.
class TRecordingCustomPalettes : public IManageCustomPalettesHelper {
 public:
  // Every palette call fails except AddCommand with an action, which records that action and
  // reports success.
  bool NewPalette() override { return false; }
  bool RenamePalette(ICustomPalette&) override { return false; }
  bool DeletePalette(ICustomPalette&) override { return false; }
  bool AddCommand(ICustomPalette&) override { return false; }
  bool AddCommand(TCustomPaletteAction Action) override {
    Actions.push_back(Action);
    return true;
  }
  bool RemoveCommand(ICustomPalette&) override { return false; }
  std::vector<TCustomPaletteAction> Actions;
};

// Counts calls to the bulk import and records each export as (kind, id); importing a single file
// does nothing.
class TRecordingImportExport : public IPresetManagerImportExportHelper {
 public:
  void ImportPresets() override { ++Imports; }
  void ImportPreset(const std::string&) override {}
  void ExportPreset(TPresetsExporterPreset Preset, const TGUID& Value) override { Exports.emplace_back(Preset, Value); }
  int Imports = 0;
  std::vector<std::pair<TPresetsExporterPreset, TGUID>> Exports;
};

// Capture is offered when the test says so.
class TCapturableGradients : public TPresetManagerGradientHelper {
 public:
  using TPresetManagerGradientHelper::TPresetManagerGradientHelper;
  // Capture is offered only while the test sets Capturable, which starts false.
  bool CanCapture() override { return Capturable; }
  bool Capturable = false;
};

// Fixture with real kind helpers over scripted dialogs and recording fakes; the selector helper
// receives its services through a lambda capturing this, and ToolInUse reads ToolBusy whenever it
// is called, so a test can flip it after the menus exist.
class PresetMenuTest : public PresetSceneTest {
 protected:
  void SetUp() override {
    PresetSceneTest::SetUp();
    Services.Presets = Facade;
    Services.Commands = Commands;
    Services.ImportExport = ImportExport;
    Services.CustomPalettes = Palettes;
    Services.Brushes = std::make_shared<TPresetManagerBrushesHelper>(Brushes, Dialogs, PresetDialogs, Localization);
    Services.Captured = std::make_shared<TPresetManagerCapturedHelper>(Captured, Dialogs, PresetDialogs, Localization,
                                                                       nullptr, Commands, Brushes);
    Services.Paper = std::make_shared<TPresetManagerPaperHelper>(Paper, Dialogs, Localization, nullptr, Commands);
    Services.Imagestamp = std::make_shared<TPresetManagerImagestampHelper>(Imagestamp, Dialogs, PresetDialogs,
                                                                           Localization, nullptr, Commands);
    Gradients = std::make_shared<TCapturableGradients>(Gradient, Dialogs, Localization, nullptr, Commands, nullptr,
                                                       nullptr);
    Services.Gradient = Gradients;
    Services.CustomShape = std::make_shared<TPresetManagerCustomShapeHelper>(CustomShape, Dialogs, Localization);
    Services.ToolInUse = [this] { return ToolBusy; };
    // Created last, once every service field is filled.
    Helper = std::make_unique<TPresetManagerSelectorHelper>([this] { return Services; });
  }
  void TearDown() override {
    // The helper and its menus are destroyed before the base TearDown runs.
    Helper.reset();
    TransferTest::TearDown();
  }

  // Adds one paper per name from a shared 16x16 gray tip; unlike the frame tests, the ids are not
  // needed here.
  void AddPapers(std::initializer_list<const char*> Names) {
    TPaintCoreBuffer tip = testing::GrayImage(16, 16, 3);
    TPaintCoreBufferHolder holder(tip);
    for (const char* name : Names) Paper->AddItem(CreateId(), name, tip);
  }
  // Writes one variant XML per name into a category folder; LoadBrushes must run before the
  // library sees them.
  void AddBrushes(const char* Category, std::initializer_list<const char*> Variants) {
    const fs::path folder = BrushesFolder() / Category;
    fs::create_directories(folder);
    for (const char* name : Variants)
      TBrushVariantXMLWriter((folder / (std::string(name) + ".xml")).string())
          .WriteFile(CreateId(), name, DefaultBrushVariantInput(), DefaultBrushVariantPresets(), DefaultBrushSettings());
  }
  // Paper names in library order, for comparing the whole library at once.
  std::vector<std::string> PaperNames() {
    std::vector<std::string> names;
    for (const auto& item : Paper->Items()) names.push_back(item->GetName());
    return names;
  }
  // Fetches a kind's menu, records a failure when there is none, and refreshes its items so
  // enabled and checked states reflect the current libraries.
  TPresetManagerBasePopupMenu& Menu(TSel Selector) {
    TPresetManagerBasePopupMenu* menu = Helper->PopupMenu(Selector);
    EXPECT_NE(menu, nullptr);
    menu->UpdateItems();
    return *menu;
  }
  // A missing key records a failure and counts as disabled.
  static bool Enabled(TPresetManagerBasePopupMenu& M, const char* Key) {
    TQDLMenuItem* item = M.Item(Key);
    EXPECT_NE(item, nullptr) << Key;
    return item && item->isEnabled();
  }
  // Stops the test when the key is missing, otherwise triggers the item as a click would.
  static void Click(TPresetManagerBasePopupMenu& M, const char* Key) {
    ASSERT_NE(M.Item(Key), nullptr) << Key;
    M.Item(Key)->trigger();
  }

  TPresetMenuServices Services;
  std::shared_ptr<TScriptedDialogs> Dialogs = std::make_shared<TScriptedDialogs>();
  std::shared_ptr<TScriptedPresetDialogs> PresetDialogs = std::make_shared<TScriptedPresetDialogs>();
  std::shared_ptr<TRecordingCommandFactory> Commands = std::make_shared<TRecordingCommandFactory>();
  std::shared_ptr<TRecordingImportExport> ImportExport = std::make_shared<TRecordingImportExport>();
  std::shared_ptr<TRecordingCustomPalettes> Palettes = std::make_shared<TRecordingCustomPalettes>();
  std::shared_ptr<TCapturableGradients> Gradients;
  std::unique_ptr<TPresetManagerSelectorHelper> Helper;
  bool ToolBusy = false;
};

TEST_F(PresetMenuTest, EachKindHasItsItems) {
  // The category kind has no menu of its own; its view styles live in the brush menu.
  EXPECT_EQ(Helper->PopupMenu(TSel::Category), nullptr);
  const std::vector<std::string>& shape = Menu(TSel::CustomShape).Keys();
  // No key of the shape menu contains any of these words.
  for (const char* absent : {"Capture", "Edit", "Save", "AsCommand", "Export"})
    for (const std::string& key : shape) EXPECT_EQ(key.find(absent), std::string::npos) << key;
  const auto& paper = Menu(TSel::Paper).Keys();
  // The item at index 2 differs by kind: save for papers, generate for captured, a separator for
  // imagestamps.
  EXPECT_EQ(paper[2], "MenuPaperSave");
  EXPECT_EQ(Menu(TSel::Captured).Keys()[2], "MenuCapturedGenerate");
  EXPECT_EQ(Menu(TSel::Imagestamp).Keys()[2], "MenuImagestampSeparator1");
  // The brush menu keeps its view styles in two submenus.
  TPresetManagerBasePopupMenu& brush = Menu(TSel::Variant);
  ASSERT_NE(brush.Item("MenuBrushVariantView")->menu(), nullptr);
  // The variant view offers three styles and the category view two, matching that only variants
  // keep Detailed.
  EXPECT_EQ(brush.Item("MenuBrushVariantView")->menu()->actions().size(), 3);
  EXPECT_EQ(brush.Item("MenuBrushCategoryView")->menu()->actions().size(), 2);
  EXPECT_EQ(brush.Item("MenuBrushExport")->text(), QStringLiteral("Export Brush..."));
}

TEST_F(PresetMenuTest, AToolInUseDisablesEverything) {
  AddPapers({"Rough", "Smooth"});
  Paper->SetActiveItem(Paper->Items()[1]->Id());
  TPresetManagerBasePopupMenu& menu = Menu(TSel::Paper);
  EXPECT_TRUE(Enabled(menu, "MenuPaperRename"));
  // After ToolBusy is flipped and the items are refreshed, every item that is not a separator is
  // disabled.
  ToolBusy = true;
  menu.UpdateItems();
  for (const std::string& key : menu.Keys())
    if (!menu.Item(key)->isSeparator()) EXPECT_FALSE(menu.Item(key)->isEnabled()) << key;
  // Nor does the box's menu button open anything then.
  QWidget owner;
  // With a tool in use, asking to show the menu opens no popup at all.
  Helper->ShowPopupMenu(&owner, TSel::Paper);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(PresetMenuTest, ExactlyOneStyleIsChecked) {
  // Returns the given keys that are checked, in the given order; comparing with a one-element list
  // proves exactly one is checked.
  const auto checked = [](TPresetManagerBasePopupMenu& M, std::initializer_list<const char*> Keys) {
    std::vector<std::string> on;
    for (const char* key : Keys)
      if (M.Item(key)->isChecked()) on.push_back(key);
    return on;
  };
  TPresetManagerBasePopupMenu& gradient = Menu(TSel::Gradient);
  EXPECT_EQ(checked(gradient, {"MenuGradientListStyle", "MenuGradientIconStyle"}),
            std::vector<std::string>{"MenuGradientListStyle"});
  // The style chosen in the menu reaches the box that opened it and the helper.
  TQDLPresetComboBox box;
  // The box is attached as the menu's popup component so that a click on a style item reaches it.
  gradient.SetPopupComponent(&box);
  Click(gradient, "MenuGradientIconStyle");
  EXPECT_EQ(box.Style(), V::Icons);
  EXPECT_EQ(Helper->GetStyle(TSel::Gradient), V::Icons);
  gradient.UpdateItems();
  EXPECT_EQ(checked(gradient, {"MenuGradientListStyle", "MenuGradientIconStyle"}),
            std::vector<std::string>{"MenuGradientIconStyle"});

  TPresetManagerBasePopupMenu& brush = Menu(TSel::Variant);
  const std::initializer_list<const char*> variantKeys = {"MenuBrushVariantListStyle", "MenuBrushVariantIconStyle",
                                                          "MenuBrushVariantDetailedStyle"};
  // The variant view starts checked on Detailed, its default.
  EXPECT_EQ(checked(brush, variantKeys), std::vector<std::string>{"MenuBrushVariantDetailedStyle"});
  Click(brush, "MenuBrushVariantListStyle");
  brush.UpdateItems();
  // After the list click only the list style is checked, and the category styles still sit on
  // their default List.
  EXPECT_EQ(checked(brush, variantKeys), std::vector<std::string>{"MenuBrushVariantListStyle"});
  EXPECT_EQ(checked(brush, {"MenuBrushCategoryListStyle", "MenuBrushCategoryIconStyle"}),
            std::vector<std::string>{"MenuBrushCategoryListStyle"});
}

// The scripted names answer the two rename prompts in turn: "Rough" is already taken, so the first
// prompt only warns, and "Canvas" then renames the active "Smooth".
TEST_F(PresetMenuTest, RenameWarnsOfATakenName) {
  AddPapers({"Rough", "Smooth"});
  Paper->SetActiveItem(Paper->Items()[1]->Id());
  Dialogs->Names = {"Rough", "Canvas"};
  Click(Menu(TSel::Paper), "MenuPaperRename");
  EXPECT_EQ(PaperNames(), (std::vector<std::string>{"Rough", "Smooth"}));
  EXPECT_EQ(Dialogs->Warnings,
            std::vector<std::string>{"That paper already exists. Please choose a different name for this paper."});
  Click(Menu(TSel::Paper), "MenuPaperRename");
  EXPECT_EQ(PaperNames(), (std::vector<std::string>{"Rough", "Canvas"}));
  EXPECT_EQ(Dialogs->Captions, (std::vector<std::string>{"Rename paper", "Rename paper"}));
}

TEST_F(PresetMenuTest, DeleteAsksAndKeepsTheLastItem) {
  AddPapers({"Rough", "Smooth"});
  Paper->SetActiveItem(Paper->Items()[0]->Id());
  // With the answer No nothing is deleted; the question still names the active paper.
  Dialogs->Answer = mrNo;
  Click(Menu(TSel::Paper), "MenuPaperDelete");
  EXPECT_EQ(PaperNames().size(), 2u);
  EXPECT_EQ(Dialogs->Questions.back(), "Delete the paper \"Rough\"?");
  Dialogs->Answer = mrYes;
  Click(Menu(TSel::Paper), "MenuPaperDelete");
  EXPECT_EQ(PaperNames(), std::vector<std::string>{"Smooth"});
  Paper->SetActiveItem(Paper->Items()[0]->Id());
  // With one paper left, Delete is disabled while Rename stays enabled.
  EXPECT_FALSE(Enabled(Menu(TSel::Paper), "MenuPaperDelete"));  // the only paper left
  EXPECT_TRUE(Enabled(Menu(TSel::Paper), "MenuPaperRename"));
}

// The copy is appended after the original and becomes the active paper.
TEST_F(PresetMenuTest, SavePaperMakesANamedCopy) {
  AddPapers({"Rough"});
  Paper->SetActiveItem(Paper->Items()[0]->Id());
  Dialogs->Names = {"Rough copy"};
  Click(Menu(TSel::Paper), "MenuPaperSave");
  EXPECT_EQ(PaperNames(), (std::vector<std::string>{"Rough", "Rough copy"}));
  EXPECT_EQ(Paper->GetActiveItem(), Paper->Items()[1]->Id());
}

TEST_F(PresetMenuTest, BrushItemsFollowTheLibrary) {
  AddBrushes("Mine", {"Pencil"});
  Brushes->LoadBrushes(BrushesFolder().string());
  TPresetManagerBasePopupMenu& menu = Menu(TSel::Variant);
  // One category with one variant: nothing to delete.
  EXPECT_FALSE(Enabled(menu, "MenuBrushDeleteCategory"));
  EXPECT_FALSE(Enabled(menu, "MenuBrushDeleteVariant"));
  EXPECT_TRUE(Enabled(menu, "MenuBrushRenameVariant"));
  EXPECT_TRUE(Enabled(menu, "MenuBrushSetDefaultVariant"));
  // Saved as a new variant in the same category, which becomes active.
  PresetDialogs->BrushName = "Pencil soft";
  PresetDialogs->Category = Brushes->GetActiveCategory();
  Click(menu, "MenuBrushSaveVariant");
  const auto category = Brushes->GetCategory(Brushes->GetActiveCategory());
  ASSERT_NE(category, nullptr);
  ASSERT_EQ(category->Variants().size(), 2u);
  EXPECT_EQ(Brushes->GetVariant(Brushes->GetActiveVariant())->GetName(), "Pencil soft");
  // Variant names are unique in the library whatever their letter case.
  Dialogs->Names = {"PENCIL"};
  Click(menu, "MenuBrushRenameVariant");
  EXPECT_EQ(Brushes->GetVariant(Brushes->GetActiveVariant())->GetName(), "Pencil soft");
  EXPECT_EQ(Dialogs->Warnings.back(), "That variant already exists. Please choose a different name for this variant.");
  menu.UpdateItems();
  // With two variants, delete is now enabled and removes the active "Pencil soft", leaving one.
  EXPECT_TRUE(Enabled(menu, "MenuBrushDeleteVariant"));
  Click(menu, "MenuBrushDeleteVariant");
  EXPECT_EQ(category->Variants().size(), 1u);
  EXPECT_EQ(Dialogs->Questions.back(), "Delete the variant \"Pencil soft\"?");
}

TEST_F(PresetMenuTest, CaptureAsksANameAndRunsTheCommand) {
  // Capture stays disabled while CanCapture returns false.
  EXPECT_FALSE(Enabled(Menu(TSel::Gradient), "MenuGradientCapture"));  // no selection on a pixel layer
  Gradients->Capturable = true;
  EXPECT_TRUE(Enabled(Menu(TSel::Gradient), "MenuGradientCapture"));
  Dialogs->Names = {"Dusk"};
  Click(Menu(TSel::Gradient), "MenuGradientCapture");
  Click(Menu(TSel::Paper), "MenuPaperCapture");  // cancelled: no command
  Click(Menu(TSel::Gradient), "MenuGradientManager");
  // Only the gradient capture and the manager item reach the command factory, in click order; the
  // paper capture adds nothing.
  EXPECT_EQ(Commands->Names, (std::vector<std::string>{"CaptureGradient", "ShowPresetManager"}));
}

// Each kind's "as Command" item asks the custom palettes for a button selecting its
// active preset; the double-clicked preview of a box does the same.
TEST_F(PresetMenuTest, AsCommandAddsAPaletteButtonOfTheKind) {
  // The rows are in the same order as the actions expected below, so each click maps to one entry.
  const std::pair<TSel, const char*> rows[] = {{TSel::Captured, "MenuCapturedAsCommand"},
                                               {TSel::Paper, "MenuPaperAsCommand"},
                                               {TSel::Imagestamp, "MenuImagestampAsCommand"},
                                               {TSel::Gradient, "MenuGradientAsCommand"},
                                               {TSel::Variant, "MenuBrushVariantAsCommand"}};
  for (const auto& [selector, key] : rows) {
    EXPECT_TRUE(Enabled(Menu(selector), key));
    Click(Menu(selector), key);
  }
  EXPECT_EQ(Palettes->Actions,
            (std::vector<TCustomPaletteAction>{TCustomPaletteAction::SelectCaptured, TCustomPaletteAction::SelectPaper,
                                               TCustomPaletteAction::SelectImagestamp,
                                               TCustomPaletteAction::SelectGradient,
                                               TCustomPaletteAction::SelectBrush}));
  EXPECT_EQ(Menu(TSel::Captured).Item("MenuCapturedAsCommand")->text(), QStringLiteral("Captured as Command..."));
  // Calling AsCommand directly, as a double-click on a box preview does, adds a sixth action for
  // Paper; the shape and the busy gradient add none.
  Helper->AsCommand(TSel::Paper);
  Helper->AsCommand(TSel::CustomShape);  // shapes have no palette button
  ToolBusy = true;
  Helper->AsCommand(TSel::Gradient);  // nothing while a tool paints
  EXPECT_EQ(Palettes->Actions.size(), 6u);
  EXPECT_EQ(Palettes->Actions.back(), TCustomPaletteAction::SelectPaper);
}

// Export hands over the Paper kind with the active id, that of "Smooth"; import runs the bulk
// import once and adds no export.
TEST_F(PresetMenuTest, ExportHandsTheActivePresetToTheExporter) {
  AddPapers({"Rough", "Smooth"});
  Paper->SetActiveItem(Paper->Items()[1]->Id());
  Click(Menu(TSel::Paper), "MenuPaperExport");
  Click(Menu(TSel::Paper), "MenuPaperImport");
  ASSERT_EQ(ImportExport->Exports.size(), 1u);
  EXPECT_EQ(ImportExport->Exports[0].first, TPresetsExporterPreset::Paper);
  EXPECT_EQ(ImportExport->Exports[0].second, Paper->Items()[1]->Id());
  EXPECT_EQ(ImportExport->Imports, 1);
}

}  // namespace
}  // namespace velvorin::transfer_testing
