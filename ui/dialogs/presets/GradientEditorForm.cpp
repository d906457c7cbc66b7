/*
 * A modal gradient editor. TGradientEditorPreview draws the gradient strip into an image, with one
 * marker under it for each stop and each midpoint, and records each marker's box in drawing order.
 * TGradientEditorImage shows a copy of that image and forwards mouse events. TGradientEditorForm
 * edits its own copy FGradient: mouse and control events go through ApplyControls into the
 * segments, then RefreshPreview rebuilds the image. FActiveSegment is a marker index, even for a
 * stop and odd for a midpoint. FUpdateCount, raised by TUpdateGuard while controls are set from
 * code, makes the change handlers return early.
 */
#include "ui/dialogs/presets/GradientEditorForm.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/Thread.h"
#include "platform/ui/ModalPolicy.h"
#include "platform/ui/CursorTable.h"
#include "presets/previews/GradientPreviewGenerator.h"
#include "ui/controls/Button.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/interfaces/CustomCursor.h"
#include "ui/dialogs/ColorPickerForm.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "ui/mainwindow/forms/ProgramForms.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

namespace {

using namespace DialogMetrics;

// The smallest share of a segment its midpoint keeps when the segment's stops move.
constexpr float MinMiddleRatio = 0.001f;
// New stops start grey; the user colours them.
constexpr TGradientColor NewStopColor{0.5f, 0.5f, 0.5f, 1};

// Pixel layout of the segment group: its top and width, the two row tops, the right column and the
// field width.
constexpr int GroupTop = 68, GroupWidth = 380, FirstRow = 22, SecondRow = 52, RightColumn = 200, ValueEditWidth = 60;

// Half-open test: Right and Bottom lie outside the rectangle.
bool Contains(const TRect& R, QPoint P) { return R.Left <= P.x() && P.x() < R.Right && R.Top <= P.y() && P.y() < R.Bottom; }

QPoint RoundPoint(QPointF P) { return QPoint(int(std::lround(P.x())), int(std::lround(P.y()))); }

// Maps a 0..1 channel to 0..255, rounding and clamping out-of-range values.
uint8_t ToByte(float Channel) { return uint8_t(std::clamp(std::lround(double(Channel) * 255), 0L, 255L)); }

// Opaque ARGB from the colour with its alpha dropped; markers and the colour panel show colours
// this way.
TAlphaColor OpaqueColorOf(const TGradientColor& C) {
  return 0xFF000000u | (uint32_t(ToByte(C.R)) << 16) | (uint32_t(ToByte(C.G)) << 8) | ToByte(C.B);
}

// Percent rounds and TruncPercent cuts off, so 0.456 gives 46 and 45.
int32_t Percent(float Value) { return int32_t(std::lround(double(Value) * 100)); }
int32_t TruncPercent(float Value) { return int32_t(std::trunc(double(Value) * 100)); }

// Where the midpoint lies within the segment, at least the smallest share.
float MiddleRatio(const TGradientDataSegment& S) {
  const float width = S.Right - S.Left, offset = S.Middle - S.Left;
  // A zero-width segment, or a midpoint at or before its left end, gives the smallest share. This
  // keeps the midpoint off the stop when the stop moves.
  return offset <= 0 || width <= 0 ? MinMiddleRatio : offset / width;
}

QColor StyleQColor(int Index) { return QColor::fromRgba(GetStyleColor(Index)); }

}  // namespace

// --- the drawing ---

int32_t TGradientEditorPreview::MarkerX(float P) {
  // Positions 0..1 map to the first and last pixel columns of the strip. With a width of 301, 0.5
  // lands 150 pixels in.
  return GradientArea.Left + int32_t(std::lround(double(P) * (GradientArea.Width() - 1)));
}

void TGradientEditorPreview::Initialize(QSize Size) {
  // At least 1 x 1, so a zero size still gives an image to paint into.
  FBuffer = QImage(std::max(1, Size.width()), std::max(1, Size.height()), QImage::Format_ARGB32);
  FBuffer.fill(StyleQColor(StyleColor::WindowBackground));
}

