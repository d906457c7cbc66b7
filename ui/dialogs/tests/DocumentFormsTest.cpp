// Duplicate document, rotate canvas, deskew, impasto and new guide dialogs: their
// opening values, their checks and the parameters they hand their commands.
#include "ui/dialogs/DocumentForms.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "commands/DocumentFileCommands.h"
#include "commands/DocumentGeometryCommands.h"
#include "commands/LayerContentCommands.h"
#include "commands/ViewCommands.h"
#include "document/tests/DocumentTestSupport.h"
#include "services/Preferences.h"
#include "tessel/Impasto.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Edit.h"
#include "ui/controls/Labl.h"
#include "ui/controls/LightSourceEdit.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

// The cast throws std::bad_cast if the form handed on another parameter class. The returned
// reference lives inside Parameter, so callers hold the parameter in a variable while they read
// it.
template <class T>
const auto& ValuesOf(const std::unique_ptr<TCommandParameter>& Parameter) {
  return dynamic_cast<T&>(*Parameter).Values();
}

// setText does not emit editingFinished, so the signal is sent by hand. This makes the control
// take the typed text as it would when the user leaves the field.
void Type(TQDLComboTrackBar* Edit, const QString& Text) {
  Edit->Edit()->setText(Text);
  emit Edit->Edit()->editingFinished();
}

class DocumentFormsTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    testing::Application();
  }
  void TearDown() override {
    FDocuments->CloseAll();
    DocumentTest::TearDown();
  }
  // Opens a 200 x 100 RGB document at Dpi (72 unless given) and returns the active document's
  // data, which is the document just added.
  TDocumentData& Open(const char* File, int32_t Dpi = 72) {
    auto data = std::make_unique<TDocumentData>(File, 200, 100, Dpi, TTesselColorMode::RGB8, "New", 10, false,
                                                "Velvorin");
    FDocuments->Add(std::move(data));
    return *FDocuments->GetActive()->Data();
  }
  std::shared_ptr<testing::TDocumentWindows> FDocuments = std::make_shared<testing::TDocumentWindows>();
};

TEST_F(DocumentFormsTest, DuplicateDocumentProposesTheCopyName) {
  Open("/some/folder/photo.vld");
  TDuplicateDocumentForm form(nullptr, FDocuments);
  EXPECT_EQ(form.OriginalNameLabel()->text(), QStringLiteral("photo.vld"));
  // The proposal is the file name without its extension, followed by " Copy".
  EXPECT_EQ(form.NewNameEdit()->text(), QStringLiteral("photo Copy"));
  EXPECT_FALSE(form.FlattenLayerBox()->isEnabled()) << "nothing to merge in one layer";
  // An empty name falls back to the proposal rather than being handed on empty.
  form.NewNameEdit()->setText(QStringLiteral(""));
  auto parameter = form.GetParameter();
  EXPECT_EQ(ValuesOf<TDuplicateDocumentCommandParameter>(parameter).FName, "photo Copy");
  EXPECT_FALSE(ValuesOf<TDuplicateDocumentCommandParameter>(parameter).FFlatten);
  form.NewNameEdit()->setText(QStringLiteral("a/b"));
  // The slash is replaced, so "a/b" is handed on as "a_b". The temporary parameter lasts until the
  // end of the statement, so the reference is read before the parameter is destroyed.
  EXPECT_EQ(ValuesOf<TDuplicateDocumentCommandParameter>(form.GetParameter()).FName, "a_b");
}

TEST_F(DocumentFormsTest, DuplicateDocumentMergesOnlyWithSeveralLayers) {
  TDocumentData& data = Open("/x/two.png");
  AddPixel(data, "A");
  AddPixel(data, "B");
  TDuplicateDocumentForm form(nullptr, FDocuments);
  // With the two layers AddPixel adds, merging is offered, but the box starts unchecked.
  EXPECT_TRUE(form.FlattenLayerBox()->isEnabled());
  EXPECT_FALSE(form.FlattenLayerBox()->isChecked());
  form.FlattenLayerBox()->setChecked(true);
  EXPECT_TRUE(ValuesOf<TDuplicateDocumentCommandParameter>(form.GetParameter()).FFlatten);
}

TEST_F(DocumentFormsTest, RotateCanvasAngles) {
  // Each case gives the typed text, the direction, the expected angle and whether the dialog
  // confirms. Counter-clockwise negates the angle, and halves go to the even neighbour (45.5 to
  // 46, 44.5 to 44). 400 is held at 360; 0, 0.4 and a full turn either way are not confirmed.
  const struct {
    const char* Typed;
    bool CounterClockwise;
    int16_t Angle;
    bool Runs;
  } cases[] = {{"90", true, -90, true},  {"90", false, 90, true},    {"360", false, 360, false},
               {"360", true, -360, false}, {"0", false, 0, false},    {"45.5", false, 46, true},
               {"44.5", false, 44, true},  {"400", false, 360, false}, {"0.4", true, 0, false}};
  for (const auto& c : cases) {
    TRotateDocumentForm form(nullptr);
    EXPECT_TRUE(form.CWBtn()->isChecked());
    Type(form.AngleEdit(), QString::fromLatin1(c.Typed));
    (c.CounterClockwise ? form.CCWBtn() : form.CWBtn())->setChecked(true);
    // accept sets Confirmed. The parameter is read afterwards even when the dialog does not
    // confirm.
    form.accept();
    EXPECT_EQ(form.Confirmed(), c.Runs) << c.Typed;
    const auto parameter = form.GetParameter();
    EXPECT_EQ(ValuesOf<TFreeRotateDocumentCommandParameter>(parameter).FAngle, c.Angle) << c.Typed;
    EXPECT_EQ(ValuesOf<TFreeRotateDocumentCommandParameter>(parameter).FQuality, TBitmapTransformQuality::Linear);
  }
}

