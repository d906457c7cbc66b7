/*
 * A dialog where four track edits set the tip size, bristle amount, bristle size and clumpiness of
 * a generated tip. Every change regenerates the Gray16 tip with GenerateBristles and paints it
 * into FPreviewImage. The preview widget draws that image by reference. CreateMask generates once
 * more from the same settings and converts the tip to Gray8 for the caller.
 */
#include "ui/dialogs/presets/GenerateCapturedForm.h"

#include <QPainter>

#include "tessel/EngineNames.h"
#include "tessel/LowLevel.h"
#include "ui/base/Styles.h"
#include "ui/controls/Edit.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/dialogs/presets/Bristles.h"

namespace velvorin {

namespace {

// The preview inside its frame: the picture centred on white.
class TBristlePreview : public QWidget {
 public:
  // Keeps a reference, not a copy, so it shows whatever the form last drew into its image. The
  // image must outlive the widget.
  TBristlePreview(const QImage& Image, QWidget* Parent) : QWidget(Parent), FImage(Image) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(GetStyleQColor(StyleColor::PreviewBorder));
    // A one-pixel border inside the 220 x 202 widget frames the 218 x 200 image drawn at (1, 1).
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(1, 1, FImage);
  }

 private:
  const QImage& FImage;
};

// Builds a track edit with its range, start value and a one-row height. NoFocus keeps keyboard
// focus away from it.
TQDLTrackBarEdit* TrackEdit(QWidget* Parent, const char* Name, int X, int Y, int Width, int Min, int Max, int Value) {
  auto* edit = new TQDLTrackBarEdit(Parent);
  edit->setObjectName(QString::fromLatin1(Name));
  edit->setGeometry(X, Y, Width, DialogMetrics::RowHeight);
  edit->SetMinValue(Min);
  edit->SetMaxValue(Max);
  edit->SetValue(Value);
  // Wide enough for "1000" in the program's font.
  edit->SetEditWidth(36);
  edit->SetSpacing(2);
  edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}

}  // namespace

