// The width and height boxes of the selection and crop panels: they take input only
// when the size counts (a fixed ratio or size; the crop's Ratio), name their unit, and
// the selection's swap button turns width and height round.
#include <QAbstractButton>
#include <QLabel>

#include "services/Messenger.h"
#include "tools/interfaces/CropTool.h"
#include "tools/interfaces/SelectionTool.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

// Only the style and size are stored, so the test can change them; every other getter returns a
// constant and every other setter ignores its value.
class TFakeSelectionTool : public ITool, public ISelectionTool {
 public:
  TToolName Name() override { return TToolName::Selection; }
  bool GetInUse() override { return false; }
  TTesselSelectionAddMode GetMode() override { return TTesselSelectionAddMode::Normal; }
  void SetMode(TTesselSelectionAddMode) override {}
  TSelectionToolShape GetShape() override { return TSelectionToolShape::Rectangle; }
  void SetShape(TSelectionToolShape) override {}
  uint8_t GetFeather() override { return 0; }
  void SetFeather(uint8_t) override {}
  bool GetAntiAlias() override { return true; }
  void SetAntiAlias(bool) override {}
  TSelectionToolStyle GetStyle() override { return Style; }
  void SetStyle(TSelectionToolStyle Value) override { Style = Value; }
  TSize GetSize() override { return Size; }
  void SetSize(TSize Value) override { Size = Value; }
  TSelectionToolStyle Style = TSelectionToolStyle::Normal;
  // The width and height differ, so a swap can be seen in both the tool and the boxes.
  TSize Size{300, 200};
};

// Stores Ratio and Size so the panel's writes can be checked; Start, Apply, Cancel and the shield
// do nothing.
class TFakeCropTool : public ITool, public ICropTool {
 public:
  TToolName Name() override { return TToolName::Crop; }
  bool GetInUse() override { return false; }
  void Start(const TRect&) override {}
  void Apply() override {}
  void Cancel() override {}
  bool GetRatio() override { return Ratio; }
  void SetRatio(bool Value) override { Ratio = Value; }
  TSize GetSize() override { return Size; }
  void SetSize(const TSize& Value) override { Size = Value; }
  bool GetShield() override { return false; }
  void SetShield(bool) override {}
  bool Ratio = false;
  TSize Size{4, 3};
};

// Returns "(none)" when no label has that name, so a failed comparison shows that the label was
// not found instead of dereferencing null.
QString SuffixText(QWidget& Frame, const char* Name) {
  auto* label = Frame.findChild<QLabel*>(QString::fromLatin1(Name));
  return label ? label->text() : QStringLiteral("(none)");
}

TEST(SizeRowsTest, TheSelectionSizeCountsForAFixedRatioOrSizeAndSwaps) {
  testing::TestApplication();
  auto tools = std::make_shared<TFakeTools>();
  auto tool = std::make_shared<TFakeSelectionTool>();
  tools->Tools[TToolName::Selection] = tool;
  TToolOptionsFrame frame(CreateToolOptionRows(TToolName::Selection, std::make_shared<TToolsHelper>(tools), nullptr),
                          std::make_shared<TMessenger>());
  auto* width = frame.findChild<TQDLComboTrackBar*>("SizeXEdit");
  auto* swap = frame.findChild<QAbstractButton*>("SizeSwapBtn");
  ASSERT_NE(width, nullptr);
  ASSERT_NE(swap, nullptr);
  // With the Normal style the width box and the swap button are both disabled.
  EXPECT_FALSE(width->isEnabled()) << "a normal selection has no size";
  EXPECT_FALSE(swap->isEnabled());
  EXPECT_EQ(SuffixText(frame, "SizeXSuffixLabel"), "pixels");

  tool->Style = TSelectionToolStyle::FixedRatio;
  // The fake's style was written directly, so UpdateControls is needed before the boxes reflect
  // FixedRatio.
  frame.UpdateControls();
  EXPECT_TRUE(width->isEnabled());
  EXPECT_EQ(SuffixText(frame, "SizeXSuffixLabel"), "%");
  EXPECT_EQ(SuffixText(frame, "SizeYSuffixLabel"), "%");
  // The swap writes 300×200 back as 200×300 and refreshes the boxes, so the width box then reads
  // 200.
  swap->click();
  EXPECT_EQ(tool->Size.Width, 200);
  EXPECT_EQ(tool->Size.Height, 300);
  EXPECT_EQ(width->Value(), 200) << "the boxes show the swapped size";

  tool->Style = TSelectionToolStyle::FixedSize;
  frame.UpdateControls();
  // Going from FixedRatio to FixedSize switches the unit from "%" back to "pixels".
  EXPECT_EQ(SuffixText(frame, "SizeYSuffixLabel"), "pixels");
}

