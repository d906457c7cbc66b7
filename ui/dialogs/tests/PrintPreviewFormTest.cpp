// The print preview: what it opens with for a document never printed, scaling to the
// paper and back, sizes typed in units, linked unit boxes, the miniature page, and
// what Print, Done and Cancel leave in the document's settings; the settings it
// stores print the page it showed.
#include "ui/dialogs/PrintPreviewForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "document/DocumentData.h"
#include "document/tests/DocumentTestSupport.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/dialogs/DocumentPrinter.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

using O = TDocumentDataPrintSettingsOption;

// A portrait page of 9900 x 14000 device pixels at 1200 dpi.
const QSize Page(9900, 14000);
// Page and PageDpi fix the paper that all expected numbers below are derived from.
const QPointF PageDpi(1200, 1200);

class PrintPreviewFormTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    testing::Application();
    // 600 x 400 pixels at 300 dpi make a document 2 by about 1.33 inches at 100 %.
    FData = std::make_unique<TDocumentData>("/pictures/Harbour.vld", 600, 400, 300, TTesselColorMode::RGB8, "New", 10,
                                            false, "Velvorin");
  }
  std::unique_ptr<TPrintPreviewForm> Open() {
    auto form = std::make_unique<TPrintPreviewForm>(nullptr, FColors, nullptr);
    form->Load(*FData);
    // Each test form gets the fixed page after Load; the form has no printer here.
    form->SetPage(Page, PageDpi);
    return form;
  }
  // Sets the value and then runs the edit's change handler, if one is set, so the form reacts as
  // it does to typed input.
  static void Type(TQDLComboTrackBar* Edit, double Value) {
    Edit->SetValue(Value);
    if (Edit->OnChange) Edit->OnChange(Edit);
  }

  std::unique_ptr<TDocumentData> FData;
  std::shared_ptr<testing::TFakeColorDialog> FColors = std::make_shared<testing::TFakeColorDialog>();
};

TEST_F(PrintPreviewFormTest, ANeverPrintedDocumentOpensCentredAndFittedToThePageWidth) {
  auto form = Open();
  EXPECT_TRUE(form->CenterDocumentBox()->isChecked());
  EXPECT_TRUE(form->ScaleToPaperBox()->isChecked());
  for (QWidget* w : std::initializer_list<QWidget*>{form->ScaleEdit(), form->WidthEdit(), form->HeightEdit(),
                                                     form->TopEdit(), form->LeftEdit()})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  // 600 px at 300 dpi is 2400 device pixels at 100 %; the page width 9900 gives 412 %.
  EXPECT_EQ(form->Settings().Scale(), 412);
  EXPECT_TRUE(form->Settings().Options().Contains(O::FitToPaper));
  EXPECT_FALSE(form->Settings().Options().Contains(O::Scale));
  // 2400 * 4.12 = 9888 wide, 6592 high: centred in whole millimetres.
  EXPECT_EQ(form->Settings().Position().X, int32_t((9900 - 9888) / 2 * 25.4 / 1200));
  // With these numbers X is 6 device pixels, 0.127 mm, truncated to 0, and Y is 3704 device
  // pixels, about 78.4 mm, truncated to 78.
  EXPECT_EQ(form->Settings().Position().Y, int32_t((14000 - 6592) / 2 * 25.4 / 1200));
  // The miniature: 9900 x 14000 drawn at 198 x 280.
  EXPECT_EQ(form->PagePreview().Size(), QSize(198, 280));
}

TEST_F(PrintPreviewFormTest, ATallDocumentIsFittedByItsHeightSoItStaysOnThePage) {
  FData = std::make_unique<TDocumentData>("/tall.vld", 300, 3000, 300, TTesselColorMode::RGB8, "New", 10, false,
                                          "Velvorin");
  auto form = Open();
  // At 300 dpi the document is 1200 x 12000 device pixels at 100 %; 116 % gives 13920 rows, within
  // the page's 14000, while 117 % would give 14040.
  const QSize printed(int(1200 * form->Settings().Scale() / 100), int(12000 * form->Settings().Scale() / 100));
  EXPECT_LE(printed.height(), Page.height());
  EXPECT_EQ(form->Settings().Scale(), 116);
}

