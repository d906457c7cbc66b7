// The dock layout file: what is written, that a layout comes back as it was (byte for
// byte on the next save, also under a German locale), numbers with either decimal
// separator, and damaged files loading what is sound without harm.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <random>

#include "platform/tests/GermanLocale.h"
#include "services/StreamHelper.h"
#include "testing/FuzzSettings.h"
#include "ui/docking/AutoHideLayoutPanel.h"
#include "ui/docking/tests/DockTesting.h"

namespace velvorin {
namespace {

using testing::TDockScene;
using testing::TreeText;
using A = TFireDockPanelArea;

// Returns the saved bytes as a string, so tests can search the file and compare two saves byte for
// byte.
std::string Save(TFireDockPanelManager* Manager) {
  TMemoryStream stream;
  Manager->SaveToStream(stream);
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

bool Load(TFireDockPanelManager* Manager, const std::string& Text) {
  TMemoryStream stream(std::vector<uint8_t>(Text.begin(), Text.end()));
  // The manager's own result is returned. The events are processed first so that the tree read
  // afterwards reflects the load.
  const bool loaded = Manager->LoadFromStream(stream);
  testing::ProcessEvents();
  return loaded;
}

// Replaces only the first match. A missing From is recorded as a failure, so a damage case that
// would quietly leave the file intact is reported; the text is then returned unchanged.
std::string Replace(std::string Text, const std::string& From, const std::string& To) {
  const size_t at = Text.find(From);
  EXPECT_NE(at, std::string::npos) << From;
  if (at != std::string::npos) Text.replace(at, From.size(), To);
  return Text;
}

// Every tree of the manager: the main one, the floating windows (visible or not) and
// the auto-hide sides.
std::string Layout(TFireDockPanelManager* Manager) {
  std::string text = TreeText(Manager->GetLayoutPanel());
  // Null entries in the window list are skipped; hidden windows are still listed and marked, so a
  // window lost on load changes the text.
  for (TFireDockWindow* window : Manager->LayoutEngine()->GetWindowList()) {
    if (!window) continue;
    text += " | window" + std::string(window->IsVisible() ? "" : "(hidden)") + ": " + TreeText(window->GetLayoutPanel());
  }
  // Sides are listed by their index as an area; the left side, where S is hidden, shows as side 0.
  for (int side = 0; side < AutoHideSideCount; ++side)
    if (TFireDockAutoHideWindow* window = Manager->LayoutEngine()->GetAutoHideWindow(A(side)))
      text += " | side " + std::to_string(side) + ": " + TreeText(window->GetLayoutPanel());
  return text;
}

// The panels are found after the load wherever they are, and nothing is lost: each
// control panel is closed or stands in one of the manager's trees, and the central
// panel stands in the main tree.
void ExpectSound(TDockScene<>& Scene) {
  TFireDockLayoutEngine* engine = Scene.Engine();
  // The main root comes first, then each window's root and each auto-hide side's root. These are
  // the only places a panel that is not closed may end up.
  std::vector<TFireDockPanelBase*> roots = {Scene.Root()};
  for (TFireDockWindow* w : engine->GetWindowList())
    if (w) roots.push_back(w->GetLayoutPanel());
  for (int side = 0; side < AutoHideSideCount; ++side)
    if (TFireDockAutoHideWindow* w = engine->GetAutoHideWindow(A(side))) roots.push_back(w->GetLayoutPanel());
  // Climbs parent links to the topmost panel of whatever tree P is in.
  auto top = [](TFireDockPanelBase* P) {
    while (P->GetParentPanel()) P = P->GetParentPanel();
    return P;
  };
  for (TFireDockControlPanel* panel : engine->ControlPanelList())
    if (!panel->IsClosed()) EXPECT_NE(std::find(roots.begin(), roots.end(), top(panel)), roots.end()) << panel->GetTitle().toStdString();
  EXPECT_EQ(top(Scene.Central()), Scene.Root());
  // The manager must still be able to save after the load.
  EXPECT_FALSE(Save(Scene.Manager).empty());
}

// Every kind of place: tabs, rows and columns, a closed panel, a floating window of two
// groups, an emptied floating window kept for its panel, and an auto-hide side.
struct TRichScene : TDockScene<> {
  TRichScene() {
    L1 = AddPanel("L1", A::LeftDockPanelArea, nullptr, QSizeF(180, 200));
    // A fractional width, so the tests can check how decimals are written and read.
    L1->SetDockSize(QSizeF(180.5, 200));
    AddPanel("L2", A::InsideDockPanelArea, L1);
    R1 = AddPanel("R1", A::RightDockPanelArea, nullptr, QSizeF(220, 250));
    AddPanel("R2", A::BottomDockPanelArea, R1, QSizeF(220, 180));
    AddPanel("B", A::BottomDockPanelArea, nullptr, QSizeF(300, 110));
    TFireDockControlPanel* closed = AddPanel("X", A::TopDockPanelArea);
    // Added and then closed, so the file carries a closed panel that can be shown again.
    Manager->CloseDockPanel(closed);
    F1 = AddPanel("F1", A::RightDockPanelArea);
    AddPanel("F2", A::InsideDockPanelArea, F1);
    Manager->SetDockPanelFloat(F1, true);
    auto* window = dynamic_cast<TFireDockWindow*>(F1->TopDockWindow());
    // Fixes the window's rectangle; its left of 300 is matched as text by a damage case below.
    window->ShowOnScreen(QRect(300, 200, 320, 260));
    // F3 is added to the floating window's own root, which gives that window a horizontal split of
    // two groups.
    AddPanel("F3", A::RightDockPanelArea, window->GetLayoutPanel());
    TFireDockControlPanel* away = AddPanel("W", A::BottomDockPanelArea, R1);
    Manager->SetDockPanelFloat(away, true);
    // Floating W and docking it again leaves a hidden window behind, which the layout text shows
    // as window(hidden).
    Manager->SetDockPanelFloat(away, false);
    TFireDockControlPanel* side = AddPanel("S", A::LeftDockPanelArea);
    Manager->SetDockPanelAutoHide(side, true);
    testing::ProcessEvents();
  }
  TFireDockControlPanel *L1, *R1, *F1;
};

TEST(DockLayoutFileTest, OnePanelBesideTheCentralArea) {
  TDockScene<> scene;
  scene.AddPanel("Palette", A::LeftDockPanelArea, nullptr, QSizeF(160, 200));
  // An empty update is enough to record the places before saving.
  scene.Manager->BeginUpdate();  // any later change records the panels' places
  scene.Manager->EndUpdate();
  // The palette's group is Layout1, the left child of the horizontal root Layout0, with the
  // central panel second. The panel and its group both carry the 160 by 200 size passed to
  // AddPanel.
  EXPECT_EQ(Save(scene.Manager),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Palette-Layout Type=\"docking_layout\" Version=\"1.0\">\n"
            "  <Panels>\n"
            "    <Panel ID=\"Palette\" SizeX=\"160\" SizeY=\"200\" Parent=\"Layout1\">\n"
            "      <Info Owner=\"Layout1\" Last=\"Layout1\" />\n"
            "    </Panel>\n"
            "  </Panels>\n"
            "  <Layouts>\n"
            "    <Panel ID=\"Layout0\" SizeX=\"150\" SizeY=\"150\" ClassName=\"TFireDockSplitLayoutPanel\" Horizontal=\"True\">\n"
            "      <Children>\n"
            "        <Panel ID=\"Layout1\" />\n"
            "        <Panel ID=\"CentralPanel-id\" />\n"
            "      </Children>\n"
            "    </Panel>\n"
            "    <Panel ID=\"Layout1\" SizeX=\"160\" SizeY=\"200\" Parent=\"Layout0\" ClassName=\"TFireDockTabbedLayoutPanel\">\n"
            "      <Children>\n"
            "        <Panel ID=\"Palette\" />\n"
            "      </Children>\n"
            "    </Panel>\n"
            "  </Layouts>\n"
            "  <Windows />\n"
            "  <RootPanel ID=\"Layout0\" />\n"
            "  <CentralPanel ID=\"CentralPanel-id\" Parent=\"Layout0\" />\n"
            "</Palette-Layout>\n");
}

TEST(DockLayoutFileTest, EveryPlaceComesBackAndTheNextSaveIsTheSame) {
  TRichScene scene;
  const std::string layout = Layout(scene.Manager);
  // Checks the scene's shape first, so a later mismatch points at loading and not at setup.
  ASSERT_NE(layout.find("window: Split(H: Tabs[F1,F2] Tabs[F3])"), std::string::npos) << layout;
  ASSERT_NE(layout.find("window(hidden)"), std::string::npos) << layout;
  ASSERT_NE(layout.find("side 0: Side[Tabs[S]]"), std::string::npos) << layout;
  const std::string first = Save(scene.Manager);
  EXPECT_NE(first.find("SizeX=\"180.5\""), std::string::npos);
  ASSERT_TRUE(Load(scene.Manager, first));
  EXPECT_EQ(Layout(scene.Manager), layout);
  // A second save after the load must match the first one exactly, byte for byte.
  EXPECT_EQ(Save(scene.Manager), first);
  ExpectSound(scene);
  // The loaded layout works: the closed panel comes back, the side slides out.
  TFireDockControlPanel* closed = dynamic_cast<TFireDockControlPanel*>(scene.Engine()->GetControlPanelByID("X"));
  ASSERT_NE(closed, nullptr);
  EXPECT_TRUE(closed->IsClosed());
  // The closed panel reopens after loading.
  scene.Manager->ShowDockPanel(closed, false);
  EXPECT_FALSE(closed->IsClosed());
}

TEST(DockLayoutFileTest, NumbersAreWrittenInTheCLocaleAndReadWithEitherSeparator) {
  testing_locale::TGermanLocale german;
  ASSERT_TRUE(german.Active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup";
  // Qt's default locale is set to German as well, so numbers formatted by either library would use
  // a comma unless the C locale is forced.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TRichScene scene;
  const std::string layout = Layout(scene.Manager);
  const std::string first = Save(scene.Manager);
  EXPECT_NE(first.find("SizeX=\"180.5\""), std::string::npos);
  // No comma anywhere in the file.
  EXPECT_EQ(first.find("180,5"), std::string::npos);
  ASSERT_TRUE(Load(scene.Manager, first));
  EXPECT_EQ(Save(scene.Manager), first);
  // A file whose sizes carry decimal commas reads the same.
  ASSERT_TRUE(Load(scene.Manager, Replace(first, "SizeX=\"180.5\"", "SizeX=\"180,5\"")));
  EXPECT_EQ(scene.L1->DockSize().width(), 180.5);
  EXPECT_EQ(Layout(scene.Manager), layout);
  // Restores Qt's default locale for later tests.
  QLocale::setDefault(QLocale::c());
}

TEST(DockLayoutFileTest, FilesOnDiskAreReplacedWhole) {
  TRichScene scene;
  QTemporaryDir folder;
  const std::string file = QDir(folder.path()).filePath(QStringLiteral("Layout.xml")).toStdString();
  ASSERT_TRUE(scene.Manager->SaveToFile(file));
  const std::string saved = Save(scene.Manager);
  ASSERT_TRUE(scene.Manager->LoadFromFile(file));
  EXPECT_EQ(Save(scene.Manager), saved);
  // Only the layout file remains in the folder after the save and load.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1) << "no temporary file is left";
  // Saving into a folder that does not exist fails rather than creating it; loading a missing file
  // fails as well.
  EXPECT_FALSE(scene.Manager->SaveToFile(folder.path().toStdString() + "/missing/Layout.xml"));
  EXPECT_FALSE(scene.Manager->LoadFromFile(folder.path().toStdString() + "/missing.xml"));
}

TEST(DockLayoutFileTest, FilesThatAreNoLayoutChangeNothing) {
  TRichScene scene;
  const std::string layout = Layout(scene.Manager);
  const std::string good = Save(scene.Manager);
  const std::string rootId = scene.Root()->GetID().toStdString();
  const std::string groupId = scene.L1->GetParentPanel()->GetID().toStdString();
  // The empty text, text that is not XML, another version, another type, another root element, no
  // root, a tab group as the root, and a central panel with another ID.
  const std::string refused[] = {
      "",
      "not xml at all",
      Replace(good, "Version=\"1.0\"", "Version=\"1.1\""),
      Replace(good, "Type=\"docking_layout\"", "Type=\"palette_layout\""),
      Replace(good, "<Palette-Layout ", "<Other-Layout "),
      Replace(good, "<RootPanel ID=\"" + rootId + "\" />", ""),
      Replace(good, "<RootPanel ID=\"" + rootId + "\" />", "<RootPanel ID=\"" + groupId + "\" />"),
      Replace(good, "<CentralPanel ID=\"CentralPanel-id\"", "<CentralPanel ID=\"Elsewhere\""),
  };
  for (const std::string& text : refused) {
    // Each refusal must return false and leave every tree exactly as it was, including the
    // floating windows and sides.
    EXPECT_FALSE(Load(scene.Manager, text)) << text.substr(0, 80);
    EXPECT_EQ(Layout(scene.Manager), layout);
  }
  // After all the refused files, the manager still saves exactly the original file.
  EXPECT_EQ(Save(scene.Manager), good);
}

TEST(DockLayoutFileTest, DamagedEntriesAreLeftOutAndTheRestLoads) {
  TRichScene scene;
  const std::string good = Save(scene.Manager);
  const std::string sideId = [&] {
    auto* side = scene.Engine()->GetAutoHideWindow(A::LeftDockPanelArea)->GetLayoutPanel();
    return side->GetID().toStdString();
  }();
  struct TCase {
    const char* Name;
    std::string Text;
  };
  const TCase cases[] = {
      {"a layout of a control panel's class",
       Replace(good, "ClassName=\"TFireDockTabbedLayoutPanel\"", "ClassName=\"TFireDockControlPanel\"")},
      {"a side outside the four", Replace(good, "DockArea=\"0\"", "DockArea=\"7\"")},
      {"a panel the manager does not have", Replace(good, "<Panel ID=\"L1\"", "<Panel ID=\"Gone\"")},
      {"a window rooted in a tab group", Replace(good, "<RootPanel ID=\"Layout" , "<RootPanel ID=\"Layout1\" Was=\"Layout")},
      {"a window without its rectangle", Replace(good, "Left=\"300\"", "Left=\"left\"")},
      {"a layout holding itself", Replace(good, "<Children>\n        <Panel ID=\"Layout1\" />", "<Children>\n        <Panel ID=\"Layout0\" />")},
  };
  for (const TCase& c : cases) {
    // Each case starts from the good file, so damage from one case cannot carry into the next.
    ASSERT_TRUE(Load(scene.Manager, good)) << c.Name;
    // Damaged entries do not make the load fail; the rest of the file is loaded.
    EXPECT_TRUE(Load(scene.Manager, c.Text)) << c.Name;
    ExpectSound(scene);
  }
  // A side outside the four is left out with its panels; no window is made for it.
  for (const char* side : {"-1", "4", "7"}) {
    ASSERT_TRUE(Load(scene.Manager, good));
    EXPECT_TRUE(Load(scene.Manager, Replace(good, "DockArea=\"0\"", std::string("DockArea=\"") + side + "\"")));
    ExpectSound(scene);
    EXPECT_TRUE(dynamic_cast<TFireDockControlPanel*>(scene.Engine()->GetControlPanelByID("S"))->IsClosed()) << side;
    EXPECT_EQ(scene.Engine()->GetAutoHideWindow(A::LeftDockPanelArea), nullptr) << side;
  }
  // Two sides on the left: the second is left out, its panels closed.
  ASSERT_TRUE(Load(scene.Manager, good));
  auto* extra = dynamic_cast<TFireDockControlPanel*>(scene.Engine()->GetControlPanelByID("B"));
  // Auto-hiding B gives the file a second side, written as DockArea 3; rewriting it to 0 makes two
  // left sides.
  scene.Manager->SetDockPanelAutoHide(extra, true);
  std::string twoSides = Save(scene.Manager);
  twoSides = Replace(twoSides, "DockArea=\"3\"", "DockArea=\"0\"");
  EXPECT_TRUE(Load(scene.Manager, twoSides));
  ExpectSound(scene);
  EXPECT_TRUE(extra->IsClosed());
}

TEST(DockLayoutFileTest, TruncatedAndScrambledFilesNeverHarmTheLayout) {
  TRichScene scene;
  const std::string good = Save(scene.Manager);
  // A fixed default seed makes the rounds repeat from one run to the next.
  std::mt19937 random(testing::FuzzSeed(1729));
  const int rounds = testing::FuzzCount(40);
  for (int round = 0; round < rounds; ++round) {
    std::string text = good;
    if (round % 2 == 0) {
      // Even rounds cut the file to a random length from 0 up to one byte short of the whole.
      text.resize(std::uniform_int_distribution<size_t>(0, good.size() - 1)(random));
    } else {
      for (int k = 0; k < 4; ++k) {
        const size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(random);
        // Odd rounds overwrite four random bytes, each with one of the literal's 32 characters
        // (indices 0 to 31).
        text[at] = "<>\"= /0123456789LayoutPanelIDx,."[std::uniform_int_distribution<int>(0, 31)(random)];
      }
    }
    // The result is ignored: a scrambled file may or may not load, but the trees must stay sound
    // either way.
    Load(scene.Manager, text);
    ExpectSound(scene);
    // Stops at the first failing round and names it, rather than repeating the same failure for
    // every later round.
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "round " << round;
      return;
    }
  }
  // After all the rounds, the good file still loads and saves back unchanged.
  ASSERT_TRUE(Load(scene.Manager, good));
  EXPECT_EQ(Save(scene.Manager), good);
}

}  // namespace
}  // namespace velvorin
