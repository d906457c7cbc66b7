// The palette manager over a real dock area: registration in factory order, docking,
// showing and hiding, custom palettes added and removed at run time, and palette
// layouts saved to and loaded from the flat map, also when the map is damaged.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <random>

#include "platform/tests/GermanLocale.h"
#include "services/Messenger.h"
#include "testing/FuzzSettings.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/LayoutEngine.h"
#include "ui/palettes/Palettes.h"
#include "ui/palettes/PalettesGuard.h"
#include "ui/palettes/PalettesLayout.h"
#include "ui/palettes/DefaultLayout.h"
#include "ui/palettes/tests/PaletteTesting.h"
#include "ui/docking/TabbedLayoutPanel.h"

namespace velvorin {
namespace {

// The entries in which two layouts differ, for failure messages.
std::string Difference(const TPalettesLayoutValues& A, const TPalettesLayoutValues& B) {
  // Keys whose value differs or is missing in B come out as "key=a/b", with "-" for a missing
  // side, then keys only in B as "key=-/b"; equal maps give an empty string.
  std::string text;
  for (const auto& [key, value] : A)
    if (!B.count(key) || B.at(key) != value) text += key + "=" + value + "/" + (B.count(key) ? B.at(key) : "-") + " ";
  for (const auto& [key, value] : B)
    if (!A.count(key)) text += key + "=-/" + value + " ";
  return text;
}

// Runs the event loop for Ms milliseconds.
void Wait(int Ms) {
  QElapsedTimer timer;
  timer.start();
  // Events are handled in slices of at most 20 ms with a 5 ms sleep between, so at least Ms
  // milliseconds pass and pending timers get to fire.
  while (timer.elapsed() < Ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

using testing::ProcessEvents;
using testing::TPaletteScene;
using testing::TTestPaletteFrame;
using testing::TTestPalettesFactory;
using A = TFireDockPanelArea;

// Factory order; TTestPalettesFactory gives "tools" the tool bar style and every other id the
// palette style.
const std::vector<std::string> Ids{"tools", "navigator", "colors", "layers", "history"};

struct TManagerScene : TPaletteScene {
  TManagerScene() {
    Messenger = std::make_shared<TMessenger>();
    Guard = std::make_shared<TPalettesGuard>();
    // No custom palette factory here, but the guard is shared so the guard test can inspect it.
    Palettes = std::make_unique<TPalettes>(Messenger, std::make_shared<TTestPalettesFactory>(Ids), nullptr, Guard);
    Palettes->Initialize();
    Palettes->Attach(DockArea);
    // A starting arrangement: tools on the left; navigator over layers and history
    // (tabbed) on the right; colours closed.
    DockArea->DockPanel(Panel("tools"), A::LeftDockPanelArea, nullptr);
    DockArea->DockPanel(Panel("navigator"), A::RightDockPanelArea, nullptr);
    // Docked into the bottom part next to navigator, so layers sits under navigator inside the
    // right area.
    DockArea->DockPanel(Panel("layers"), A::BottomDockPanelArea, Panel("navigator"));
    // History, added as a tab last, is in front of layers.
    DockArea->DockPanelAsTab(Panel("history"), Panel("layers"));
    // One more bracket lets the area remember every panel's places.
    DockArea->BeginUpdate();
    DockArea->EndUpdate();
    ProcessEvents();
  }
  // The manager goes before the scene's window, which owns the dock area it is attached to.
  ~TManagerScene() { Palettes.reset(); }
  TFireDockControlPanel* Panel(const std::string& Id) { return Palettes->DockPanel(Id); }
  TPalettesLayoutValues Saved() {
    TPalettesLayoutValues values;
    // A failed save is reported without stopping the test; the map is still returned.
    EXPECT_TRUE(Palettes->SaveTo(&values));
    return values;
  }

  std::shared_ptr<TMessenger> Messenger;
  std::shared_ptr<TPalettesGuard> Guard;
  std::unique_ptr<TPalettes> Palettes;
};

TEST(PalettesTest, RegistersTheFactoryFramesInOrderAndRefusesDuplicatesAndNonPalettes) {
  TManagerScene scene;
  std::vector<std::string> ids;
  for (const auto& palette : scene.Palettes->GetAll()) ids.push_back(palette->ID());
  EXPECT_EQ(ids, Ids);
  EXPECT_EQ(scene.Palettes->GetCount(), 5);
  EXPECT_EQ(scene.Palettes->Get("layers")->GetTitle(), "layers");
  EXPECT_EQ(scene.Palettes->Get("nothing"), nullptr);

  // A custom frame reusing the id "layers" throws and is not taken, so the test still owns and
  // frees it.
  auto* twin = new TTestPaletteFrame("layers", TQDLDockFrameStyle::Palette, TPaletteKind::Custom);
  EXPECT_THROW(scene.Palettes->Add(twin), std::logic_error);
  delete twin;
  // A bare dock frame that is no palette frame is refused with an exception too.
  auto* plain = new TQDLDockFrame();
  plain->SetIdent("plain");
  EXPECT_THROW(scene.Palettes->Add(plain), std::logic_error);
  delete plain;
  // A tool bar style custom frame is refused with false instead of an exception.
  auto* bar = new TTestPaletteFrame("bar", TQDLDockFrameStyle::ToolBar, TPaletteKind::Custom);
  EXPECT_FALSE(scene.Palettes->Add(bar));
  delete bar;
  EXPECT_EQ(scene.Palettes->GetCount(), 5);
}

// Custom frames that cannot be registered (an id taken already, a frame that is no
// palette) are left out and freed at start-up; the others still come.
class TUnregistrableCustomFactory : public ICustomPalettesFactory {
 public:
  std::vector<TQDLDockFrame*> CreateAll() override {
    auto* plain = new TQDLDockFrame();
    plain->SetIdent("plain");
    Made = {new TTestPaletteFrame("layers", TQDLDockFrameStyle::Palette, TPaletteKind::Custom), plain,
            new TTestPaletteFrame("mine", TQDLDockFrameStyle::Palette, TPaletteKind::Custom)};
    // Counts the destruction of each frame handed to the manager.
    for (TQDLDockFrame* frame : Made) QObject::connect(frame, &QObject::destroyed, [this] { ++Freed; });
    return Made;
  }
  std::vector<TQDLDockFrame*> Made;
  int Freed = 0;
};

TEST(PalettesTest, FramesThatCannotBeRegisteredAreLeftOutAtStartUp) {
  testing::TestApplication();
  auto custom = std::make_shared<TUnregistrableCustomFactory>();
  // No guard and no attached area: Initialize only registers frames.
  TPalettes palettes(std::make_shared<TMessenger>(), std::make_shared<TTestPalettesFactory>(Ids), custom, nullptr);
  ASSERT_NO_THROW(palettes.Initialize());
  std::vector<std::string> ids;
  for (const auto& palette : palettes.GetAll()) ids.push_back(palette->ID());
  std::vector<std::string> expected = Ids;
  expected.push_back("mine");
  EXPECT_EQ(ids, expected);
  // The duplicate "layers" and the non-palette "plain" are the two freed; "mine" follows the
  // factory frames.
  EXPECT_EQ(custom->Freed, 2) << "the frames left out are freed";
  palettes.Release();
}

TEST(PalettesTest, VisibleMeansDockedAndInFrontOfItsGroup) {
  TManagerScene scene;
  EXPECT_TRUE(scene.Palettes->GetVisible("tools"));
  EXPECT_TRUE(scene.Palettes->GetVisible("history"));  // the tab added last is in front
  EXPECT_FALSE(scene.Palettes->GetVisible("layers"));  // behind it
  EXPECT_FALSE(scene.Palettes->GetVisible("colors"));  // never docked
  EXPECT_FALSE(scene.Palettes->GetVisible("unknown"));

  // Showing layers brings it in front of its tab group, which sends history behind.
  scene.Palettes->SetVisible("layers", true);
  EXPECT_TRUE(scene.Palettes->GetVisible("layers"));
  EXPECT_FALSE(scene.Palettes->GetVisible("history"));
  // Hiding a palette closes its dock panel rather than only moving it behind a tab.
  scene.Palettes->SetVisible("navigator", false);
  EXPECT_FALSE(scene.Palettes->GetVisible("navigator"));
  EXPECT_TRUE(scene.Palettes->DockPanel("navigator")->IsClosed());
  scene.Palettes->SetVisible("unknown", true);  // ignored
}

TEST(PalettesTest, CustomPalettesComeAndGoAndAreFreedLater) {
  TManagerScene scene;
  int countChanges = 0;
  // Counts every palette-count-changed message from here on.
  scene.Messenger->Subscribe<TPaletteCountChangedMessage>(
      MakeListener<TPaletteCountChangedMessage>([&](const void*, const TPaletteCountChangedMessage&) { ++countChanges; }));
  // The QPointer becomes null when the frame is destroyed, so freeing can be checked without
  // touching a dangling pointer.
  QPointer<QWidget> custom = new TTestPaletteFrame("custom-1", TQDLDockFrameStyle::Palette, TPaletteKind::Custom);
  ASSERT_TRUE(scene.Palettes->Add(static_cast<TQDLDockFrame*>(custom.data())));
  EXPECT_EQ(countChanges, 1);
  EXPECT_TRUE(scene.Palettes->GetVisible("custom-1"));
  EXPECT_EQ(scene.Palettes->GetCount(), 6);

  // Update accepts the renamed custom palette but refuses the built-in layers palette.
  static_cast<TQDLDockFrame*>(custom.data())->SetText("Renamed");
  EXPECT_TRUE(scene.Palettes->Update("custom-1"));
  EXPECT_FALSE(scene.Palettes->Update("layers"));

  EXPECT_FALSE(scene.Palettes->Remove("layers"));  // built-in palettes stay
  ASSERT_TRUE(scene.Palettes->Remove("custom-1"));
  EXPECT_EQ(countChanges, 2);
  EXPECT_EQ(scene.Palettes->GetCount(), 5);
  EXPECT_EQ(scene.Palettes->Get("custom-1"), nullptr);
  ProcessEvents();
  EXPECT_FALSE(custom.isNull());  // still alive: the removal may run in its own menu
  // The removed frame waits in the release timer as its one pending entry until ForceRelease frees
  // it at once.
  EXPECT_EQ(scene.Palettes->ReleaseTimer().Pending(), 1);
  scene.Palettes->ReleaseTimer().ForceRelease();
  EXPECT_TRUE(custom.isNull());
}

TEST(PalettesTest, ReleaseTimerFreesEveryFrameAfterTheLastHandOver) {
  testing::TestApplication();
  TPalettesReleaseTimer timer;
  QPointer<QWidget> first = new QWidget, second = new QWidget;
  timer.ReleaseFrame(first);
  Wait(100);
  // Handing over a second frame 100 ms later; the first has not been freed in that time.
  timer.ReleaseFrame(second);
  EXPECT_FALSE(first.isNull());
  // The extra 300 ms is margin past the interval counted from the second hand-over.
  Wait(TPalettesReleaseTimer::Interval + 300);
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(second.isNull());
}

TEST(PalettesTest, ALayoutComesBackAsItWasSaved) {
  TManagerScene scene;
  scene.Palettes->SetVisible("colors", true);  // floats: a window of its own
  ProcessEvents();
  const TPalettesLayoutValues saved = scene.Saved();
  // The map is flat, keyed "Stem.Field"; one floating window was saved for colours.
  EXPECT_EQ(saved.at("CentralPanel.ID"), "CentralPanel");
  EXPECT_EQ(saved.at("Window0.Type"), "Window");
  bool layersActive = false, historyActive = false;
  // Panel entries are numbered from 0 until the first missing ID; "Active" is "True" for the tab
  // in front.
  for (int n = 0; saved.count("Panel" + std::to_string(n) + ".ID"); ++n) {
    const std::string stem = "Panel" + std::to_string(n);
    if (saved.at(stem + ".ID") == "layers") layersActive = saved.at(stem + ".Active") == "True";
    if (saved.at(stem + ".ID") == "history") historyActive = saved.at(stem + ".Active") == "True";
  }
  EXPECT_FALSE(layersActive);
  EXPECT_TRUE(historyActive);

  // Everything moves elsewhere, then the saved layout is loaded again.
  scene.Palettes->SetVisible("layers", true);
  scene.Palettes->SetVisible("tools", false);
  scene.Palettes->SetVisible("colors", false);
  ProcessEvents();
  int loaded = 0;
  scene.Messenger->Subscribe<TPaletteLayoutLoadedMessage>(
      MakeListener<TPaletteLayoutLoadedMessage>([&](const void*, const TPaletteLayoutLoadedMessage&) { ++loaded; }));
  // Loading sends exactly one layout-loaded message, and saving again afterwards reproduces the
  // map key for key.
  ASSERT_TRUE(scene.Palettes->LoadFrom(&saved));
  ProcessEvents();
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(scene.Palettes->GetVisible("tools"));
  EXPECT_TRUE(scene.Palettes->GetVisible("history"));
  EXPECT_FALSE(scene.Palettes->GetVisible("layers"));
  EXPECT_TRUE(scene.Palettes->GetVisible("colors"));
  EXPECT_EQ(Difference(scene.Saved(), saved), "");
}

TEST(PalettesTest, DamagedLayoutsLoadWhatIsSoundOrLeaveTheLayoutAsItWas) {
  TManagerScene scene;
  const TPalettesLayoutValues saved = scene.Saved();
  EXPECT_EQ(Difference(scene.Saved(), saved), "");
  // A null map and an empty map are both refused.
  EXPECT_FALSE(scene.Palettes->LoadFrom(nullptr));
  const TPalettesLayoutValues empty;
  EXPECT_FALSE(scene.Palettes->LoadFrom(&empty));

  // A split without its direction: refused, nothing moves.
  TPalettesLayoutValues broken = saved;
  // Every split layout entry loses its Horizontal field.
  for (int n = 0; broken.count("Layout" + std::to_string(n) + ".ID"); ++n)
    if (broken["Layout" + std::to_string(n) + ".Type"] == "Split") broken.erase("Layout" + std::to_string(n) + ".Horizontal");
  EXPECT_FALSE(scene.Palettes->LoadFrom(&broken));
  EXPECT_EQ(Difference(scene.Saved(), saved), "");

  // An unknown kind and a central panel under another name are refused too.
  broken = saved;
  // Layout0 gets a kind the reader does not know.
  broken["Layout0.Type"] = "Spiral";
  EXPECT_FALSE(scene.Palettes->LoadFrom(&broken));
  broken = saved;
  // The central panel's ID must match the one the area holds.
  broken["CentralPanel.ID"] = "Elsewhere";
  EXPECT_FALSE(scene.Palettes->LoadFrom(&broken));
  EXPECT_EQ(Difference(scene.Saved(), saved), "");

  // A palette the map names that no longer exists is skipped; one it does not name
  // ends up closed.
  broken = saved;
  // Renaming the tools entry to "gone": the load succeeds, the unknown id is skipped, and tools,
  // no longer named, ends up closed while navigator keeps its place.
  for (int n = 0; broken.count("Panel" + std::to_string(n) + ".ID"); ++n) {
    std::string& id = broken["Panel" + std::to_string(n) + ".ID"];
    if (id == "tools") id = "gone";
  }
  ASSERT_TRUE(scene.Palettes->LoadFrom(&broken));
  EXPECT_FALSE(scene.Palettes->GetVisible("tools"));
  EXPECT_TRUE(scene.Palettes->DockPanel("tools")->IsClosed());
  EXPECT_TRUE(scene.Palettes->GetVisible("navigator"));
}

// The saved layout as start-up reads it from the session, damaged at random: values
// replaced by hostile ones, entries dropped or renamed. Loading never fails hard: a
// layout loads or is refused, every palette keeps its panel, and the sound layout
// loads again afterwards as it was saved.
TEST(PalettesTest, MutatedLayoutsNeverHarmThePalettes) {
  TManagerScene scene;
  const TPalettesLayoutValues saved = scene.Saved();
  std::vector<std::string> keys;
  for (const auto& [key, value] : saved) keys.push_back(key);
  // Empty text, 32-bit integer extremes, an overflowing and a non-number float, separators, layout
  // kind names, ids and a 300-digit number.
  const std::vector<std::string> hostile{
      "",  "-1",    "2147483647", "-2147483648", "1e308", "nan",     "x",         ",",
      "0", "Split", "Tabs",       "True",        "99",    "Layout0", "navigator", std::string(300, '9')};
  std::mt19937 random(testing::FuzzSeed(424242));
  for (int round = 0; round < testing::FuzzCount(120); ++round) {
    TPalettesLayoutValues damaged = saved;
    // One to four edits per round, each on a key of the sound map: replace its value, drop it, or
    // rename it by appending "x".
    for (int edits = 1 + int(random() % 4); edits > 0; --edits) {
      const std::string& key = keys[random() % keys.size()];
      switch (random() % 3) {
        case 0:
          damaged[key] = hostile[random() % hostile.size()];
          break;
        case 1:
          damaged.erase(key);
          break;
        default:
          // The comma operator copies the value under the new key before erasing the old one; if
          // an earlier edit already erased the key, operator[] recreates it empty, so an empty
          // renamed entry results.
          damaged[key + "x"] = damaged[key], damaged.erase(key);
      }
    }
    // The result is ignored: the round only requires that loading returns and every palette keeps
    // its dock panel.
    scene.Palettes->LoadFrom(&damaged);
    ProcessEvents();
    for (const std::string& id : Ids) ASSERT_NE(scene.Palettes->DockPanel(id), nullptr) << "round " << round;
  }
  // The sound map restores everything the damaged loads changed.
  ASSERT_TRUE(scene.Palettes->LoadFrom(&saved));
  EXPECT_EQ(Difference(scene.Saved(), saved), "");
}

TEST(PalettesTest, NumberedEntriesAreReadUntilTheFirstGap) {
  TManagerScene scene;
  TPalettesLayoutValues saved = scene.Saved();
  // Take the panel entry of "navigator" out and move the entries above it one up:
  // the reader stops at the gap, so whatever comes after it ends up closed.
  int navigator = -1, count = 0;
  // Afterwards count is the number of consecutive Panel entries and navigator the index of
  // navigator's entry.
  for (; saved.count("Panel" + std::to_string(count) + ".ID"); ++count)
    if (saved["Panel" + std::to_string(count) + ".ID"] == "navigator") navigator = count;
  ASSERT_GE(navigator, 0);
  // Navigator must not be the last entry, so at least one entry follows the gap.
  ASSERT_LT(navigator, count - 1);
  const std::string stem = "Panel" + std::to_string(navigator) + ".";
  // rfind at position 0 is a prefix test; the trailing dot keeps "Panel2." from matching
  // "Panel20.ID".
  for (auto it = saved.begin(); it != saved.end();)
    it = it->first.rfind(stem, 0) == 0 ? saved.erase(it) : std::next(it);
  ASSERT_TRUE(scene.Palettes->LoadFrom(&saved));
  // The entries past the gap are still in the map but are never read, so their panels end up
  // closed.
  for (int n = navigator + 1; n < count; ++n) {
    const std::string id = saved["Panel" + std::to_string(n) + ".ID"];
    EXPECT_TRUE(scene.Palettes->DockPanel(id)->IsClosed()) << id;
  }
}

TEST(PalettesTest, SizesAreWrittenInTheCLocaleAndReadWithEitherSeparator) {
  // Sizes are written with a dot; either separator reads back, and text that is no number reads as
  // 0.
  EXPECT_EQ(LayoutSizeText(232.5), "232.5");
  EXPECT_EQ(ReadLayoutSize("232,5"), 232.5);
  EXPECT_EQ(ReadLayoutSize("232.5"), 232.5);
  EXPECT_EQ(ReadLayoutSize("wide"), 0);
  // The German locale, which uses a comma decimal separator, stays in effect for the rest of the
  // test.
  testing_locale::TGermanLocale german;
  TManagerScene scene;
  scene.Palettes->DockPanel("navigator")->SetDockSize(QSizeF(232.5, 120.25));
  TPalettesLayoutValues saved = scene.Saved();
  std::string stem;
  for (int n = 0; saved.count("Panel" + std::to_string(n) + ".ID"); ++n)
    if (saved["Panel" + std::to_string(n) + ".ID"] == "navigator") stem = "Panel" + std::to_string(n);
  // Still a dot under the German locale.
  EXPECT_EQ(saved[stem + ".Width"], "232.5");
  // A comma-written width loads as 240.5.
  saved[stem + ".Width"] = "240,5";
  ASSERT_TRUE(scene.Palettes->LoadFrom(&saved));
  EXPECT_EQ(scene.Palettes->DockPanel("navigator")->DockSize().width(), 240.5);
}

TEST(PalettesTest, OperationsNeedTheAreasAttached) {
  testing::TestApplication();
  // No messenger, no guard, and the manager is never attached to a dock area.
  TPalettes palettes(nullptr, std::make_shared<TTestPalettesFactory>(Ids), nullptr, nullptr);
  palettes.Initialize();
  TPalettesLayoutValues values;
  // Saving and loading throw without an attached area, while GetVisible just answers false.
  EXPECT_THROW(palettes.SaveTo(&values), std::logic_error);
  EXPECT_THROW(palettes.LoadFrom(&values), std::logic_error);
  EXPECT_FALSE(palettes.GetVisible("layers"));
  palettes.Release();
  // Release empties the registry.
  EXPECT_EQ(palettes.GetCount(), 0);
}

TEST(PalettesGuardTest, RemembersVisibleFloatingPalettesOnceAndRaisesThemAgain) {
  TManagerScene scene;
  // The guard is enabled while the manager holds it and disabled by Release.
  EXPECT_TRUE(scene.Guard->Enabled());
  scene.Palettes->SetVisible("colors", true);  // floats
  ProcessEvents();
  const auto& windows = scene.DockArea->LayoutEngine()->GetWindowList();
  // Colours is the only floating window.
  ASSERT_EQ(windows.size(), 1u);
  QWidget* form = windows.front()->GetForm();
  // A tool window of the main window, never top-most.
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::Tool));
  EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(form->parentWidget(), scene.Window.get());

  // Called twice, yet the form is listed only once.
  scene.Guard->SendToBack();
  scene.Guard->SendToBack();
  EXPECT_EQ(scene.Guard->ChangedWindows(), std::vector<QWidget*>{form});
  EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Bringing to front empties the list and leaves the form visible.
  scene.Guard->BringToFront();
  EXPECT_TRUE(scene.Guard->ChangedWindows().empty());
  EXPECT_TRUE(form->isVisible());

  // A hidden floating window is not listed.
  form->hide();
  // A hidden floating window is not remembered at all.
  scene.Guard->SendToBack();
  EXPECT_TRUE(scene.Guard->ChangedWindows().empty());
  scene.Palettes->Release();
  EXPECT_FALSE(scene.Guard->Enabled());
}

}  // namespace
}  // namespace velvorin

