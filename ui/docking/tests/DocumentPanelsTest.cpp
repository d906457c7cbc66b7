// The document layout and its groups keep documents and palettes apart: where each
// kind of drag may be dropped.
#include <gtest/gtest.h>

#include "ui/docking/tests/DockTesting.h"

namespace velvorin {
namespace {

using testing::TDockScene;
using A = TFireDockPanelArea;

// A document layout with two document groups side by side, and the drags. A layout
// panel other than the root takes only drags of its own dock id; groups of documents
// have none (-1), so the palettes dragged here carry none either.
struct TDocumentScene : TDockScene<> {
  static TFireDockControlPanel* Palette_(TFireDockPanelManager* Manager, const char* Title) {
    auto* panel = new TFireDockControlPanel(Manager, QString::fromLatin1(Title));
    panel->SetDockId(-1);
    return panel;
  }
  TDocumentScene() {
    Layout = new TFireDockDocumentLayoutPanel(Manager);
    Layout->SetIsHorizontal(true);
    First = new TFireDockDocumentTabbedLayoutPanel(Manager);
    Second = new TFireDockDocumentTabbedLayoutPanel(Manager);
    First->Init(new TFireDockDocumentPanel(Manager, QStringLiteral("Doc1")));
    Second->Init(new TFireDockDocumentPanel(Manager, QStringLiteral("Doc2")));
    First->SetParentPanel(Layout);
    Second->SetParentPanel(Layout);
    auto* palette = new TFireDockTabbedLayoutPanel(Manager);
    palette->Init(Palette_(Manager, "Palette"));
    auto* documents = new TFireDockTabbedLayoutPanel(Manager);
    documents->Init(new TFireDockDocumentPanel(Manager, QStringLiteral("Doc3")));
    Palette = palette;
    Documents = documents;
    Mixed = new TFireDockSplitLayoutPanel(Manager);
    auto* a = new TFireDockTabbedLayoutPanel(Manager);
    a->Init(Palette_(Manager, "Palette2"));
    auto* b = new TFireDockTabbedLayoutPanel(Manager);
    b->Init(new TFireDockDocumentPanel(Manager, QStringLiteral("Doc4")));
    a->SetParentPanel(Mixed);
    b->SetParentPanel(Mixed);
  }
  TFireDockDocumentLayoutPanel* Layout;
  TFireDockDocumentTabbedLayoutPanel *First, *Second;
  TFireDockPanelBase *Palette, *Documents, *Mixed;
};

TEST(DocumentPanelsTest, TheDocumentLayoutTakesOnlyDragsHoldingBothKindsInside) {
  TDocumentScene scene;
  for (A area : {A::LeftDockPanelArea, A::TopDockPanelArea, A::InsideDockPanelArea}) {
    EXPECT_FALSE(scene.Layout->CanDock(area, scene.Palette, false));
    EXPECT_FALSE(scene.Layout->CanDock(area, scene.Documents, false));
  }
  EXPECT_FALSE(scene.Layout->CanDock(A::LeftDockPanelArea, scene.Mixed, false));
  // Inside needs the drag's plain panels to allow it (they allow everything here).
  EXPECT_TRUE(scene.Layout->CanDock(A::InsideDockPanelArea, scene.Mixed, false));
}

TEST(DocumentPanelsTest, DocumentGroupsOfferSideDropsOnlyAtTheOuterEdges) {
  TDocumentScene scene;
  // Documents join a document group inside, with or without the centre.
  EXPECT_TRUE(scene.First->CanDock(A::InsideDockPanelArea, scene.Documents, false));
  EXPECT_TRUE(scene.First->CanDock(A::InsideDockPanelArea, scene.Documents, true));
  // On a side only with the centre.
  EXPECT_FALSE(scene.First->CanDock(A::LeftDockPanelArea, scene.Documents, false));
  EXPECT_TRUE(scene.First->CanDock(A::LeftDockPanelArea, scene.Documents, true));
  // A palette: left of the first group, right of the last, above and below either.
  EXPECT_TRUE(scene.First->CanDock(A::LeftDockPanelArea, scene.Palette, false));
  EXPECT_FALSE(scene.Second->CanDock(A::LeftDockPanelArea, scene.Palette, false));
  EXPECT_TRUE(scene.Second->CanDock(A::RightDockPanelArea, scene.Palette, false));
  EXPECT_FALSE(scene.First->CanDock(A::RightDockPanelArea, scene.Palette, false));
  EXPECT_TRUE(scene.Second->CanDock(A::TopDockPanelArea, scene.Palette, false));
  // Document groups always show their tabs on top and no captions.
  EXPECT_TRUE(scene.First->IsTabsVisible());
  EXPECT_FALSE(scene.First->IsTitleVisible());
  EXPECT_EQ(scene.First->GetTabPosition(), TFireDockTabPosition::TopTabPosition);
  EXPECT_EQ(FindDocumentLayout(scene.First), scene.Layout);
  EXPECT_EQ(FindDocumentLayout(scene.Palette), nullptr);
}

TEST(DocumentPanelsTest, CopyingTheDocumentLayoutLeavesTheCentralNodeOut) {
  TDockScene<> scene;
  auto* layout = new TFireDockDocumentLayoutPanel(scene.Manager);
  auto* central = new TFireDockCentralControl(scene.Manager);
  central->SetParentPanel(layout);
  auto* group = new TFireDockDocumentTabbedLayoutPanel(scene.Manager);
  auto* document = new TFireDockDocumentPanel(scene.Manager, QStringLiteral("Doc"));
  group->Init(document);
  group->SetParentPanel(layout);
  TFireDockPanelMap map;
  TFireDockPanelBase* copy = layout->Clone(&map);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(testing::TreeText(copy), "Documents(V: Tabs[Doc])");
  EXPECT_EQ(central->GetParentPanel(), layout);
  EXPECT_EQ(map[document], document);
  EXPECT_EQ(document->GetAllowedAreas(), TFireDockPanelAreas{A::InsideDockPanelArea});
  EXPECT_TRUE(document->FindPanels(DockClassName::ControlPanel).empty()) << "class names match exactly";
  delete central;
}

}  // namespace
}  // namespace velvorin