void TGradientEditorPreview::Build(const TGradientData& Gradient, int32_t ActiveSegment) {
  QPainter painter(&FBuffer);
  if (!painter.isActive()) return;
  const TRect a = GradientArea;
  const QRect area(a.Left, a.Top, a.Width(), a.Height());
  FBuffer.fill(StyleQColor(StyleColor::WindowBackground));
  // A one-pixel bevel frame around the strip.
  painter.fillRect(area.adjusted(-1, -1, 1, 1), StyleQColor(StyleColor::Bevel));
  const auto surface = TGradientPreviewGenerator(FPreferences)
                           .GetRenderedPreview(Gradient, TPreviewSettings::CreateSized({a.Width(), a.Height()}, {}));
  if (surface && !surface->Empty()) {
    // Wraps the surface's pixels without copying them, and is used only while surface is alive.
    const QImage picture(surface->Pixels.data(), surface->Width, surface->Height, surface->Width * 4,
                         QImage::Format_ARGB32);
    painter.drawImage(area, picture);
  }

  // Marker boxes are refilled in drawing order, which is the order marker indices refer to.
  FSegments.clear();
  painter.setRenderHint(QPainter::Antialiasing, true);
  const int32_t y = a.Bottom + MarkerGap;
  const auto markerColor = [&] {
    // A marker's index is the number of boxes already pushed, so the marker equal to ActiveSegment
    // is drawn in the foreground colour.
    return StyleQColor(int32_t(FSegments.size()) == ActiveSegment ? StyleColor::Foreground
                                                                   : StyleColor::InactiveForeground);
  };
  const auto stop = [&](float Position, const TGradientColor& Color) {
    const int32_t x = MarkerX(Position);
    // A stop is an arrow at y with a 12 x 12 colour box below it, and that box is also its hit
    // box.
    const TRect box{x - 6, y + 6, x + 6, y + 18};
    const QColor marker = markerColor();
    painter.setPen(QPen(marker, 0.75));
    painter.drawLine(QPointF(x, y), QPointF(x - 5, y + 7));
    painter.drawLine(QPointF(x, y), QPointF(x + 5, y + 7));
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(box.Left, box.Top, box.Width(), box.Height()), marker);
    painter.fillRect(QRect(box.Left + 1, box.Top + 1, box.Width() - 2, box.Height() - 2),
                     QColor::fromRgba(OpaqueColorOf(Color)));
    FSegments.push_back(box);
  };
  const auto middle = [&](float Position) {
    const int32_t x = MarkerX(Position);
    // Midpoints are 6 x 6 dots between the strip and the stop boxes.
    const TRect box{x - 3, y, x + 3, y + 6};
    painter.setPen(Qt::NoPen);
    painter.setBrush(markerColor());
    painter.drawEllipse(QRectF(box.Left, box.Top, box.Width(), box.Height()));
    FSegments.push_back(box);
  };
  const int32_t count = Gradient.SegmentCount();
  // Segment k yields its left stop at index 2k and its midpoint at 2k + 1, and the last segment
  // adds its right stop at 2 x count. Two segments give stop 0, midpoint 1, stop 2, midpoint 3 and
  // stop 4.
  for (int32_t k = 0; k < count; ++k) {
    const TGradientDataSegment& s = (*Gradient.Segments)[size_t(k)];
    stop(s.Left, s.LeftColor);
    middle(s.Middle);
    if (k == count - 1) stop(s.Right, s.RightColor);
  }
}

QPointF TGradientEditorPreview::ImageToBitmap(double X, double Y) const {
  const double scale = FBuffer.devicePixelRatio();
  // Positions are divided by the image's device pixel ratio; a ratio of 0 or 1 leaves them as they
  // are.
  if (scale != 1 && scale != 0) return QPointF(X / scale, Y / scale);
  return QPointF(X, Y);
}

