// The colour picker: its controls kept in step, the hexadecimal field, the
// hue-saturation-value bars, the current colour, and the service in front of it.
#include "ui/dialogs/ColorPickerForm.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "ui/controls/ColorPanel.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Edit.h"
#include "ui/controls/Labl.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

// All three services are null, so the form has no document to pick from.
class ColorPickerFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Application();
    FForm = std::make_unique<TColorPickerForm>(nullptr, nullptr, nullptr);
  }
  // Emitting editingFinished stands in for the user leaving the field, which makes the form read
  // the text.
  void TypeHex(const QString& Text) {
    FForm->HexEdit()->setText(Text);
    emit FForm->HexEdit()->editingFinished();
  }
  std::unique_ptr<TColorPickerForm> FForm;
};

TEST_F(ColorPickerFormTest, OpensWithTheGivenColourAsCurrentAndNew) {
  // The colour is ARGB: 0xFF336699 has alpha FF, red 0x33, green 0x66, blue 0x99.
  FForm->SetColor(0xFF336699);
  EXPECT_EQ(FForm->Color(), 0xFF336699u) << "OK without a change gives the colour passed in";
  EXPECT_EQ(FForm->ColorCurrent()->Value(), 0xFF336699u);
  EXPECT_EQ(FForm->Bar('R')->Value(), 0x33);
  EXPECT_EQ(FForm->Bar('G')->Value(), 0x66);
  EXPECT_EQ(FForm->Bar('B')->Value(), 0x99);
  EXPECT_EQ(FForm->HexEdit()->text(), QStringLiteral("336699"));
  EXPECT_EQ(FForm->ColorPicker()->Value(), 0xFF336699u);
  EXPECT_EQ(FForm->Description()->text(), QStringLiteral("Select color:"));
  FForm->SetDescription("");
  EXPECT_EQ(FForm->Description()->text(), QStringLiteral("Select color:")) << "an empty caption keeps the text";
  FForm->SetDescription("Paper color:");
  EXPECT_EQ(FForm->Description()->text(), QStringLiteral("Paper color:"));
}

TEST_F(ColorPickerFormTest, HexadecimalFieldReadsPairsAndDropsOtherCharacters) {
  // Each case gives the typed text, the text the field shows afterwards, and the resulting colour.
  struct Case {
    const char* Typed;
    const char* Kept;
    TAlphaColor Color;
  };
  // Hex digits are read in pairs as red, green and blue, and missing channels stay zero. For
  // example, "1g2-3" drops g and - and keeps "123". The pair 12 becomes red, the lone 3 becomes
  // green 0x03, and blue is 0, which gives 0xFF120300.
  const Case cases[] = {
      {"00FF80", "00FF80", 0xFF00FF80},
      {"1A", "1A", 0xFF1A0000},
      {"1g2-3", "123", 0xFF120300},
      {"ff00aa", "FF00AA", 0xFFFF00AA},
  };
  for (const Case& c : cases) {
    TypeHex(QString::fromLatin1(c.Typed));
    EXPECT_EQ(FForm->Color(), c.Color) << c.Typed;
    // The shown text is checked only for the six-digit cases.
    if (std::string(c.Kept).size() == 6) EXPECT_EQ(FForm->HexEdit()->text(), QString::fromLatin1(c.Kept)) << c.Typed;
  }
  // Without editingFinished the G is still gone, so the field filters what is typed, not only what
  // it parses.
  FForm->HexEdit()->setText(QStringLiteral("12G"));
  EXPECT_FALSE(FForm->HexEdit()->text().contains(u'G'));
}

TEST_F(ColorPickerFormTest, ChannelBarsReplaceOneChannel) {
  // Setting G to 200 (0xC8) leaves red 0x10 and blue 0x30 as they were.
  FForm->SetColor(0xFF102030);
  FForm->Bar('G')->SetValue(200);
  EXPECT_EQ(FForm->Color(), 0xFF10C830u);
  EXPECT_EQ(FForm->HexEdit()->text(), QStringLiteral("10C830"));
  FForm->Bar('R')->SetValue(300);
  EXPECT_EQ((FForm->Color() >> 16) & 0xFF, 255u) << "held within 0..255";
}