TEST_F(DocumentFormsTest, DeskewOpensWithAutomaticThreshold) {
  TDeskewDocumentForm form(nullptr);
  // Opens with a maximum angle of 20 and an automatic threshold of 50. The threshold edit stays
  // disabled until the automatic box is cleared.
  EXPECT_EQ(form.MaxAngleEdit()->Value(), 20);
  EXPECT_TRUE(form.AutoThresholdBox()->isChecked());
  EXPECT_EQ(form.ThresholdEdit()->Value(), 50);
  EXPECT_FALSE(form.ThresholdEdit()->isEnabled());
  form.AutoThresholdBox()->setChecked(false);
  EXPECT_TRUE(form.ThresholdEdit()->isEnabled());
  form.ThresholdEdit()->SetValue(70);
  // 200 is out of range and is handed on as 90.
  form.MaxAngleEdit()->SetValue(200);
  const auto parameter = form.GetParameter();
  const auto& v = ValuesOf<TDeskewDocumentCommandParameter>(parameter);
  EXPECT_EQ(v.FQuality, TBitmapTransformQuality::Linear);
  EXPECT_FALSE(v.FAutoThreshold);
  EXPECT_EQ(v.FMaxAngle, 90) << "held within 1..90";
  EXPECT_EQ(v.FThreshold, 70);
}

TEST_F(DocumentFormsTest, ImpastoShowsTheDocumentsLightingAndResets) {
  TDocumentData& data = Open("/a.vld");
  TTesselImpasto& impasto = *data.Data()->Impasto();
  impasto.SetHighlight(5.0f);
  impasto.SetDiffuse(0.25f);
  impasto.SetSpecular(0.75f);
  TImpastoPropertiesForm form(nullptr, FDocuments);
  // The expected values are the document's lighting scaled. Highlight 5 shows as amount 100 (times
  // 20), diffuse 0.25 as exposure 50, and specular 0.75 as shine 150 (times 200).
  EXPECT_EQ(form.AmountEdit()->Value(), 100);
  EXPECT_EQ(form.ExposureEdit()->Value(), 50);
  EXPECT_EQ(form.ShineEdit()->Value(), 150);
  EXPECT_FALSE(form.EnableImpastoBox()->isEnabled()) << "the document has no impasto data";
  form.ExposureEdit()->SetValue(100);
  form.AmountEdit()->SetValue(300);
  // By the same factors, exposure 100 hands on diffuse 0.5 and amount 300 hands on highlight 15.
  // Shine was left alone, so specular stays 0.75.
  auto parameter = form.GetParameter();
  EXPECT_FLOAT_EQ(ValuesOf<TSetImpastoPropertiesCommandParameter>(parameter).FDiffuse, 0.5f);
  EXPECT_FLOAT_EQ(ValuesOf<TSetImpastoPropertiesCommandParameter>(parameter).FHighlight, 15.0f);
  EXPECT_FLOAT_EQ(ValuesOf<TSetImpastoPropertiesCommandParameter>(parameter).FSpecular, 0.75f);
  EXPECT_FLOAT_EQ(impasto.Diffuse(), 0.25f) << "the dialog changes nothing itself";
  // Reset returns exposure and amount to their opening values, 50 and 100.
  form.ResetBtnClick();
  EXPECT_EQ(form.ExposureEdit()->Value(), 50);
  EXPECT_EQ(form.AmountEdit()->Value(), 100);
}

TEST_F(DocumentFormsTest, NewGuideSnapsToWholePixels) {
  Open("/a.vld", 72);
  auto preferences = std::make_shared<TPreferences>();
  preferences->SetValue(TPreferencesEntry::DefaultUnit, std::string("Inch"));
  TAddGuideForm form(nullptr, FDocuments, preferences);
  EXPECT_TRUE(form.HorizontalBtn()->isChecked());
  // With Inch as the default unit, the unit box opens on index 1.
  EXPECT_EQ(form.PosUnitBox()->currentIndex(), 1);
  EXPECT_EQ(form.Position(), 0);
  // At 72 dpi, 1.5 inches is 108 pixels.
  Type(form.PosEdit(), QStringLiteral("1.5"));
  EXPECT_EQ(form.Position(), 108);
  // 1.23 inches is 88.56 pixels, snapped to 89. The edit then shows 89 / 72 = 1.23611 inches at
  // four decimals, "1.2361".
  Type(form.PosEdit(), QStringLiteral("1.23"));
  EXPECT_EQ(form.Position(), 89);
  EXPECT_EQ(form.PosEdit()->Edit()->text(), QStringLiteral("1.2361"));
  // Index 0 shows the same snapped position in pixels.
  form.PosUnitBox()->setCurrentIndex(0);
  EXPECT_EQ(form.PosEdit()->Edit()->text(), QStringLiteral("89"));
  form.VerticalBtn()->setChecked(true);
  const auto parameter = form.GetParameter();
  EXPECT_EQ(ValuesOf<TAddGuideCommandParameter>(parameter).FOrientation, TTesselGuideOrientation::Vertical);
  EXPECT_EQ(ValuesOf<TAddGuideCommandParameter>(parameter).FPosition, 89);
}

}  // namespace
}  // namespace velvorin
