// A preset box in an option panel: it lists the library's items with their names and
// pictures, shows the active one, makes a chosen one active without echo, and in the
// paint bucket's panel shows only for gradient fills.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QToolButton>

#include "services/Messenger.h"
#include "tools/interfaces/PaintBucketTool.h"
#include "ui/controls/Popup.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/PresetBoxBinding.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

// The fake library is expected to hold three items with item 2 active; Sets counts writes of the
// active item and Asked records whose picture was requested.
TEST(PresetBoxBindingTest, ListsTheLibraryAndMakesTheChosenItemActiveWithoutEcho) {
  testing::TestApplication();
  TFakePresets presets;
  TQDLPresetComboBox box;
  box.resize(86, 22);
  auto* binding = new TPresetBoxBinding(&box, presets.Source());
  // UpdateBox reads the active item into the box and asks for its picture, but writes nothing
  // back.
  binding->UpdateBox();
  EXPECT_EQ(box.Selected(), TGUID{2});
  EXPECT_EQ(presets.Sets, 0) << "showing the active item writes nothing back";
  ASSERT_FALSE(presets.Asked.empty());
  EXPECT_EQ(presets.Asked.back(), TGUID{2}) << "the box's picture is the active item's";

  box.DropDown();
  // Items are numbered from 0, so Item(2) is the third, "Third".
  ASSERT_EQ(box.View()->ItemCount(), 3);
  EXPECT_EQ(box.View()->Item(2)->text(), "Third");
  // Choosing an item in the list makes it active in the library with exactly one write.
  box.View()->SelectItem(TGUID{3});
  EXPECT_EQ(presets.Active, TGUID{3});
  EXPECT_EQ(presets.Sets, 1);
  box.CloseDropDown();

  // The active item changes outside the box; UpdateBox shows item 1 and Sets stays at 1, so
  // refreshing does not echo the value back.
  presets.Active = TGUID{1};
  binding->UpdateBox();
  EXPECT_EQ(box.Selected(), TGUID{1});
  EXPECT_EQ(presets.Sets, 1);
}

TEST(PresetBoxBindingTest, TheGradientBoxShowsOnlyForGradientFills) {
  testing::TestApplication();
  auto tools = std::make_shared<TFakeTools>();
  auto bucket = std::make_shared<TFakePaintBucket>();
  tools->Tools[TToolName::PaintBucket] = bucket;
  auto messenger = std::make_shared<TMessenger>();
  TToolOptionsFrame frame(CreateToolOptionRows(TToolName::PaintBucket, std::make_shared<TToolsHelper>(tools), nullptr),
                          messenger);
  TFakePresets presets;
  auto* box = new TQDLPresetComboBox;
  auto* binding = new TPresetBoxBinding(box, presets.Source());
  // SetCustomControl puts the box into the frame's "GradientBox" place, makes the frame its
  // parent, and runs the given refresh, so the box shows item 2 at once.
  ASSERT_TRUE(frame.SetCustomControl("GradientBox", box, [binding] { binding->UpdateBox(); }));
  EXPECT_EQ(box->parentWidget(), &frame);
  EXPECT_EQ(box->Selected(), TGUID{2});
  // Hidden at first because the fake bucket's fill does not start as a gradient.
  EXPECT_TRUE(box->isHidden());
  auto* fill = qobject_cast<QComboBox*>(frame.Control("Fill"));
  // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user choice
  // would; index 2 is the gradient fill, index 0 one that is not.
  fill->setCurrentIndex(2);
  emit fill->activated(2);
  EXPECT_EQ(bucket->Content, TPaintBucketToolContent::Gradient);
  EXPECT_FALSE(box->isHidden());
  fill->setCurrentIndex(0);
  emit fill->activated(0);
  EXPECT_TRUE(box->isHidden());
  QWidget stray;
  // "Fill" names an existing control rather than a place for one, so the call fails and the widget
  // keeps no parent.
  EXPECT_FALSE(frame.SetCustomControl("Fill", &stray, {})) << "only a place for a control takes one";
  EXPECT_EQ(stray.parentWidget(), nullptr);
}

// Sends press, release and double-click at the centre of the box's picture, the order Qt delivers
// for a real double-click.
void DoubleClickPicture(TQDLPresetComboBox& Box) {
  const QPointF at = Box.PreviewRect().center();
  QMouseEvent press(QEvent::MouseButtonPress, at, Box.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Box, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, Box.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&Box, &release);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, Box.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&Box, &twice);
}

