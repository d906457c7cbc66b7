// The property bar area: bars laid out in the top dock, torn off into floating docks
// by their grips and dropped back by the floating window's title bar, with pointer
// events delivered as the window system delivers them; the quick-access frame at the
// top dock's right end; emptied floating docks freed later.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <QVBoxLayout>

#include "ui/docking/PropertyBarArea.h"
#include "ui/docking/PropertyBarWindows.h"
#include "ui/docking/tests/DockTesting.h"

namespace velvorin {
namespace {

using testing::ProcessEvents;

class TBarFrame : public TQDLDockFrame {
 public:
  TBarFrame(const QString& Ident, int Width, TQDLDockFrameStyle Style = TQDLDockFrameStyle::PropertyBar) {
    SetIdent(Ident);
    SetStyle(Style);
    setFixedWidth(Width);
  }
};

// A main window 900 wide: the bar area over a site, two bars and a quick-access frame.
struct TBarScene {
  TBarScene() {
    testing::TestApplication();
    Window = std::make_unique<QWidget>();
    Window->setObjectName(QStringLiteral("MainForm"));
    Window->setGeometry(40, 30, 900, 500);
    auto* column = new QVBoxLayout(Window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Area = new TQDLPropertyBarArea(Window.get());
    column->addWidget(Area);
    column->addWidget(new QWidget(Window.get()), 1);
    Options = new TBarFrame(QStringLiteral("options"), 300);
    Buttons = new TBarFrame(QStringLiteral("buttons"), 210);
    Quick = new TBarFrame(QStringLiteral("quickaccess"), 28);
    Area->AddPanel(Options, false, TQDLPropertyBarZone::Top);
    Area->AddPanel(Buttons, false, TQDLPropertyBarZone::Top);
    Area->SetQuickAccess(Quick);
    Window->show();
    ProcessEvents();
  }
  ~TBarScene() {
    Window.reset();
    ProcessEvents();
    // The frames are the palettes' own: they outlive the area.
    delete Options;
    delete Buttons;
    delete Quick;
  }
  TQDLPropertyBarPanel* Panel(const char* ID) const { return Area->GetPanel(QString::fromLatin1(ID)); }
  std::vector<QString> TopOrder() const {
    std::vector<QString> ids;
    for (const TQDLPropertyBarPanel* panel : Area->TopDock()->Panels()) ids.push_back(panel->ID());
    return ids;
  }
  // Presses the grip of a panel and drags it by the pointer to To.
  void DragGrip(const char* ID, QPoint To) {
    TQDLPropertyBarGrip* grip = Panel(ID)->Grip();
    testing::DragPointer(grip, grip->mapToGlobal(QPoint(1, 8)), To);
  }

  std::unique_ptr<QWidget> Window;
  TQDLPropertyBarArea* Area = nullptr;
  TBarFrame* Options = nullptr;
  TBarFrame* Buttons = nullptr;
  TBarFrame* Quick = nullptr;
};

TEST(PropertyBarAreaTest, TheTopDockLaysOutOpenBarsAndSizesTheStrip) {
  TBarScene scene;
  TQDLPropertyBarArea* area = scene.Area;
  EXPECT_EQ(area->height(), TQDLPropertyBarDock::DockHeight);
  EXPECT_EQ(area->DockCount(), 1);
  EXPECT_EQ(scene.Panel("options")->pos(), QPoint(4, 3));
  EXPECT_EQ(scene.Panel("options")->width(), 310) << "grip and gap before the frame";
  EXPECT_EQ(scene.Panel("buttons")->pos(), QPoint(4 + 310 + 4, 3));
  EXPECT_EQ(scene.Options->geometry(), QRect(10, 0, 300, PropertyBarHeight));
  // Closed bars take no room; with none open the strip is 0 high, the dock is kept.
  area->ClosePanel(scene.Panel("options"));
  EXPECT_EQ(scene.Panel("buttons")->pos(), QPoint(4, 3));
  area->ClosePanel(scene.Panel("buttons"));
  EXPECT_EQ(area->height(), 0);
  EXPECT_EQ(area->DockCount(), 1);
  scene.Panel("options")->ShowPanel();
  EXPECT_EQ(area->height(), TQDLPropertyBarDock::DockHeight);
  EXPECT_TRUE(scene.Options->isVisible());
  EXPECT_FALSE(scene.Buttons->isVisible());

  // Only property bars are taken, each once; IDs compare exactly.
  TBarFrame palette(QStringLiteral("layers"), 100, TQDLDockFrameStyle::Palette);
  EXPECT_EQ(area->AddPanel(&palette, false, TQDLPropertyBarZone::Top), nullptr);
  EXPECT_EQ(area->AddPanel(scene.Options, false, TQDLPropertyBarZone::Top), scene.Panel("options"));
  EXPECT_EQ(area->TopDock()->Panels().size(), 2u);
  EXPECT_EQ(area->GetPanel(QStringLiteral("Options")), nullptr);
  // A deleted panel hands its frame back detached.
  EXPECT_EQ(area->DeletePanel(scene.Panel("buttons")), scene.Buttons);
  EXPECT_EQ(scene.Buttons->parentWidget(), nullptr);
  EXPECT_THROW(area->GetDock(3), std::out_of_range);
}

TEST(PropertyBarAreaTest, DraggingAGripFloatsTheBarAndTheTitleDocksItBack) {
  TBarScene scene;
  TQDLPropertyBarArea* area = scene.Area;
  // Less than 4 pixels is a click, not a drag.
  TQDLPropertyBarGrip* grip = scene.Panel("buttons")->Grip();
  const QPoint start = grip->mapToGlobal(QPoint(1, 8));
  testing::DragPointer(grip, start, start + QPoint(3, 0), 2);
  EXPECT_EQ(area->DockCount(), 1);

  // Nothing moves while the palettes are blocked.
  const QPoint drop = scene.Window->mapToGlobal(QPoint(400, 250));
  area->SetLayoutLocked(true);
  scene.DragGrip("buttons", drop);
  EXPECT_EQ(area->DockCount(), 1);
  area->SetLayoutLocked(false);
  scene.DragGrip("buttons", drop);
  ASSERT_EQ(area->DockCount(), 2);
  TQDLPropertyBarDock* floating = area->GetDock(1);
  EXPECT_EQ(floating->GetZone(), TQDLPropertyBarZone::Floating);
  EXPECT_EQ(area->GetDock(scene.Panel("buttons")), floating);
  EXPECT_EQ(scene.TopOrder(), std::vector<QString>{QStringLiteral("options")});
  ASSERT_EQ(area->WindowList().size(), 1u);
  TQDLPropertyBarDockWindow* window = area->WindowList()[0];
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowFlags() & Qt::Tool, Qt::Tool);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window->parentWidget(), scene.Window.get());
  // The window's corner followed the pointer; it is as large as its bar.
  EXPECT_LT((window->pos() - drop).manhattanLength(), 8);
  EXPECT_EQ(window->size(), QSize(16 + 4 + 220 + 4, 36));
  EXPECT_EQ(floating->Location(), window->pos());

