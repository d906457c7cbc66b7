// The property bars in palette layouts: which docks exist (the top dock, floating ones
// with their screen positions) and which bars each holds, shown or closed; maps that
// are damaged or longer than the shared bound; showing and closing bars wherever
// they stand.
#include <gtest/gtest.h>

#include "ui/docking/PropertyBarWindows.h"
#include "ui/palettes/Palettes.h"
#include "ui/palettes/PalettesLayout.h"
#include "ui/palettes/tests/PaletteTesting.h"

namespace velvorin {
namespace {

using testing::ProcessEvents;
using testing::TPaletteScene;
using testing::TTestPaletteFrame;

class TBarsFactory : public IDefaultPalettesFactory {
 public:
  std::vector<TQDLDockFrame*> CreateAll() override {
    auto* buttons = new TTestPaletteFrame("buttons", TQDLDockFrameStyle::PropertyBar);
    buttons->setFixedWidth(210);
    auto* options = new TTestPaletteFrame("options", TQDLDockFrameStyle::PropertyBar);
    options->setFixedWidth(300);
    return {options, buttons, new TTestPaletteFrame("layers")};
  }
};

struct TBarsScene : TPaletteScene {
  TBarsScene() : Palettes(nullptr, std::make_shared<TBarsFactory>(), nullptr, nullptr) {
    Palettes.Initialize();
    Palettes.Attach(DockArea);
    ProcessEvents();
  }
  ~TBarsScene() { Palettes.Release(); }
  TQDLPropertyBarArea* Bars() const { return Palettes.PropertyBarArea(); }
  TQDLPropertyBarPanel* Panel(const char* ID) const { return Bars()->GetPanel(QString::fromLatin1(ID)); }
  TPalettesLayoutValues Saved() {
    TPalettesLayoutValues values;
    EXPECT_TRUE(Palettes.SaveTo(&values));
    return values;
  }

