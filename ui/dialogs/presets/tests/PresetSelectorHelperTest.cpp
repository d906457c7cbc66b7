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
#include "ui/controls/PresetComboBox.h"
#include "ui/dialogs/presets/PresetSelectorHelper.h"

namespace velvorin::transfer_testing {
namespace {

using TSel = TPresetManagerSelector;
using V = TQDLPresetViewStyle;

TEST(PresetSelectorHelperSessionTest, StylesAndSizesPerKind) {
  TPresetManagerSelectorHelper helper(std::function<TPresetMenuServices()>{});
  // A first run.
  EXPECT_EQ(helper.GetSize(TSel::Paper), (TPresetSelectorSize{255, 226}));
  EXPECT_EQ(helper.GetStyle(TSel::Paper), V::List);
  EXPECT_EQ(helper.GetStyle(TSel::Variant), V::Detailed);
  EXPECT_EQ(helper.GetMinSize(TSel::Category), (TSize{340, 156}));

  helper.SetSize(TSel::Paper, {100, 100});
  EXPECT_EQ(helper.GetSize(TSel::Paper), (TPresetSelectorSize{240, 200}));  // never below the minimum
  helper.SetStyle(TSel::Gradient, V::Detailed);
  EXPECT_EQ(helper.GetStyle(TSel::Gradient), V::List);  // stroke thumbnails only for variants

  TSessionValues values;
  helper.SaveSession(&values);
  EXPECT_EQ(values["PresetSelector.PaperViewWidth"], "100");  // stored as set
  EXPECT_EQ(values["PresetSelector.PaperViewHeight"], "100");
  EXPECT_EQ(values["PresetSelector.GradientViewStyle"], "Detailed");
  EXPECT_EQ(values["PresetSelector.VariantViewStyle"], "Detailed");
  EXPECT_EQ(values.count("PresetSelector.VariantViewWidth"), 0u);

  TPresetManagerSelectorHelper next(std::function<TPresetMenuServices()>{});
  values["PresetSelector.CategoryViewWidth"] = "abc";  // keeps the width
  values["PresetSelector.CategoryViewHeight"] = "500";
  values["PresetSelector.CapturedViewStyle"] = "icons";  // names match without regard to case
  values["PresetSelector.ImagestampViewStyle"] = "Huge";
  values["PresetSelector.VariantViewWidth"] = "999";
  next.LoadSession(&values);
  EXPECT_EQ(next.GetSize(TSel::Category), (TPresetSelectorSize{450, 500}));
  EXPECT_EQ(next.GetSize(TSel::Paper), (TPresetSelectorSize{240, 200}));
  EXPECT_EQ(next.GetStyle(TSel::Captured), V::Icons);
  EXPECT_EQ(next.GetStyle(TSel::Imagestamp), V::List);
  EXPECT_EQ(next.GetSize(TSel::Variant), (TPresetSelectorSize{220, 200}));
  EXPECT_TRUE(next.LoadSession(nullptr));
}

class PresetMenuTest : public TransferTest {
 protected:
  void SetUp() override {
    testing::TestApplication();
    TransferTest::SetUp();
    Facade = std::make_shared<TPresets>(nullptr, Brushes, Captured, Paper, Imagestamp, Gradient, nullptr, nullptr,
                                        CustomShape);
    Services.Presets = Facade;
    Services.Model = std::make_shared<TPresetManagerModel>(Facade, Importer, Exporter, Localization);
    Services.Questions.AskName = [this](const std::string& Caption, std::string& Value) {
      Asked.push_back(Caption);
      if (Answers.empty()) return false;
      Value = Answers.front();
      Answers.erase(Answers.begin());
      return true;
    };
    Services.Questions.Tell = [this](const std::string& Text) { Told.push_back(Text); };
    Services.Confirm = [this](const std::string& Text) {
      Told.push_back(Text);
      return ConfirmAnswer;
    };
    Services.ToolInUse = [this] { return ToolBusy; };
    Helper = std::make_unique<TPresetManagerSelectorHelper>([this] { return Services; });
  }
  void TearDown() override {
    Helper.reset();
    TransferTest::TearDown();
  }