TEST_F(ColorPickerFormTest, HueSaturationValueBars) {
  // Mid grey has no saturation, so changing the hue must leave all three channels equal.
  FForm->SetColor(0xFF808080);
  FForm->Bar('H')->SetValue(0);
  const TAlphaColor grey = FForm->Color();
  EXPECT_EQ((grey >> 16) & 0xFF, (grey >> 8) & 0xFF) << "no saturation stays grey";
  EXPECT_EQ((grey >> 8) & 0xFF, grey & 0xFF);
  // Value runs 0..100 here: 100 gives white and 0 gives black.
  FForm->Bar('V')->SetValue(100);
  EXPECT_EQ(FForm->Color(), 0xFFFFFFFFu) << "full value without saturation is white";
  FForm->Bar('V')->SetValue(0);
  EXPECT_EQ(FForm->Color(), 0xFF000000u);
  FForm->SetColor(0xFFFFFFFF);
  FForm->Bar('S')->SetValue(100);
  // Hue is in degrees, and the bar keeps 120 rather than recomputing it from the resulting RGB.
  FForm->Bar('H')->SetValue(120);
  EXPECT_EQ(FForm->Color(), 0xFF00FF00u) << "hue 120 at full saturation is green";
  EXPECT_EQ(FForm->Bar('H')->Value(), 120);
}

// The colour typed after SetColor is undone by the current-colour panel's double-click handler,
// which brings back the colour passed to SetColor.
TEST_F(ColorPickerFormTest, DoubleClickOnTheCurrentColourRestoresIt) {
  FForm->SetColor(0xFF123456);
  TypeHex(QStringLiteral("ABCDEF"));
  ASSERT_EQ(FForm->Color(), 0xFFABCDEFu);
  // Asserted first so that the handler is not called while unset.
  ASSERT_TRUE(FForm->ColorCurrent()->OnDblClick);
  FForm->ColorCurrent()->OnDblClick(FForm->ColorCurrent());
  EXPECT_EQ(FForm->Color(), 0xFF123456u);
}

TEST_F(ColorPickerFormTest, PressesInsideTheWindowNeverPick) {
  FForm->SetColor(0xFF123456);
  FForm->FormMouseDown(Qt::LeftButton, QPoint(10, 10));
  FForm->FormMouseUp(Qt::LeftButton);
  EXPECT_EQ(FForm->Color(), 0xFF123456u);
  // PickAt does nothing here because the fixture gave the form no document service.
  FForm->PickAt(QPoint(5, 5));
  EXPECT_EQ(FForm->Color(), 0xFF123456u) << "without a document nothing is picked";
}

class FakePicker : public IColorPickerForm {
 public:
  bool Show(const std::string& Caption, TColorRGB8& Color) override {
    FCaption = Caption;
    if (!FAccept) return false;
    // Fields are listed blue, green, red, so this sets B=1 and R=3, as the checks below read them.
    Color = TColorRGB8{1, 2, 3};
    return true;
  }
  std::string FCaption;
  bool FAccept = true;
};

// TColorDialog hands the caption and colour to its picker and returns the picker's answer.
TEST(ColorDialogTest, ForwardsToThePickerAndReportsItsAnswer) {
  auto picker = std::make_shared<FakePicker>();
  TColorDialog dialog(picker);
  TColorRGB8 color{9, 9, 9};
  EXPECT_TRUE(dialog.Show("Pick", color));
  EXPECT_EQ(picker->FCaption, "Pick");
  EXPECT_EQ(color.B, 1);
  EXPECT_EQ(color.R, 3);
  picker->FAccept = false;
  color = TColorRGB8{9, 9, 9};
  // Passing options does not change the outcome: the picker's refusal still gives false.
  EXPECT_FALSE(dialog.Show("", color, TColorDialogOptions{TColorDialogOption::ShowAddColorSet}));
  EXPECT_EQ(color.R, 9) << "unchanged when cancelled";
  // With no picker, Show returns false.
  TColorDialog without(nullptr);
  EXPECT_FALSE(without.Show("", color));
}

TEST(ColorPickerFormAccessTest, CancelledWindowLeavesTheColour) {
  testing::Application();
  // On the offscreen platform modal windows close themselves as cancelled.
  TColorPickerFormAccess access(nullptr, nullptr, nullptr);
  // In field order this is B=10, G=20, R=30.
  TColorRGB8 color{10, 20, 30};
  EXPECT_FALSE(access.Show("Caption", color));
  EXPECT_EQ(color.B, 10);
  EXPECT_EQ(color.G, 20);
  EXPECT_EQ(color.R, 30);
}

}  // namespace
}  // namespace velvorin
