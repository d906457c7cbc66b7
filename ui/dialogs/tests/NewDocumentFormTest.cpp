// The new-document dialog: what it opens with, sizes in units, presets found, saved
// and deleted, the remembered values and the parameter it hands the command.
#include "ui/dialogs/NewDocumentForm.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "commands/DocumentLifecycleCommands.h"
#include "document/DocumentData.h"
#include "services/Preferences.h"
#include "ui/controls/Button.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Edit.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/SpeedButton.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

using testing::SizePreset;

// Each case starts from cleared session values and three shipped presets: Web 800x600 at 72, Photo
// 1024x768 at 150 and Square 300x300 at 72.
class NewDocumentFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Application();
    // Session values are process-wide, and a form opens on them once they are valid, so values
    // left by another case would change what it shows.
    TNewDocumentSessionValues::Current() = {};
    FPresets->FPresets = {SizePreset("Web", 800, 600, 72), SizePreset("Photo", 1024, 768, 150),
                          SizePreset("Square", 300, 300, 72)};
  }
  void TearDown() override { TNewDocumentSessionValues::Current() = {}; }

  // Each call builds a new form over the shared fakes, so presets saved or deleted earlier in a
  // case are seen.
  std::unique_ptr<TNewDocumentForm> Open() {
    return std::make_unique<TNewDocumentForm>(nullptr, FPresets, FErrors, FDialogs, FPreferences, FColors);
  }
  // setText alone does not emit editingFinished, so the signal is raised by hand for the form to
  // take up the text, as after leaving the field.
  static void Type(TQDLComboTrackBar* Edit, const QString& Text) {
    Edit->Edit()->setText(Text);
    emit Edit->Edit()->editingFinished();
  }
  // The parameter must stay alive while the returned reference is used; a parameter of another
  // type makes dynamic_cast throw std::bad_cast.
  static const TNewDocumentValues& ValuesOf(const std::unique_ptr<TCommandParameter>& Parameter) {
    return dynamic_cast<TNewDocumentCommandParameter&>(*Parameter).Values();
  }

  std::shared_ptr<testing::TMemorySizePresets> FPresets = std::make_shared<testing::TMemorySizePresets>();
  std::shared_ptr<testing::TRecordingErrorHandler> FErrors = std::make_shared<testing::TRecordingErrorHandler>();
  std::shared_ptr<testing::TScriptedDialogs> FDialogs = std::make_shared<testing::TScriptedDialogs>();
  std::shared_ptr<TPreferences> FPreferences = std::make_shared<TPreferences>();
  std::shared_ptr<testing::TFakeColorDialog> FColors = std::make_shared<testing::TFakeColorDialog>();
};

// The preset box lists Custom at index 0 before the presets, so PresetIndex, a position among the
// presets with -1 for Custom, is the box index minus one; box index 1 is Web.
TEST_F(NewDocumentFormTest, FirstUseShowsTheFirstPreset) {
  const auto form = Open();
  EXPECT_EQ(form->PresetComboBox()->count(), 4);
  EXPECT_EQ(form->PresetComboBox()->itemText(0), QStringLiteral("Custom"));
  EXPECT_EQ(form->PresetComboBox()->currentIndex(), 1);
  EXPECT_EQ(form->WidthPixels(), 800);
  EXPECT_EQ(form->HeightPixels(), 600);
  EXPECT_EQ(form->Resolution(), 72);
  EXPECT_EQ(form->NameEdit()->text().toStdString(), "Untitled " + std::to_string(TDocumentData::NewCount() + 1));
  EXPECT_EQ(form->Unit(), TMeasurementUnit::Pixel);
  // 800 × 600 × 6 = 2,880,000 bytes, and 2,880,000 / 1,048,576 = 2.7466, shown to two places as
  // 2.75.
  EXPECT_EQ(form->SizeGroupBox()->title(), QStringLiteral("Image size: 2.75 MB")) << "800 x 600 x 6 bytes";
  // 800 is wider than 600, so Landscape is checked.
  EXPECT_TRUE(form->LandscapeBtn()->isChecked());
  EXPECT_FALSE(form->PortraitBtn()->isChecked());
  EXPECT_FALSE(form->SaveBtn()->isEnabled()) << "a shipped preset is selected";
  EXPECT_FALSE(form->DeleteBtn()->isEnabled()) << "shipped presets cannot be deleted";
}