TEST_F(PrintPreviewFormTest, ScaleToFitOffRestoresTheEarlierScaleAndKeepsCentring) {
  TDocumentDataPrintSettings settings;
  settings.SetValid(true);
  settings.SetScale(50);
  settings.SetOptions({O::Scale});
  FData->PrintSettings()->Assign(&settings);
  auto form = Open();
  EXPECT_FALSE(form->ScaleToPaperBox()->isChecked());
  EXPECT_TRUE(form->ScaleEdit()->isEnabled());
  EXPECT_TRUE(form->TopEdit()->isEnabled());
  // Turning fitting on shows the fitted 412 %; turning it off brings back the stored 50 %.
  form->ScaleToPaperBox()->setChecked(true);
  EXPECT_EQ(form->Settings().Scale(), 412);
  EXPECT_FALSE(form->ScaleEdit()->isEnabled());
  form->ScaleToPaperBox()->setChecked(false);
  EXPECT_EQ(form->Settings().Scale(), 50);
  EXPECT_TRUE(form->CenterDocumentBox()->isChecked());
  EXPECT_TRUE(form->ScaleEdit()->isEnabled());
  EXPECT_FALSE(form->TopEdit()->isEnabled()) << "centred, the position is not typed";
}

TEST_F(PrintPreviewFormTest, AWidthTypedInAUnitGivesTheWholePercent) {
  TDocumentDataPrintSettings settings;
  settings.SetValid(true);
  settings.SetOptions({O::Scale});
  FData->PrintSettings()->Assign(&settings);
  auto form = Open();
  // Width in inches: the document is 2 inches wide at 100 %.
  form->WidthUnitBox()->setCurrentIndex(1);
  EXPECT_EQ(form->HeightUnitBox()->currentIndex(), 1) << "the unit boxes go together";
  EXPECT_DOUBLE_EQ(form->WidthEdit()->Value(), 2.0);
  const double heightBefore = form->HeightEdit()->Value();
  Type(form->WidthEdit(), 3.0);
  // 3 inches against 2 inches at 100 % gives 150 %.
  EXPECT_EQ(form->Settings().Scale(), 150);
  EXPECT_DOUBLE_EQ(form->ScaleEdit()->Value(), 150);
  EXPECT_DOUBLE_EQ(form->HeightEdit()->Value(), heightBefore) << "until the next refresh of the size edits";

  // Millimetres on the left: the top follows, with decimals.
  form->LeftUnitBox()->setCurrentIndex(3);
  EXPECT_EQ(form->TopUnitBox()->currentIndex(), 3);
  // Centring is turned off so the Left and Top edits take typed values.
  form->CenterDocumentBox()->setChecked(false);
  Type(form->LeftEdit(), 20.0);
  Type(form->TopEdit(), 30.0);
  // The position is kept in millimetres, so the typed 20 and 30 are stored unchanged.
  EXPECT_EQ(form->Settings().Position().X, 20);
  EXPECT_EQ(form->Settings().Position().Y, 30);
}