  void AddPapers(std::initializer_list<const char*> Names) {
    TPaintCoreBuffer tip = testing::GrayImage(16, 16, 3);
    TPaintCoreBufferHolder holder(tip);
    for (const char* name : Names) Paper->AddItem(CreateId(), name, tip);
  }
  void AddBrushes(const char* Category, std::initializer_list<const char*> Variants) {
    const fs::path folder = BrushesFolder() / Category;
    fs::create_directories(folder);
    for (const char* name : Variants)
      TBrushVariantXMLWriter((folder / (std::string(name) + ".xml")).string())
          .WriteFile(CreateId(), name, DefaultBrushVariantInput(), DefaultBrushVariantPresets(), DefaultBrushSettings());
  }
  std::vector<std::string> PaperNames() {
    std::vector<std::string> names;
    for (const auto& item : Paper->Items()) names.push_back(item->GetName());
    return names;
  }
  TPresetManagerBasePopupMenu& Menu(TSel Selector) {
    TPresetManagerBasePopupMenu* menu = Helper->PopupMenu(Selector);
    EXPECT_NE(menu, nullptr);
    menu->UpdateItems();
    return *menu;
  }
  static bool Enabled(TPresetManagerBasePopupMenu& M, const char* Key) {
    TQDLMenuItem* item = M.Item(Key);
    EXPECT_NE(item, nullptr) << Key;
    return item && item->isEnabled();
  }
  static void Click(TPresetManagerBasePopupMenu& M, const char* Key) {
    ASSERT_NE(M.Item(Key), nullptr) << Key;
    M.Item(Key)->trigger();
  }

