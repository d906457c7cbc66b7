// The pen calibration window edits a copy of the curve: the sliders and "Defaults"
// change the copy and its graph, OK hands it to the service, Cancel leaves the service
// alone; the scratchpad's dots follow the edited curve.
#include "ui/tooloptions/PenCalibrationForm.h"

#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>

#include "ui/base/Styles.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

// Stands in for the calibration service: it holds the curve as three floats and counts Apply
// calls, so a test can tell the form's edited copy from what was actually committed.
class TFakeCalibration : public IPenCalibration {
 public:
  void Initialize() override {}
  void Release() override {}
  // The comma operator stores all three values in one statement; the form's OK path reaches this
  // only through Apply.
  void UpdatePressure(float P, float Min, float Max) override { Power = P, MinValue = Min, MaxValue = Max; }
  void Apply(float P, float Min, float Max) override {
    UpdatePressure(P, Min, Max);
    // Applied stays at 0 for as long as the form only edits its copy, which is how the tests
    // detect an early write.
    ++Applied;
  }
  float GetPressurePower() override { return Power; }
  float GetPressureMin() override { return MinValue; }
  float GetPressureMax() override { return MaxValue; }
  float Power = 1.5f, MinValue = 0.2f, MaxValue = 0.8f;
  int Applied = 0;
};

// The tablet always reports a raw pressure of 0.5, the half pressure used for the scratchpad's dot
// radius.
class TFakeTablet : public IPenTablet {
 public:
  void Initialize() override {}
  void Release() override {}
  bool IsPresent() override { return true; }
  std::string GetDescription() override { return {}; }
  float GetRawPressure() override { return Raw; }
  float Raw = 0.5f;
};

class PenCalibrationFormTest : public ::testing::Test {
 protected:
  // Runs before each test so an application exists and the Light style is set, which fixes the
  // colours the graph test compares against.
  void SetUp() override {
    testing::TestApplication();
    SetStyleType(TQDLFMXStyleType::Light);
  }
  std::shared_ptr<TFakeCalibration> Calibration = std::make_shared<TFakeCalibration>();
  std::shared_ptr<TFakeTablet> Tablet = std::make_shared<TFakeTablet>();
};