TEST_F(NewDocumentFormTest, HandsTheCommandExactlyItsValues) {
  struct Case {
    const char* Name;
    const char* Width;
    const char* Height;
    const char* Dpi;
    int Mode;
    int Content;
    std::string ExpectedName;
    int32_t ExpectedWidth, ExpectedHeight, ExpectedDpi;
    TTesselColorMode ExpectedMode;
    bool ExpectedTransparent;
  };
  const std::string untitled = "Untitled " + std::to_string(TDocumentData::NewCount() + 1);
  // Mode index 0 is RGB8 and 1 RGB16, content index 1 is transparent; an empty name gets the next
  // Untitled name, 30000 wide becomes 25000, height 0 becomes 1 and 2000 ppi becomes 1000, and the
  // last row raises each fraction to the next whole number: 100.4 to 101, 99.6 to 100, 71.2 to 72.
  const Case cases[] = {
      {"Sketch", "1024", "768", "150", 0, 1, "Sketch", 1024, 768, 150, TTesselColorMode::RGB8, true},
      {"", "640", "480", "72", 1, 0, untitled, 640, 480, 72, TTesselColorMode::RGB16, false},
      {"a/b", "30000", "0", "2000", 1, 0, "a_b", 25000, 1, 1000, TTesselColorMode::RGB16, false},
      {"Tall", "100.4", "99.6", "71.2", 0, 0, "Tall", 101, 100, 72, TTesselColorMode::RGB8, false},
  };
  for (const Case& c : cases) {
    const auto form = Open();
    form->NameEdit()->setText(QString::fromUtf8(c.Name));
    form->ModeComboBox()->setCurrentIndex(c.Mode);
    form->ContentComboBox()->setCurrentIndex(c.Content);
    Type(form->ResolutionEdit(), QString::fromLatin1(c.Dpi));
    Type(form->WidthEdit(), QString::fromLatin1(c.Width));
    Type(form->HeightEdit(), QString::fromLatin1(c.Height));
    const auto parameter = form->GetParameter();
    const TNewDocumentValues& v = ValuesOf(parameter);
    EXPECT_EQ(v.FName, c.ExpectedName) << c.Name;
    EXPECT_EQ(v.FWidth, c.ExpectedWidth) << c.Name;
    EXPECT_EQ(v.FHeight, c.ExpectedHeight) << c.Name;
    EXPECT_EQ(v.FDpi, c.ExpectedDpi) << c.Name;
    EXPECT_EQ(v.FMode, c.ExpectedMode) << c.Name;
    EXPECT_EQ(v.FTransparent, c.ExpectedTransparent) << c.Name;
    EXPECT_EQ(TEventsColorRGB8Helper::ToColor(v.FColor).R, 255) << "the swatch's colour goes along even when transparent";
  }
}

// Unit index 1 shows 300 px at 72 ppi as 300 / 72 = 4.1667; typing that back still reads 300
// pixels, 2.5 × 72 reads 180, and 0.001 × 72 = 0.072 would be below one pixel.
TEST_F(NewDocumentFormTest, SizesShowInTheUnitAndReadBackInPixels) {
  FPresets->FPresets = {SizePreset("Square", 300, 300, 72)};
  const auto form = Open();
  form->WidthUnitComboBox()->setCurrentIndex(1);
  EXPECT_EQ(form->HeightUnitComboBox()->currentIndex(), 1) << "both boxes show one unit";
  EXPECT_EQ(form->WidthEdit()->Edit()->text(), QStringLiteral("4.1667"));
  EXPECT_EQ(form->WidthPixels(), 300);
  Type(form->WidthEdit(), QStringLiteral("4.1667"));
  EXPECT_EQ(form->WidthPixels(), 300);
  Type(form->WidthEdit(), QStringLiteral("2.5"));
  EXPECT_EQ(form->WidthPixels(), 180);
  Type(form->WidthEdit(), QStringLiteral("0.001"));
  EXPECT_EQ(form->WidthPixels(), 1) << "never below one pixel";

  Type(form->WidthEdit(), QStringLiteral("4.1667"));
  const QString sizeText = form->SizeGroupBox()->title();
  // A new resolution changes only the text in the unit (300 / 144 = 2.0833); the pixel count, and
  // so the size title, stay as they were.
  Type(form->ResolutionEdit(), QStringLiteral("144"));
  EXPECT_EQ(form->WidthPixels(), 300) << "a new resolution keeps the pixels";
  EXPECT_EQ(form->WidthEdit()->Edit()->text(), QStringLiteral("2.0833"));
  EXPECT_EQ(form->SizeGroupBox()->title(), sizeText);

  // 300 / 144 × 25.4 = 52.9167.
  form->HeightUnitComboBox()->setCurrentIndex(3);
  EXPECT_EQ(form->WidthUnitComboBox()->currentIndex(), 3);
  EXPECT_EQ(form->WidthEdit()->Edit()->text(), QStringLiteral("52.9167")) << "300 px at 144 ppi in mm";
}

