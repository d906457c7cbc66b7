/*
 * Tests TGridAccess, the document's accessor for grid, guides and perspective, by reading values
 * back through it and through the engine grid reached by Data()->Grid(). The fixture uses an odd
 * 1001 x 601 document so that the default perspective points show how the size is halved. Several
 * tests end by checking that UpdateCount is 0, meaning the accessor leaves no engine update open.
 */
#include "document/GridAccess.h"

#include <gtest/gtest.h>

#include "document/tests/DocumentTestSupport.h"

namespace velvorin {
namespace {

class GridAccessTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // Odd sizes show the first perspective point is the size halved with rounding down: 1001/2
    // gives 500 and 601/2 gives 300.
    Doc = NewDocument(1001, 601);
    Grid = Doc->Grid();
  }
  TGridAccess* Grid = nullptr;
};

TEST_F(GridAccessTest, NewDocumentsStartWithTheDefaultPerspective) {
  EXPECT_EQ(Grid->PerspectivePoint1(), (TPoint{500, 300}));
  EXPECT_EQ(Grid->PerspectivePoint2(), (TPoint{1001, 601}));
  EXPECT_EQ(Grid->PerspectiveSpacing(), 100);
  EXPECT_TRUE(Grid->PerspectiveHVisible());
  EXPECT_TRUE(Grid->PerspectiveVVisible());
  EXPECT_FALSE(Grid->PerspectiveVisible());
  EXPECT_FALSE(Grid->GridVisible());
  EXPECT_EQ(Doc->Data()->UpdateCount(), 0);
}

TEST_F(GridAccessTest, GuidesShowAndHideWithTheirCount) {
  Grid->AddGuide(100, TTesselGuideOrientation::Vertical);
  // Guide visibility follows the count: it turns on with the first guide, stays on while any
  // remain, and turns off when the last one goes.
  EXPECT_TRUE(Grid->GuidesVisible());
  Grid->AddGuide(50, TTesselGuideOrientation::Horizontal);
  Grid->DeleteGuide(0);
  EXPECT_TRUE(Grid->GuidesVisible());
  EXPECT_EQ(Grid->GetGuide(0).Position, 50);
  Grid->DeleteGuide(0);
  EXPECT_FALSE(Grid->GuidesVisible());
  // Unlike SetGuide, an out-of-range delete throws std::out_of_range.
  EXPECT_THROW(Grid->DeleteGuide(0), std::out_of_range);
  EXPECT_EQ(Doc->Data()->UpdateCount(), 0);
  Grid->AddGuide(1, TTesselGuideOrientation::Vertical);
  Grid->ClearGuides();
  EXPECT_EQ(Grid->GuidesCount(), 0);
  EXPECT_FALSE(Grid->GuidesVisible());
}

TEST_F(GridAccessTest, GuideLookupByPosition) {
  EXPECT_EQ(Grid->GetGuideIndexAt(0, 0, 5), -1);
  Grid->AddGuide(100, TTesselGuideOrientation::Vertical);
  Grid->AddGuide(103, TTesselGuideOrientation::Vertical);
  Grid->AddGuide(102, TTesselGuideOrientation::Horizontal);
  // At x 102 with tolerance 2, guides at 100 (distance 2) and 103 (distance 1) both match, and
  // index 0 is returned, so the lookup takes the first guide in range rather than the nearest.
  EXPECT_EQ(Grid->GetGuideIndexAt(102, 0, 2), 0);
  // At 105 only the guide at 103 is within 2, giving index 1.
  EXPECT_EQ(Grid->GetGuideIndexAt(105, 0, 2), 1);
  // With tolerance 0, y 102 hits the horizontal guide exactly while x 200 misses both vertical
  // guides.
  EXPECT_EQ(Grid->GetGuideIndexAt(200, 102, 0), 2);
  EXPECT_EQ(Grid->GetGuideIndexAt(110, 0, 2), -1);
}

TEST_F(GridAccessTest, SetGuideOutOfRangeChangesNothing) {
  for (int p : {1, 2, 3}) Grid->AddGuide(p, TTesselGuideOrientation::Vertical);
  // Indexes 5 and -1 lie outside the three guides and are ignored without an error.
  Grid->SetGuide(5, TTesselGuideItem{TTesselGuideOrientation::Horizontal, 9});
  Grid->SetGuide(-1, TTesselGuideItem{TTesselGuideOrientation::Horizontal, 9});
  EXPECT_EQ(Grid->GuidesCount(), 3);
  Grid->SetGuide(1, TTesselGuideItem{TTesselGuideOrientation::Horizontal, 9});
  EXPECT_EQ(Grid->GetGuide(1), (TTesselGuideItem{TTesselGuideOrientation::Horizontal, 9}));
}

TEST_F(GridAccessTest, PropertiesMapOntoTheEngineGrid) {
  const TColorRGB8 guides = Grid->GuidesColor();
  Grid->SetGridColor(TColorRGB8{1, 2, 3});
  // The engine color holds R and B the other way round from the accessor: setting {1, 2, 3} reads
  // back from the engine with R 3.
  EXPECT_EQ(Doc->Data()->Grid()->GridColor().R, 3);
  // Setting the grid color leaves the guides color untouched.
  EXPECT_EQ(Grid->GuidesColor().B, guides.B);
  Grid->SetPerspectiveHColor(TColorRGB8{4, 5, 6});
  Grid->SetPerspectiveVColor(TColorRGB8{7, 8, 9});
  EXPECT_EQ(Doc->Data()->Grid()->PerspectiveHColor().B, 4);
  EXPECT_EQ(Doc->Data()->Grid()->PerspectiveVColor().B, 7);
  Grid->SetGuidesColor(TColorRGB8{10, 11, 12});
  EXPECT_EQ(Doc->Data()->Grid()->GuidesColor().B, 10);
  Grid->SetGridSize(33);
  EXPECT_EQ(Grid->GridSize(), 33);
  Grid->SetPerspectiveSpacing(5);
  // A spacing of 5 is raised to 10.
  EXPECT_EQ(Grid->PerspectiveSpacing(), 10);
  Grid->SetGuidesLocked(true);
  EXPECT_TRUE(Grid->GuidesLocked());
  Grid->SetPerspectivePoint1(TPoint{1, 2});
  Grid->SetPerspectivePoint2(TPoint{3, 4});
  EXPECT_EQ(Doc->Data()->Grid()->PerspectivePoint2(), (TPoint{3, 4}));
  Grid->SetGridVisible(true);
  Grid->SetPerspectiveVisible(true);
  Grid->SetPerspectiveEditMode(true);
  Grid->SetPerspectiveHVisible(false);
  // Hiding the horizontal perspective clears only its bit; grid, perspective, vertical and
  // edit-mode bits stay set.
  EXPECT_EQ(Grid->Elements(), GridElementBit(TTesselGridElement::Grid) |
                                  GridElementBit(TTesselGridElement::Perspective) |
                                  GridElementBit(TTesselGridElement::VPerspective) |
                                  GridElementBit(TTesselGridElement::EPerspective));
  // Reset restores the points and horizontal visibility but keeps edit mode on.
  Grid->ResetPerspective();
  EXPECT_TRUE(Grid->PerspectiveHVisible());
  EXPECT_TRUE(Grid->PerspectiveEditMode());
  EXPECT_EQ(Grid->PerspectivePoint1(), (TPoint{500, 300}));
  EXPECT_EQ(Doc->Data()->UpdateCount(), 0);
}

}  // namespace
}  // namespace velvorin
