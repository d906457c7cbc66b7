// The canvas size, document size and content-aware scale dialogs: what they open
// with, proportional editing, units, the close checks, and the parameters they hand
// their commands.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "commands/DocumentGeometryCommands.h"
#include "commands/LayerContentCommands.h"
#include "document/tests/DocumentTestSupport.h"
#include "platform/Container.h"
#include "services/Preferences.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/SpeedButton.h"
#include "ui/dialogs/ResizeDocumentForm.h"
#include "ui/dialogs/ScaleDocumentForm.h"
#include "ui/dialogs/SeamCarveLayerForm.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

// QLineEdit emits editingFinished only on Return or focus loss, not on setText, so the signal is
// emitted by hand to make the form react as if the user had finished typing.
void Type(TQDLComboTrackBar* Edit, const QString& Text) {
  Edit->Edit()->setText(Text);
  emit Edit->Edit()->editingFinished();
}

// Casts the command parameter to the concrete type T and returns a reference into it. A wrong T
// throws std::bad_cast, and the reference lives only as long as Parameter, which is why most tests
// keep the parameter in a local first.
template <class T>
const auto& ValuesOf(const std::unique_ptr<TCommandParameter>& Parameter) {
  return dynamic_cast<T&>(*Parameter).Values();
}

class SizeFormsTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    testing::Application();
  }
  // Replaces the active document with a fake one of the given pixel size, color mode and
  // resolution. The forms take their starting values from it, so Open comes before Canvas or
  // Scale.
  void Open(int32_t Width, int32_t Height, TTesselColorMode Mode = TTesselColorMode::RGB8, int32_t Dpi = 72) {
    auto data = std::make_unique<TDocumentData>("", Width, Height, Dpi, Mode, "New", 10, false, "Velvorin");
    FDocuments->FActive = std::make_shared<testing::TFakeDocument>(std::move(data));
  }
  TDocumentData& Data() { return *FDocuments->FActive->Data(); }
  // The canvas form also gets the scripted dialogs, which record its warnings and answer them with
  // FAnswer, and the fake colors.
  std::unique_ptr<TResizeDocumentForm> Canvas() {
    return std::make_unique<TResizeDocumentForm>(nullptr, FDocuments, FPreferences, FDialogs, FColors);
  }
  std::unique_ptr<TScaleDocumentForm> Scale() {
    return std::make_unique<TScaleDocumentForm>(nullptr, FDocuments, FPreferences);
  }
  void TearDown() override {
    // The active document is dropped before the base teardown runs.
    FDocuments->FActive.reset();
    DocumentTest::TearDown();
  }

  std::shared_ptr<testing::TFakeDocuments> FDocuments = std::make_shared<testing::TFakeDocuments>();
  std::shared_ptr<TPreferences> FPreferences = std::make_shared<TPreferences>();
  std::shared_ptr<testing::TScriptedDialogs> FDialogs = std::make_shared<testing::TScriptedDialogs>();
  std::shared_ptr<testing::TFakeColors> FColors = std::make_shared<testing::TFakeColors>();
};

TEST_F(SizeFormsTest, CanvasSizeOpensWithTheDocument) {
  Open(800, 600, TTesselColorMode::RGB16);
  const auto form = Canvas();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Canvas Size"));
  EXPECT_EQ(form->NewSize(), (TSize{800, 600}));
  EXPECT_EQ(form->WidthLabel()->text(), QStringLiteral("800 pixels"));
  EXPECT_EQ(form->HeightLabel()->text(), QStringLiteral("600 pixels"));
  // 2.75 MB works out as 800 x 600 x 6 bytes divided by 1048576; 1000 x 600 gives 3.43 MB the same
  // way.
  EXPECT_EQ(form->GroupBox1()->title(), QStringLiteral("Current Size: 2.75 MB"));
  EXPECT_EQ(form->GroupBox2()->title(), QStringLiteral("New Size: 2.75 MB"));
  EXPECT_TRUE(form->AnchorButton(TResizeAnchor::Center)->isChecked());
  EXPECT_EQ(form->FillBox()->currentIndex(), 1);
  Type(form->WidthEdit(), QStringLiteral("1000"));
  EXPECT_EQ(form->NewSize(), (TSize{1000, 600})) << "no proportions in the canvas size";
  EXPECT_EQ(form->GroupBox2()->title(), QStringLiteral("New Size: 3.43 MB"));
}