// Centimeter is index 2 of the unit box, and 800 px at 72 ppi is 800 / 72 × 2.54 = 28.2222 cm.
TEST_F(NewDocumentFormTest, DefaultUnitPreferenceChoosesTheUnit) {
  FPreferences->SetValue(TPreferencesEntry::DefaultUnit, std::string("Centimeter"));
  // A preset that names no unit of its own leaves the preference's.
  for (TSizePreset& preset : FPresets->FPresets) preset.Format = TPresetFormat::Default;
  const auto form = Open();
  EXPECT_EQ(form->Unit(), TMeasurementUnit::Centimeter);
  EXPECT_EQ(form->HeightUnitComboBox()->currentIndex(), 2);
  EXPECT_EQ(form->WidthEdit()->Edit()->text(), QStringLiteral("28.2222")) << "800 px at 72 ppi";
}

// A square counts as portrait, so Landscape leaves 300 by 300 and checks Portrait; typing height
// 200 makes the size landscape without a click, and Portrait then swaps width and height.
TEST_F(NewDocumentFormTest, OrientationButtonsSwapOnlyWhenNeeded) {
  FPresets->FPresets = {SizePreset("Square", 300, 300, 72)};
  const auto form = Open();
  form->LandscapeBtnClick();
  EXPECT_EQ(form->WidthPixels(), 300);
  EXPECT_FALSE(form->LandscapeBtn()->isChecked()) << "a square is not landscape";
  EXPECT_TRUE(form->PortraitBtn()->isChecked());
  Type(form->HeightEdit(), QStringLiteral("200"));
  EXPECT_TRUE(form->LandscapeBtn()->isChecked());
  form->PortraitBtnClick();
  EXPECT_EQ(form->WidthPixels(), 200);
  EXPECT_EQ(form->HeightPixels(), 300);
  EXPECT_TRUE(form->PortraitBtn()->isChecked());
}

// 800 by 600 at 150 matches no preset, so Custom (-1) is selected; completing 1024 by 768 matches
// Photo at PresetIndex 1, and Save is off again.
TEST_F(NewDocumentFormTest, TypedValuesSelectTheMatchingPreset) {
  const auto form = Open();
  Type(form->ResolutionEdit(), QStringLiteral("150"));
  EXPECT_EQ(form->PresetIndex(), -1);
  EXPECT_TRUE(form->SaveBtn()->isEnabled()) << "Custom lets the values be saved";
  EXPECT_FALSE(form->DeleteBtn()->isEnabled());
  Type(form->WidthEdit(), QStringLiteral("1024"));
  Type(form->HeightEdit(), QStringLiteral("768"));
  EXPECT_EQ(form->PresetIndex(), 1) << "typed by hand, still the Photo preset";
  EXPECT_FALSE(form->SaveBtn()->isEnabled());
  // Box index 3 is Square; choosing it applies its size and resolution.
  form->PresetComboBox()->setCurrentIndex(3);
  EXPECT_EQ(form->WidthPixels(), 300);
  EXPECT_EQ(form->Resolution(), 72);
}