namespace velvorin {
namespace {

TEST(DefaultLayoutTest, ToolsLeftNavigatorAboveLayersAboveColorsAndBrushRight) {
  testing::TestApplication();
  const TPalettesLayoutValues layout = MakeDefaultPalettesLayout();
  ASSERT_FALSE(layout.empty());
  TPaletteScene scene;
  // Frames for every default dock palette id, so each id the default layout names can be placed.
  TPalettes palettes(nullptr, std::make_shared<TTestPalettesFactory>(DefaultDockPaletteIds()), nullptr, nullptr);
  palettes.Initialize();
  palettes.Attach(scene.DockArea);
  ASSERT_TRUE(palettes.LoadFrom(&layout));
  ProcessEvents();
  // The front palette of each group on screen.
  for (const char* id : {"tools", "navigator", "layers", "colors"}) EXPECT_TRUE(palettes.GetVisible(id)) << id;
  // Palettes behind a tab keep an open panel.
  for (const char* id : {"info", "history", "selections", "colorset", "brush", "text"})
    EXPECT_FALSE(palettes.DockPanel(id)->IsClosed()) << id << " waits behind a tab";
  // The event log is the one default palette left closed.
  EXPECT_TRUE(palettes.DockPanel("eventlog")->IsClosed());
  // A panel's top-left corner in main window coordinates.
  auto at = [&](const char* Id) { return palettes.DockPanel(Id)->mapTo(scene.Window.get(), QPoint(0, 0)); };
  const int middle = scene.Window->width() / 2;
  EXPECT_LT(at("tools").x(), middle);
  for (const char* id : {"navigator", "layers", "colors"}) EXPECT_GT(at(id).x(), middle) << id;
  EXPECT_LT(at("navigator").y(), at("layers").y());
  EXPECT_LT(at("layers").y(), at("colors").y());
  // The brush palette shares the colours' group.
  palettes.SetVisible("brush", true);
  ProcessEvents();
  // Shown, brush takes the colours' place in their group, so both tops match.
  EXPECT_EQ(at("brush").y(), at("colors").y());
  // The layers get the tallest group, so a painter sees several layers.
  const auto height = [&](const char* Id) { return palettes.DockPanel(Id)->height(); };
  EXPECT_GT(height("layers"), height("navigator"));
  EXPECT_GT(height("layers"), height("colors"));
  palettes.Release();
}

}  // namespace
}  // namespace velvorin