TEST_F(SizeFormsTest, CanvasSizeParameters) {
  struct Case {
    const char* Width;
    const char* Height;
    TResizeAnchor Anchor;
    int Fill;
    int32_t W, H;
    TColorRGB8 Color;
  };
  // The third case types 30000 and expects 25000 back, so the width is capped there; the height of
  // 601 passes through unchanged.
  const Case cases[] = {
      {"1000", "700", TResizeAnchor::TopLeft, 0, 1000, 700, {1, 2, 3}},
      {"900", "600", TResizeAnchor::BottomRight, 1, 900, 600, {250, 251, 252}},
      {"30000", "601", TResizeAnchor::Center, 1, 25000, 601, {250, 251, 252}},
  };
  for (const Case& c : cases) {
    Open(800, 600);
    const auto form = Canvas();
    Type(form->WidthEdit(), QString::fromLatin1(c.Width));
    Type(form->HeightEdit(), QString::fromLatin1(c.Height));
    form->AnchorButton(c.Anchor)->click();
    form->FillBox()->setCurrentIndex(c.Fill);
    form->accept();
    ASSERT_TRUE(form->Confirmed()) << c.Width;
    const auto parameter = form->GetParameter();
    const auto& v = ValuesOf<TResizeDocumentCommandParameter>(parameter);
    EXPECT_EQ(v.FWidth, c.W);
    EXPECT_EQ(v.FHeight, c.H);
    EXPECT_EQ(v.FAnchor, c.Anchor);
    // Fill index 0 and index 1 each expect their own color from the fake colors; only the red and
    // blue channels are compared.
    const TColorRGB8 fill = TEventsColorRGB8Helper::ToColor(v.FFillColor);
    EXPECT_EQ(fill.R, c.Color.R);
    EXPECT_EQ(fill.B, c.Color.B);
  }
}

TEST_F(SizeFormsTest, CanvasSizeAsksBeforeClippingAndSkipsNoChange) {
  Open(800, 600);
  {
    const auto form = Canvas();
    // With nothing typed the size equals the document's, so accept neither confirms nor warns.
    form->accept();
    EXPECT_FALSE(form->Confirmed()) << "an unchanged size runs nothing";
    EXPECT_TRUE(FDialogs->FMessages.empty()) << "and asks nothing";
  }
  {
    const auto form = Canvas();
    Type(form->WidthEdit(), QStringLiteral("700"));
    // A narrower width brings up the clipping warning, and the scripted answer decides whether the
    // form confirms.
    FDialogs->FAnswer = mrNo;
    form->accept();
    EXPECT_FALSE(form->Confirmed()) << "No closes without a command";
    ASSERT_EQ(FDialogs->FMessages.size(), 1u);
    EXPECT_EQ(FDialogs->FTypes[0], TQDLMsgDlgType::Warning);
    EXPECT_EQ(FDialogs->FMessages[0],
              "The new canvas size is smaller than the current canvas size; some clipping will occur. Proceed?");
  }
  {
    const auto form = Canvas();
    Type(form->WidthEdit(), QStringLiteral("700"));
    FDialogs->FAnswer = mrYes;
    form->accept();
    EXPECT_TRUE(form->Confirmed());
    EXPECT_EQ(ValuesOf<TResizeDocumentCommandParameter>(form->GetParameter()).FWidth, 700);
  }
}

TEST_F(SizeFormsTest, CanvasSizeInAPhysicalUnit) {
  // At 150 dpi, 300 pixels are 2 inches, and typing 3.5 inches gives 3.5 x 150 = 525 pixels.
  Open(300, 150, TTesselColorMode::RGB8, 150);
  FPreferences->SetValue(TPreferencesEntry::DefaultUnit, std::string("Inch"));
  const auto form = Canvas();
  EXPECT_EQ(form->WidthLabel()->text(), QStringLiteral("2.00 inches"));
  EXPECT_EQ(form->WidthEdit()->Edit()->text(), QStringLiteral("2"));
  Type(form->WidthEdit(), QStringLiteral("3.5"));
  EXPECT_EQ(form->NewSize().Width, 525);
  // Changing the height's unit also switches the width's, and with index 0 the width edit shows
  // the 525 pixels.
  form->HeightUnitComboBox()->setCurrentIndex(0);
  EXPECT_EQ(form->WidthUnitComboBox()->currentIndex(), 0);
  EXPECT_EQ(form->WidthEdit()->Edit()->text(), QStringLiteral("525"));
}

