/*
 * Builds the capture-imagestamp dialog from the Controls table: a framed preview on the left and
 * an options group on the right. The preview panel pulls the active layer's rows through
 * ReadSourceRow, clipped to the selection, and DrawOverlay then paints the element grid and dims
 * the cells past the element count. The check box enables the element edits, and a change to the
 * vertical or horizontal count rewrites the total and rechecks the warning. Every change redraws
 * the preview.
 */
#include "ui/dialogs/presets/SaveImagestampForm.h"

#include <QPainter>
#include <cmath>

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "services/TransparencyGrid.h"
#include "tessel/BitmapHelper.h"
#include "tessel/EngineNames.h"
#include "tessel/Transfer.h"
#include "ui/base/Styles.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/DefaultPath.h"
#include "ui/controls/Edit.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/PreviewPanel.h"
#include "ui/controls/TrackBarEdit.h"

namespace velvorin {

using namespace DialogMetrics;

namespace {

// The frame round the preview, in the preview border colour.
class TPreviewFrame : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(GetStyleQColor(StyleColor::PreviewBorder));
    // With a one-pixel pen, drawRect covers one pixel past the rectangle's right and bottom, so
    // the rectangle is shrunk by one to keep the whole border inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// Rounds the quotient up, e.g. CeilDiv(100, 3) = 34; a divisor of zero or below returns A
// unchanged instead of dividing.
int32_t CeilDiv(int32_t A, int32_t B) { return B > 0 ? int32_t(std::ceil(double(A) / double(B))) : A; }

using K = TFormControlKind;

// The preview on the left; the options take the whole right side, OK and Cancel sit
// below them.
constexpr int PreviewSide = 402;
constexpr int OptionsLeft = 418, OptionsWidth = TSaveImagestampForm::ClientWidth - Margin - OptionsLeft;
constexpr int ElementLeft = 150, ElementWidth = 160;

// clang-format off
constexpr TFormControl Controls[] = {
    {K::GroupBox, "GroupBox", {OptionsLeft, Margin, OptionsWidth, 250}, "Options"},
    {K::Label, "Label1", {10, 24}, "Name:", "GroupBox"},
    {K::Edit, "NameEdit", {60, 24, OptionsWidth - 70}, nullptr, "GroupBox"},
    {K::CheckBox, "MultipleElementsBox", {10, 54, OptionsWidth - 20}, "Capture multiple elements for imagestamp",
     "GroupBox"},
    {K::Label, "Label2", {10, 84}, "Elements vertical:", "GroupBox"},
    {K::TrackBarEdit, "VerticalEdit", {ElementLeft, 84, ElementWidth}, nullptr, "GroupBox"},
    {K::Label, "Label3", {10, 112}, "Elements horizontal:", "GroupBox"},
    {K::TrackBarEdit, "HorizontalEdit", {ElementLeft, 112, ElementWidth}, nullptr, "GroupBox"},
    {K::Label, "Label4", {10, 140}, "Elements total:", "GroupBox"},
    {K::TrackBarEdit, "TotalEdit", {ElementLeft, 140, ElementWidth}, nullptr, "GroupBox"},
    {K::FixedLabel, "Label5", {36, 170, OptionsWidth - 46, 72},
     "The number of elements is not divisible by the total size of the imagestamp. Therefore the missing area will "
     "be added to the imagestamp.",
     "GroupBox"},
};
// clang-format on

// The element edits: their largest count and the count they start with.
struct TElementRange {
  const char* Name;
  int Max;
  int Value;
};
// Each edit ranges from 1 to Max; the total allows 400, the product of the two 20s, and starts at
// 4 = 2 × 2.
constexpr TElementRange ElementRanges[] = {{"VerticalEdit", 20, 2}, {"HorizontalEdit", 20, 2}, {"TotalEdit", 400, 4}};

}  // namespace

TSaveImagestampForm::TSaveImagestampForm(TDocumentData* Document, std::shared_ptr<IPreferences> Preferences,
                                         std::shared_ptr<ILocalization> Localization, QWidget* Parent)
    : TDialogForm("SaveImagestampForm", "Capture Imagestamp", ClientWidth, ClientHeight, std::move(Localization),
                  Parent),
      FSourceDocument(Document),
      FPreferences(std::move(Preferences)) {
  FPreviewBackground = Place(new TPreviewFrame(this), "PreviewBackground", Margin, Margin, PreviewSide, PreviewSide);
  // The panel sits one pixel inside the frame on every side and is two pixels smaller, so the
  // frame's border stays visible round it.
  FPreview = Place(new TQDLPreviewPanel(FPreviewBackground), "Preview", 1, 1, PreviewSide - 2, PreviewSide - 2);
  const int buttonTop = ClientHeight - Margin - ButtonHeight;
  CancelBtn()->move(ButtonLeft(ClientWidth), buttonTop);
  OKBtn()->move(CancelBtn()->x() - ButtonSpacing - ButtonWidth, buttonTop);

  const TFormControls controls = Build(Controls);
  auto* group = controls.Get<TQDLGroupBox>("GroupBox");
  FNameEdit = controls.Get<TQDLEdit>("NameEdit");
  FMultipleElementsBox = controls.Get<TQDLCheckBox>("MultipleElementsBox");
  FVerticalEdit = controls.Get<TQDLTrackBarEdit>("VerticalEdit");
  FHorizontalEdit = controls.Get<TQDLTrackBarEdit>("HorizontalEdit");
  FTotalEdit = controls.Get<TQDLTrackBarEdit>("TotalEdit");
  const auto label = [&](const char* Name) -> QWidget* { return controls.Get<TQDLLabel>(Name); };
  // All three element edits share a minimum of 1 and the same edit width; only the maximum and the
  // starting value come from ElementRanges.
  for (const TElementRange& range : ElementRanges) {
    auto* edit = controls.Get<TQDLTrackBarEdit>(range.Name);
    edit->SetMinValue(1);
    edit->SetMaxValue(range.Max);
    edit->SetValue(range.Value);
    edit->SetEditWidth(34);
  }
  FElementRows = {label("Label2"), FVerticalEdit, label("Label3"), FHorizontalEdit, label("Label4"), FTotalEdit};
  FWarningGlyph = Place(new TQDLWarningGlyph(group), "WarningGlyph", 10, 172, 20, 20);
  FWarningText = controls.Get<TQDLLabel>("Label5");
  FWarningText->setWordWrap(true);
  FWarningText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FinishSetup();
  ArrangeControlsEx({label("Label1")}, {FNameEdit},
                    int(TArrangeOption::NoMoveLeft) | int(TArrangeOption::KeepRightEdge));
  ArrangeControlsEx({label("Label2"), label("Label3"), label("Label4")}, {FVerticalEdit, FHorizontalEdit, FTotalEdit},
                    int(TArrangeOption::NoMoveLeft) | int(TArrangeOption::KeepRightEdge));

  // Without a document no layer is taken, so the preview's size, clip and rows all come back
  // empty.
  if (FSourceDocument) FSourceLayer = FSourceDocument->Layer()->Active();
  FWarningGlyph->hide();
  FWarningText->hide();
  // The dialog opens for a single element, with the warning hidden and the element rows disabled
  // until the check box is ticked.
  for (QWidget* row : FElementRows) row->setEnabled(false);

  SetUpPreview();

  // Wraps each handler so that it does nothing while FUpdateCount is above zero and runs its step
  // under a TUpdateGuard on that count; this keeps the total written by elementsChanged from also
  // running the total edit's own handler.
  const auto change = [this](auto Step) {
    return [this, Step](auto*...) {
      if (FUpdateCount > 0) return;
      TUpdateGuard guard(FUpdateCount);
      Step();
    };
  };
  const auto elementsChanged = change([this] {
    // Columns times rows, e.g. 3 × 4 gives a total of 12.
    FTotalEdit->SetValue(Columns() * Rows());
    UpdateWarning();
    RefreshPreview();
  });
  FVerticalEdit->OnChange = elementsChanged;
  FHorizontalEdit->OnChange = elementsChanged;
  // UpdateWarning looks only at columns and rows, so a change to the total alone just redraws the
  // dimmed cells.
  FTotalEdit->OnChange = change([this] { RefreshPreview(); });
  connect(FMultipleElementsBox, &QCheckBox::toggled, this, change([this] {
            for (QWidget* row : FElementRows) row->setEnabled(FMultipleElementsBox->isChecked());
            UpdateWarning();
            RefreshPreview();
          }));
  RefreshPreview();
}

// The preview shows the layer's selected part over the transparency squares, with the
// element grid drawn over it.
void TSaveImagestampForm::SetUpPreview() {
  FPreview->SetColor(GetStyleColor(StyleColor::PreviewBackground));
  FPreview->SetAutoFit(true);
  if (FPreferences) {
    const TTransparencyGridColors colors = GetTransparencyGridColors(*FPreferences);
    // Repeats the grey level in the three low bytes under a full top byte, e.g. 0xC0 gives
    // 0xFFC0C0C0.
    const auto opaque = [](uint8_t Grey) { return 0xFF000000u | uint32_t(Grey) * 0x010101u; };
    FPreview->SetSquares(opaque(colors.First), opaque(colors.Second), GetTransparencyGridShift(*FPreferences) + 1);
  }
  FPreview->OnGetSourceSize = [this] {
    TTesselBitmap* bitmap = FSourceLayer ? FSourceLayer->Pixel() : nullptr;
    return bitmap ? TSize{bitmap->Width(), bitmap->Height()} : TSize{};
  };
  FPreview->OnGetSourceClip = [this] {
    TTesselBitmap* bitmap = FSourceLayer ? FSourceLayer->Pixel() : nullptr;
    if (!bitmap) return TRect{};
    // The selection's bounds in layer coordinates are rounded to whole pixels with lround (halves
    // away from zero, 10.5 → 11) and cut to the bitmap, so the clip never extends past the layer.
    const TFloatRect r = FSourceDocument->Selection()->LocationToLayer(FSourceLayer);
    const TRect rounded{int32_t(std::lround(r.Left)), int32_t(std::lround(r.Top)), int32_t(std::lround(r.Right)),
                        int32_t(std::lround(r.Bottom))};
    return IntersectRect(rounded, bitmap->BoundsRect());
  };
  FPreview->OnGetSourceRow = [this](int32_t Y, TQDLPreviewPanelPixel* Data) { ReadSourceRow(Y, Data); };
  FPreview->OnDrawPreview = [this](TQDLPreviewPanel*) { DrawOverlay(); };
  FPreview->InitPreview();
}

std::string TSaveImagestampForm::Value() const { return FNameEdit->text().trimmed().toStdString(); }
void TSaveImagestampForm::SetValue(const std::string& Value) { FNameEdit->setText(QString::fromStdString(Value)); }

// The vertical edit gives the column count and the horizontal edit the row count; with the check
// box off the whole area is one cell.
int32_t TSaveImagestampForm::Columns() const { return FMultipleElementsBox->isChecked() ? FVerticalEdit->Value() : 1; }
int32_t TSaveImagestampForm::Rows() const { return FMultipleElementsBox->isChecked() ? FHorizontalEdit->Value() : 1; }
int32_t TSaveImagestampForm::SegmentCount() const {
  return FMultipleElementsBox->isChecked() ? FTotalEdit->Value() : 1;
}

TSize TSaveImagestampForm::SegmentSize() const {
  // Fewer than two elements or no document gives (0, 0); otherwise each side is the document size
  // divided by its count and rounded up, e.g. 100 × 60 with 3 columns and 2 rows gives 34 × 30.
  if (SegmentCount() < 2 || !FSourceDocument) return TSize{0, 0};
  return TSize{CeilDiv(FSourceDocument->Width(), Columns()), CeilDiv(FSourceDocument->Height(), Rows())};
}

bool TSaveImagestampForm::WarningShown() const { return !FWarningText->isHidden(); }

// Shows the warning when a rounded-up element size does not fit its side a whole number of times:
// a width of 100 in 3 columns gives cells of 34 and 100 % 34 = 32, so it shows; 4 columns give 25
// and it stays hidden.
void TSaveImagestampForm::UpdateWarning() {
  bool uneven = false;
  if (FMultipleElementsBox->isChecked() && FSourceDocument) {
    const int32_t w = FSourceDocument->Width(), h = FSourceDocument->Height();
    const int32_t cw = CeilDiv(w, Columns()), ch = CeilDiv(h, Rows());
    uneven = (cw > 0 && w % cw != 0) || (ch > 0 && h % ch != 0);
  }
  FWarningGlyph->setVisible(uneven);
  FWarningText->setVisible(uneven);
}

void TSaveImagestampForm::RefreshPreview() {
  FPreview->ResetPreview(false);
  FPreview->DrawPreview();
}

void TSaveImagestampForm::DrawOverlay() {
  // Drawn over a fresh copy of the area each time, so drawing twice dims nothing twice.
  QImage& surface = FPreview->Preview();
  surface = FPreview->Buffer().copy();
  if (surface.isNull() || surface.width() <= 0 || surface.height() <= 0) return;
  const int32_t columns = Columns(), rows = Rows(), count = SegmentCount();
  // Cell sizes come from the preview surface, not the document, so the grid matches what is drawn.
  const int32_t cw = CeilDiv(surface.width(), columns), ch = CeilDiv(surface.height(), rows);
  // Cells past the element count are dimmed.
  for (int32_t y = 0; y < surface.height(); ++y) {
    auto* line = reinterpret_cast<TQDLPreviewPanelPixel*>(surface.scanLine(y));
    for (int32_t x = 0; x < surface.width(); ++x) {
      // Cells are numbered row by row: with 2 columns, 2 rows and a count of 3, the bottom-right
      // cell is number 3 and is dimmed; the max(…, 1) guards keep each divisor at least 1.
      const int32_t cell = (y / std::max(ch, 1)) * columns + x / std::max(cw, 1);
      if (cell < count) continue;
      TQDLPreviewPanelPixel& p = line[x];
      // Visible pixels lose 64 from each colour channel, clamped at 0; fully transparent pixels
      // are overwritten with a fixed value instead.
      if (p.A != 0) {
        p.B = uint8_t(std::max(0, p.B - 64));
        p.G = uint8_t(std::max(0, p.G - 64));
        p.R = uint8_t(std::max(0, p.R - 64));
      } else {
        p = TQDLPreviewPanelPixel{0, 0, 0, 64};
      }
    }
  }
  // The outline and the inner grid lines fall at multiples of the cell size, e.g. at 134 and 268
  // for a 402-pixel surface cut into 3 columns.
  FPreview->DrawRect(TRect{0, 0, surface.width(), surface.height()}, FOverlayColor);
  for (int32_t k = 1; k < columns; ++k) FPreview->DrawVLine(k * cw, FOverlayColor);
  for (int32_t k = 1; k < rows; ++k) FPreview->DrawHLine(k * ch, FOverlayColor);
}

// Reads the whole row Y of the layer into FRow, a buffer reused between calls and sized to width ×
// bytes per pixel, then converts it into the panel's four 8-bit channels per pixel.
void TSaveImagestampForm::ReadSourceRow(int32_t Y, void* Data) const {
  TTesselBitmap* bitmap = FSourceLayer ? FSourceLayer->Pixel() : nullptr;
  if (!bitmap) return;
  const int32_t width = bitmap->Width();
  auto* target = static_cast<TQDLPreviewPanelPixel*>(Data);
  FRow.resize(size_t(width) * bitmap->Bpp());
  TTesselBitmapHelper::ReadHorzLine(*bitmap, 0, Y, width, FRow.data());
  const uint8_t* row = FRow.data();
  const auto* wide = reinterpret_cast<const uint16_t*>(row);
  switch (bitmap->ColorFormat()) {
    case TTesselColorFormat::RGBA8:
      std::memcpy(target, row, size_t(width) * 4);
      break;
    case TTesselColorFormat::RGB8:
      // Three-channel rows get an alpha of 255.
      for (int32_t x = 0; x < width; ++x) target[x] = {row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255};
      break;
    case TTesselColorFormat::RGBA16:
      // 16-bit channels are read from the buffer as uint16_t values and narrowed through
      // Channel16To8.
      for (int32_t x = 0; x < width; ++x)
        target[x] = {Channel16To8(wide[x * 4]), Channel16To8(wide[x * 4 + 1]), Channel16To8(wide[x * 4 + 2]),
                     Channel16To8(wide[x * 4 + 3])};
      break;
    case TTesselColorFormat::RGB16:
      for (int32_t x = 0; x < width; ++x)
        target[x] = {Channel16To8(wide[x * 3]), Channel16To8(wide[x * 3 + 1]), Channel16To8(wide[x * 3 + 2]), 255};
      break;
    default:
      // Other layer formats are never offered for capture.
      break;
  }
}

}  // namespace velvorin