  TPalettes Palettes;
};

TEST(PropertyBarLayoutTest, ALayoutKeepsFloatingDocksWhereTheyStand) {
  TBarsScene scene;
  TQDLPropertyBarArea* bars = scene.Bars();
  // Before any layout every bar stands in the top dock; the button bar waits closed.
  ASSERT_EQ(bars->DockCount(), 1);
  EXPECT_TRUE(scene.Palettes.GetVisible("options"));
  EXPECT_FALSE(scene.Palettes.GetVisible("buttons"));
  scene.Palettes.SetVisible("buttons", true);
  TQDLPropertyBarDock* floating = bars->AddDock(TQDLPropertyBarZone::Floating);
  bars->InsertPanel(scene.Panel("buttons"), false, floating);
  floating->SetLocation(QPoint(300, 420));
  ProcessEvents();
  ASSERT_EQ(bars->WindowList().size(), 1u);
  EXPECT_EQ(bars->WindowList()[0]->pos(), QPoint(300, 420));

  const TPalettesLayoutValues saved = scene.Saved();
  EXPECT_EQ(saved.at("BarDock0.Zone"), "Top");
  EXPECT_EQ(saved.at("BarDock1.Zone"), "Floating");
  EXPECT_EQ(saved.at("BarDock1.Left"), "300");
  EXPECT_EQ(saved.at("BarDock1.Top"), "420");
  EXPECT_EQ(saved.at("BarPanel0.Owner"), "BarDock0");
  EXPECT_EQ(saved.at("BarPanel0.ID"), "options");
  EXPECT_EQ(saved.at("BarPanel1.Owner"), "BarDock1");
  EXPECT_EQ(saved.at("BarPanel1.ID"), "buttons");
  EXPECT_EQ(saved.at("BarPanel1.Visible"), "True");
  EXPECT_FALSE(saved.count("BarPanel2.Owner"));

  // Everything back in the top dock, the options closed; the saved layout restores it.
  bars->InsertPanel(scene.Panel("buttons"), false, bars->TopDock());
  scene.Palettes.SetVisible("options", false);
  ProcessEvents();
  ASSERT_EQ(bars->DockCount(), 1);
  ASSERT_TRUE(scene.Palettes.LoadFrom(&saved));
  ProcessEvents();
  ASSERT_EQ(bars->DockCount(), 2);
  EXPECT_EQ(bars->GetDock(1)->GetZone(), TQDLPropertyBarZone::Floating);
  EXPECT_EQ(bars->GetDock(scene.Panel("buttons")), bars->GetDock(1));
  EXPECT_EQ(bars->GetDock(scene.Panel("options")), bars->TopDock());
  EXPECT_TRUE(scene.Palettes.GetVisible("options"));
  EXPECT_TRUE(scene.Palettes.GetVisible("buttons"));
  ASSERT_EQ(bars->WindowList().size(), 1u);
  EXPECT_EQ(bars->WindowList()[0]->pos(), QPoint(300, 420));
  EXPECT_EQ(scene.Saved(), saved) << "saved again, the same map";

  // The Window menu closes and shows a floating bar; its window follows.
  scene.Palettes.SetVisible("buttons", false);
  EXPECT_FALSE(scene.Palettes.GetVisible("buttons"));
  EXPECT_FALSE(bars->WindowList()[0]->isVisible());
  scene.Palettes.SetVisible("buttons", true);
  EXPECT_TRUE(bars->WindowList()[0]->isVisible());
}

// A layout that leaves the strip as the bars already stand (the usual start) only sets
// which are shown: the bars stay in their panels, so their widgets are not moved and
// restyled again. Another order takes them out and puts them back in that order.
TEST(PropertyBarLayoutTest, AStripAsItStandsOnlyChangesWhatIsShown) {
  TBarsScene scene;
  TQDLPropertyBarArea* bars = scene.Bars();
  TQDLPropertyBarPanel* options = scene.Panel("options");
  TQDLPropertyBarPanel* buttons = scene.Panel("buttons");
  ASSERT_TRUE(options && buttons);
  // Every move of a bar's frame to another parent (each one restyles it) is counted.
  struct TParentChanges : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* Event) override {
      if (Event->type() == QEvent::ParentChange) ++Count;
      return false;
    }
  } moves;
  options->Frame()->installEventFilter(&moves);
  buttons->Frame()->installEventFilter(&moves);
  TPalettesLayoutValues values = scene.Saved();
  ASSERT_EQ(values.at("BarPanel0.ID"), "options");
  ASSERT_EQ(values.at("BarPanel1.ID"), "buttons");
  values["BarPanel0.Visible"] = "False";
  values["BarPanel1.Visible"] = "True";
  ASSERT_TRUE(scene.Palettes.LoadFrom(&values));
  EXPECT_EQ(moves.Count, 0) << "the bars stay where they stand";
  EXPECT_FALSE(scene.Palettes.GetVisible("options"));
  EXPECT_TRUE(scene.Palettes.GetVisible("buttons"));
  ASSERT_EQ(bars->DockCount(), 1);

  std::swap(values["BarPanel0.ID"], values["BarPanel1.ID"]);
  ASSERT_TRUE(scene.Palettes.LoadFrom(&values));
  ASSERT_EQ(bars->TopDock()->Panels().size(), 2u);
  EXPECT_EQ(bars->TopDock()->Panels()[0]->ID(), QStringLiteral("buttons"));
  EXPECT_EQ(bars->TopDock()->Panels()[1]->ID(), QStringLiteral("options"));
  EXPECT_GT(moves.Count, 0);
  EXPECT_FALSE(scene.Palettes.GetVisible("buttons"));
  EXPECT_TRUE(scene.Palettes.GetVisible("options"));
}