// The box takes its hint and minimum drop-down size from the service, its menu button
// shows the kind's menu for this box, and a double-click on its picture makes a custom
// palette command, except for custom shapes, which have none.
TEST(PresetBoxBindingTest, TheSelectorServiceGivesHintMinimumMenuAndDoubleClick) {
  testing::TestApplication();
  // Each case pairs a selector with whether a double-click should produce a command; CustomShape
  // is the only one without.
  struct TCase {
    TPresetManagerSelector Selector;
    bool Command;
  };
  for (const TCase& c : {TCase{TPresetManagerSelector::Gradient, true}, TCase{TPresetManagerSelector::Paper, true},
                         TCase{TPresetManagerSelector::Captured, true}, TCase{TPresetManagerSelector::Imagestamp, true},
                         TCase{TPresetManagerSelector::CustomShape, false}}) {
    // Adds the selector's name to any failure message inside the loop.
    SCOPED_TRACE(EnumName(c.Selector));
    auto helper = std::make_shared<TFakeSelectorHelper>();
    TFakePresets presets;
    TQDLPresetComboBox box;
    box.resize(86, 22);
    // The third argument ties the box to the selector service for this kind.
    auto* binding = new TPresetBoxBinding(&box, presets.Source(), PresetBoxSelector(helper, c.Selector));
    binding->UpdateBox();
    // The fake helper makes the hint "Hint " plus the kind's name, and the minimum drop-down size
    // is 185 × 120.
    EXPECT_EQ(box.toolTip().toStdString(), std::string("Hint ") + EnumName(c.Selector));
    EXPECT_EQ(box.DropDownMinSize(), QSize(185, 120));

    box.DropDown();
    QToolButton* menu = box.Button(TQDLPresetComboBoxButton::Menu);
    // Inside the open drop-down, only the menu button shows; the Up button is checked as hidden.
    ASSERT_TRUE(menu->isVisible()) << "the menu button is the drop-down's only button";
    EXPECT_FALSE(box.Button(TQDLPresetComboBoxButton::Up)->isVisible());
    menu->click();
    ASSERT_EQ(helper->Menus.size(), 1u);
    // The helper records each menu request as a pair of the box and its selector.
    EXPECT_EQ(helper->Menus[0].first, &box);
    EXPECT_EQ(helper->Menus[0].second, c.Selector);
    box.CloseDropDown();

    DoubleClickPicture(box);
    // One command for the kinds that have one and none for CustomShape, checked against the
    // recorded selector.
    EXPECT_EQ(helper->Commands.size(), c.Command ? 1u : 0u);
    if (c.Command) EXPECT_EQ(helper->Commands[0], c.Selector);
    EXPECT_EQ(presets.Sets, 0) << "neither the menu nor the double-click chooses a preset";
  }
}

// Two boxes of one kind share the drop-down: the size the user left in one is the size
// the other opens at, and the style the service holds is the style both show.
TEST(PresetBoxBindingTest, BoxesOfOneKindShareTheDropDownSizeAndStyle) {
  // One helper serves all three boxes; two are Gradient and one is CustomShape.
  testing::TestApplication();
  auto helper = std::make_shared<TFakeSelectorHelper>();
  TFakePresets presets;
  TQDLPresetComboBox first, second, other;
  new TPresetBoxBinding(&first, presets.Source(), PresetBoxSelector(helper, TPresetManagerSelector::Gradient));
  new TPresetBoxBinding(&second, presets.Source(), PresetBoxSelector(helper, TPresetManagerSelector::Gradient));
  new TPresetBoxBinding(&other, presets.Source(), PresetBoxSelector(helper, TPresetManagerSelector::CustomShape));

  first.DropDown();
  // Before anything is stored, a box opens at the service's size of 255 × 226.
  EXPECT_EQ(first.DropDownSize(), QSizeF(255, 226)) << "opens at the service's size";
  // Resizing the open window and closing it stores 310 × 280 under Gradient, exactly once.
  first.DropDownWindow()->resize(310, 280);
  first.CloseDropDown();
  ASSERT_EQ(helper->Sizes.count(TPresetManagerSelector::Gradient), 1u);
  EXPECT_EQ(helper->Sizes[TPresetManagerSelector::Gradient], (TPresetSelectorSize{310, 280}));

  // The style is set in the service rather than in a box; the second Gradient box takes both the
  // stored size and the Icons style when it opens.
  helper->SetStyle(TPresetManagerSelector::Gradient, TQDLPresetViewStyle::Icons);
  second.DropDown();
  EXPECT_EQ(second.DropDownSize(), QSizeF(310, 280));
  EXPECT_EQ(second.Style(), TQDLPresetViewStyle::Icons);
  second.CloseDropDown();

  other.DropDown();
  // The CustomShape box is unaffected by the Gradient entries: default size and List style.
  EXPECT_EQ(other.DropDownSize(), QSizeF(255, 226)) << "another kind keeps its own size";
  EXPECT_EQ(other.Style(), TQDLPresetViewStyle::List);
  other.CloseDropDown();

  // A size below the minimum opens at the minimum.
  helper->SetSize(TPresetManagerSelector::Gradient, {100, 100});
  // 100 × 100 is below the 185 × 120 minimum, so the box opens at the minimum instead.
  first.DropDown();
  EXPECT_EQ(first.DropDownSize(), QSizeF(185, 120));
  first.CloseDropDown();
}

// The panels' boxes are bound to the service the panels are given.
TEST(PresetBoxBindingTest, PanelBoxesUseTheirKindsSelector) {
  testing::TestApplication();
  auto tools = std::make_shared<TFakeTools>();
  tools->Tools[TToolName::PaintBucket] = std::make_shared<TFakePaintBucket>();
  auto helper = std::make_shared<TFakeSelectorHelper>();
  // The services passed to the rows carry only the selector helper.
  TToolOptionServices services;
  services.SelectorHelper = helper;
  TFakePresets presets;
  TToolOptionsFrame frame(CreateToolOptionRows(TToolName::PaintBucket, std::make_shared<TToolsHelper>(tools), services),
                          std::make_shared<TMessenger>());
  // AttachPresetBox makes the box 86 wide, places it in "GradientBox" and binds it to the library
  // and the Gradient selector; a null result would mean there is no such place.
  TQDLPresetComboBox* box = AttachPresetBox(frame, "GradientBox", 86, "Gradient", presets.Source(),
                                            PresetBoxSelector(helper, TPresetManagerSelector::Gradient));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->toolTip(), "Hint Gradient");
  box->DropDown();
  box->Button(TQDLPresetComboBoxButton::Menu)->click();
  box->CloseDropDown();
  ASSERT_EQ(helper->Menus.size(), 1u);
  EXPECT_EQ(helper->Menus[0].second, TPresetManagerSelector::Gradient);
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