TEST(SizeRowsTest, TheCropProportionsCountOnlyWithRatio) {
  testing::TestApplication();
  auto tools = std::make_shared<TFakeTools>();
  auto tool = std::make_shared<TFakeCropTool>();
  tools->Tools[TToolName::Crop] = tool;
  TToolOptionsFrame frame(CreateToolOptionRows(TToolName::Crop, std::make_shared<TToolsHelper>(tools), nullptr),
                          std::make_shared<TMessenger>());
  auto* width = frame.findChild<TQDLComboTrackBar*>("SizeXEdit");
  ASSERT_NE(width, nullptr);
  EXPECT_FALSE(width->isEnabled());
  // The crop panel labels its boxes as percentages of the width and height, and it has no swap
  // button.
  EXPECT_EQ(SuffixText(frame, "SizeXSuffixLabel"), "% Width,");
  EXPECT_EQ(SuffixText(frame, "SizeYSuffixLabel"), "% Height");
  EXPECT_EQ(frame.findChild<QAbstractButton*>("SizeSwapBtn"), nullptr);
  auto* ratio = frame.findChild<QAbstractButton*>("RatioBox");
  ASSERT_NE(ratio, nullptr);
  // One click writes Ratio to the tool and enables the width box at once, without an
  // UpdateControls call.
  ratio->click();
  EXPECT_TRUE(tool->Ratio);
  EXPECT_TRUE(width->isEnabled());
}

// While a crop rectangle is being edited its options are locked and the apply/cancel
// box shows after the last control; when the edit ends they come back, the boxes only
// with Ratio on.
TEST(SizeRowsTest, TheCropOptionsAreLockedWhileACropIsEdited) {
  testing::TestApplication();
  auto tools = std::make_shared<TFakeTools>();
  auto tool = std::make_shared<TFakeCropTool>();
  // Ratio starts on, so the boxes start enabled and their locking during the edit can be observed.
  tool->Ratio = true;
  tools->Tools[TToolName::Crop] = tool;
  auto messenger = std::make_shared<TMessenger>();
  TToolOptionsFrame frame(CreateToolOptionRows(TToolName::Crop, std::make_shared<TToolsHelper>(tools), nullptr),
                          messenger);
  // The frame is shown because the apply/cancel box is checked with isVisible, which needs a shown
  // parent.
  frame.show();
  auto* ratio = frame.findChild<QAbstractButton*>("RatioBox");
  auto* shield = frame.findChild<QAbstractButton*>("ShieldBox");
  auto* width = frame.findChild<TQDLComboTrackBar*>("SizeXEdit");
  auto* height = frame.findChild<TQDLComboTrackBar*>("SizeYEdit");
  auto* widthLabel = frame.findChild<QLabel*>("SizeXSuffixLabel");
  auto* apply = frame.findChild<QWidget*>("ApplyCancelLayout");
  ASSERT_TRUE(ratio && shield && width && height && widthLabel && apply);
  EXPECT_TRUE(width->isEnabled());
  EXPECT_FALSE(apply->isVisible());

  // true means a crop edit has started; processEvents lets any queued handling run before the
  // checks.
  messenger->Send<TCropToolStateChangedMessage>(nullptr, true);
  QCoreApplication::processEvents();
  EXPECT_FALSE(ratio->isEnabled());
  EXPECT_FALSE(shield->isEnabled());
  EXPECT_FALSE(width->isEnabled());
  EXPECT_FALSE(height->isEnabled());
  EXPECT_FALSE(widthLabel->isEnabled());
  ASSERT_TRUE(apply->isVisible());
  // Each control's x in frame coordinates must be smaller than the apply box's x, meaning the box
  // follows every control.
  for (QWidget* control : {static_cast<QWidget*>(ratio), static_cast<QWidget*>(shield), static_cast<QWidget*>(height)})
    EXPECT_LT(control->mapTo(&frame, QPoint()).x(), apply->mapTo(&frame, QPoint()).x())
        << "apply and cancel come after " << control->objectName().toStdString();

  messenger->Send<TCropToolStateChangedMessage>(nullptr, false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ratio->isEnabled());
  EXPECT_TRUE(shield->isEnabled());
  EXPECT_TRUE(width->isEnabled());
  EXPECT_FALSE(apply->isVisible());
  // With the edit over, clearing Ratio disables the boxes again.
  ratio->click();
  EXPECT_FALSE(width->isEnabled()) << "without Ratio the proportions do not count";
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
