// The Text palette against a text tool that keeps its settings and announces each
// change as the program's does: controls read from the tool, edits reach its
// setters (numeric fields merging into one undo step per visit), changes made
// elsewhere come back, the colour dialog, blocking and the font lists.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QLineEdit>
#include <thread>

#include "document/Layer.h"
#include "document/fonts/interfaces/FontsManager.h"
#include "platform/Thread.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "tools/interfaces/TextTool.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/FontComboBox.h"
#include "ui/controls/SpeedButton.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "ui/palettes/text/TextPalette.h"
#include "workspace/interfaces/Colors.h"
#include "ui/palettes/tests/PaletteTesting.h"
#include "ui/palettes/tests/TextToolFakes.h"

namespace velvorin {
namespace {

using testing::TFakeFonts;
using testing::TFakeTextTool;
using testing::TTextToolOnly;

// Records every caption and the colour it was opened with; with Confirm false it returns false and
// leaves the caller's colour as it was, otherwise it writes Answer into that colour and returns
// true.
class TFakeColorDialog : public IColorDialog {
 public:
  bool Show(const std::string& Caption, TColorRGB8& Color, TColorDialogOptions) override {
    Captions.push_back(Caption);
    Shown = Color;
    if (!Confirm) return false;
    Color = Answer;
    return true;
  }
  // Tests set Confirm to false to act out a cancelled dialog; Answer, {200, 100, 50}, is what a
  // confirmed pick hands back.
  bool Confirm = true;
  TColorRGB8 Answer{200, 100, 50};
  TColorRGB8 Shown{};
  std::vector<std::string> Captions;
};

class TextPaletteTest : public ::testing::Test {
 protected:
  // Every fake is registered before any frame exists, because Open builds the frame from this
  // container; the tool is reached only through ITools, wrapped by TTextToolOnly.
  void SetUp() override {
    testing::TestApplication();
    SetMainThread();
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<ITools>(std::make_shared<TTextToolOnly>(Tool));
    Container->RegisterInstance<IFontsManager>(Fonts);
    Container->RegisterInstance<IColorDialog>(Dialog);
    Container->RegisterInstance<IPreferences>(std::make_shared<TPreferences>());
  }
  // The frame is dropped here, while the messenger, tool, fonts and dialog it subscribed to or
  // holds are still alive.
  void TearDown() override { Frame.reset(); }
  // The frame is shown and pending events are processed so its first read of the tool is finished;
  // then the tool's record of calls is cleared, so each test sees only the setter calls its own
  // steps cause.
  TTextFrame& Open() {
    Frame = std::make_unique<TTextFrame>(Container);
    Frame->show();
    testing::ProcessEvents();
    Tool->Calls.clear();
    return *Frame;
  }
  // Collects the box's texts in display order so they can be compared with a QStringList literal.
  QStringList Items(QComboBox* Box) {
    QStringList items;
    for (int i = 0; i < Box->count(); ++i) items.push_back(Box->itemText(i));
    return items;
  }
  // The focus event goes straight to the inner line edit, which is where the palette watches for
  // focus; no real window focus is needed.
  static void Focus(TQDLComboTrackBar* Edit, QEvent::Type Type) {
    QFocusEvent event(Type);
    QApplication::sendEvent(Edit->Edit(), &event);
  }

  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  // The tool shares the messenger, so each of its setters announces the change to the palette as
  // the program's tool does.
  std::shared_ptr<TFakeTextTool> Tool = std::make_shared<TFakeTextTool>(Messenger);
  std::shared_ptr<TFakeFonts> Fonts = std::make_shared<TFakeFonts>();
  std::shared_ptr<TFakeColorDialog> Dialog = std::make_shared<TFakeColorDialog>();
  std::unique_ptr<TTextFrame> Frame;
};

TEST_F(TextPaletteTest, ShowsTheToolsSettings) {
  TTextFrame& frame = Open();
  EXPECT_EQ(frame.ID(), "text");
  EXPECT_EQ(frame.GetTitle(), "Text");
  EXPECT_EQ(Items(frame.FontBox()), (QStringList{"Alpha", "Beta", "Gamma"})) << "sorted";
  EXPECT_EQ(frame.FontBox()->currentText(), "Beta");
  // Every face of a family, in the box's own order.
  EXPECT_EQ(Items(frame.StyleBox()), (QStringList{"Regular", "Italic", "Bold", "Bold Italic"}));
  EXPECT_EQ(frame.StyleBox()->currentText(), "Italic");
  EXPECT_EQ(frame.SizeEdit()->Value(), 24);
  EXPECT_EQ(frame.TrackingEdit()->Value(), 3);
  EXPECT_EQ(frame.LeadingEdit()->Value(), 120);
  // The panel packs the tool's colour {30, 20, 10} as alpha 0xFF, then blue 0x0A, green 0x14 and
  // red 0x1E in the low byte.
  EXPECT_EQ(frame.ColorPanel()->Value(), 0xFF0A141Eu);
  EXPECT_TRUE(frame.Btn("AntiAliasBtn")->isChecked());
  EXPECT_TRUE(frame.Btn("UnderlineBtn")->isChecked());
  EXPECT_FALSE(frame.Btn("KerningBtn")->isChecked());
  EXPECT_TRUE(frame.Btn("AlignCenterBtn")->isChecked());
  EXPECT_FALSE(frame.Btn("AlignLeftBtn")->isChecked());
  // Filling the controls from the tool must not echo back into any setter.
  EXPECT_TRUE(Tool->Calls.empty()) << "reading calls no setter";
}

TEST_F(TextPaletteTest, StyleListsFollowTheFamily) {
  TTextFrame& frame = Open();
  frame.FontBox()->setCurrentIndex(frame.FontBox()->findText("Alpha"));
  // The family reaches the tool first; the style list is then rebuilt from Alpha's faces.
  EXPECT_EQ(Tool->Calls.front(), "SetFont Alpha");
  EXPECT_EQ(Items(frame.StyleBox()), (QStringList{"Regular", "Bold"}));
  EXPECT_TRUE(frame.StyleBox()->isEnabled());
  frame.StyleBox()->setCurrentIndex(1);
  // Item 1 of Alpha's list is Bold.
  EXPECT_EQ(Tool->Style, TLayerFontStyle::Bold);
  // A family without a style entry leaves nothing to choose.
  frame.FontBox()->setCurrentIndex(frame.FontBox()->findText("Gamma"));
  // Gamma has no style entry, so the list is empty and the box disabled.
  EXPECT_EQ(frame.StyleBox()->count(), 0);
  EXPECT_FALSE(frame.StyleBox()->isEnabled());
}

TEST_F(TextPaletteTest, EditsReachTheToolsSetters) {
  TTextFrame& frame = Open();
  frame.Btn("StrikeoutBtn")->click();
  frame.Btn("UnderlineBtn")->click();
  frame.Btn("AlignRightBtn")->click();
  // Underline started checked, so the click turns it off; right alignment is passed as 2.
  EXPECT_EQ(Tool->Calls,
            (std::vector<std::string>{"SetFontStrikeout on", "SetFontUnderline off", "SetTextAlignment 2"}));
  EXPECT_FALSE(frame.Btn("AlignCenterBtn")->isChecked()) << "one alignment at a time";
  // The first menu action is the reset; the controls show its result only because the tool
  // announces the change.
  frame.Menu()->actions().front()->trigger();
  EXPECT_EQ(Tool->Calls.back(), "ResetFont");
  EXPECT_EQ(frame.SizeEdit()->Value(), 24) << "the reset came back through the announcement";
  EXPECT_TRUE(frame.Btn("AlignCenterBtn")->isChecked());
}

TEST_F(TextPaletteTest, ANumericFieldsChangesMergeUntilItsFocusChanges) {
  TTextFrame& frame = Open();
  // Before any focus change the changes merge.
  frame.SizeEdit()->SetValue(30);
  Focus(frame.SizeEdit(), QEvent::FocusIn);
  frame.SizeEdit()->SetValue(12);
  frame.SizeEdit()->SetValue(14);
  Focus(frame.SizeEdit(), QEvent::FocusOut);
  frame.SizeEdit()->SetValue(16.4);
  Focus(frame.LeadingEdit(), QEvent::FocusIn);
  frame.LeadingEdit()->SetValue(150);
  frame.TrackingEdit()->SetValue(-5);
  // Trace: 30 merges because no focus change has happened yet; FocusIn starts a new step (12 new,
  // 14 merge); FocusOut starts another (16.4 rounds to 16, new); focus into Leading makes 150 new;
  // tracking had no focus change, so -5 merges into that same step.
  EXPECT_EQ(Tool->Calls,
            (std::vector<std::string>{"SetFontSize 30 merge", "SetFontSize 12 new", "SetFontSize 14 merge",
                                      "SetFontSize 16 new", "SetFontLeading 150 new", "SetFontTracking -5 merge"}));
}

TEST_F(TextPaletteTest, SettingsChangedElsewhereComeBackAlsoFromAnotherThread) {
  TTextFrame& frame = Open();
  Tool->Size = 72;
  Tool->Font = "Alpha";
  Tool->Style = TLayerFontStyle::Bold;
  Tool->Kerning = true;
  std::atomic<bool> sent{false};
  // The announcement is sent from a second thread; the palette must still handle it on the main
  // thread.
  std::thread sender([&] {
    Messenger->Send<TTextToolSettingsChangedMessage>(Tool.get());
    sent = true;
  });
  // The main thread keeps serving until the sender's Send has returned, and the checks below rely
  // on the refresh having been served by then.
  WaitServing([&] { return sent.load(); });
  sender.join();
  EXPECT_EQ(frame.SizeEdit()->Value(), 72);
  EXPECT_EQ(frame.FontBox()->currentText(), "Alpha");
  EXPECT_EQ(frame.StyleBox()->currentText(), "Bold");
  EXPECT_TRUE(frame.Btn("KerningBtn")->isChecked());
  EXPECT_TRUE(Tool->Calls.empty()) << "the refresh writes back nothing";
  // A reset of another tool is not the palette's business.
  Tool->Size = 9;
  // A reset of the brush tool is ignored; only a reset of the text tool makes the palette read the
  // tool again.
  Messenger->Send<TToolsResetMessage>(nullptr, TToolName::Brush);
  EXPECT_EQ(frame.SizeEdit()->Value(), 72);
  Messenger->Send<TToolsResetMessage>(nullptr, TToolName::Text);
  EXPECT_EQ(frame.SizeEdit()->Value(), 9);
}

TEST_F(TextPaletteTest, AFontThatIsNotInstalled) {
  // The default font is global, so it is saved here and restored at the end of the test.
  const std::string previous = TTextLayer::DefaultFont();
  TTextLayer::SetDefaultFontName("Alpha");
  Tool->Font = "Missing";
  TTextFrame& frame = Open();
  // At creation the default text font takes its place.
  EXPECT_EQ(Tool->Font, "Alpha");
  EXPECT_EQ(frame.FontBox()->currentText(), "Alpha");
  // Later it shows as no choice in a disabled box.
  Tool->Font = "Missing";
  // The controls are read again after creation, so "Missing" is shown as it is rather than
  // replaced.
  frame.UpdateControls(false);
  EXPECT_EQ(frame.FontBox()->currentIndex(), -1);
  EXPECT_FALSE(frame.FontBox()->isEnabled());
  TTextLayer::SetDefaultFontName(previous);
}

TEST_F(TextPaletteTest, NoFontsInstalledDisablesTheFontBox) {
  // With the font list emptied before the frame is made, there is no family or style to offer.
  Fonts->Fonts.clear();
  TTextFrame& frame = Open();
  EXPECT_EQ(frame.FontBox()->count(), 0);
  EXPECT_FALSE(frame.FontBox()->isEnabled());
  EXPECT_FALSE(frame.StyleBox()->isEnabled());
}

TEST_F(TextPaletteTest, TheColourGoesThroughTheColourDialog) {
  TTextFrame& frame = Open();
  Dialog->Confirm = false;
  frame.ColorPanelClick();
  EXPECT_EQ(Dialog->Captions, (std::vector<std::string>{"Select text color:"}));
  // The dialog opens on the tool's current colour.
  EXPECT_TRUE(SameColor(Dialog->Shown, TColorRGB8{30, 20, 10}));
  EXPECT_TRUE(Tool->Calls.empty()) << "a cancelled dialog changes nothing";
  EXPECT_EQ(frame.ColorPanel()->Value(), 0xFF0A141Eu);
  Dialog->Confirm = true;
  frame.ColorPanelClick();
  EXPECT_EQ(Tool->Calls, (std::vector<std::string>{"SetFontColor"}));
  EXPECT_TRUE(SameColor(Tool->Color, TColorRGB8{200, 100, 50}));
  // {200, 100, 50} packs as 0xFF, 0x32, 0x64, 0xC8: alpha, then blue, green and red.
  EXPECT_EQ(frame.ColorPanel()->Value(), 0xFF3264C8u);
}

TEST_F(TextPaletteTest, BlockingSparesOnlyItsOwnExactName) {
  TTextFrame& frame = Open();
  // The list names the palettes that are spared; only the exact, case-matching name spares this
  // one, so "palette.text" blocks it.
  frame.BlockPalette({"Palette.Text"});
  EXPECT_FALSE(frame.Blocked());
  frame.BlockPalette({"palette.text"});
  EXPECT_TRUE(frame.Blocked());
  // A click on a blocked palette opens no dialog.
  frame.ColorPanelClick();
  EXPECT_TRUE(Dialog->Captions.empty()) << "a blocked palette asks for nothing";
  frame.UnblockPalette();
  EXPECT_FALSE(frame.Blocked());
}

}  // namespace
}  // namespace velvorin