TAlphaColor TGradientEditorPreview::GetColorAt(QPointF Pos) const {
  const QPoint p = RoundPoint(Pos);
  // Outside the strip or the image, opaque black is returned.
  if (!Contains(GradientArea, p) || !FBuffer.valid(p)) return 0xFF000000u;
  return FBuffer.pixel(p);
}

// --- the picture control ---

TGradientEditorImage::TGradientEditorImage(QWidget* Parent) : QWidget(Parent) { setMouseTracking(true); }

void TGradientEditorImage::SetBitmap(const QImage& Value) {
  // A copy, so later Builds change the shown picture only through the next SetBitmap.
  FBitmap = Value.copy();
  update();
}

void TGradientEditorImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, FBitmap);
}

void TGradientEditorImage::mousePressEvent(QMouseEvent* Event) {
  if (OnMouseDown) OnMouseDown(Event->button(), Event->position());
}

void TGradientEditorImage::mouseMoveEvent(QMouseEvent* Event) {
  // Mouse tracking is on, so moves arrive without a pressed button; the button is passed here as
  // NoButton.
  if (OnMouseMove) OnMouseMove(Qt::NoButton, Event->position());
}

void TGradientEditorImage::mouseReleaseEvent(QMouseEvent* Event) {
  if (OnMouseUp) OnMouseUp(Event->button(), Event->position());
}

// --- the window ---

TGradientEditorForm::TGradientEditorForm(TGradientEditorServices Services, QWidget* Parent)
    : TDialogForm("GradientEditorForm", "Edit Gradient", ClientWidth, ClientHeight, Services.Localization, Parent),
      FServices(std::move(Services)),
      FEditorPreview(FServices.EditorPreview ? FServices.EditorPreview
                                             : std::make_shared<TGradientEditorPreview>(nullptr)) {
  // The press handler passes its button, which PreviewImgMouseDown ignores.
  FPreviewImg = Place(new TGradientEditorImage(this), "PreviewImg", Margin, Margin, ImageWidth, ImageHeight);
  FPreviewImg->OnMouseDown = [this](Qt::MouseButton Button, QPointF P) { PreviewImgMouseDown(Button, P); };
  FPreviewImg->OnMouseMove = [this](Qt::MouseButton, QPointF P) { PreviewImgMouseMove(P); };
  FPreviewImg->OnMouseUp = [this](Qt::MouseButton, QPointF) { PreviewImgMouseUp(); };

  FSegmentBox = Place(new TQDLGroupBox(QStringLiteral("Segment"), this), "SegmentBox", Margin, GroupTop, GroupWidth,
                      ClientHeight - GroupTop - Margin);
  const auto label = [this](const char* Name, const char* Text, int X, int Y) {
    auto* l = new TQDLLabel(QString::fromUtf8(Text), FSegmentBox);
    l->setObjectName(QString::fromLatin1(Name));
    l->move(X, Y);
    l->setFixedHeight(RowHeight);
    l->SetAutoWidth(true);
    return l;
  };
  // Both percentage fields start as whole numbers from 0 to 100; SelectMarker narrows the position
  // range for each marker.
  const auto edit = [this](const char* Name, int X, int Y) {
    auto* e = new TQDLComboTrackBar(FSegmentBox);
    e->setObjectName(QString::fromLatin1(Name));
    e->setGeometry(X, Y, ValueEditWidth, RowHeight);
    e->SetRange(0, 100);
    e->SetDecimals(0);
    e->SetValue(100);
    return e;
  };
  FLabel1 = label("Label1", "Color:", 10, FirstRow);
  FColorPanel = new TQDLColorPanel(FSegmentBox);
  FColorPanel->setObjectName(QStringLiteral("ColorPanel"));
  FColorPanel->setGeometry(70, FirstRow, 40, RowHeight);
  FLabel2 = label("Label2", "Position:", 10, SecondRow);
  FPositionEdit = edit("PositionEdit", 70, SecondRow);
  // The percent labels start at x 0, and ArrangeEditorControls moves each one to the right of its
  // field.
  FLabel5 = label("Label5", "%", 0, SecondRow);
  FLabel3 = label("Label3", "Opacity:", RightColumn, FirstRow);
  FOpacityEdit = edit("OpacityEdit", RightColumn + 60, FirstRow);
  FLabel4 = label("Label4", "%", 0, FirstRow);
  FLabel2->SetScrubControl(FPositionEdit);
  FLabel3->SetScrubControl(FOpacityEdit);
  FDeleteBtn = new TQDLButton(FSegmentBox);
  FDeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
  FDeleteBtn->setText(QStringLiteral("Delete"));
  FDeleteBtn->setGeometry(RightColumn, SecondRow, ButtonWidth, ButtonHeight);
  // Keeps Delete from becoming the dialog's default button when it has focus.
  FDeleteBtn->setAutoDefault(false);

  FPositionEdit->OnChange = [this](TQDLComboTrackBar*) { PositionEditChange(); };
  FOpacityEdit->OnChange = [this](TQDLComboTrackBar*) { OpacityEditChange(); };
  FColorPanel->OnClick = [this](TQDLColorPanel*) { ColorPanelClick(); };
  connect(FDeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });

  FinishSetup();
  // Order matters: ArrangeEditorControls creates the preview image that RefreshPreview then builds
  // into.
  ArrangeEditorControls();
  RefreshPreview();
}

