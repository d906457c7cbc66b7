// The main window's dock area: palette and tool bar frames become panels with the
// features, areas and sizes their style asks for; property bars are refused.
#include <gtest/gtest.h>

#include <QMenu>

#include "services/StreamHelper.h"

#include "ui/docking/tests/DockTesting.h"

namespace velvorin {
namespace {

using testing::TDockScene;
using testing::TreeText;
using A = TFireDockPanelArea;
using F = TFireDockPanelFeature;

// Builds a frame whose identifier is Ident and whose text is Ident plus " palette", so "Layers"
// comes back as panel ID "Layers" and title "Layers palette".
std::unique_ptr<TQDLDockFrame> Frame(const char* Ident, TQDLDockFrameStyle Style = TQDLDockFrameStyle::Palette) {
  auto frame = std::make_unique<TQDLDockFrame>();
  frame->SetIdent(QString::fromLatin1(Ident));
  frame->SetText(QString::fromLatin1(Ident) + QStringLiteral(" palette"));
  frame->SetStyle(Style);
  return frame;
}

// Adding a frame with no area gives a closed panel. The frame's max width of 0 is expected back as
// 10000, so a zero limit reads as unbounded.
TEST(DockAreaTest, APaletteFrameBecomesAClosedPanelWithThePalettesFeatures) {
  TDockScene<TQDLDockArea> scene;
  // The manager's defaults are every feature except double-click floating on a tab and hover
  // showing.
  const TFireDockPanelFeatures defaults =
      AllDockPanelFeatures - TFireDockPanelFeatures{F::DockPanelFloatableByTabDoubleClick, F::DockPanelHoverShow};
  EXPECT_EQ(scene.Manager->GetDefaultFeatures(), defaults);
  auto frame = Frame("Layers");
  frame->SetMinSize(QPoint(180, 120));
  frame->SetMaxSize(QPoint(0, 400));
  QMenu menu;
  frame->SetMenu(&menu);
  TFireDockControlPanel* panel = scene.Manager->AddDockPanel(frame.get());
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsClosed());
  EXPECT_EQ(panel->GetID(), QStringLiteral("Layers"));
  EXPECT_EQ(panel->GetTitle(), QStringLiteral("Layers palette"));
  EXPECT_EQ(panel->GetContent(), frame.get());
  EXPECT_EQ(panel->Menu(), &menu);
  EXPECT_EQ(panel->DockId(), 0);
  EXPECT_EQ(panel->MinSize(), QSizeF(180, 120));
  EXPECT_EQ(panel->MaxSize(), QSizeF(10000, 400));
  EXPECT_EQ(panel->GetAllowedAreas(), AllDockPanelAreas);
  EXPECT_EQ(panel->GetAllowedInsideAreas(), TFireDockInsideDockAreas{TFireDockInsideDockArea::HorizontalCentralPanelArea});
  EXPECT_EQ(panel->GetFeatures(), (TFireDockPanelFeatures{F::DockPanelClosable, F::DockPanelFloatable, F::DockPaneNoCaption,
                                                           F::DockPanelDockable, F::DockPanelFloatableByCaptionDoubleClick,
                                                           F::DockPanelAlwaysShowTabs, F::DockPanelTabsMenuButton}));
  // Docked, it shows its tab on top with the menu button and no caption of its own.
  scene.Manager->InsertDockPanel(panel, A::RightDockPanelArea, nullptr);
  // Lets the insertion's layout run so the geometry checks below see the docked positions.
  testing::ProcessEvents();
  auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(panel->GetParentPanel());
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->IsTabsVisible());
  EXPECT_EQ(group->GetTabPosition(), TFireDockTabPosition::TopTabPosition);
  EXPECT_EQ(group->TabBar()->geometry().top(), 0);
  EXPECT_TRUE(group->TabBar()->MenuButton()->isVisible());
  EXPECT_EQ(frame->geometry().top(), 0) << "the content fills the panel";
  // The menu button opens the palette's menu.
  menu.addAction(QStringLiteral("Palette options"));
  // The press goes through the native window at the button's screen centre, as the window system
  // would deliver it. The menu is hidden again before the release.
  testing::Press(scene.Window.get(), testing::CentreOf(group->TabBar()->MenuButton()));
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
  testing::Release(scene.Window.get(), testing::CentreOf(group->TabBar()->MenuButton()));
  // Closing the panel leaves the dock tree without it before the scene is torn down.
  scene.Manager->CloseDockPanel(panel);
}