// Save asks for a name, proposing the current size; the preset is appended with its slash turned
// into an underscore, flagged Custom and selected.
TEST_F(NewDocumentFormTest, SavesPresetsWithValidNamesOnly) {
  const auto form = Open();
  Type(form->WidthEdit(), QStringLiteral("640"));
  ASSERT_EQ(form->PresetIndex(), -1);
  FDialogs->FInput = "My/Size";
  form->SaveBtnClick();
  ASSERT_EQ(FPresets->FPresets.size(), 4u);
  EXPECT_EQ(FDialogs->FProposed.back(), "640x600 pixels");
  const TSizePreset& saved = FPresets->FPresets.back();
  EXPECT_EQ(saved.Caption, "My_Size");
  EXPECT_EQ(saved.Width, 640);
  EXPECT_EQ(saved.Height, 600);
  EXPECT_TRUE(saved.Flags.Contains(TPresetFlag::Custom));
  EXPECT_EQ(form->PresetIndex(), 3);
  EXPECT_TRUE(form->DeleteBtn()->isEnabled()) << "the user's own preset can be deleted";

  Type(form->WidthEdit(), QStringLiteral("641"));
  // Names are compared without regard to letter case, so "my_size" collides with "My_Size" and a
  // warning is shown instead of saving.
  FDialogs->FInput = "my_size";
  form->SaveBtnClick();
  EXPECT_EQ(FPresets->FPresets.size(), 4u) << "a name differing only in case exists";
  ASSERT_FALSE(FDialogs->FMessages.empty());
  EXPECT_EQ(FDialogs->FMessages.back(),
            "That preset already exists. Please choose a different name for this preset.");
  EXPECT_EQ(FDialogs->FTypes.back(), TQDLMsgDlgType::Warning);
  // With no scripted input the name prompt counts as cancelled.
  FDialogs->FInput.reset();
  form->SaveBtnClick();
  EXPECT_EQ(FPresets->FPresets.size(), 4u) << "cancelled";
}

// Box index 3 is C, the third user preset; once it is deleted B at PresetIndex 1 is selected and
// applied, and deleting A at PresetIndex 0 leaves nothing before it, so Custom is selected.
TEST_F(NewDocumentFormTest, DeletingSelectsThePresetBefore) {
  FPresets->FPresets = {SizePreset("A", 100, 100, 72, TPresetFlag::Custom), SizePreset("B", 200, 200, 72, TPresetFlag::Custom),
                        SizePreset("C", 300, 300, 72, TPresetFlag::Custom)};
  const auto form = Open();
  form->PresetComboBox()->setCurrentIndex(3);
  // Deleting first asks for confirmation, naming the preset.
  FDialogs->FAnswer = mrNo;
  form->DeleteBtnClick();
  EXPECT_EQ(FPresets->FPresets.size(), 3u) << "No keeps it";
  EXPECT_EQ(FDialogs->FMessages.back(), "Delete the preset \"C\"?");
  FDialogs->FAnswer = mrYes;
  form->DeleteBtnClick();
  ASSERT_EQ(FPresets->FPresets.size(), 2u);
  EXPECT_EQ(form->PresetIndex(), 1);
  EXPECT_EQ(form->WidthPixels(), 200) << "the preset before is applied";
  form->PresetComboBox()->setCurrentIndex(1);
  form->DeleteBtnClick();
  EXPECT_EQ(form->PresetIndex(), -1) << "deleting the first selects Custom";
  EXPECT_EQ(form->WidthPixels(), 100) << "and keeps the values";
}

TEST_F(NewDocumentFormTest, ColourSwatchAndTransparentContent) {
  const auto form = Open();
  // The chosen colour fills the swatch, whose value holds alpha 0xFF in the top byte above the
  // three colour bytes.
  FColors->FAnswer = TColorRGB8{0x30, 0x20, 0x10};
  form->ColorPanelClick();
  ASSERT_EQ(FColors->FCaptions.size(), 1u);
  EXPECT_EQ(FColors->FCaptions[0], "Select color:");
  EXPECT_EQ(form->ColorPanel()->Value(), 0xFF102030u);
  EXPECT_EQ(form->PresetIndex(), -1) << "another colour is no preset";
  // Transparent content hides the swatch, but the parameter still carries its colour.
  form->ContentComboBox()->setCurrentIndex(1);
  EXPECT_TRUE(form->ColorPanel()->isHidden());
  const auto parameter = form->GetParameter();
  EXPECT_TRUE(ValuesOf(parameter).FTransparent);
  EXPECT_EQ(TEventsColorRGB8Helper::ToColor(ValuesOf(parameter).FColor).R, 0x10);
  EXPECT_EQ(TEventsColorRGB8Helper::ToColor(ValuesOf(parameter).FColor).B, 0x30);
}