TEST_F(SizeFormsTest, DocumentSizeKeepsProportions) {
  Open(1000, 500);
  const auto form = Scale();
  EXPECT_TRUE(form->ConstrainBox()->isChecked());
  EXPECT_TRUE(form->ResampleBox()->isChecked());
  EXPECT_TRUE(form->ScaleEdit()->isEnabled());
  EXPECT_EQ(form->DpiLabel()->text(), QStringLiteral("72 dpi"));
  // With proportions kept, 300 of 1000 is 30 percent and the height becomes 500 x 0.3 = 150; 50
  // percent then gives 500 x 250, and a height of 125 brings the width to 250.
  Type(form->WidthEdit(), QStringLiteral("300"));
  EXPECT_EQ(form->NewSize(), (TSize{300, 150}));
  EXPECT_EQ(form->ScaleEdit()->Value(), 30);
  Type(form->ScaleEdit(), QStringLiteral("50"));
  EXPECT_EQ(form->NewSize(), (TSize{500, 250}));
  Type(form->HeightEdit(), QStringLiteral("125"));
  EXPECT_EQ(form->NewSize(), (TSize{250, 125}));
}

TEST_F(SizeFormsTest, DocumentSizeConstrainSnapsTheHeightToTheWidth) {
  Open(1000, 500);
  const auto form = Scale();
  // Unchecking the constraint disables the scale edit; rechecking it keeps the typed width of 300
  // and recomputes the height as 300 x 500 / 1000 = 150.
  form->ConstrainBox()->setChecked(false);
  EXPECT_FALSE(form->ScaleEdit()->isEnabled());
  Type(form->WidthEdit(), QStringLiteral("300"));
  EXPECT_EQ(form->NewSize(), (TSize{300, 500}));
  form->ConstrainBox()->setChecked(true);
  EXPECT_EQ(form->NewSize(), (TSize{300, 150}));
  EXPECT_TRUE(form->ScaleEdit()->isEnabled());
}

TEST_F(SizeFormsTest, DocumentSizeResolutionAndResampling) {
  // 720 pixels at 72 dpi show as 10 inches; doubling the resolution to 144 halves the inches while
  // the pixel size stays.
  Open(720, 360);
  FPreferences->SetValue(TPreferencesEntry::DefaultUnit, std::string("Inch"));
  const auto form = Scale();
  EXPECT_EQ(form->WidthEdit()->Edit()->text(), QStringLiteral("10"));
  Type(form->DpiEdit(), QStringLiteral("144"));
  EXPECT_EQ(form->NewSize(), (TSize{720, 360})) << "the pixels stay";
  EXPECT_EQ(form->WidthEdit()->Edit()->text(), QStringLiteral("5")) << "the inches halve";
  form->accept();
  EXPECT_FALSE(form->Confirmed()) << "with resampling a new resolution alone is not applied";

  const auto off = Scale();
  // Without resampling only the resolution stays editable; the size, proportion, scale and quality
  // controls are all disabled.
  off->ResampleBox()->setChecked(false);
  EXPECT_FALSE(off->WidthEdit()->isEnabled());
  EXPECT_FALSE(off->ConstrainBox()->isEnabled());
  EXPECT_FALSE(off->ScaleEdit()->isEnabled());
  EXPECT_FALSE(off->ResampleQualityBox()->isEnabled());
  EXPECT_TRUE(off->DpiEdit()->isEnabled());
  off->accept();
  EXPECT_FALSE(off->Confirmed()) << "the same resolution without resampling changes nothing";

  const auto dpi = Scale();
  dpi->ResampleBox()->setChecked(false);
  // A resolution of 300.4 arrives as a whole 300 dpi, and the pixel size of 720 x 360 passes
  // unchanged with FResample off.
  Type(dpi->DpiEdit(), QStringLiteral("300.4"));
  dpi->accept();
  ASSERT_TRUE(dpi->Confirmed());
  const auto parameter = dpi->GetParameter();
  const auto& v = ValuesOf<TScaleDocumentCommandParameter>(parameter);
  EXPECT_EQ(v.FWidth, 720);
  EXPECT_EQ(v.FHeight, 360);
  EXPECT_EQ(v.FDpi, 300);
  EXPECT_FALSE(v.FResample);
}

