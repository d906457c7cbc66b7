#include "ui/dialogs/presets/GradientEditorForm.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/Thread.h"
#include "platform/ui/ModalPolicy.h"
#include "presets/previews/GradientPreviewGenerator.h"

namespace velvorin {

namespace {

enum Column { LeftColumn, MiddleColumn, RightColumn, LeftColorColumn, RightColorColumn, StyleColumn, ColumnCount };

QColor ToQ(const TGradientColor& C) {
  return QColor::fromRgbF(std::clamp(C.R, 0.f, 1.f), std::clamp(C.G, 0.f, 1.f), std::clamp(C.B, 0.f, 1.f),
                          std::clamp(C.A, 0.f, 1.f));
}

TGradientColor FromQ(const QColor& C) {
  return TGradientColor::Create(float(C.redF()), float(C.greenF()), float(C.blueF()), float(C.alphaF()));
}

void PaintSwatch(QPushButton* Button, const TGradientColor& Color) {
  QPixmap swatch(28, 14);
  swatch.fill(ToQ(Color));
  Button->setIcon(QIcon(swatch));
  Button->setIconSize(swatch.size());
}

}  // namespace

TGradientEditorForm::TGradientEditorForm(const TGradientData& Data, std::shared_ptr<ILocalization> Localization,
                                         QWidget* Parent)
    : QDialog(Parent), FData(TGradientData::Clone(Data)), FLocalization(std::move(Localization)) {
  setObjectName(QStringLiteral("GradientEditorForm"));
  setWindowTitle(tr("Gradient Editor"));
  // Edited stops only make sense with a custom blend; a gradient without segments
  // starts as black to white.
  FData.BlendMode = TGradientBlendMode::Custom;
  if (FData.SegmentCount() == 0) {
    if (!FData.Segments) FData = TGradientData::Create(FData.Typ, FData.Angle, TGradientBlendMode::Custom);
    FData.AddSegment(0, 0.5f, 1, TGradientColor::Create(0, 0, 0, 1), TGradientColor::Create(1, 1, 1, 1),
                     TGradientSegmentStyle::Linear);
  }
  auto* layout = new QVBoxLayout(this);
  FBar = new QLabel(this);
  FBar->setObjectName(QStringLiteral("GradientBar"));
  FBar->setFixedHeight(36);
  FBar->setMinimumWidth(420);
  FBar->setScaledContents(true);
  layout->addWidget(FBar);

  FSegments = new QTableWidget(0, ColumnCount, this);
  FSegments->setObjectName(QStringLiteral("SegmentsTable"));
  FSegments->setHorizontalHeaderLabels({tr("Left"), tr("Middle"), tr("Right"), tr("Left colour"), tr("Right colour"),
                                        tr("Blend")});
  FSegments->verticalHeader()->setVisible(false);
  FSegments->setSelectionBehavior(QAbstractItemView::SelectRows);
  FSegments->setSelectionMode(QAbstractItemView::SingleSelection);
  FSegments->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(FSegments, 1);

  auto* row = new QHBoxLayout();
  auto* split = new QPushButton(tr("Add Stop"), this);
  split->setObjectName(QStringLiteral("AddStopBtn"));
  auto* remove = new QPushButton(tr("Remove Stop"), this);
  remove->setObjectName(QStringLiteral("RemoveStopBtn"));
  row->addWidget(split);
  row->addWidget(remove);
  row->addStretch(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  row->addWidget(buttons);
  layout->addLayout(row);
  connect(split, &QPushButton::clicked, this, [this] { SplitSelected(); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  resize(560, 300);
  Fill();
}

TGradientEditorForm::~TGradientEditorForm() { FData.Release(); }

QImage TGradientEditorForm::Bar(int Width, int Height) const {
  const auto surface = TGradientPreviewGenerator(nullptr).GetRenderedPreview(
      FData, TPreviewSettings::CreateSized({Width, Height}, {}));
  if (!surface) return {};
  QImage image(surface->Width, surface->Height, QImage::Format_ARGB32);
  for (int32_t y = 0; y < surface->Height; ++y)
    std::copy_n(surface->Scanline(y), size_t(surface->Width) * 4, image.scanLine(y));
  return image;
}

void TGradientEditorForm::UpdateBar() { FBar->setPixmap(QPixmap::fromImage(Bar(std::max(FBar->width(), 420), 36))); }

void TGradientEditorForm::Fill() {
  ++FUpdating;
  const int selected = std::max(0, FSegments->currentRow());
  FSegments->setRowCount(FData.SegmentCount());
  for (int i = 0; i < FData.SegmentCount(); ++i) {
    const TGradientDataSegment& s = (*FData.Segments)[size_t(i)];
    const float values[] = {s.Left, s.Middle, s.Right};
    for (int c = LeftColumn; c <= RightColumn; ++c) {
      auto* spin = new QDoubleSpinBox(FSegments);
      spin->setRange(0, 100);
      spin->setDecimals(1);
      spin->setSuffix(QStringLiteral(" %"));
      spin->setValue(double(values[c]) * 100);
      connect(spin, &QDoubleSpinBox::valueChanged, this, [this, i, c](double V) {
        if (FUpdating == 0) SetPosition(i, c, float(V / 100));
      });
      FSegments->setCellWidget(i, c, spin);
    }
    for (bool right : {false, true}) {
      auto* button = new QPushButton(FSegments);
      PaintSwatch(button, right ? s.RightColor : s.LeftColor);
      connect(button, &QPushButton::clicked, this, [this, i, right] {
        const TGradientDataSegment& segment = (*FData.Segments)[size_t(i)];
        const QColor chosen = QColorDialog::getColor(ToQ(right ? segment.RightColor : segment.LeftColor), this,
                                                     tr("Stop Colour"), QColorDialog::ShowAlphaChannel);
        if (chosen.isValid()) SetColor(i, right, FromQ(chosen));
      });
      FSegments->setCellWidget(i, right ? RightColorColumn : LeftColorColumn, button);
    }
    auto* style = new QComboBox(FSegments);
    style->addItems({tr("Linear"), tr("Curved"), tr("Sine"), tr("Sphere increasing"), tr("Sphere decreasing")});
    style->setCurrentIndex(int(s.Style));
    connect(style, &QComboBox::currentIndexChanged, this, [this, i](int Index) {
      if (FUpdating == 0 && Index >= 0) {
        (*FData.Segments)[size_t(i)].Style = TGradientSegmentStyle(Index);
        UpdateBar();
      }
    });
    FSegments->setCellWidget(i, StyleColumn, style);
  }
  FSegments->selectRow(std::min(selected, FData.SegmentCount() - 1));
  --FUpdating;
  UpdateBar();
}

void TGradientEditorForm::SetPosition(int Segment, int Column, float Value) {
  if (Segment < 0 || Segment >= FData.SegmentCount()) return;
  TGradientDataSegment& s = (*FData.Segments)[size_t(Segment)];
  Value = std::clamp(Value, 0.f, 1.f);
  // Positions stay in order within the segment, and neighbours stay joined.
  if (Column == LeftColumn) {
    s.Left = std::min(Value, s.Middle);
    if (Segment > 0) (*FData.Segments)[size_t(Segment - 1)].Right = s.Left;
  } else if (Column == MiddleColumn) {
    s.Middle = std::clamp(Value, s.Left, s.Right);
  } else {
    s.Right = std::max(Value, s.Middle);
    if (Segment + 1 < FData.SegmentCount()) (*FData.Segments)[size_t(Segment + 1)].Left = s.Right;
  }
  Fill();
}

void TGradientEditorForm::SetColor(int Segment, bool Right, const TGradientColor& Color) {
  if (Segment < 0 || Segment >= FData.SegmentCount()) return;
  (Right ? (*FData.Segments)[size_t(Segment)].RightColor : (*FData.Segments)[size_t(Segment)].LeftColor) = Color;
  Fill();
}

void TGradientEditorForm::SplitSelected() {
  const int row = std::max(0, FSegments->currentRow());
  if (row >= FData.SegmentCount()) return;
  const TGradientDataSegment s = (*FData.Segments)[size_t(row)];
  const TGradientColor middle = TGradientColor::Create((s.LeftColor.R + s.RightColor.R) / 2,
                                                       (s.LeftColor.G + s.RightColor.G) / 2,
                                                       (s.LeftColor.B + s.RightColor.B) / 2,
                                                       (s.LeftColor.A + s.RightColor.A) / 2);
  FData.SplitSegment(s.Middle, middle, s.Style);
  Fill();
}

void TGradientEditorForm::RemoveSelected() {
  const int row = FSegments->currentRow();
  if (row < 0 || FData.SegmentCount() < 2) return;
  auto& list = *FData.Segments;
  // The neighbour takes over the removed segment's range.
  if (row + 1 < int(list.size())) {
    list[size_t(row) + 1].Left = list[size_t(row)].Left;
    list[size_t(row) + 1].Middle = (list[size_t(row) + 1].Left + list[size_t(row) + 1].Right) / 2;
  } else {
    list[size_t(row) - 1].Right = list[size_t(row)].Right;
    list[size_t(row) - 1].Middle = (list[size_t(row) - 1].Left + list[size_t(row) - 1].Right) / 2;
  }
  list.erase(list.begin() + row);
  Fill();
}

bool TGradientEditorFormAccess::Show(TGradientData& Data) {
  bool accepted = false;
  Synchronize([&] {
    TGradientEditorForm editor(Data, FLocalization);
    if (ExecModal(editor) != QDialog::Accepted) return;
    Data.Release();
    Data = editor.Result();
    accepted = true;
  });
  return accepted;
}

}  // namespace velvorin