TGradientEditorForm::~TGradientEditorForm() { FGradient.Release(); }

void TGradientEditorForm::ArrangeEditorControls() {
  FEditorPreview->Initialize(QSize(ImageWidth, ImageHeight));
  // The hand cursor is set only when both the cursor service and the cursor table exist.
  if (FServices.CustomCursor && TCursorTable::Instance())
    FColorPanel->setCursor(TCursorTable::Instance()->Cursor(FServices.CustomCursor->Get(TCustomCursor::HandDrag)));
  const int noMoveLeft = int(TArrangeOption::NoMoveLeft);
  ArrangeControlsEx({FLabel1, FLabel2}, {FColorPanel, FPositionEdit}, noMoveLeft);
  PlaceRightOf(FPositionEdit, FLabel5);
  ArrangeControlsEx({FLabel3}, {FOpacityEdit}, noMoveLeft);
  PlaceRightOf(FOpacityEdit, FLabel4);
}

void TGradientEditorForm::SetGradient(const TGradientData& Value) {
  FGradient.Assign(Value);
  ConvertPlainGradient();
  SelectMarker(0);
  RefreshPreview();
}

// A Plain gradient runs from the foreground to the background colour; editing it
// gives those two colours stops of their own. A gradient without segments has no stop
// to edit and starts the same way.
void TGradientEditorForm::ConvertPlainGradient() {
  // Returns unless the gradient is Plain or has no segments; a non-Plain mode is kept when the
  // gradient is only empty.
  if (FGradient.BlendMode != TGradientBlendMode::Plain && FGradient.SegmentCount() > 0) return;
  // Without a colour service, black and white are used.
  const TColorRGB8 foreground = FServices.Colors ? FServices.Colors->GetForegroundColor() : TColorRGB8{0, 0, 0};
  const TColorRGB8 background =
      FServices.Colors ? FServices.Colors->GetBackgroundColor() : TColorRGB8{255, 255, 255};
  const TGradientBlendMode mode =
      FGradient.BlendMode == TGradientBlendMode::Plain ? TGradientBlendMode::Custom : FGradient.BlendMode;
  FGradient.Release();
  FGradient = TGradientData::Create(FGradient.Typ, FGradient.Angle, mode);
  // One segment from 0 to 1 with its midpoint at 0.5, foreground on the left.
  FGradient.AddSegment(0, 0.5f, 1, TGradientColor::FromRGB8(foreground), TGradientColor::FromRGB8(background),
                       TGradientSegmentStyle::Linear);
}

void TGradientEditorForm::RefreshPreview() {
  FEditorPreview->Build(FGradient, FActiveSegment);
  FPreviewImg->SetBitmap(FEditorPreview->GetBitmap());
}

void TGradientEditorForm::SetRowEnabled(std::initializer_list<QWidget*> Row, bool Value) {
  for (QWidget* widget : Row) widget->setEnabled(Value);
}

