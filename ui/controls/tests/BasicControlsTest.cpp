/*
 * Unit tests for the small controls, one control per test. Each test builds the control, changes a
 * single setting, and checks the resulting width, property, size, line geometry, bold flag or
 * callback. The fixture only makes sure the test application exists before each test, so the tests
 * share no other state and can run in any order.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QMenu>

#include "platform/ui/tests/TestApplication.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/DragGrip.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/Popup.h"
#include "ui/controls/Separator.h"
#include "ui/controls/SpeedButton.h"
#include "ui/controls/TabControl.h"
#include "ui/controls/tests/Input.h"

namespace velvorin {
namespace {

class BasicControlsTest : public ::testing::Test {
 protected:
  // Runs before every test because Qt requires an application object to exist before any QWidget
  // is constructed.
  void SetUp() override { testing::TestApplication(); }
};

TEST_F(BasicControlsTest, LabelAutoWidth) {
  TQDLLabel label(QStringLiteral("Brush size"));
  label.SetAutoWidth(true);
  // With auto width on, the label is exactly as wide as its text's advance in its own font, with
  // no padding added.
  EXPECT_EQ(label.width(), label.fontMetrics().horizontalAdvance(label.text()));
}

TEST_F(BasicControlsTest, ComboDropDownFitsItsWidestItem) {
  TQDLComboBox combo;
  combo.resize(80, 22);
  combo.addItems({QStringLiteral("A"), QStringLiteral("B")});
  // Both items are narrower than the box, so the drop-down keeps the box's 80 pixels. A wider item
  // makes the width that item's advance plus 8, and turning fit off returns it to 80.
  EXPECT_EQ(combo.DropDownWidth(), 80);
  const QString wide = QStringLiteral("A much wider blending mode name");
  combo.addItem(wide);
  EXPECT_EQ(combo.DropDownWidth(), combo.fontMetrics().horizontalAdvance(wide) + 8);
  combo.SetDropDownFit(false);
  EXPECT_EQ(combo.DropDownWidth(), 80);
}

TEST_F(BasicControlsTest, GroupBoxWithoutCaption) {
  TQDLGroupBox box;
  EXPECT_TRUE(box.property("captionless").toBool());
  box.SetCaption(QStringLiteral("Light"));
  // Setting a caption clears the property that was true while the box had none.
  EXPECT_FALSE(box.property("captionless").toBool());
}

TEST_F(BasicControlsTest, PopupResizeKeepsItsMinimum) {
  TQDLPopup popup;
  popup.resize(100, 80);
  popup.SetMinSize(QSize(90, 70));
  testing::Drag(popup.Grip(), {2, 2}, {-30, -30});  // grip hidden: no resize
  EXPECT_EQ(popup.size(), QSize(100, 80));
  popup.SetSizeGrip(true);
  // Once the grip is shown, moving it from (2,2) to (22,2) adds 20 to the width only, giving
  // 120×80.
  testing::Drag(popup.Grip(), {2, 2}, {22, 2});
  EXPECT_EQ(popup.size(), QSize(120, 80));
  // The next drag of -62 on both axes would give 58×18, so each side is held at the 90×70 minimum
  // instead.
  testing::Drag(popup.Grip(), {2, 2}, {-60, -60});
  EXPECT_EQ(popup.size(), QSize(90, 70));
}

TEST_F(BasicControlsTest, SpeedButtonKeepsItsPressedStateInAnotherWindow) {
  QWidget first, second;
  auto* button = new TQDLSpeedButton(&first);
  button->SetIsPressed(true);
  // The pressed state is set while the button belongs to the first window. Reparenting it and
  // showing the second window must not clear it.
  button->setParent(&second);
  second.show();
  EXPECT_TRUE(button->IsPressed());
}

TEST_F(BasicControlsTest, DragGripLines) {
  EXPECT_EQ(TQDLDragGrip::LinePositions(10, 1, 3), (std::vector<double>{1, 4, 7}));
  EXPECT_EQ(TQDLDragGrip::LinePositions(1, 1, 2), std::vector<double>{});
}

TEST_F(BasicControlsTest, SeparatorLines) {
  const QRectF shape(0, 0, 40, 20);
  // With a 1-pixel line, the top and right lines sit half a pixel inside the edge (y 0.5, x 40 -
  // 0.5 = 39.5), so the stroke stays within the shape. The diagonal runs corner to corner with no
  // offset.
  EXPECT_EQ(TQDLSeparator::LineFor(TLineType::Top, shape, 1), QLineF(0, 0.5, 40, 0.5));
  EXPECT_EQ(TQDLSeparator::LineFor(TLineType::Right, shape, 1), QLineF(39.5, 0, 39.5, 20));
  EXPECT_EQ(TQDLSeparator::LineFor(TLineType::Diagonal, shape, 1), QLineF(0, 0, 40, 20));
}

TEST_F(BasicControlsTest, SelectedTabIsBold) {
  TQDLTabControl tabs;
  auto* a = new TQDLTabItem();
  auto* b = new TQDLTabItem();
  auto* plain = new QWidget();
  tabs.addTab(a, QStringLiteral("One"));
  tabs.addTab(b, QStringLiteral("Two"));
  tabs.addTab(plain, QStringLiteral("Three"));
  // The first tab added becomes current, so it is bold at once. The plain QWidget tab has no bold
  // flag and must not stop the others from being updated.
  EXPECT_TRUE(a->Bold());
  tabs.setCurrentIndex(1);
  EXPECT_FALSE(a->Bold());
  EXPECT_TRUE(b->Bold());
  // Turning highlighting off leaves the current flags as they are. Only the next change of tab
  // applies the setting, after which no tab is bold.
  tabs.SetHighlightSelected(false);
  EXPECT_TRUE(b->Bold());  // until the next change
  tabs.setCurrentIndex(0);
  EXPECT_FALSE(a->Bold());
  EXPECT_FALSE(tabs.FullSize());
}

TEST_F(BasicControlsTest, PopupMenuCanBeRefused) {
  TQDLPopupMenu menu;
  menu.addAction(QStringLiteral("Copy"));
  // A handler that clears CanPopup makes Popup return false and keeps the menu hidden.
  menu.SetOnCanPopup([](TQDLPopupMenu*, bool& CanPopup) { CanPopup = false; });
  EXPECT_FALSE(menu.Popup(10, 10));
  EXPECT_FALSE(menu.isVisible());
  int filled = 0;
  // A handler that leaves the flag alone lets the menu show. It runs with the actions already
  // present, one here.
  menu.SetOnCanPopup([&](TQDLPopupMenu* M, bool&) { filled = int(M->actions().size()); });
  EXPECT_TRUE(menu.Popup(10, 10));
  EXPECT_EQ(filled, 1);
  menu.hide();
}

TEST_F(BasicControlsTest, MenuItemWithSubMenuReportsItsClickFirst) {
  TQDLMenuItem item(QStringLiteral("Recent"));
  QMenu sub;
  int clicks = 0;
  item.SetOnClick([&](TQDLMenuItem*) { ++clicks; });
  item.SetSubMenu(&sub);
  // An item with a submenu runs its click handler when the submenu is about to show (emitted by
  // hand here). A leaf runs it on trigger.
  emit sub.aboutToShow();
  EXPECT_EQ(clicks, 1);
  TQDLMenuItem leaf(QStringLiteral("Open"));
  leaf.SetOnClick([&](TQDLMenuItem*) { ++clicks; });
  leaf.trigger();
  EXPECT_EQ(clicks, 2);
  // A new item's shortcut mode defaults to Static.
  EXPECT_EQ(leaf.ShortCutMode(), TShortCutMode::Static);
}

}  // namespace
}  // namespace velvorin
