/*
 * Runs the pen calibration dialog. Left-button drags on the scratchpad paint dots whose radius
 * comes from the edited pressure curve. Next to it sit a graph of that curve and three track-bar
 * edits for power, minimum and maximum. Both the edits and the Defaults button go through
 * SetValues or EditChanged, which rebuild FPressureTable and then redraw the graph via
 * TCalibrationPreview into the label's pixmap. FUpdateCount stops values written into the edits by
 * the code from re-entering EditChanged. Only an accepted done passes the table to the calibration
 * service, and the access class builds and runs the dialog modally inside Synchronize.
 */
#include "ui/tooloptions/PenCalibrationForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Thread.h"
#include "platform/ui/ModalPolicy.h"
#include "services/Log.h"
#include "services/interfaces/Preferences.h"
#include "ui/base/Common.h"
#include "ui/base/Styles.h"
#include "ui/controls/Button.h"
#include "ui/controls/Labl.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/tooloptions/OptionRows.h"

namespace velvorin {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The graph's vertical axis caption, read from bottom to top.
class TVerticalLabel : public QWidget {
 public:
  // The widget is sized transposed, with its width taken from the text height and its height from
  // the text width, plus 4 pixels each, because the text is drawn turned a quarter.
  TVerticalLabel(const QString& Text, QWidget* Parent) : QWidget(Parent), FText(Text) {
    const QSize text = fontMetrics().size(Qt::TextSingleLine, FText);
    setFixedSize(text.height() + 4, text.width() + 4);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Moving the origin to the bottom-left corner and rotating by -90 makes x run upward, so the
    // drawing rect takes height() as its width to centre the text along the tall side.
    painter.translate(0, height());
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, FText);
  }

 private:
  QString FText;
};

}  // namespace

// Size is in device pixels and LineWidth is the device pixel ratio, both passed by the form's
// constructor. Until this is called the buffer is null, and Build does nothing.
void TCalibrationPreview::Initialize(QSize Size, float LineWidth) {
  FBuffer = QImage(Size, QImage::Format_ARGB32_Premultiplied);
  FLineWidth = LineWidth;
}

// Filling the whole buffer with the border colour and then the inner rect with the background
// leaves a 1-pixel frame.
void TCalibrationPreview::Build(const TPenCalibrationTable& Table) {
  if (FBuffer.isNull()) return;
  const int w = FBuffer.width(), h = FBuffer.height();
  FBuffer.fill(GetStyleQColor(StyleColor::PreviewBorder));
  QPainter painter(&FBuffer);
  painter.fillRect(QRect(1, 1, w - 2, h - 2), GetStyleQColor(StyleColor::GraphBackground));
  // The grid spacing comes from the width alone and serves both directions, so it matches the
  // square buffer the form makes: w = 200 gives lines at 50, 100 and 150, plus 1 for the vertical
  // lines.
  const int q = w / 4;
  for (int i = 1; i <= 3; ++i) painter.fillRect(QRect(1, q * i, w - 2, 1), GetStyleQColor(StyleColor::PreviewBorder));
  for (int i = 1; i <= 3; ++i) painter.fillRect(QRect(q * i + 1, 1, 1, h - 2), GetStyleQColor(StyleColor::PreviewBorder));
  // Solid pixels: a thin smoothed line would fade into the paper.
  painter.setPen(QPen(GetStyleQColor(StyleColor::Foreground), FLineWidth * 0.75, Qt::SolidLine, Qt::RoundCap));
  // Curve values map with y flipped so that 0 sits on the bottom inner row and 1 on row 1. For
  // example, h = 200 and v = 0.5 give 199 - 99 = 100.
  QPainterPath path(QPointF(1, h - 1 - std::lround((h - 2) * Table.GetValue(0))));
  // One vertex per inner column, with the input scaled by h - 2. For the square buffer the last
  // step is i = 198 of 198, which reaches an input of exactly 1.
  for (int i = 0; i <= w - 2; ++i) {
    const float v = Table.GetValue(float(i) / float(h - 2));
    path.lineTo(1 + i, h - 1 - std::lround((h - 2) * v));
  }
  painter.drawPath(path);
}