// Rejecting leaves the session values invalid, while accepting stores width, height, resolution,
// content and mode, and the next form opens on them.
TEST_F(NewDocumentFormTest, ConfirmedValuesAreRememberedAndCancelledOnesAreNot) {
  {
    const auto form = Open();
    Type(form->WidthEdit(), QStringLiteral("1234"));
    form->reject();
  }
  EXPECT_FALSE(TNewDocumentSessionValues::Current().Valid());
  {
    const auto form = Open();
    Type(form->ResolutionEdit(), QStringLiteral("150"));
    Type(form->WidthEdit(), QStringLiteral("1024"));
    Type(form->HeightEdit(), QStringLiteral("768"));
    form->ContentComboBox()->setCurrentIndex(1);
    form->ModeComboBox()->setCurrentIndex(0);
    form->WidthUnitComboBox()->setCurrentIndex(1);
    form->accept();
  }
  const auto again = Open();
  EXPECT_EQ(again->WidthPixels(), 1024);
  EXPECT_EQ(again->HeightPixels(), 768);
  EXPECT_EQ(again->Resolution(), 150);
  EXPECT_EQ(again->Content(), TPresetContent::Transparency);
  EXPECT_EQ(again->PresetMode(), TPresetMode::RGB8);
  EXPECT_EQ(again->Unit(), TMeasurementUnit::Pixel) << "the unit is not remembered";
  EXPECT_EQ(again->PresetIndex(), -1);

  // SaveValues writes the stored values as text under NewDocument keys, the colour as six hex
  // digits.
  TNewDocumentFormSession session;
  TSessionValues values;
  ASSERT_TRUE(session.SaveValues(&values));
  EXPECT_EQ(values["NewDocument.Width"], "1024");
  EXPECT_EQ(values["NewDocument.Height"], "768");
  EXPECT_EQ(values["NewDocument.Dpi"], "150");
  EXPECT_EQ(values["NewDocument.Content"], "Transparency");
  EXPECT_EQ(values["NewDocument.Value"], "FFFFFF");
  EXPECT_EQ(values["NewDocument.Mode"], "RGB8");
}

// LoadValues refuses a null map and otherwise returns true, taking each known key on its own and
// skipping a value it cannot read, so the other keys keep their cleared values.
TEST_F(NewDocumentFormTest, SessionValuesAreTakenKeyByKey) {
  TNewDocumentFormSession session;
  EXPECT_FALSE(session.LoadValues(nullptr));
  TSessionValues unset;
  ASSERT_TRUE(session.SaveValues(&unset));
  EXPECT_EQ(unset["NewDocument.Width"], "0") << "unset values are written too";
  EXPECT_EQ(unset["NewDocument.Mode"], "RGB16");

  struct Case {
    const char* Key;
    const char* Value;
    std::string Width, Color, Mode, Content;
  };
  // A colour needs exactly six hex digits, read in any case and written in upper case; mode and
  // content are matched without regard to case and an unknown mode is skipped; a width must be all
  // digits.
  const Case cases[] = {
      {"NewDocument.Value", "FFF0", "0", "FFFFFF", "RGB16", "Color"},
      {"NewDocument.Value", "12G456", "0", "FFFFFF", "RGB16", "Color"},
      {"NewDocument.Value", "a0b1c2", "0", "A0B1C2", "RGB16", "Color"},
      {"NewDocument.Mode", "rgb8", "0", "FFFFFF", "RGB8", "Color"},
      {"NewDocument.Mode", "CMYK", "0", "FFFFFF", "RGB16", "Color"},
      {"NewDocument.Content", "transparency", "0", "FFFFFF", "RGB16", "Transparency"},
      {"NewDocument.Width", "12a", "0", "FFFFFF", "RGB16", "Color"},
      {"NewDocument.Width", "640", "640", "FFFFFF", "RGB16", "Color"},
  };
  for (const Case& c : cases) {
    // Cleared before each row, so a value one row accepts cannot show in the next.
    TNewDocumentSessionValues::Current() = {};
    TSessionValues in{{c.Key, c.Value}};
    EXPECT_TRUE(session.LoadValues(&in));
    TSessionValues out;
    session.SaveValues(&out);
    EXPECT_EQ(out["NewDocument.Width"], c.Width) << c.Key << "=" << c.Value;
    EXPECT_EQ(out["NewDocument.Value"], c.Color) << c.Key << "=" << c.Value;
    EXPECT_EQ(out["NewDocument.Mode"], c.Mode) << c.Key << "=" << c.Value;
    EXPECT_EQ(out["NewDocument.Content"], c.Content) << c.Key << "=" << c.Value;
  }
}

}  // namespace
}  // namespace velvorin