TGenerateCapturedForm::TGenerateCapturedForm(std::shared_ptr<ILocalization> Localization, QWidget* Parent)
    : TDialogForm("GenerateCapturedForm", "Generate Captured", ClientWidth, ClientHeight, std::move(Localization),
                  Parent) {
  // Made before the preview widget, which holds a reference to it.
  FPreviewImage = QImage(218, 200, QImage::Format_ARGB32);
  FPreview = Place(new TBristlePreview(FPreviewImage, this), "PreviewBackground", 8, 8, 220, 202);
  auto* label1 = AddLabel("Label1", "Name:", 8, 218);
  FNameEdit = Place(new TQDLEdit(this), "NameEdit", 68, 218, 160);
  auto* label2 = AddLabel("Label2", "Size:", 8, 247);
  // Tip sizes run from 2 to 180. With bristle sizes up to 50, the padded tip is at most 230
  // pixels: under the 255 cap of GenerateBristles, but wider than the 218-pixel preview.
  FNewSizeEdit = TrackEdit(this, "NewSizeEdit", 68, 247, 160, 2, 180, 80);
  auto* group = Place(new TQDLGroupBox(this), "GroupBox", 8, 276, 220, 110);
  group->SetCaption(QStringLiteral("Bristles"));
  const auto groupLabel = [group](const char* Name, const char* Text, int Y) {
    auto* label = new TQDLLabel(QString::fromUtf8(Text), group);
    label->setObjectName(QString::fromLatin1(Name));
    label->setGeometry(12, Y, 70, DialogMetrics::RowHeight);
    return label;
  };
  auto* label3 = groupLabel("Label3", "Amount:", 20);
  FAmountEdit = TrackEdit(group, "AmountEdit", 86, 20, 120, 100, 1000, 500);
  auto* label4 = groupLabel("Label4", "Size:", 49);
  FSizeEdit = TrackEdit(group, "SizeEdit", 86, 49, 120, 2, 50, 20);
  auto* label5 = groupLabel("Label5", "Clumpiness:", 78);
  // Clumpiness starts at 0, which leaves out the random part of each bristle's size.
  FClumpinessEdit = TrackEdit(group, "ClumpinessEdit", 86, 78, 120, 0, 50, 0);
  FinishSetup();
  const TArrangeOptions both = int(TArrangeOption::NoMoveLeft) | int(TArrangeOption::KeepRightEdge);
  ArrangeControlsEx({label1, label2}, {FNameEdit, FNewSizeEdit}, both);
  for (QLabel* label : {label3, label4, label5}) {
    // As wide as the text, as high as the row beside it, the text in its middle.
    label->adjustSize();
    label->resize(label->width(), DialogMetrics::RowHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  ArrangeControlsEx({label3, label4, label5}, {FAmountEdit, FSizeEdit, FClumpinessEdit}, both);
  // Handlers are attached only after all values are set, so construction draws the preview just
  // once, below.
  for (TQDLTrackBarEdit* edit : {FNewSizeEdit, FAmountEdit, FSizeEdit, FClumpinessEdit})
    edit->OnChange = [this](TQDLTrackBarEdit*) { EditChange(); };
  UpdatePreview();
}

void TGenerateCapturedForm::SetName(const std::string& Value) { FNameEdit->setText(QString::fromStdString(Value)); }

std::string TGenerateCapturedForm::Name() const { return FNameEdit->text().trimmed().toStdString(); }

TPaintCoreBuffer TGenerateCapturedForm::Generate() const {
  // Both profiles are fixed to Dull; only the four numbers vary.
  return GenerateBristles(uint16_t(FNewSizeEdit->Value()), TPaintCoreBrushProfile::Dull, uint16_t(FAmountEdit->Value()),
                          uint16_t(FSizeEdit->Value()), uint16_t(FClumpinessEdit->Value()),
                          TPaintCoreBrushProfile::Dull);
}

TPaintCoreBuffer TGenerateCapturedForm::CreateMask() const {
  TPaintCoreBuffer wide = Generate();
  TPaintCoreBufferHolder holder(wide);
  TPaintCoreBuffer mask = CreatePaintCoreBuffer(wide.Width, wide.Height, TTesselColorFormat::Gray8);
  const auto* source = static_cast<const uint16_t*>(wide.Data);
  auto* target = static_cast<uint8_t*>(mask.Data);
  // Pixel by pixel from 16 to 8 bits; both buffers have the same width and height.
  for (size_t i = 0, n = size_t(wide.Width) * size_t(wide.Height); i < n; ++i) target[i] = Channel16To8(source[i]);
  return mask;
}

void TGenerateCapturedForm::EditChange() {
  // A change made while the preview is drawn draws nothing more.
  if (FUpdateCount > 0) return;
  // The guard raises FUpdateCount for this scope, so an OnChange fired while drawing returns
  // above.
  TUpdateGuard guard(FUpdateCount);
  UpdatePreview();
}

void TGenerateCapturedForm::UpdatePreview() {
  TPaintCoreBuffer tip = Generate();
  TPaintCoreBufferHolder holder(tip);
  FPreviewImage.fill(Qt::white);
  // Example: Size 80 and bristle size 20 give a 100-pixel tip, placed at (59, 50) in the 218 x 200
  // image.
  const int ox = int(RoundHalfEven((FPreviewImage.width() - tip.Width) / 2.0));
  const int oy = int(RoundHalfEven((FPreviewImage.height() - tip.Height) / 2.0));
  const auto* values = static_cast<const uint16_t*>(tip.Data);
  for (int i = 0; i < tip.Height; ++i)
    for (int j = 0; j < tip.Width; ++j) {
      const uint16_t v = values[size_t(i) * size_t(tip.Width) + size_t(j)];
      // 32768 - v turns coverage into brightness: no coverage gives the largest input and full
      // coverage gives 0. Values above 32768 count as 32768, so the subtraction cannot wrap.
      const int gray = Channel16To8(uint16_t(32768 - std::min<uint16_t>(v, 32768)));
      // Bristles dark on white; a tip larger than the picture is cut at its edges.
      FPreviewImage.setPixel(std::clamp(j + ox, 0, FPreviewImage.width() - 1),
                             std::clamp(i + oy, 0, FPreviewImage.height() - 1), qRgb(gray, gray, gray));
    }
  // Repaints the widget, which reads the image by reference.
  FPreview->update();
}

}  // namespace velvorin