TEST_F(PrintPreviewFormTest, TheMiniatureShowsThePageColourAndTheDocumentButNeverTheNegative) {
  TColorRGB8 red;
  red.R = 200;
  red.G = 30;
  red.B = 40;
  FColors->FAnswer = red;
  auto form = Open();
  // The background button asks the fake colour dialog, which answers with the red set above.
  form->BackgroundBtnClick();
  EXPECT_EQ(FColors->FCaptions.back(), "Select background color:");
  const QImage page = form->PagePreview().Page();
  // Pixel (2,2) lies above the centred document, whose top is about 3704 / 50 = 74 miniature
  // pixels down, so it shows the page colour.
  EXPECT_EQ(page.pixelColor(2, 2), QColor(200, 30, 40));
  const TRect area = form->PagePreview().DocumentArea();
  // The centre of the document area, in miniature pixels.
  const QPoint inside((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
  // The new document is white.
  EXPECT_EQ(page.pixelColor(inside), QColor(255, 255, 255));
  form->NegativeBox()->setChecked(true);
  EXPECT_TRUE(form->Settings().Options().Contains(O::Negative));
  EXPECT_EQ(form->PagePreview().Page(), page) << "the negative is not shown";
  form->CutMarksBox()->setChecked(true);
  // Cut marks, unlike the negative option, change the miniature.
  EXPECT_NE(form->PagePreview().Page(), page);
}

TEST_F(PrintPreviewFormTest, DoneAndPrintStoreTheSettingsCancelDoesNot) {
  // The window waits for the "user", who ticks crop marks and closes it one way.
  qputenv("VELVORIN_AUTO_DISMISS", "-1");
  // Result is passed to done; Stored and Printed are what Execute must leave in the settings and
  // return.
  struct TCase {
    int Result;
    bool Stored, Printed;
  };
  // The three ways the window can close: Cancel, Done and Print.
  for (const TCase c : {TCase{QDialog::Rejected, false, false}, TCase{TPrintPreviewForm::DoneResult, true, false},
                        TCase{QDialog::Accepted, true, true}}) {
    // The settings are reset each pass, so Valid and the cut marks show only what this pass
    // stored.
    FData->PrintSettings()->SetValid(false);
    FData->PrintSettings()->SetOptions({});
    // Runs once Execute's modal loop is running, finds the form as the active modal widget, ticks
    // cut marks and closes it with the case's result.
    QTimer::singleShot(0, [c] {
      auto* form = qobject_cast<TPrintPreviewForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      form->CutMarksBox()->setChecked(true);
      form->done(c.Result);
    });
    // Execute returns true only for Accepted.
    EXPECT_EQ(TPrintPreviewForm::Execute(*FData, nullptr, nullptr, nullptr), c.Printed) << c.Result;
    EXPECT_EQ(FData->PrintSettings()->Valid(), c.Stored) << c.Result;
    EXPECT_EQ(FData->PrintSettings()->Options().Contains(O::CutMarks), c.Stored) << c.Result;
  }
  qunsetenv("VELVORIN_AUTO_DISMISS");
}

TEST_F(PrintPreviewFormTest, TheStoredSettingsPrintWhereThePreviewShowedThem) {
  // The temporary folder is removed with its PDF when the test ends.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  auto document = std::make_shared<testing::TFakeDocument>(std::move(FData));
  TDocumentData& data = *document->Data();
  TDocumentDataPrintSettings settings;
  settings.SetValid(true);
  settings.SetScale(100);
  settings.SetOptions({O::Scale});
  settings.SetPosition(TPoint{20, 30});
  settings.SetBackground(TColorRGB8{0, 0, 255});
  data.PrintSettings()->Assign(&settings);
  // The preview reads the page of the printer that prints.
  auto printer = std::make_shared<TDocumentPrinter>();
  printer->SetOutputFileName(folder.filePath(QStringLiteral("page.pdf")).toStdString());
  auto form = std::make_unique<TPrintPreviewForm>(nullptr, nullptr, printer);
  form->Load(data);
  // shown is the document's rectangle in miniature pixels, and pageScale turns printed device
  // pixels into them.
  const TRect shown = form->PagePreview().DocumentArea();
  const double pageScale = form->PagePreview().PageScale();
  // Copies the form's settings back into the document, as Print or Done would, before printing.
  data.PrintSettings()->Assign(&form->Settings());

  // The printer writes a PDF into the temporary folder and records where the document landed on
  // the page.
  ASSERT_TRUE(printer->Print(document));
  const TRect printed = printer->LastDestinationArea();
  // The miniature is the printed page scaled down: the same place, one pixel of rounding.
  EXPECT_NEAR(shown.Left, printed.Left * pageScale, 1.0);
  EXPECT_NEAR(shown.Top, printed.Top * pageScale, 1.0);
  EXPECT_NEAR(shown.Right, printed.Right * pageScale, 1.5);
}

}  // namespace
}  // namespace velvorin