// The surface the pen tries the curve on.
class TPenCalibrationScratchpad : public QWidget {
 public:
  // The form is the first parent, and the constructor later moves the scratchpad into its pad
  // container. FHint is the overlay label, hidden by the first Clear.
  TPenCalibrationScratchpad(TPenCalibrationForm* Form, QLabel* Hint) : QWidget(Form), FForm(Form), FHint(Hint) {
    setObjectName(QStringLiteral("PreviewImg"));
    setFixedSize(400, 400);
    // The surface has the widget's logical 400×400 size and starts transparent, so paintEvent's
    // background and frame show through it.
    FSurface = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    FSurface.fill(Qt::transparent);
  }
  const QImage& Surface() const { return FSurface; }
  // Counts every dot painted since construction, and Clear does not reset it.
  int Dots() const { return FDots; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), GetStyleQColor(StyleColor::PanelBackground));
    painter.setPen(GetStyleQColor(StyleColor::PreviewBorder));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(0, 0, FSurface);
  }
  void mousePressEvent(QMouseEvent* Event) override {
    // Each left press starts a fresh stroke on a cleared surface, so only one stroke is visible at
    // a time.
    if (Event->button() == Qt::LeftButton) {
      Clear();
      Dot(Event->position());
      FPainting = true;
    } else if (Event->button() == Qt::RightButton) {
      Clear();
    }
  }
  void mouseMoveEvent(QMouseEvent* Event) override {
    // Moves paint only between a left press and a release. Each event adds a separate dot, so fast
    // moves leave gaps between dots.
    if (FPainting) Dot(Event->position());
  }
  // Any button release ends the stroke, including a right release.
  void mouseReleaseEvent(QMouseEvent*) override { FPainting = false; }

 private:
  void Clear() {
    FSurface.fill(Qt::transparent);
    // The hint is only ever hidden here, so it stays gone after the first press.
    FHint->hide();
    update();
  }
  void Dot(QPointF At) {
    // The radius is read again for each dot, so it follows the pen's pressure at that moment under
    // the curve currently being edited.
    const double r = FForm->DotRadius();
    QPainter painter(&FSurface);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(GetStyleQColor(StyleColor::Foreground));
    painter.drawEllipse(At, r, r);
    ++FDots;
    update();
  }

  TPenCalibrationForm* FForm;
  QLabel* FHint;
  QImage FSurface;
  bool FPainting = false;
  int FDots = 0;
};