TEST(PropertyBarLayoutTest, DamagedMapsLoadWhatTheySayOrChangeNothing) {
  TBarsScene scene;
  const TPalettesLayoutValues base = scene.Saved();
  struct TCase {
    const char* Name;
    std::map<std::string, std::string> Changes;
    bool Loads;
    int Docks;
    bool OptionsShown;
  };
  const TCase cases[] = {
      {"a bar that does not exist refuses the map", {{"BarPanel1.Owner", "BarDock0"}, {"BarPanel1.ID", "nosuch"}}, false, 1, true},
      {"a panel without ID refuses the map", {{"BarPanel2.Owner", "BarDock0"}}, false, 1, true},
      {"a zone in lower case", {{"BarDock0.Zone", "floating"}}, true, 2, true},
      {"a zone naming none reads as the top",
       {{"BarDock0.Zone", "Sideways"}, {"BarDock1.Zone", "Top"}, {"BarPanel1.Owner", "BarDock1"}, {"BarPanel1.ID", "buttons"}},
       true, 1, true},
      {"positions that are no integers read as 0",
       {{"BarDock1.Zone", "Floating"}, {"BarDock1.Top", "12.5"}, {"BarDock1.Left", "x"},
        {"BarPanel1.Owner", "BarDock1"}, {"BarPanel1.ID", "buttons"}, {"BarPanel1.Visible", "True"}},
       true, 2, true},
      {"a panel owned by no dock is skipped", {{"BarPanel1.Owner", "BarDock7"}, {"BarPanel1.ID", "nosuch"}}, true, 1, true},
      {"entries past a gap are not read", {{"BarPanel3.Owner", "BarDock0"}, {"BarPanel3.ID", "nosuch"}}, true, 1, true},
      {"a closed bar", {{"BarPanel0.Visible", "no"}}, true, 1, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A known state first: the base map loads.
    ASSERT_TRUE(scene.Palettes.LoadFrom(&base));
    scene.Palettes.SetVisible("options", true);
    TPalettesLayoutValues values = base;
    for (const auto& [key, value] : c.Changes) values[key] = value;
    EXPECT_EQ(scene.Palettes.LoadFrom(&values), c.Loads);
    ProcessEvents();
    EXPECT_EQ(scene.Bars()->DockCount(), c.Docks);
    EXPECT_EQ(scene.Palettes.GetVisible("options"), c.OptionsShown);
  }
  // A floating dock read with positions that are no integers stands at (0, 0).
  TPalettesLayoutValues values = base;
  values["BarDock1.Zone"] = "Floating";
  values["BarDock1.Top"] = "12.5";
  values["BarPanel1.Owner"] = "BarDock1";
  values["BarPanel1.ID"] = "buttons";
  values["BarPanel1.Visible"] = "True";
  ASSERT_TRUE(scene.Palettes.LoadFrom(&values));
  EXPECT_EQ(scene.Bars()->GetDock(1)->Location(), QPoint(0, 0));
}

TEST(PropertyBarLayoutTest, ReadingAndWritingShareOneBound) {
  TBarsScene scene;
  TPalettesLayoutValues values = scene.Saved();
  // Entries up to the bound are read; the one past it would refuse the map if it were.
  for (int n = 1; n < MaxLayoutEntries; ++n) {
    const std::string stem = "BarPanel" + std::to_string(n);
    values[stem + ".Owner"] = "BarDock0";
    values[stem + ".ID"] = n == MaxLayoutEntries - 1 ? "buttons" : "options";
    values[stem + ".Visible"] = "True";
  }
  const std::string past = "BarPanel" + std::to_string(MaxLayoutEntries);
  values[past + ".Owner"] = "BarDock0";
  values[past + ".ID"] = "nosuch";
  ASSERT_TRUE(scene.Palettes.LoadFrom(&values));
  EXPECT_TRUE(scene.Palettes.GetVisible("buttons")) << "the last entry within the bound is read";
  EXPECT_EQ(scene.Bars()->TopDock()->Panels().size(), 2u) << "a bar named twice stands once";
  // The same for docks.
  values = scene.Saved();
  for (int k = 1; k <= MaxLayoutEntries; ++k) values["BarDock" + std::to_string(k) + ".Zone"] = "Top";
  EXPECT_TRUE(scene.Palettes.LoadFrom(&values));
  EXPECT_EQ(scene.Bars()->DockCount(), 1);
}

}  // namespace
}  // namespace velvorin
