// The text tool's panel: the faces and the styles each face offers, the size as one
// undo step per edit, the colour from the dialog and from the foreground colour, the
// text palette button, and the apply/cancel box of an edit.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

#include "document/Layer.h"
#include "tools/tests/ToolTestSupport.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboTrackBar.h"
#include "workspace/interfaces/Colors.h"
#include "ui/palettes/interfaces/Palettes.h"
#include "ui/controls/FontComboBox.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/TextToolOptions.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

using FS = TFontsManagerFontStyle;

// Holds a foreground colour that the test sets; SetActiveColor writes into that same foreground.
class TFakeColors : public IColors {
 public:
  TColorRGB8 GetForegroundColor() override { return Foreground; }
  TColorRGB8 GetBackgroundColor() override { return TColorRGB8{255, 255, 255}; }
  void SetActiveColor(const TColorRGB8& Color) override { Foreground = Color; }
  TColorRGB8 Foreground{};
};

class TFakePalette : public IPalette {
 public:
  bool LoadSession(const TSessionValues*) override { return false; }
  bool SaveSession(TSessionValues*) override { return false; }
  std::string ID() override { return "text"; }
  std::string GetTitle() override { return "Text"; }
  TPaletteKind GetKind() override { return TPaletteKind::Default; }
};

// Knows one palette, "text", and whether it shows.
class TFakePalettes : public IPalettes {
 public:
  void Initialize() override {}
  std::vector<std::shared_ptr<IPalette>> GetAll() override { return {}; }
  void Release() override {}
  std::shared_ptr<IPalette> Get(const std::string& ID) override { return ID == "text" ? Text : nullptr; }
  bool GetVisible(const std::string&) override { return Visible; }
  // Counts every call, so a test can tell a click that changed nothing from a click that called
  // SetVisible.
  void SetVisible(const std::string&, bool Value) override { Visible = Value, ++Changes; }
  bool LoadFrom(const TPalettesLayoutValues*) override { return false; }
  bool SaveTo(TPalettesLayoutValues*) override { return false; }
  std::shared_ptr<IPalette> Text;
  bool Visible = false;
  int Changes = 0;
};

class TextToolOptionsTest : public tool_testing::ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // Three faces offer different style sets: Serif has all four, Display only Bold and Italic,
    // and Mono only Regular.
    Fonts->Fonts = {{"Serif", TFontsManagerFontStyles{FS::Regular, FS::Bold, FS::Italic, FS::BoldItalic}},
                    {"Display", TFontsManagerFontStyles{FS::Bold, FS::Italic}},
                    {"Mono", TFontsManagerFontStyles{FS::Regular}}};
    Text = std::make_shared<TFakeTextTool>(Messenger);
    Text->Font = "Serif";
    Tools->Tools[TToolName::Text] = Text;
    Services.FontsManager = Fonts;
    Services.ColorDialog = Dialog;
    Services.Colors = Colors;
    Services.Documents = Documents;
    // The palettes come from a getter returning the same fake, so a palette assigned to its Text
    // later is seen by the frame.
    Services.Palettes = [this]() -> std::shared_ptr<IPalettes> { return Palettes; };
  }
  void TearDown() override {
    Frame.reset();
    ToolTest::TearDown();
  }
  // The frame reads the fakes when it is built, so each test arranges the fakes first and then
  // calls Make. The missing-face test clears the fonts before building for this reason.
  void Make() {
    Frame = std::make_unique<TToolOptionsFrame>(
        CreateToolOptionRows(TToolName::Text, std::make_shared<TToolsHelper>(Tools), Services), Messenger);
  }
  QComboBox* Box(const char* Row) { return qobject_cast<QComboBox*>(Frame->Control(Row)); }
  QStringList Items(const char* Row) {
    QStringList items;
    for (int i = 0; i < Box(Row)->count(); ++i) items << Box(Row)->itemText(i);
    return items;
  }
  // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
  // signal is emitted by hand to reach the panel.
  void ChooseFace(const QString& Face) {
    QComboBox* box = Box("Font");
    const int index = box->findText(Face);
    ASSERT_GE(index, 0) << Face.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  QAction* Action(const QString& Name) { return Frame->findChild<QAction*>(Name); }

  std::shared_ptr<TFakeTools> Tools = std::make_shared<TFakeTools>();
  std::shared_ptr<TFakeTextTool> Text;
  std::shared_ptr<TFakeFonts> Fonts = std::make_shared<TFakeFonts>();
  std::shared_ptr<TFakeColorDialog> Dialog = std::make_shared<TFakeColorDialog>();
  std::shared_ptr<TFakeColors> Colors = std::make_shared<TFakeColors>();
  std::shared_ptr<TFakePalettes> Palettes = std::make_shared<TFakePalettes>();
  TToolOptionServices Services;
  std::unique_ptr<TToolOptionsFrame> Frame;
};