TEST_F(SizeFormsTest, DocumentSizeQualityFromThePreference) {
  Open(100, 100);
  // Each case sets the resample quality preference and checks the quality box index and the
  // parameter's quality. Lowercase spline still selects Spline, while names the box lacks and the
  // empty string fall back to index 0 and Nearest.
  const struct {
    const char* Preference;
    int Index;
    TBitmapScaleQuality Quality;
  } cases[] = {{"Linear", 1, TBitmapScaleQuality::Linear},   {"spline", 2, TBitmapScaleQuality::Spline},
               {"Lanczos", 3, TBitmapScaleQuality::Lanczos}, {"Mitchell", 0, TBitmapScaleQuality::Nearest},
               {"Cosine", 0, TBitmapScaleQuality::Nearest},  {"", 0, TBitmapScaleQuality::Nearest}};
  for (const auto& c : cases) {
    FPreferences->SetValue(TPreferencesEntry::ResampleQuality, std::string(c.Preference));
    const auto form = Scale();
    EXPECT_EQ(form->ResampleQualityBox()->currentIndex(), c.Index) << c.Preference;
    // Halving the width of the 100 x 100 document gives 50 x 50 with proportions kept, at the
    // document's 72 dpi.
    Type(form->WidthEdit(), QStringLiteral("50"));
    form->accept();
    const auto parameter = form->GetParameter();
    const auto& v = ValuesOf<TScaleDocumentCommandParameter>(parameter);
    EXPECT_EQ(v.FQuality, c.Quality) << c.Preference;
    EXPECT_EQ(v.FWidth, 50);
    EXPECT_EQ(v.FHeight, 50);
    EXPECT_EQ(v.FDpi, 72);
    EXPECT_TRUE(v.FResample);
  }
}

TEST_F(SizeFormsTest, ContentAwareScaleWorksOnTheLayer) {
  Open(800, 600);
  // The layer is 640 x 480 inside the 800 x 600 document, and the form takes its current size from
  // the active layer.
  AddPixel(Data(), "Layer 1", -1, 640, 480);
  TSeamCarveLayerForm form(nullptr, FDocuments, FPreferences);
  EXPECT_EQ(form.CurrentSize(), (TSize{640, 480}));
  EXPECT_FALSE(form.ConstrainBox()->isChecked());
  EXPECT_FALSE(form.ScaleEdit()->isEnabled());
  // 640 x 480 x 4 = 1228800 bytes, which over 1048576 shows as 1.17 MB.
  EXPECT_EQ(form.GroupBox1()->title(), QStringLiteral("Current Size: 1.17 MB")) << "4 bytes a pixel of the layer";
  Type(form.WidthEdit(), QStringLiteral("320"));
  EXPECT_EQ(form.NewSize(), (TSize{320, 480}));
  // Checking the constraint keeps the width of 320 and scales the height by the same half, to 240;
  // 25 percent then applies to the current 640 x 480, giving 160 x 120.
  form.ConstrainBox()->setChecked(true);
  EXPECT_EQ(form.NewSize(), (TSize{320, 240}));
  Type(form.ScaleEdit(), QStringLiteral("25"));
  EXPECT_EQ(form.NewSize(), (TSize{160, 120}));
  const auto parameter = form.GetParameter();
  const auto& v = ValuesOf<TSeamCarveLayerCommandParameter>(parameter);
  EXPECT_EQ(v.FLayerIndex, Data().Layer()->ActiveIndex());
  EXPECT_EQ(v.FWidth, 160);
  EXPECT_EQ(v.FHeight, 120);
}

}  // namespace
}  // namespace velvorin