void TGradientEditorForm::SelectMarker(int32_t Index) {
  // The guard keeps the SetValue calls below from running ApplyControls.
  const TUpdateGuard guard(FUpdateCount);
  FActiveSegment = Index;
  const int32_t count = FGradient.SegmentCount();
  const int32_t k = Index / 2;
  // k equal to count is the last stop and is accepted.
  if (count == 0 || Index < 0 || k > count) return;
  auto& segments = *FGradient.Segments;
  // For a midpoint only the position is editable, between its segment's two stops; the colour
  // panel shows the window background.
  if (Index % 2 == 1) {
    const TGradientDataSegment& s = segments[size_t(k)];
    SetRowEnabled({FLabel1, FColorPanel, FLabel3, FOpacityEdit, FLabel4, FDeleteBtn}, false);
    SetRowEnabled({FLabel2, FPositionEdit, FLabel5}, true);
    FColorPanel->SetValue(GetStyleColor(StyleColor::WindowBackground));
    FPositionEdit->SetRange(TruncPercent(s.Left), Percent(s.Right));
    FPositionEdit->SetValue(Percent(s.Middle));
    return;
  }
  SetRowEnabled({FLabel1, FColorPanel, FLabel2, FPositionEdit, FLabel5, FLabel3, FOpacityEdit, FLabel4, FDeleteBtn},
                true);
  // The last stop is the last segment's right end; every other stop is a segment's left end.
  const bool last = k == count;
  const TGradientColor& color = last ? segments.back().RightColor : segments[size_t(k)].LeftColor;
  FColorPanel->SetValue(OpaqueColorOf(color));
  FOpacityEdit->SetValue(Percent(color.A));
  if (k == 0 || last) {
    // The ends stay where they are.
    FPositionEdit->SetRange(0, 100);
    FPositionEdit->SetValue(last ? 100 : 0);
    SetRowEnabled({FLabel2, FPositionEdit, FLabel5, FDeleteBtn}, false);
    return;
  }
  // Example: a stop at 0.4 between midpoints 0.2 and 0.7 gets the range 20 to 70 and the value 40.
  FPositionEdit->SetRange(TruncPercent(segments[size_t(k) - 1].Middle), Percent(segments[size_t(k)].Middle));
  FPositionEdit->SetValue(Percent(segments[size_t(k)].Left));
}

void TGradientEditorForm::ApplyControls() {
  const int32_t count = FGradient.SegmentCount();
  const int32_t k = FActiveSegment / 2;
  if (count == 0 || FActiveSegment < 0 || k > count) return;
  auto& segments = *FGradient.Segments;
  // The field's value is read back as a whole percent.
  const int32_t position = int32_t(std::lround(FPositionEdit->Value()));
  if (FActiveSegment % 2 == 1) {
    TGradientDataSegment& s = segments[size_t(k)];
    // The percent field holds whole numbers: a midpoint moves only when its value
    // was changed, so picking a colour never shifts it.
    if (position != Percent(s.Middle)) s.Middle = std::max(MinMiddleRatio, float(position) / 100);
    SetRowEnabled({FLabel1, FColorPanel}, false);
    return;
  }
  TGradientColor color = TGradientColor::FromAlphaColor(FColorPanel->Value());
  // Opacity comes from its own field and replaces the panel's alpha.
  color.A = float(FOpacityEdit->Value() / 100);
  // The last stop exists only as the last segment's right colour.
  if (k == count) {
    segments.back().RightColor = color;
    return;
  }
  TGradientDataSegment& s = segments[size_t(k)];
  s.LeftColor = color;
  // The first stop has no segment before it, and its position is fixed.
  if (k == 0) return;
  // An inner stop is shared, so its colour is also the previous segment's right colour.
  TGradientDataSegment& previous = segments[size_t(k) - 1];
  previous.RightColor = color;
  if (position == Percent(s.Left)) return;
  const float p = float(position) / 100;
  // Both midpoints keep their share of their segments. Example: segments 0..0.4 (midpoint 0.2) and
  // 0.4..1 (midpoint 0.7) both have a share of 0.5. Moving the stop to 0.6 gives midpoints 0.3 and
  // 0.8.
  const float ratio = MiddleRatio(s), previousRatio = MiddleRatio(previous);
  s.Left = p;
  s.Middle = p + (s.Right - p) * ratio;
  previous.Right = p;
  previous.Middle = previous.Left + (p - previous.Left) * previousRatio;
  // One percent inside the neighbouring midpoints, so the next step cannot reach them.
  const TUpdateGuard guard(FUpdateCount);
  const int32_t low = TruncPercent(previous.Middle) + 1, high = Percent(s.Middle) - 1;
  // Continuing the example, low is 31 and high is 79. Each end is widened if needed so the range
  // still holds the current value.
  FPositionEdit->SetRange(std::min(low, position), std::max(high, position));
}