  std::shared_ptr<IPresets> Facade;
  TPresetMenuServices Services;
  std::unique_ptr<TPresetManagerSelectorHelper> Helper;
  std::vector<std::string> Answers, Asked, Told;
  bool ConfirmAnswer = true;
  bool ToolBusy = false;
};

TEST_F(PresetMenuTest, EachKindHasItsItems) {
  EXPECT_EQ(Helper->PopupMenu(TSel::Category), nullptr);
  const std::vector<std::string>& shape = Menu(TSel::CustomShape).Keys();
  for (const char* absent : {"Capture", "Edit", "Save", "AsCommand", "Export"})
    for (const std::string& key : shape) EXPECT_EQ(key.find(absent), std::string::npos) << key;
  const auto& paper = Menu(TSel::Paper).Keys();
  EXPECT_EQ(paper[2], "MenuPaperSave");
  EXPECT_EQ(Menu(TSel::Captured).Keys()[2], "MenuCapturedGenerate");
  EXPECT_EQ(Menu(TSel::Imagestamp).Keys()[2], "MenuImagestampSeparator1");
  // The brush menu keeps its view styles in two submenus.
  TPresetManagerBasePopupMenu& brush = Menu(TSel::Variant);
  ASSERT_NE(brush.Item("MenuBrushVariantView")->menu(), nullptr);
  EXPECT_EQ(brush.Item("MenuBrushVariantView")->menu()->actions().size(), 3);
  EXPECT_EQ(brush.Item("MenuBrushCategoryView")->menu()->actions().size(), 2);
  EXPECT_EQ(brush.Item("MenuBrushExport")->text(), QStringLiteral("Export Brush..."));
}

TEST_F(PresetMenuTest, AToolInUseDisablesEverything) {
  AddPapers({"Rough", "Smooth"});
  Paper->SetActiveItem(Paper->Items()[1]->Id());
  TPresetManagerBasePopupMenu& menu = Menu(TSel::Paper);
  EXPECT_TRUE(Enabled(menu, "MenuPaperRename"));
  ToolBusy = true;
  menu.UpdateItems();
  for (const std::string& key : menu.Keys())
    if (!menu.Item(key)->isSeparator()) EXPECT_FALSE(menu.Item(key)->isEnabled()) << key;
  // Nor does the box's menu button open anything then.
  QWidget owner;
  Helper->ShowPopupMenu(&owner, TSel::Paper);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(PresetMenuTest, ExactlyOneStyleIsChecked) {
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
  EXPECT_EQ(checked(brush, variantKeys), std::vector<std::string>{"MenuBrushVariantDetailedStyle"});
  Click(brush, "MenuBrushVariantListStyle");
  brush.UpdateItems();
  EXPECT_EQ(checked(brush, variantKeys), std::vector<std::string>{"MenuBrushVariantListStyle"});
  EXPECT_EQ(checked(brush, {"MenuBrushCategoryListStyle", "MenuBrushCategoryIconStyle"}),
            std::vector<std::string>{"MenuBrushCategoryListStyle"});
}

TEST_F(PresetMenuTest, RenameAsksAgainForATakenName) {
  AddPapers({"Rough", "Smooth"});
  Paper->SetActiveItem(Paper->Items()[1]->Id());
  Answers = {"Rough", "Canvas"};
  Click(Menu(TSel::Paper), "MenuPaperRename");
  EXPECT_EQ(PaperNames(), (std::vector<std::string>{"Rough", "Canvas"}));
  EXPECT_EQ(Asked, (std::vector<std::string>{"Rename paper", "Rename paper"}));
  ASSERT_EQ(Told.size(), 1u);
  EXPECT_EQ(Told[0], "That paper already exists. Please choose a different name for this paper.");
}

TEST_F(PresetMenuTest, DeleteAsksAndKeepsTheLastItem) {
  AddPapers({"Rough", "Smooth"});
  Paper->SetActiveItem(Paper->Items()[0]->Id());
  ConfirmAnswer = false;
  Click(Menu(TSel::Paper), "MenuPaperDelete");
  EXPECT_EQ(PaperNames().size(), 2u);
  EXPECT_EQ(Told.back(), "Delete the paper \"Rough\"?");
  ConfirmAnswer = true;
  Click(Menu(TSel::Paper), "MenuPaperDelete");
  EXPECT_EQ(PaperNames(), std::vector<std::string>{"Smooth"});
  Paper->SetActiveItem(Paper->Items()[0]->Id());
  EXPECT_FALSE(Enabled(Menu(TSel::Paper), "MenuPaperDelete"));  // the only paper left
  EXPECT_TRUE(Enabled(Menu(TSel::Paper), "MenuPaperRename"));
}

TEST_F(PresetMenuTest, SavePaperMakesANamedCopy) {
  AddPapers({"Rough"});
  Paper->SetActiveItem(Paper->Items()[0]->Id());
  Answers = {"Rough copy"};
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
  Answers = {"Pencil soft"};  // no save window: the name box
  Click(menu, "MenuBrushSaveVariant");
  const auto category = Brushes->GetCategory(Brushes->GetActiveCategory());
  ASSERT_NE(category, nullptr);
  ASSERT_EQ(category->Variants().size(), 2u);
  EXPECT_EQ(Brushes->GetVariant(Brushes->GetActiveVariant())->GetName(), "Pencil soft");
  // Variant names are unique in the library whatever their letter case.
  Answers = {"PENCIL"};
  Click(menu, "MenuBrushRenameVariant");
  EXPECT_EQ(Brushes->GetVariant(Brushes->GetActiveVariant())->GetName(), "Pencil soft");
  EXPECT_EQ(Told.back(), "That variant already exists. Please choose a different name for this variant.");
  menu.UpdateItems();
  EXPECT_TRUE(Enabled(menu, "MenuBrushDeleteVariant"));
  Click(menu, "MenuBrushDeleteVariant");
  EXPECT_EQ(category->Variants().size(), 1u);
  EXPECT_EQ(Told.back(), "Delete the variant \"Pencil soft\"?");
}

TEST_F(PresetMenuTest, CaptureAsksANameAndRunsTheCommand) {
  struct TRecorder : ICommandFactory {
    std::vector<std::string> Names;
    void Execute(const std::string& Name, std::unique_ptr<TCommandParameter>, TCommandOptions) override {
      Names.push_back(Name);
    }
    void Execute(bool, TCommandAction Action, TCommandOptions) override { Action(); }
    std::vector<std::string> GetExecuting() override { return {}; }
  };
  auto recorder = std::make_shared<TRecorder>();
  Services.Commands = recorder;
  bool canCapture = false;
  Services.CanCapture = [&] { return canCapture; };
  Helper = std::make_unique<TPresetManagerSelectorHelper>([this] { return Services; });
  EXPECT_FALSE(Enabled(Menu(TSel::Gradient), "MenuGradientCapture"));  // no selection on a pixel layer
  canCapture = true;
  Answers = {"Dusk"};
  Click(Menu(TSel::Gradient), "MenuGradientCapture");
  Answers = {};
  Click(Menu(TSel::Paper), "MenuPaperCapture");  // cancelled: no command
  Click(Menu(TSel::Gradient), "MenuGradientManager");
  EXPECT_EQ(recorder->Names, (std::vector<std::string>{"CaptureGradient", "ShowPresetManager"}));
}

}  // namespace
}  // namespace velvorin::transfer_testing