TEST_F(TextToolOptionsTest, FacesAreSortedAndTheStyleBoxListsWhatTheFaceOffers) {
  Make();
  EXPECT_EQ(Items("Font"), (QStringList{"Display", "Mono", "Serif"}));
  EXPECT_EQ(Box("Font")->currentText(), "Serif");
  EXPECT_NE(qobject_cast<TQDLFontComboBox*>(Box("Font")), nullptr) << "the families show their samples";
  // The styles follow the box's own order, not the order in which the face lists them (Regular,
  // Bold, Italic, BoldItalic for Serif).
  EXPECT_EQ(Items("Style"), (QStringList{"Regular", "Italic", "Bold", "Bold Italic"}));

  Text->Style = TLayerFontStyle::Regular;
  ChooseFace("Display");
  EXPECT_EQ(Text->Font, "Display");
  EXPECT_EQ(Items("Style"), (QStringList{"Italic", "Bold"})) << "in the box's order, only the offered ones";
  // The tool's Regular is not among Display's styles, so nothing is selected, yet the box stays
  // usable.
  EXPECT_EQ(Box("Style")->currentIndex(), -1) << "the face lacks the tool's style";
  EXPECT_TRUE(Box("Style")->isEnabled());

  // Choosing "Bold" writes the style, whatever its place in the shortened list.
  Box("Style")->setCurrentIndex(1);
  // Index 1 of the shortened list ["Italic", "Bold"] is Bold, even though Bold has index 2 in the
  // full list.
  emit Box("Style")->activated(1);
  EXPECT_EQ(Text->Style, TLayerFontStyle::Bold);

  // The popup shows the offered styles only and checks the tool's.
  Frame->UpdateToolPopupMenu();
  // The menu items are numbered by the full list (0 Regular, 1 Italic, 2 Bold, 3 Bold Italic);
  // only visibility follows the face.
  EXPECT_FALSE(Action("MenuToolStyle0")->isVisible()) << "Regular";
  EXPECT_TRUE(Action("MenuToolStyle1")->isVisible()) << "Italic";
  EXPECT_TRUE(Action("MenuToolStyle2")->isChecked()) << "Bold";
  EXPECT_FALSE(Action("MenuToolStyle3")->isVisible()) << "Bold Italic";
  Action("MenuToolStyle1")->trigger();
  EXPECT_EQ(Text->Style, TLayerFontStyle::Italic);
  EXPECT_EQ(Box("Style")->currentText(), "Italic");
}

TEST_F(TextToolOptionsTest, AFaceThatIsNotInstalledBecomesTheDefaultOnceTheFontsAreKnown) {
  Text->Font = "Gone";
  const auto fonts = Fonts->Fonts;
  Fonts->Fonts.clear();  // the font service has not read the fonts yet
  Make();
  // While no fonts are known, the face cannot be found to be missing, so the tool keeps "Gone" and
  // the box is disabled.
  EXPECT_EQ(Text->Font, "Gone") << "nothing is known to be missing yet";
  EXPECT_FALSE(Box("Font")->isEnabled());
  Fonts->Fonts = fonts;
  // The FontsInit message makes the panel reread the fonts; "Gone" is then absent and is replaced
  // by the default face.
  Messenger->Send<TStartupShutdownTaskExecutedMessage>(this, TStartupShutdownTask::FontsInit);
  EXPECT_EQ(Text->Font, TTextLayer::DefaultFont());
  EXPECT_EQ(Items("Font").size(), 3);
  EXPECT_TRUE(Box("Font")->isEnabled());

  // A face that goes missing later leaves the box without selection and the style box
  // empty and disabled, but a face can still be chosen.
  Text->Font = "Gone";
  // Writing the fake does not refresh the panel, so UpdateControls is needed to show the now
  // unknown face.
  Frame->UpdateControls();
  EXPECT_EQ(Box("Font")->currentIndex(), -1);
  EXPECT_EQ(Box("Style")->count(), 0);
  EXPECT_FALSE(Box("Style")->isEnabled());
  ChooseFace("Mono");
  EXPECT_EQ(Text->Font, "Mono");
  EXPECT_EQ(Items("Style"), (QStringList{"Regular"}));
}

TEST_F(TextToolOptionsTest, OneFocusedSizeEditIsOneUndoStep) {
  Make();
  auto* size = qobject_cast<TQDLComboTrackBar*>(Frame->Control("Size"));
  ASSERT_NE(size, nullptr);
  // Focus events go to the inner edit, which is where the panel decides when one size edit begins
  // and ends.
  auto focus = [&](QEvent::Type Type, Qt::FocusReason Reason) {
    QFocusEvent event(Type, Reason);
    QCoreApplication::sendEvent(size->Edit(), &event);
  };
  focus(QEvent::FocusIn, Qt::MouseFocusReason);
  // The values 6, 13, …, 496 all arrive within one focused edit, so every change after the first
  // is merged into the first undo step.
  for (int value = 6; value <= 500; value += 7) size->SetValue(value);
  // Its drop-down slider takes the focus for a moment: still the same edit.
  focus(QEvent::FocusOut, Qt::PopupFocusReason);
  size->SetValue(500);
  // SizeMerges holds one merge flag per size change the tool received: false starts a new undo
  // step and true joins the current one.
  ASSERT_GE(Text->SizeMerges.size(), 2u);
  EXPECT_FALSE(Text->SizeMerges.front()) << "the first change starts an undo step";
  for (size_t i = 1; i < Text->SizeMerges.size(); ++i) EXPECT_TRUE(Text->SizeMerges[i]) << i;
  EXPECT_EQ(Text->Size, 500);
  // A Tab focus loss ends the edit, so the change to 100 starts a new step.
  focus(QEvent::FocusOut, Qt::TabFocusReason);
  size->SetValue(100);
  EXPECT_FALSE(Text->SizeMerges.back()) << "a new edit after the focus moved";
  size->SetValue(900);
  // 900 is above the box's upper end and is clamped to 500.
  EXPECT_EQ(Text->Size, 500) << "clamped";
}