  // By its title bar onto the top dock: the bar joins it, the window goes later.
  const QPoint title = window->TitleBar()->mapToGlobal(QPoint(8, 18));
  const QPoint strip = area->mapToGlobal(QPoint(700, 18));
  testing::Press(window, title);
  testing::Move(window, title + QPoint(20, 20));
  testing::Move(window, strip);
  EXPECT_TRUE(area->TopDock()->Highlighted()) << "the dock that takes the drop shows it";
  testing::Release(window, strip);
  ProcessEvents();
  EXPECT_FALSE(area->TopDock()->Highlighted());
  EXPECT_EQ(area->DockCount(), 1);
  EXPECT_EQ(scene.TopOrder(), (std::vector<QString>{QStringLiteral("options"), QStringLiteral("buttons")}));
  EXPECT_TRUE(scene.Buttons->isVisible());
  EXPECT_EQ(area->ReleaseTimer().Pending(), 1) << "freed after the handlers have returned";
  EXPECT_TRUE(area->ReleaseTimer().Active());
  QPointer<TQDLPropertyBarDockWindow> gone(window);
  area->ReleaseTimer().ReleaseAll();
  EXPECT_TRUE(gone.isNull());
}

TEST(PropertyBarAreaTest, ABarDroppedOnTheTopDockTakesThePlaceUnderThePointer) {
  TBarScene scene;
  // The first bar, dropped right of the second, goes after it.
  const QPoint end = scene.Area->mapToGlobal(QPoint(800, 18));
  scene.DragGrip("options", end);
  EXPECT_EQ(scene.TopOrder(), (std::vector<QString>{QStringLiteral("buttons"), QStringLiteral("options")}));
  EXPECT_EQ(scene.Panel("buttons")->pos(), QPoint(4, 3));
  // And back before it.
  scene.DragGrip("options", scene.Area->mapToGlobal(QPoint(6, 18)));
  EXPECT_EQ(scene.TopOrder(), (std::vector<QString>{QStringLiteral("options"), QStringLiteral("buttons")}));
  EXPECT_EQ(scene.Area->DockCount(), 1);
}

TEST(PropertyBarAreaTest, AFloatingWindowDroppedOnNoDockStaysWhereItIsAndHidesWithItsBar) {
  TBarScene scene;
  TQDLPropertyBarArea* area = scene.Area;
  scene.DragGrip("buttons", scene.Window->mapToGlobal(QPoint(300, 300)));
  ASSERT_EQ(area->DockCount(), 2);
  TQDLPropertyBarDockWindow* window = area->WindowList()[0];
  const QPoint title = window->TitleBar()->mapToGlobal(QPoint(8, 18));
  testing::DragPointer(window, title, title + QPoint(50, 40));
  EXPECT_EQ(area->DockCount(), 2);
  EXPECT_EQ(area->GetDock(1)->Location(), window->pos());
  EXPECT_LT((window->pos() - (title + QPoint(50, 40) - QPoint(8, 18))).manhattanLength(), 4);
  // Closing its only bar hides the window; showing the bar shows it again.
  area->ClosePanel(scene.Panel("buttons"));
  EXPECT_FALSE(window->isVisible());
  area->ShowPanel(scene.Panel("buttons"));
  EXPECT_TRUE(window->isVisible());
  // A floating dock made by code shows a third of the way into the main window.
  TQDLPropertyBarDock* dock = area->AddDock(TQDLPropertyBarZone::Floating);
  area->InsertPanel(scene.Options, false, dock);
  const QRect main = scene.Window->geometry();
  EXPECT_EQ(area->WindowList().back()->pos(), QPoint(main.left() + main.width() / 3, main.top() + main.height() / 3));
  EXPECT_EQ(area->height(), 0) << "no bar is left in the top dock";
}

// Bars move between floating windows too: torn off one that holds two, and a whole
// window dropped on another.
TEST(PropertyBarAreaTest, BarsMoveBetweenFloatingWindows) {
  TBarScene scene;
  TQDLPropertyBarArea* area = scene.Area;
  TQDLPropertyBarDock* first = area->AddDock(TQDLPropertyBarZone::Floating);
  area->InsertPanel(scene.Options, false, first);
  area->InsertPanel(scene.Buttons, false, first);
  first->SetLocation(scene.Window->mapToGlobal(QPoint(100, 200)));
  ASSERT_EQ(area->DockCount(), 2);
  TQDLPropertyBarDockWindow* firstWindow = area->WindowList()[0];
  EXPECT_EQ(firstWindow->width(), 16 + 4 + 310 + 4 + 220 + 4);
  scene.DragGrip("buttons", scene.Window->mapToGlobal(QPoint(300, 380)));
  ASSERT_EQ(area->DockCount(), 3);
  EXPECT_EQ(first->Panels().size(), 1u);
  EXPECT_EQ(firstWindow->width(), 16 + 4 + 310 + 4) << "the window shrinks to what is left";
  TQDLPropertyBarDockWindow* second = area->WindowList()[1];
  // The second window dropped on the first: its bar joins the first window's.
  const QPoint title = second->TitleBar()->mapToGlobal(QPoint(8, 18));
  const QPoint over = firstWindow->mapToGlobal(QPoint(firstWindow->width() - 10, 18));
  testing::Press(second, title);
  testing::Move(second, title + QPoint(10, -10));
  testing::Move(second, over);
  EXPECT_TRUE(first->Highlighted());
  testing::Release(second, over);
  ProcessEvents();
  EXPECT_EQ(area->DockCount(), 2);
  ASSERT_EQ(first->Panels().size(), 2u);
  EXPECT_EQ(first->Panels()[1]->ID(), QStringLiteral("buttons"));
  EXPECT_EQ(scene.TopOrder(), std::vector<QString>{});
  EXPECT_EQ(area->height(), 0);
}

// A layout restored before the main window shows: the floating window waits for it, so
// it comes up above the main window also where no window manager stacks them.
TEST(PropertyBarAreaTest, AFloatingWindowMadeBeforeItsMainWindowShowsWithIt) {
  TBarScene scene;
  scene.Window->hide();
  TQDLPropertyBarDock* dock = scene.Area->AddDock(TQDLPropertyBarZone::Floating);
  scene.Area->InsertPanel(scene.Buttons, false, dock);
  TQDLPropertyBarDockWindow* window = scene.Area->WindowList()[0];
  EXPECT_FALSE(window->isVisible());
  scene.Window->show();
  ProcessEvents();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->pos(), dock->Location());
}

