// A preset box in an option panel: it lists the library's items with their names and
// pictures, shows the active one, makes a chosen one active without echo, and in the
// paint bucket's panel shows only for gradient fills.
#include <QAbstractButton>
#include <QComboBox>

#include "services/Messenger.h"
#include "tools/interfaces/PaintBucketTool.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/PresetBoxBinding.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

TEST(PresetBoxBindingTest, ListsTheLibraryAndMakesTheChosenItemActiveWithoutEcho) {
  testing::TestApplication();
  TFakePresets presets;
  TQDLPresetComboBox box;
  box.resize(86, 22);
  auto* binding = new TPresetBoxBinding(&box, presets.Source());
  binding->UpdateBox();
  EXPECT_EQ(box.Selected(), TGUID{2});
  EXPECT_EQ(presets.Sets, 0) << "showing the active item writes nothing back";
  ASSERT_FALSE(presets.Asked.empty());
  EXPECT_EQ(presets.Asked.back(), TGUID{2}) << "the box's picture is the active item's";

  box.DropDown();
  ASSERT_EQ(box.View()->ItemCount(), 3);
  EXPECT_EQ(box.View()->Item(2)->text(), "Third");
  box.View()->SelectItem(TGUID{3});
  EXPECT_EQ(presets.Active, TGUID{3});
  EXPECT_EQ(presets.Sets, 1);
  box.CloseDropDown();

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
  ASSERT_TRUE(frame.SetCustomControl("GradientBox", box, [binding] { binding->UpdateBox(); }));
  EXPECT_EQ(box->parentWidget(), &frame);
  EXPECT_EQ(box->Selected(), TGUID{2});
  EXPECT_TRUE(box->isHidden());
  auto* fill = qobject_cast<QComboBox*>(frame.Control("Fill"));
  fill->setCurrentIndex(2);
  emit fill->activated(2);
  EXPECT_EQ(bucket->Content, TPaintBucketToolContent::Gradient);
  EXPECT_FALSE(box->isHidden());
  fill->setCurrentIndex(0);
  emit fill->activated(0);
  EXPECT_TRUE(box->isHidden());
  QWidget stray;
  EXPECT_FALSE(frame.SetCustomControl("Fill", &stray, {})) << "only a place for a control takes one";
  EXPECT_EQ(stray.parentWidget(), nullptr);
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