// A tool bar frame asking for a minimum width of 50 still gets exactly 36 as both its minimum and
// maximum width, and its height is left unbounded at 10000.
TEST(DockAreaTest, AToolBarFrameIsThirtySixWideAndDocksOnlyLeftOrRight) {
  TDockScene<TQDLDockArea> scene;
  auto frame = Frame("Tools", TQDLDockFrameStyle::ToolBar);
  frame->SetMinSize(QPoint(50, 300));
  TFireDockControlPanel* panel = scene.Manager->AddDockPanel(frame.get(), A::LeftDockPanelArea, nullptr);
  ASSERT_NE(panel, nullptr);
  // Tool bars carry dock id 1, where palettes carry 0.
  EXPECT_EQ(panel->DockId(), 1);
  EXPECT_EQ(panel->MinSize(), QSizeF(36, 300));
  EXPECT_EQ(panel->MaxSize(), QSizeF(36, 10000));
  EXPECT_EQ(panel->GetAllowedAreas(), (TFireDockPanelAreas{A::LeftDockPanelArea, A::RightDockPanelArea}));
  EXPECT_EQ(panel->GetFeatures(), (TFireDockPanelFeatures{F::DockPanelFloatable, F::DockPanelDockable, F::DockPanelForceFloatCaption}));
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Tabs[Tools palette] Central)");
  // The group around the panel adds TabbedContentMargin on each side: 36 + 2 × margin.
  EXPECT_EQ(panel->GetParentPanel()->GetGeometry().width(), 36 + 2 * TabbedContentMargin);
}

// Every AddDockPanel overload throws std::invalid_argument for a property bar frame, and the
// control panel count stays the same. A null frame returns nullptr without throwing.
TEST(DockAreaTest, PropertyBarsAreRefusedBeforeAnythingIsMade) {
  TDockScene<TQDLDockArea> scene;
  auto frame = Frame("Options", TQDLDockFrameStyle::PropertyBar);
  const size_t panels = scene.Engine()->ControlPanelList().size();
  // try/catch rather than EXPECT_THROW so the exact message can be checked; ADD_FAILURE flags a
  // call that returns normally.
  try {
    scene.Manager->AddDockPanel(frame.get());
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Frame with style PropertyBar is not supported for docking");
  }
  EXPECT_THROW(scene.Manager->AddDockPanel(frame.get(), A::LeftDockPanelArea, nullptr), std::invalid_argument);
  EXPECT_THROW(scene.Manager->AddDockPanel(frame.get(), QSizeF(100, 100), A::LeftDockPanelArea, nullptr), std::invalid_argument);
  EXPECT_EQ(scene.Engine()->ControlPanelList().size(), panels);
  // The cast selects the custom-frame overload for the null pointer.
  EXPECT_EQ(scene.Manager->AddDockPanel(static_cast<TQDLDockCustomFrame*>(nullptr)), nullptr);
  EXPECT_EQ(TreeText(scene.Root()), "Split(H: Central)");
}

// Saves the arrangement, closes one palette and floats another, then loads the stream and expects
// the same tree text as before.
TEST(DockAreaTest, ALayoutFindsThePalettesAgainByTheirIdentifiers) {
  TDockScene<TQDLDockArea> scene;
  auto layers = Frame("Layers"), history = Frame("History"), colors = Frame("Colors");
  TFireDockControlPanel* l = scene.Manager->AddDockPanel(layers.get(), A::RightDockPanelArea, nullptr);
  scene.Manager->AddDockPanel(history.get(), A::InsideDockPanelArea, l);
  TFireDockControlPanel* c = scene.Manager->AddDockPanel(colors.get(), A::LeftDockPanelArea, nullptr);
  const std::string arranged = TreeText(scene.Root());
  TMemoryStream stream;
  scene.Manager->SaveToStream(stream);
  scene.Manager->CloseDockPanel(c);
  scene.Manager->SetDockPanelFloat(l, true);
  ASSERT_NE(TreeText(scene.Root()), arranged);
  // Saving leaves the stream positioned at its end, so it is rewound before loading.
  stream.SetPosition(0);
  ASSERT_TRUE(scene.Manager->LoadFromStream(stream));
  testing::ProcessEvents();
  EXPECT_EQ(TreeText(scene.Root()), arranged);
  // The restored layout holds the same panel object c, found again by the frame's identifier, with
  // the frame two parents below it.
  EXPECT_EQ(colors->parentWidget()->parentWidget(), c);
}

// The root layout named "RootLayout" takes the site's whole rectangle, tracks its resizes, and
// moves with SetSite.
TEST(DockAreaTest, TheMainLayoutFillsItsSiteAndFollowsIt) {
  TDockScene<TQDLDockArea> scene;
  TFireDockMainFormLayout* layout = scene.Manager->DockLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->objectName(), QStringLiteral("RootLayout"));
  EXPECT_EQ(scene.Manager->SiteControl(), scene.Window.get());
  EXPECT_EQ(layout->geometry(), scene.Window->rect());
  scene.Window->resize(700, 500);
  testing::ProcessEvents();
  EXPECT_EQ(layout->geometry(), QRect(0, 0, 700, 500));
  EXPECT_EQ(scene.Central()->GetGeometry(), QRectF(0, 0, 700, 500));
  // Another site: the tree moves along.
  QWidget other(scene.Window.get());
  other.setGeometry(0, 0, 300, 200);
  other.show();
  scene.Manager->SetSite(&other);
  testing::ProcessEvents();
  EXPECT_EQ(scene.Root()->parentWidget(), scene.Manager->DockLayout());
  EXPECT_EQ(scene.Manager->DockLayout()->parentWidget(), &other);
  EXPECT_EQ(scene.Central()->GetGeometry(), QRectF(0, 0, 300, 200));
  // Puts the layout back on the main window before `other`, declared after the scene, is
  // destroyed, since the layout is its child until then.
  scene.Manager->SetSite(scene.Window.get());
}

}  // namespace
}  // namespace velvorin