TPenCalibrationForm::TPenCalibrationForm(std::shared_ptr<IPenCalibration> PenCalibration,
                                         std::shared_ptr<IPenTablet> PenTablet, QWidget* Parent)
    : QDialog(Parent), FPenCalibration(std::move(PenCalibration)), FPenTablet(std::move(PenTablet)) {
  setObjectName(QStringLiteral("PenCalibrationForm"));
  setWindowTitle(Tr("Pen Calibration"));
  setFixedSize(798, 418);
  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(8, 8, 8, 8);
  root->setSpacing(16);

  // The pad holds the scratchpad with the hint stacked on top. The hint is raised, centred on the
  // 400×400 area, and made transparent to the mouse so presses fall through to the scratchpad.
  auto* pad = new QWidget(this);
  pad->setFixedSize(400, 400);
  auto* hint = new TQDLLabel(Tr("Scratchpad"), pad);
  hint->setObjectName(QStringLiteral("PreviewLabel"));
  FScratchpad = new TPenCalibrationScratchpad(this, hint);
  FScratchpad->setParent(pad);
  FScratchpad->move(0, 0);
  hint->raise();
  hint->adjustSize();
  hint->move((400 - hint->width()) / 2, (400 - hint->height()) / 2);
  hint->setAttribute(Qt::WA_TransparentForMouseEvents);
  root->addWidget(pad, 0, Qt::AlignTop);

  auto* right = new QVBoxLayout;
  right->setSpacing(6);
  auto* graph = new QGridLayout;
  graph->setSpacing(4);
  auto* vertical = new TVerticalLabel(Tr("Transposition: 0% - 100%"), this);
  vertical->setObjectName(QStringLiteral("Label1"));
  FCalibrationImg = new QLabel(this);
  FCalibrationImg->setObjectName(QStringLiteral("CalibrationImg"));
  // 200×200 is also the logical size the preview buffer is built for later in the constructor.
  FCalibrationImg->setFixedSize(200, 200);
  auto* horizontal = new TQDLLabel(Tr("Pen pressure: 0% - 100%"), this);
  horizontal->setObjectName(QStringLiteral("Label2"));
  graph->addWidget(vertical, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
  graph->addWidget(FCalibrationImg, 0, 1);
  graph->addWidget(horizontal, 1, 1, Qt::AlignHCenter);
  right->addLayout(graph);
  right->addSpacing(8);

  auto* edits = new QGridLayout;
  edits->setHorizontalSpacing(8);
  // Each edit spans what its preference may hold.
  auto addEdit = [&](int Row, const char* Label, const char* Name, TPreferencesEntry Entry) {
    auto* label = new TQDLLabel(Tr(Label), this);
    label->setObjectName(QStringLiteral("Label%1").arg(Row + 3));
    auto* edit = new TQDLTrackBarEdit(this);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->SetMinValue(PreferenceRange(Entry)->Min);
    edit->SetMaxValue(PreferenceRange(Entry)->Max);
    edit->SetEditWidth(34);
    edit->setFixedHeight(22);
    label->SetScrubControl(edit);
    edits->addWidget(label, Row, 0);
    edits->addWidget(edit, Row, 1);
    return edit;
  };
  FPowerEdit = addEdit(0, "Pressure distribution:", "PowerEdit", TPreferencesEntry::PenPressurePower);
  FMinEdit = addEdit(1, "Minimum pressure:", "MinEdit", TPreferencesEntry::PenPressureMin);
  FMaxEdit = addEdit(2, "Maximum pressure:", "MaxEdit", TPreferencesEntry::PenPressureMax);
  edits->setColumnStretch(1, 1);
  right->addLayout(edits);
  right->addStretch(1);

  auto* buttons = new QHBoxLayout;
  FDefaultBtn = new TQDLButton(this);
  FDefaultBtn->setObjectName(QStringLiteral("DefaultBtn"));
  FDefaultBtn->setText(Tr("Defaults"));
  buttons->addWidget(FDefaultBtn);
  buttons->addStretch(1);
  auto* ok = new TQDLButton(this);
  ok->setObjectName(QStringLiteral("OkBtn"));
  ok->setText(Tr("OK"));
  ok->setDefault(true);
  auto* cancel = new TQDLButton(this);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  cancel->setText(Tr("Cancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  right->addLayout(buttons);
  root->addLayout(right, 1);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FDefaultBtn, &QPushButton::clicked, this,
          [this] { GuardFramework("TPenCalibrationForm", [this] { SetValues(1, 0, 1); }); });
  for (TQDLTrackBarEdit* edit : {FPowerEdit, FMinEdit, FMaxEdit})
    edit->OnChange = [this](TQDLTrackBarEdit* Sender) {
      GuardFramework("TPenCalibrationForm", [this, Sender] { EditChanged(Sender); });
    };

  // At device pixel ratio 2 the buffer is 400×400 with a line width of 2, so the pen is 1.5.
  // RebuildCurve sets the ratio on the pixmap so it still fills the 200×200 label.
  FPreview.Initialize(FCalibrationImg->size() * devicePixelRatioF(), float(devicePixelRatioF()));
  // Must come after the edits and the preview exist, because SetValues writes to the edits and
  // redraws the curve.
  LoadValues();
}

TPenCalibrationForm::~TPenCalibrationForm() = default;

double TPenCalibrationForm::DotRadius() const {
  // With no tablet the raw pressure counts as full, 1.0. A curve value of 0.5 then gives a radius
  // of 5, a dot 10 pixels across.
  const float raw = FPenTablet ? FPenTablet->GetRawPressure() : 1.0f;
  return 10.0 * FPressureTable.GetValue(raw);
}

void TPenCalibrationForm::LoadValues() {
  if (FPenCalibration)
    SetValues(FPenCalibration->GetPressurePower(), FPenCalibration->GetPressureMin(), FPenCalibration->GetPressureMax());
  else
    SetValues(1, 0, 1);
}

void TPenCalibrationForm::SetValues(float Power, float MinValue, float MaxValue) {
  // While the guard holds FUpdateCount above zero, OnChange calls caused by the SetValue calls
  // below return early in EditChanged.
  TUpdateCountScope guard(FUpdateCount);
  FPressureTable.Build(Power, MinValue, MaxValue);
  // The edits hold hundredths, so a power of 1 shows as 100 and 0.35 as 35.
  FPowerEdit->SetValue(int(std::lround(Power * 100)));
  FMinEdit->SetValue(int(std::lround(MinValue * 100)));
  FMaxEdit->SetValue(int(std::lround(MaxValue * 100)));
  RebuildCurve();
}

void TPenCalibrationForm::EditChanged(TQDLTrackBarEdit* Edit) {
  // Skips changes made by SetValues or by this method itself.
  if (FUpdateCount != 0) return;
  TUpdateCountScope guard(FUpdateCount);
  const float value = float(Edit->Value()) / 100.0f;
  // The two values not being edited are taken from the current table, so only the sender's value
  // changes.
  float power = FPressureTable.Power(), minValue = FPressureTable.MinValue(), maxValue = FPressureTable.MaxValue();
  if (Edit == FPowerEdit) power = value;
  if (Edit == FMinEdit) minValue = value;
  if (Edit == FMaxEdit) maxValue = value;
  FPressureTable.Build(power, minValue, maxValue);
  Edit->SetValue(int(std::lround(value * 100)));
  RebuildCurve();
}

void TPenCalibrationForm::RebuildCurve() {
  FPreview.Build(FPressureTable);
  // The pixmap's device pixel ratio tells the label to show the device-pixel buffer at its logical
  // size.
  QPixmap pixmap = QPixmap::fromImage(FPreview.GetBitmap());
  pixmap.setDevicePixelRatio(devicePixelRatioF());
  FCalibrationImg->setPixmap(pixmap);
}

void TPenCalibrationForm::done(int Result) {
  // The service keeps the curve in the preferences at once, so an accepted calibration
  // is in the file however the program ends.
  if (Result == QDialog::Accepted && FPenCalibration)
    FPenCalibration->Apply(FPressureTable.Power(), FPressureTable.MinValue(), FPressureTable.MaxValue());
  QDialog::done(Result);
}

void TPenCalibrationFormAccess::Show() {
  TLog<TPenCalibrationForm>::Info("Showing");
  // The lambda holds copies of the two shared pointers, so both services stay alive while it runs.
  // The form lives on the lambda's stack, parented to the active window, and is destroyed when
  // ExecModal returns.
  Synchronize([calibration = FPenCalibration, tablet = FPenTablet] {
    TPenCalibrationForm form(calibration, tablet, QApplication::activeWindow());
    ExecModal(form);
  });
}

}  // namespace velvorin