// A window closed by the window system closes its bars; one placed on no screen comes
// back into reach.
TEST(PropertyBarAreaTest, AFloatingWindowClosedOrOutOfReach) {
  TBarScene scene;
  TQDLPropertyBarDock* dock = scene.Area->AddDock(TQDLPropertyBarZone::Floating);
  scene.Area->InsertPanel(scene.Buttons, false, dock);
  TQDLPropertyBarDockWindow* window = scene.Area->WindowList()[0];
  ASSERT_TRUE(window->isVisible());
  window->close();
  ProcessEvents();
  EXPECT_TRUE(scene.Panel("buttons")->IsClosed());
  EXPECT_FALSE(window->isVisible());
  dock->SetLocation(QPoint(-20000, -20000));
  scene.Area->ShowPanel(scene.Panel("buttons"));
  ASSERT_TRUE(window->isVisible());
  const QRect main = scene.Window->geometry();
  EXPECT_EQ(window->pos(), QPoint(main.left() + main.width() / 3, main.top() + main.height() / 3));
  EXPECT_EQ(dock->Location(), window->pos());
}

TEST(PropertyBarAreaTest, TheQuickAccessFrameShowsOnlyWhereThereIsRoom) {
  TBarScene scene;
  QWidget* quick = scene.Quick;
  EXPECT_TRUE(quick->isVisible());
  EXPECT_EQ(quick->parentWidget(), scene.Area->TopDock());
  EXPECT_EQ(quick->geometry().right(), scene.Area->width() - 2) << "at the right end";
  scene.Window->resize(540, 500);  // the bars end at 538
  ProcessEvents();
  EXPECT_FALSE(quick->isVisible());
  scene.Area->SetAutoHideQuickAccess(false);
  EXPECT_TRUE(quick->isVisible());
  scene.Area->SetAutoHideQuickAccess(true);
  scene.Window->resize(900, 500);
  ProcessEvents();
  EXPECT_TRUE(quick->isVisible());
  // Replaced: the old frame is let go.
  scene.Area->SetQuickAccess(nullptr);
  EXPECT_EQ(quick->parentWidget(), nullptr);
}

TEST(PropertyBarAreaTest, TheReleaseTimerFreesTwoSecondsAfterTheLastRequest) {
  testing::TestApplication();
  TQDLPropertyBarReleaseTimer timer;
  QPointer<QObject> first = new QObject, second = new QObject;
  timer.ReleaseObject(first);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 1500) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  timer.ReleaseObject(second);
  EXPECT_FALSE(first.isNull()) << "the second request restarts the countdown";
  clock.restart();
  while (clock.elapsed() < 1500) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  EXPECT_FALSE(first.isNull());
  while (clock.elapsed() < 3000 && !second.isNull()) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(second.isNull());
  EXPECT_FALSE(timer.Active());
}

}  // namespace
}  // namespace velvorin
