// The menu tree for choosing a command: what it lists from the main menu and the
// identifier it hands back.
#include <gtest/gtest.h>

#include <QMenuBar>

#include "platform/ui/tests/TestApplication.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/TreeView.h"
#include "ui/dialogs/presets/MenuSelectorFrame.h"

namespace velvorin {
namespace {

TQDLMenuItem* Item(QObject* Owner, const char* Text, TShortCutMode Mode) {
  auto* item = new TQDLMenuItem(QString::fromLatin1(Text), Owner);
  item->SetShortCutMode(Mode);
  return item;
}

TQDLMenuItem* Submenu(QWidget* Owner, const char* Text, std::initializer_list<TQDLMenuItem*> Children) {
  auto* item = Item(Owner, Text, TShortCutMode::Static);
  auto* menu = new TQDLPopupMenu(Owner);
  for (TQDLMenuItem* child : Children) menu->addAction(child);
  item->SetSubMenu(menu);
  return item;
}

TEST(MenuSelectorFrameTest, OnlyCommandsWithChangeableShortcutsAreOffered) {
  testing::TestApplication();
  QMenuBar bar;
  const auto D = TShortCutMode::Dynamic, S = TShortCutMode::Static;
  bar.addAction(Submenu(&bar, "&File", {Item(&bar, "&Open...", D), Item(&bar, "Recent", S)}));
  // Its only changeable entry sits two levels down: the submenu is left out.
  bar.addAction(Submenu(&bar, "&Edit", {Submenu(&bar, "Deep", {Submenu(&bar, "Deeper", {Item(&bar, "Undo", D)})})}));
  bar.addAction(Submenu(&bar, "Layer", {Submenu(&bar, "New", {Item(&bar, "Layer", D), Item(&bar, "Group", S)})}));
  const auto id = [](const TQDLMenuItem* Item) { return uint32_t(Item->text().size() * 100 + 7); };
  TMenuSelectorFrame frame(&bar, id);
  TQDLTreeView& tree = *frame.MenuView();
  ASSERT_EQ(tree.topLevelItemCount(), 3);  // top-level menus are always listed
  EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("File"));
  ASSERT_EQ(tree.topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0), QStringLiteral("Open..."));
  EXPECT_EQ(tree.topLevelItem(1)->childCount(), 0);
  QTreeWidgetItem* newItem = tree.topLevelItem(2)->child(0);
  ASSERT_NE(newItem, nullptr);
  EXPECT_EQ(newItem->childCount(), 1);
  EXPECT_EQ(frame.GetValue(), 0u);  // the first top-level menu is selected
  tree.setCurrentItem(tree.topLevelItem(0)->child(0));
  EXPECT_EQ(frame.GetValue(), uint32_t(QStringLiteral("&Open...").size() * 100 + 7));
}

TEST(MenuSelectorFrameTest, WithoutAMainMenuTheTreeIsEmpty) {
  testing::TestApplication();
  TMenuSelectorFrame frame(nullptr, nullptr);
  EXPECT_EQ(frame.MenuView()->topLevelItemCount(), 0);
  EXPECT_EQ(frame.GetValue(), 0u);
}

}  // namespace
}  // namespace velvorin