void TGradientEditorForm::AddStop(double X) {
  const TRect area = FEditorPreview->GetGradientArea();
  // X is relative to the strip's left edge; the same first-to-last-column scale as MarkerX turns
  // it into 0..1.
  const float p = std::clamp(float(X / (area.Width() - 1)), 0.f, 1.f);
  const int32_t split = FGradient.FindSegment(p);
  // A position that lies in no segment adds nothing.
  if (split < 0) return;
  // The new stop becomes the left end of segment split + 1, so a click in segment 0 makes marker 2
  // active below.
  FGradient.SplitSegment(p, NewStopColor, TGradientSegmentStyle::Linear);
  // The new stop is what the user wants to colour next.
  FActiveSegment = 2 * (split + 1);
  RefreshPreview();
}

void TGradientEditorForm::DeleteStop() {
  const int32_t count = FGradient.SegmentCount();
  const int32_t k = FActiveSegment / 2;
  // Only inner stops can be deleted: not midpoints, not the first or last stop, and only with two
  // or more segments.
  if (count < 2 || FActiveSegment % 2 == 1 || k <= 0 || k >= count) return;
  auto& segments = *FGradient.Segments;
  // Segment k - 1 absorbs segment k, which is then erased.
  TGradientDataSegment& merged = segments[size_t(k) - 1];
  // With a segment after k, the merged end and colour come from that segment's left side and the
  // midpoint stays. When k is the last segment, its right end and colour are taken and the
  // midpoint is re-centred.
  if (k + 1 < count) {
    merged.Right = segments[size_t(k) + 1].Left;
    merged.RightColor = segments[size_t(k) + 1].LeftColor;
  } else {
    merged.Right = segments[size_t(k)].Right;
    merged.RightColor = segments[size_t(k)].RightColor;
    merged.Middle = (merged.Left + merged.Right) / 2;
  }
  // FActiveSegment is left unchanged, so after the erase that index names the next stop. Deleting
  // stop 2 of three segments leaves two segments, and marker 2 is then the stop between them.
  segments.erase(segments.begin() + k);
}

void TGradientEditorForm::PreviewImgMouseDown(Qt::MouseButton, QPointF Position) {
  // Ignored while the controls are being set from code.
  if (FUpdateCount > 0) return;
  const QPointF p = FEditorPreview->ImageToBitmap(Position.x(), Position.y());
  const QPoint rounded = RoundPoint(p);
  const std::vector<TRect>& markers = FEditorPreview->GetSegments();
  for (size_t i = 0; i < markers.size(); ++i)
    if (Contains(markers[i], rounded)) {
      // A press on the marker already active starts a drag; a press on any other marker only
      // selects it.
      FDragging = int32_t(i) == FActiveSegment;
      SelectMarker(int32_t(i));
      RefreshPreview();
      return;
    }
  const TRect area = FEditorPreview->GetGradientArea();
  const int32_t bitmapHeight = FEditorPreview->GetBitmap().height();
  // A press in the band below the strip, outside every marker and not during a drag, adds a stop
  // there and selects it.
  if (!FDragging && area.Left <= p.x() && p.x() <= area.Left + area.Width() - 1 && area.Bottom + 1 <= p.y() &&
      p.y() <= bitmapHeight - 2) {
    AddStop(p.x() - area.Left);
    SelectMarker(FActiveSegment);
  }
  // This test and the band test above do not overlap, since the band starts below area.Bottom. One
  // press therefore either adds a stop or picks a colour.
  if (Contains(area, rounded)) {
    // The colour as drawn, over the transparency grid; the stop keeps its opacity.
    FColorPanel->SetValue(FEditorPreview->GetColorAt(p) | 0xFF000000u);
    ApplyControls();
  }
  RefreshPreview();
}

