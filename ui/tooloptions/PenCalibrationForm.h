#pragma once
// The "Pen Calibration" window: the pressure curve (exponent, lower and upper bound)
// drawn as a graph, three sliders that edit a copy of it, and a scratchpad on which
// the pen paints dots as large as the edited curve makes its pressure. OK hands the
// curve to the calibration service, which keeps it in the preferences at once; Cancel
// leaves the service as it was.
#include <QDialog>
#include <QImage>
#include <memory>

#include "input/PenCalibration.h"
#include "input/interfaces/PenCalibration.h"
#include "input/interfaces/PenTablet.h"
#include "platform/Container.h"
#include "ui/dialogs/interfaces/Forms.h"

class QLabel;
class QPushButton;

namespace velvorin {

class TQDLTrackBarEdit;

// Paints a curve as a graph: a framed square with a grid of quarters and the curve from
// the lower left corner.
class TCalibrationPreview {
 public:
  void Initialize(QSize Size, float LineWidth);
  void Build(const TPenCalibrationTable& Table);
  const QImage& GetBitmap() const { return FBuffer; }

 private:
  QImage FBuffer;
  float FLineWidth = 1.0f;
};

class TPenCalibrationScratchpad;

class TPenCalibrationForm : public QDialog {
  Q_OBJECT
 public:
  TPenCalibrationForm(std::shared_ptr<IPenCalibration> PenCalibration, std::shared_ptr<IPenTablet> PenTablet,
                      QWidget* Parent = nullptr);
  ~TPenCalibrationForm() override;

  const TPenCalibrationTable& Table() const { return FPressureTable; }
  TQDLTrackBarEdit* PowerEdit() const { return FPowerEdit; }
  TQDLTrackBarEdit* MinEdit() const { return FMinEdit; }
  TQDLTrackBarEdit* MaxEdit() const { return FMaxEdit; }
  QPushButton* DefaultButton() const { return FDefaultBtn; }
  const QImage& CurvePicture() const { return FPreview.GetBitmap(); }
  TPenCalibrationScratchpad* Scratchpad() const { return FScratchpad; }
  // The radius of a dot painted now (10 × the curve of the pen's raw pressure).
  double DotRadius() const;

  void done(int Result) override;

 private:
  void LoadValues();
  void EditChanged(TQDLTrackBarEdit* Edit);
  void SetValues(float Power, float MinValue, float MaxValue);
  void RebuildCurve();

  std::shared_ptr<IPenCalibration> FPenCalibration;
  std::shared_ptr<IPenTablet> FPenTablet;
  TPenCalibrationTable FPressureTable;
  TCalibrationPreview FPreview;
  int FUpdateCount = 0;
  QLabel* FCalibrationImg;
  TPenCalibrationScratchpad* FScratchpad;
  TQDLTrackBarEdit* FPowerEdit;
  TQDLTrackBarEdit* FMinEdit;
  TQDLTrackBarEdit* FMaxEdit;
  QPushButton* FDefaultBtn;
};

// Opens the window modally on the main thread, from any thread.
class TPenCalibrationFormAccess : public IPenCalibrationForm {
 public:
  using TInject = velvorin::TInject<IPenCalibration, IPenTablet>;
  TPenCalibrationFormAccess(std::shared_ptr<IPenCalibration> PenCalibration, std::shared_ptr<IPenTablet> PenTablet)
      : FPenCalibration(std::move(PenCalibration)), FPenTablet(std::move(PenTablet)) {}
  void Show() override;

 private:
  std::shared_ptr<IPenCalibration> FPenCalibration;
  std::shared_ptr<IPenTablet> FPenTablet;
};

}  // namespace velvorin
