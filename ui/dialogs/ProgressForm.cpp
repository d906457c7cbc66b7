/*
 * Shows a label above either a progress bar or, when the step count is zero, a turning arc for
 * work of unknown length. Steps are not pushed into the bar. A timer reads the stored step and
 * copies it into the bar, and that timer runs only while the window is shown. The window ignores
 * close requests, so only hiding it ends it.
 */
#include "ui/dialogs/ProgressForm.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/Format.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/Labl.h"
#include "ui/controls/ProgressBar.h"

namespace velvorin {

// A turning arc: the framework has no activity indicator of its own.
class TActivityIndicator : public QWidget {
 public:
  explicit TActivityIndicator(QWidget* Parent) : QWidget(Parent) {
    // The arc turns 30 degrees each 60 ms tick, so one full turn takes 12 ticks, or 720 ms.
    FTimer.setInterval(60);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] {
      FAngle = (FAngle + 30) % 360;
      update();
    });
  }
  void SetAnimating(bool Value) {
    if (Value) FTimer.start();
    else FTimer.stop();
  }
  bool Animating() const { return FTimer.isActive(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // This leaves a 4 px margin on the shorter side. For example, at 40 by 50 the side is 32 and
    // the square's corner is at (4, 9).
    const int side = std::min(width(), height()) - 8;
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 3, Qt::SolidLine, Qt::RoundCap));
    // Qt measures these angles in sixteenths of a degree. The 270 degree arc leaves a 90 degree
    // gap that makes the turning visible.
    painter.drawArc(box, -FAngle * 16, 270 * 16);
  }

 private:
  QTimer FTimer;
  int FAngle = 0;
};

TProgressForm::TProgressForm(QWidget* Parent) : QWidget(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setObjectName("ProgressForm");
  setWindowTitle("Progress");
  setFixedSize(ClientWidth, ClientHeight);
  setCursor(Qt::WaitCursor);
  FLabel1 = new TQDLLabel(this);
  FLabel1->setGeometry(8, 10, 384, 17);
  FProgressBar = new TQDLProgressBar(this);
  FProgressBar->setOrientation(Qt::Horizontal);
  FProgressBar->setGeometry(8, 38, 384, 14);
  FAniIndicator = new TActivityIndicator(this);
  // The indicator spans the full client height at the left edge and is shown only in indicator
  // mode.
  FAniIndicator->setGeometry(8, 0, IndicatorWidth, ClientHeight);
  for (QWidget* control : {static_cast<QWidget*>(FLabel1), static_cast<QWidget*>(FProgressBar),
                           static_cast<QWidget*>(FAniIndicator)})
    control->setCursor(Qt::WaitCursor);
  TFormHelper::SetupForm(this, nullptr);
  FUpdateProgressTimer.setInterval(TimerInterval);
  connect(&FUpdateProgressTimer, &QTimer::timeout, this, [this] { UpdateProgress(); });
  // The window starts in bar mode until SetSteps gives a step count.
  SetBarMode(true);
}

TProgressForm::~TProgressForm() = default;

int32_t TProgressForm::Steps() const { return FProgressBar->maximum(); }

void TProgressForm::SetSteps(int32_t Value) {
  FProgressBar->setMinimum(0);
  FProgressBar->setMaximum(Value);
  // A step count of zero means the length is unknown, so the indicator replaces the bar.
  SetBarMode(Value != 0);
}

void TProgressForm::SetText(const std::string& Value) { FLabel1->setText(QString::fromStdString(Value)); }

std::string TProgressForm::Text() const { return FLabel1->text().toStdString(); }
int32_t TProgressForm::BarValue() const { return FProgressBar->value(); }
bool TProgressForm::BarMode() const { return !FProgressBar->isHidden(); }
bool TProgressForm::IndicatorAnimating() const { return FAniIndicator->Animating(); }
QRect TProgressForm::LabelGeometry() const { return FLabel1->geometry(); }

void TProgressForm::SetBarMode(bool Bar) {
  if (Bar) {
    FLabel1->setGeometry(8, 10, ClientWidth - 16, FLabel1->height());
    FProgressBar->show();
    FAniIndicator->SetAnimating(false);
    FAniIndicator->hide();
  } else {
    // The label moves right by the indicator's width plus margins, so the arc and the text do not
    // overlap.
    FLabel1->setGeometry(IndicatorWidth + 16, 23, ClientWidth - IndicatorWidth - 24, FLabel1->height());
    FProgressBar->hide();
    FAniIndicator->show();
    FAniIndicator->SetAnimating(true);
  }
}

void TProgressForm::UpdateProgress() {
  // In indicator mode there is no bar value to refresh.
  if (FProgressBar->isHidden()) return;
  int32_t expected = 0;
  // A compare-exchange of 0 with 0 is an atomic read that never changes the value.
  FStep.compare_exchange_strong(expected, 0);
  FProgressBar->setValue(expected);
  Log::Info("Progress " + FixedText(FProgressBar->value()));
}

void TProgressForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  Log::Info("Enabling timer");
  // Refreshing once here puts the current step in the bar before the first timer tick.
  UpdateProgress();
  FUpdateProgressTimer.start();
}

void TProgressForm::hideEvent(QHideEvent* Event) {
  Log::Info("Disabling timer");
  // Stopping the timer first keeps it from polling while the window is hidden.
  FUpdateProgressTimer.stop();
  QWidget::hideEvent(Event);
}

// Only Hide ends the window; the user cannot close it.
void TProgressForm::closeEvent(QCloseEvent* Event) { Event->ignore(); }

}  // namespace velvorin
