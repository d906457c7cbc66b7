/*
 * Checks the custom cursor store and the shared cursor table it fills. The tests cover the numbers
 * the store hands out, the resource name and hot spot of each drawing, what failed loads return,
 * and how SetWidgetCursor maps numbers onto widget cursors. The fixture destroys and recreates the
 * table singleton before each test and destroys it afterwards, so each test starts from a fresh
 * table.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/CursorTable.h"
#include "platform/ui/tests/TestApplication.h"
#include "ui/controls/CustomCursor.h"

namespace velvorin {
namespace {

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    // Destroying first means a table left over from an earlier test is not reused, so the counts
    // below start from a new table.
    TCursorTable::Destroy();
    TCursorTable::Create();
  }
  void TearDown() override { TCursorTable::Destroy(); }
};

TEST_F(CursorTest, StoreNumbersEveryCursorInValueOrder) {
  TCustomCursorStore store;
  store.Initialize();
  const struct {
    TCustomCursor Cursor;
    TCursor Number;
  } cases[] = {{TCustomCursor::No, 1},         {TCustomCursor::HandTool, 2},    {TCustomCursor::PaintingPixel, 6},
               {TCustomCursor::CropTool, 35},  {TCustomCursor::HandScrub, 64}, {TCustomCursor::ToolPixel, 65}};
  // After Initialize the table holds 65 cursors. Looping over the 65 values 0 to 64, each one gets
  // a number above 0.
  for (const auto& c : cases) EXPECT_EQ(store.Get(c.Cursor), c.Number) << int(c.Cursor);
  EXPECT_EQ(TCursorTable::Instance()->Count(), 65);
  // Every drawing loaded: no cursor fell back to the "no" cursor.
  for (int v = 0; v < 65; ++v) EXPECT_GT(store.Get(TCustomCursor(v)), 0) << v;
}

TEST_F(CursorTest, HotSpotsAndSharedPixelImage) {
  // PaintingPixel and ToolPixel share the RESCURSOR6 drawing, yet the store gives them separate
  // numbers, 6 and 65.
  EXPECT_EQ(CustomCursorResource(TCustomCursor::PaintingPixel), QStringLiteral("RESCURSOR6"));
  EXPECT_EQ(CustomCursorResource(TCustomCursor::ToolPixel), QStringLiteral("RESCURSOR6"));
  EXPECT_EQ(CustomCursorResource(TCustomCursor::HandScrub), QStringLiteral("RESCURSOR64"));
  const struct {
    TCustomCursor Cursor;
    QPoint HotSpot;
  } cases[] = {{TCustomCursor::No, {12, 14}},          {TCustomCursor::DropperTool, {8, 22}},
               {TCustomCursor::PaintingPixel, {0, 0}}, {TCustomCursor::ToolPixel, {0, 0}},
               {TCustomCursor::StampToolSource, {20, 21}}, {TCustomCursor::HandScrub, {15, 7}}};
  for (const auto& c : cases) EXPECT_EQ(CustomCursorHotSpot(c.Cursor), c.HotSpot) << int(c.Cursor);
  TCustomCursorStore store;
  store.Initialize();
  const QCursor cursor = TCursorTable::Instance()->Cursor(store.Get(TCustomCursor::ToolPixel));
  EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0));
  EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
}

TEST_F(CursorTest, FailuresGiveTheNoCursor) {
  TCustomCursorStore store;
  // Three failures are checked. An uninitialised store and an unknown resource both give crNo and
  // leave the table empty. Adding after the table is destroyed gives 0.
  EXPECT_EQ(store.Get(TCustomCursor::HandTool), crNo);  // never added
  EXPECT_EQ(TCursorTable::AddIconAsCursorFromResource(QStringLiteral("RESCURSOR999"), {}), crNo);
  EXPECT_EQ(TCursorTable::Instance()->Count(), 0);
  TCursorTable::Destroy();
  EXPECT_EQ(TCursorTable::AddIconAsCursorFromResource(QStringLiteral("RESCURSOR1"), {}), 0);
}

TEST_F(CursorTest, FrameworkNumbersPassThrough) {
  QWidget widget;
  const struct {
    TCursorNumber Number;
    Qt::CursorShape Shape;
  } cases[] = {{0, Qt::ArrowCursor}, {crNo, Qt::ForbiddenCursor}, {crSizeWE, Qt::SizeHorCursor},
               {crSizeNWSE, Qt::SizeFDiagCursor}, {crHandPoint, Qt::PointingHandCursor}, {7, Qt::ArrowCursor}};
  for (const auto& c : cases) {
    // The loop runs before any custom cursor is added. 0 and an unknown number such as 7 fall back
    // to the arrow, and framework numbers map to their Qt shapes. Once RESCURSOR1 is added, number
    // 1 is served as a bitmap cursor.
    SetWidgetCursor(&widget, c.Number);
    EXPECT_EQ(widget.cursor().shape(), c.Shape) << c.Number;
  }
  TCursorTable::AddIconAsCursorFromResource(QStringLiteral("RESCURSOR1"), {12, 14});
  SetWidgetCursor(&widget, 1);
  EXPECT_EQ(widget.cursor().shape(), Qt::BitmapCursor);
}

}  // namespace
}  // namespace velvorin