TEST_F(TextToolOptionsTest, ColorComesFromTheDialogOrFromTheForegroundOutsideTextLayers) {
  Make();
  auto* panel = qobject_cast<TQDLColorPanel*>(Frame->Control("Color"));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->OnClick);
  // The fake dialog with no Answer set reports a cancel, so the text colour stays black.
  panel->OnClick(panel);
  EXPECT_EQ(Dialog->Shown, 1);
  EXPECT_EQ(Dialog->LastCaption, "Select text color:");
  EXPECT_TRUE(SameColor(Text->Color, TColorRGB8{0, 0, 0})) << "cancelled: unchanged";
  Dialog->Answer = TColorRGB8{10, 20, 30};
  panel->OnClick(panel);
  EXPECT_TRUE(SameColor(Text->Color, TColorRGB8{10, 20, 30}));
  // The panel packs the colour as 0xFF000000 | B<<16 | G<<8 | R; for (10,20,30) that gives
  // 0xFF1E140A.
  EXPECT_EQ(panel->Value(), 0xFF000000u | (30u << 16) | (20u << 8) | 10u) << "shown opaque";

  // A new foreground colour reaches the text tool while a pixel layer is active...
  Doc = NewDocument(40, 30);
  AddPixel(*Doc, "Pixels");
  // With a document open and its pixel layer active, a foreground change is passed on to the text
  // tool.
  OpenWindow(Doc.get(), false);
  Colors->Foreground = TColorRGB8{1, 2, 3};
  Messenger->Send<TColorsColorChanged>(this);
  EXPECT_TRUE(SameColor(Text->Color, TColorRGB8{1, 2, 3}));
  // ...but not while a text layer is: it keeps its own colour.
  ASSERT_TRUE(Doc->Layer()->NewText("Text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1));
  ASSERT_EQ(Doc->Layer()->Active()->Style(), TLayerStyle::Text);
  Colors->Foreground = TColorRGB8{7, 8, 9};
  Messenger->Send<TColorsColorChanged>(this);
  EXPECT_TRUE(SameColor(Text->Color, TColorRGB8{1, 2, 3}));
}

TEST_F(TextToolOptionsTest, PaletteButtonShowsAHiddenTextPaletteOnly) {
  Make();
  auto* button = qobject_cast<QAbstractButton*>(Frame->Control("TextPalette"));
  ASSERT_NE(button, nullptr);
  // Get("text") returns null while Text is unset, so the click calls SetVisible on nothing and
  // Changes stays 0.
  button->click();
  EXPECT_EQ(Palettes->Changes, 0) << "no text palette";
  Palettes->Text = std::make_shared<TFakePalette>();
  button->click();
  EXPECT_TRUE(Palettes->Visible);
  button->click();
  // The palette is already visible, so the second click makes no SetVisible call and Changes stays
  // at 1.
  EXPECT_EQ(Palettes->Changes, 1) << "a visible palette is left alone";
  EXPECT_EQ(Action("MenuToolAction"), nullptr) << "the button is not a menu item";
}

TEST_F(TextToolOptionsTest, ApplyAndCancelShowWhileATextIsEdited) {
  Make();
  QWidget* box = Frame->Control("ApplyCancel");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isHidden());
  // true means a text edit has started, and the apply/cancel box is shown; false hides it again.
  Messenger->Send<TTextToolStateChangedMessage>(this, true);
  EXPECT_FALSE(box->isHidden());
  // The apply item in the menu reaches the tool's apply once.
  Action("MenuToolApply")->trigger();
  EXPECT_EQ(Text->Applied, 1);
  Messenger->Send<TTextToolStateChangedMessage>(this, false);
  EXPECT_TRUE(box->isHidden());

  // Alignment and anti-aliasing through the menu.
  Action("MenuToolAlign2")->trigger();
  EXPECT_EQ(Text->Alignment, TLayerTextAlignment::Right);
  EXPECT_TRUE(Frame->findChild<QAbstractButton*>(QStringLiteral("AlignBtn2"))->isChecked());
  // One trigger of the anti-aliasing item leaves the tool's anti-aliasing off.
  Action("MenuToolAntiAlias")->trigger();
  EXPECT_FALSE(Text->AntiAlias);
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