TEST_F(PenCalibrationFormTest, OpensWithTheServicesCurveAndEditsACopy) {
  TPenCalibrationForm form(Calibration, Tablet);
  // The sliders show the service's floats times 100: 1.5 reads as 150, 0.2 as 20 and 0.8 as 80.
  EXPECT_EQ(form.PowerEdit()->Value(), 150);
  EXPECT_EQ(form.MinEdit()->Value(), 20);
  EXPECT_EQ(form.MaxEdit()->Value(), 80);
  form.PowerEdit()->SetValue(200);
  form.MinEdit()->SetValue(10);
  form.MaxEdit()->SetValue(90);
  // After the sliders are set to 200/10/90, the curve's power is 2.0, so GetValue(0.5) = 0.5² =
  // 0.25; GetValue(0.2) would be 0.04, below the minimum of 0.10.
  EXPECT_FLOAT_EQ(form.Table().Power(), 2.0f);
  EXPECT_FLOAT_EQ(form.Table().GetValue(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(form.Table().GetValue(0.2f), 0.1f) << "raised to the lower bound";
  EXPECT_FLOAT_EQ(Calibration->Power, 1.5f) << "the service keeps its curve until OK";
  // The scratchpad paints with the edited curve: radius 10 × 0.25 at half pressure.
  EXPECT_DOUBLE_EQ(form.DotRadius(), 2.5);
  // Cancel leaves the service's curve as it was, with no Apply call.
  form.reject();
  EXPECT_EQ(Calibration->Applied, 0);
  EXPECT_FLOAT_EQ(Calibration->GetPressurePower(), 1.5f);
}

TEST_F(PenCalibrationFormTest, OkAppliesAndDefaultsRestoreTheIdentity) {
  TPenCalibrationForm form(Calibration, Tablet);
  // Power is set to 300 first, so the Defaults button has a non-default value to undo; it brings
  // the sliders back to 100/0/100, that is power 1, minimum 0 and maximum 1.
  form.PowerEdit()->SetValue(300);
  form.DefaultButton()->click();
  EXPECT_EQ(form.PowerEdit()->Value(), 100);
  EXPECT_EQ(form.MinEdit()->Value(), 0);
  EXPECT_EQ(form.MaxEdit()->Value(), 100);
  form.MaxEdit()->SetValue(70);
  // OK calls Apply exactly once with the edited copy: power 1.0 from the defaults and maximum 0.7
  // from the slider value 70.
  form.accept();
  EXPECT_EQ(Calibration->Applied, 1);
  EXPECT_FLOAT_EQ(Calibration->Power, 1.0f);
  EXPECT_FLOAT_EQ(Calibration->MaxValue, 0.7f);
}

TEST_F(PenCalibrationFormTest, TheGraphShowsTheCurve) {
  TPenCalibrationForm form(Calibration, Tablet);
  form.DefaultButton()->click();
  const QImage identity = form.CurvePicture();
  // The picture is expected to be 200 pixels wide, so columns and rows run from 0 to 199 and row
  // 199 is input 0.
  ASSERT_EQ(identity.width(), 200);
  const QColor curve = GetStyleQColor(StyleColor::Foreground);
  const QColor paper = GetStyleQColor(StyleColor::GraphBackground);
  // Whether the curve passes within a pixel of (X, Y): a pixel there is nearer the
  // curve's colour than the paper's.
  auto onCurve = [&](const QImage& Picture, int X, int Y) {
    // Colour distance is the sum of the absolute red, green and blue differences.
    auto distance = [](QColor A, QColor B) {
      return std::abs(A.red() - B.red()) + std::abs(A.green() - B.green()) + std::abs(A.blue() - B.blue());
    };
    // Checks rows Y-1, Y and Y+1, so a line that is anti-aliased or rounded one pixel off still
    // counts as passing.
    for (int dy = -1; dy <= 1; ++dy) {
      const QColor c = Picture.pixelColor(X, Y + dy);
      if (distance(c, curve) < distance(c, paper)) return true;
    }
    return false;
  };
  // Column 121 (input 120/198), away from the grid lines: the identity passes at row
  // 199 - 120, the square curve at 199 - 73.
  EXPECT_TRUE(onCurve(identity, 121, 199 - 120));
  // At input 120/198 ≈ 0.606, the square curve gives about 0.367, and 0.367 × 198 ≈ 73, far from
  // the identity's row 120.
  EXPECT_FALSE(onCurve(identity, 121, 199 - 73));
  // Changing the power slider redraws the picture at once; CurvePicture is read again afterwards.
  form.PowerEdit()->SetValue(200);
  const QImage square = form.CurvePicture();
  EXPECT_FALSE(onCurve(square, 121, 199 - 120));
  EXPECT_TRUE(onCurve(square, 121, 199 - 73));
}

// Runs the picture test once per style through the parameter.
class PenCalibrationGalleryTest : public ::testing::TestWithParam<TQDLFMXStyleType> {};

TEST_P(PenCalibrationGalleryTest, KeepsAPicture) {
  testing::TestApplication();
  SetStyleType(GetParam());
  auto calibration = std::make_shared<TFakeCalibration>();
  TPenCalibrationForm form(calibration, std::make_shared<TFakeTablet>());
  form.show();
  // A few dots on the scratchpad, as a pen draws them.
  QWidget* pad = form.findChild<QWidget*>("PreviewImg");
  ASSERT_NE(pad, nullptr);
  // Twelve points: a press and then moves with the left button held. x runs from 60 to 335 in
  // steps of 25, and y swings by up to 40 around 200.
  for (int i = 0; i < 12; ++i) {
    const QPointF at(60 + i * 25, 200 + 40 * std::sin(i * 0.6));
    QMouseEvent press(i == 0 ? QEvent::MouseButtonPress : QEvent::MouseMove, at, pad->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pad, &press);
  }
  // Lets the queued paints run before the form is grabbed.
  QCoreApplication::processEvents();
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  // The file name carries the style and the platform name, so runs of different styles or
  // platforms write separate pictures.
  const QString style = GetParam() == TQDLFMXStyleType::Dark ? QStringLiteral("dark") : QStringLiteral("light");
  EXPECT_TRUE(form.grab().toImage().save(
      folder + QStringLiteral("/pen-calibration-%1-%2.png").arg(style, QGuiApplication::platformName())));
  // Puts back the Light style so that later tests in the same process start from the style the
  // other fixtures set.
  SetStyleType(TQDLFMXStyleType::Light);
}

// Makes two instances of the picture test, one Dark and one Light.
INSTANTIATE_TEST_SUITE_P(Styles, PenCalibrationGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light));

}  // namespace
}  // namespace velvorin::tooloptions_testing