void TGradientEditorForm::PreviewImgMouseMove(QPointF Position) {
  const QPointF p = FEditorPreview->ImageToBitmap(Position.x(), Position.y());
  const TRect area = FEditorPreview->GetGradientArea();
  // Dragging works only while the position field is enabled, which means midpoints and inner
  // stops. Example: 150 pixels into a 301-wide strip gives 50 percent.
  if (FDragging && FPositionEdit->isEnabled()) {
    const double a = std::clamp<double>(std::lround(p.x() - area.Left), 0, area.Width() - 1);
    FPositionEdit->SetValue(std::lround(a / (area.Width() - 1) * 100));
  }
  const QPoint rounded = RoundPoint(p);
  const std::vector<TRect>& markers = FEditorPreview->GetSegments();
  const bool onMarker = std::any_of(markers.begin(), markers.end(), [&](const TRect& R) { return Contains(R, rounded); });
  // Hand cursor over any marker and dropper over the strip when not dragging; otherwise, or
  // without the cursor service or table, the default cursor.
  TCustomCursor custom = TCustomCursor::HandDrag;
  bool useCustom = onMarker;
  if (!onMarker && !FDragging && Contains(area, rounded)) {
    custom = TCustomCursor::DropperTool;
    useCustom = true;
  }
  if (useCustom && FServices.CustomCursor && TCursorTable::Instance())
    FPreviewImg->setCursor(TCursorTable::Instance()->Cursor(FServices.CustomCursor->Get(custom)));
  else
    FPreviewImg->unsetCursor();
}

// Ends any drag; the next press must hit the active marker again to resume.
void TGradientEditorForm::PreviewImgMouseUp() { FDragging = false; }

// ApplyControls reads every control, so a position change also rewrites the stop's colour from the
// panel.
void TGradientEditorForm::PositionEditChange() {
  if (FUpdateCount > 0) return;
  ApplyControls();
  RefreshPreview();
}

void TGradientEditorForm::OpacityEditChange() {
  if (FUpdateCount > 0) return;
  ApplyControls();
  RefreshPreview();
}

void TGradientEditorForm::ColorPanelClick() {
  if (FUpdateCount > 0 || !FServices.ColorDialog) return;
  // The dialog starts from the panel's colour without alpha. Cancel changes nothing, and the
  // chosen colour is stored opaque while opacity stays in its own field.
  TColorRGB8 color = ColorRGB8Of(FColorPanel->Value());
  if (!FServices.ColorDialog->Show(_("Select color:"), color)) return;
  FColorPanel->SetValue(OpaqueColor(color));
  ApplyControls();
  RefreshPreview();
}

void TGradientEditorForm::DeleteBtnClick() {
  if (FUpdateCount > 0) return;
  // Reselecting the same index loads the controls for the stop that moved into it.
  DeleteStop();
  SelectMarker(FActiveSegment);
  RefreshPreview();
}

// --- the access object ---

bool TGradientEditorFormAccess::Show(TGradientData& Data) {
  Log::Info("Showing");
  bool accepted = false;
  // The form lives only inside this call, and Data is replaced only when the dialog is accepted.
  RunOnMainThread([&] {
    TGradientEditorForm form(FServices, MainFormWidget());
    form.SetGradient(Data);
    if (!form.ShowModal()) return;
    // The caller's list is refilled in place.
    Data.Assign(form.Gradient());
    accepted = true;
  });
  return accepted;
}

}  // namespace velvorin
