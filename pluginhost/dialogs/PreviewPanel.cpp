/*
 * Builds the plug-in preview control: an outer widget with a one-pixel frame, the preview widget
 * inside that frame and a zoom bar below, all placed by LayoutParts on each resize. The preview
 * widget calls back here for the source size, clip and rows and for each redraw. Its mouse events
 * go to the plug-in's handlers and, when the panel is zoomable, also drag the zoom offset.
 * FPreview is a QPointer, so the handlers check it before use.
 */
#include "pluginhost/dialogs/PreviewPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "platform/ui/CursorTable.h"
#include "pluginhost/dialogs/Conversions.h"
#include "pluginhost/dialogs/QtInput.h"
#include "services/TransparencyGrid.h"
#include "services/interfaces/Preferences.h"
#include "ui/controls/Button.h"
#include "ui/controls/Labl.h"

namespace velvorin {

namespace {

// Zoom bar sizes in pixels: the bar height, which is also each button's side, the gap above the
// bar, and the width of the whole minus, label and plus group.
constexpr int ZoomBarHeight = 14;
constexpr int ZoomBarGap = 4;
constexpr int ZoomBoxWidth = 70;
constexpr int MinZoom = MinPreviewZoom, MaxZoom = MaxPreviewZoom;

// The outer widget: lays its parts out whenever it is resized.
class TPreviewHost : public QWidget {
 public:
  std::function<void()> OnResize;

 protected:
  void resizeEvent(QResizeEvent* Event) override {
    QWidget::resizeEvent(Event);
    if (OnResize) OnResize();
  }
};

// The frame around the preview, in the style's frame colour.
class TPreviewFrame : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(GetStyleQColor(19));
    // The rectangle is shrunk by one so the right and bottom edges stay inside; the preview sits
    // at (1, 1), two pixels smaller, within this border.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// A label that reports clicks.
class TClickLabel : public TQDLLabel {
 public:
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override {
    TQDLLabel::mouseReleaseEvent(Event);
    // Only a release inside the label counts, so sliding off before the release cancels the click.
    if (OnClick && rect().contains(Event->position().toPoint())) OnClick();
  }
};

// Gives an opaque grey with V in each colour byte: V = 0x80 gives 0xFF808080.
TAlphaColor Grey(uint8_t V) { return 0xFF000000u | (uint32_t(V) << 16) | (uint32_t(V) << 8) | V; }

}  // namespace

TPluginPreviewPanel::TPluginPreviewPanel(std::shared_ptr<ICustomCursor> CustomCursor,
                                         std::shared_ptr<IPreferences> Preferences)
    : TPluginWidgetControl(new TPreviewHost()),
      FCustomCursor(std::move(CustomCursor)),
      FPreferences(std::move(Preferences)) {
  QWidget* host = Widget();
  host->resize(200, 200);
  FFrame = new TPreviewFrame();
  FFrame->setParent(host);
  FPreview = new TQDLPreviewPanel(FFrame);
  FPreview->SetColor(GetStyleColor(18));
  if (FPreferences) {
    const TTransparencyGridColors grid = GetTransparencyGridColors(*FPreferences);
    FPreview->SetSquares(Grey(grid.Second), Grey(grid.First), GetTransparencyGridShift(*FPreferences) + 1);
  }
  FPreview->OnGetSourceSize = [this] { return FSourceSize; };
  FPreview->OnGetSourceClip = [this] { return FSourceClip; };
  // Rows are read only after Init has set a reader; FSource is passed back so the reader needs no
  // capture.
  FPreview->OnGetSourceRow = [this](int32_t Y, TQDLPreviewPanelPixel* Data) {
    if (FSourceData) FSourceData(Y, Data, FSource);
  };
  FPreview->OnDrawPreview = [this](TQDLPreviewPanel*) { DrawingPreview(); };
  FPreview->OnMouseDown = [this](Qt::MouseButton B, int32_t X, int32_t Y) { MouseDown(B, X, Y); };
  FPreview->OnMouseMove = [this](Qt::MouseButton, int32_t X, int32_t Y) { MouseMove(X, Y); };
  FPreview->OnMouseUp = [this](Qt::MouseButton B, int32_t X, int32_t Y) { MouseUp(B, X, Y); };

  FZoomLayout = new QWidget(host);
  FZoomLayout->setObjectName(QStringLiteral("ZoomBar"));
  FZoomLayout->setVisible(false);
  FZoomOutBtn = new TQDLButton(FZoomLayout);
  FZoomInBtn = new TQDLButton(FZoomLayout);
  auto* label = new TClickLabel();
  label->setParent(FZoomLayout);
  FZoomLabel = label;
  for (TQDLButton* b : {FZoomOutBtn, FZoomInBtn}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QStringLiteral("padding: 0px; min-height: 0px; font-size: 7pt;"));
  }
  FZoomOutBtn->setText(QStringLiteral("-"));
  FZoomInBtn->setText(QStringLiteral("+"));
  FZoomLabel->setAlignment(Qt::AlignCenter);
  FZoomLabel->setStyleSheet(QStringLiteral("font-size: 7pt;"));
  QObject::connect(FZoomOutBtn, &QPushButton::clicked, host, [this] { ZoomOutClicked(); });
  QObject::connect(FZoomInBtn, &QPushButton::clicked, host, [this] { ZoomInClicked(); });
  label->OnClick = [this] { ZoomLabelClicked(); };
  // The hook is set before the first layout, so every later resize lays the parts out again.
  static_cast<TPreviewHost*>(host)->OnResize = [this] { LayoutParts(); };
  LayoutParts();
}

TQDLPreviewPanel* TPluginPreviewPanel::Panel() const {
  W();
  // The QPointer turns null once the preview widget is deleted, so every path through Panel()
  // throws rather than touch it.
  if (!FPreview) throw EDlgMgrError("The control has been released");
  return FPreview.data();
}

void TPluginPreviewPanel::LayoutParts() {
  QWidget* host = Widget();
  if (!host) return;
  const int w = host->width(), h = host->height();
  // Example: a 200 by 200 zoomable host gives bar = 18, a 200 by 182 frame, a 198 by 180 preview
  // at (1, 1) and the bar from y 186.
  const int bar = FZoomable ? ZoomBarHeight + ZoomBarGap : 0;
  FFrame->setGeometry(0, 0, w, std::max(0, h - bar));
  if (FPreview) FPreview->setGeometry(1, 1, std::max(0, w - 2), std::max(0, h - bar - 2));
  FZoomLayout->setGeometry(0, std::max(0, h - ZoomBarHeight), w, ZoomBarHeight);
  // The group is centred: at width 200, left = 65, so minus sits at x 65, the label at x 79 with
  // width 42, and plus at x 121.
  const int left = (w - ZoomBoxWidth) / 2;
  FZoomOutBtn->setGeometry(left, 0, ZoomBarHeight, ZoomBarHeight);
  FZoomInBtn->setGeometry(left + ZoomBoxWidth - ZoomBarHeight, 0, ZoomBarHeight, ZoomBarHeight);
  FZoomLabel->setGeometry(left + ZoomBarHeight, 0, ZoomBoxWidth - 2 * ZoomBarHeight, ZoomBarHeight);
}

void TPluginPreviewPanel::SetSize(TSize Value) {
  TPluginWidgetControl::SetSize(Value);
  LayoutParts();
}

void TPluginPreviewPanel::SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) {
  // A null menu is ignored; the kept reference holds the menu for as long as this control lives.
  if (!PopupMenu) return;
  FPopupMenu = PopupMenu;
  AttachPopupMenu(Panel(), PopupMenu);
}

void TPluginPreviewPanel::Init(void* Source, TSize SourceSize, TRect SourceClip, TPreviewRowReader SourceData) {
  TQDLPreviewPanel* panel = Panel();
  FSource = Source;
  FSourceSize = SourceSize;
  FSourceClip = SourceClip;
  FSourceData = std::move(SourceData);
  panel->InitPreview();
}

void TPluginPreviewPanel::SetZoomable(bool Value) {
  W();
  FZoomable = Value;
  FZoomLayout->setVisible(Value);
  LayoutParts();
}

void TPluginPreviewPanel::SetZoom(int32_t Value) {
  TQDLPreviewPanel* panel = Panel();
  // Panel() runs first, so a released control throws even when not zoomable; otherwise the value
  // is clamped to MinZoom..MaxZoom.
  if (!FZoomable) return;
  panel->SetZoom(std::clamp(Value, MinZoom, MaxZoom));
}

void TPluginPreviewPanel::SetCursor(TPluginCursor Value) {
  SetWidgetCursor(Panel(), PluginCursorToCursor(Value, FCustomCursor.get()));
}

TSize TPluginPreviewPanel::GetPreviewSize() {
  const QImage& preview = Panel()->Preview();
  return {preview.width(), preview.height()};
}

// Rows outside the surface answer null: the plug-in gets no address it may not use.
void* TPluginPreviewPanel::GetPreviewScanline(int32_t Y) {
  QImage& preview = Panel()->Preview();
  if (Y < 0 || Y >= preview.height()) return nullptr;
  return preview.scanLine(Y);
}

void* TPluginPreviewPanel::GetBufferScanline(int32_t Y) {
  QImage& buffer = Panel()->Buffer();
  if (Y < 0 || Y >= buffer.height()) return nullptr;
  return buffer.scanLine(Y);
}

void TPluginPreviewPanel::DrawingPreview() {
  if (FZoomable && !FIsDragging) FZoomLabel->setText(QStringLiteral("%1%").arg(FPreview->Zoom()));
  if (FAllowOnChangedEvent && FChangedHandler) {
    // The handler is copied before the call, so it survives if it replaces itself through
    // SetChangedHandler.
    auto handler = FChangedHandler;
    handler();
  }
}

void TPluginPreviewPanel::MouseDown(Qt::MouseButton Button, int32_t X, int32_t Y) {
  FPressedButton = PluginButtonOf(Button);
  // A drag needs a zoomable panel and the configured drag button; the press point and offset are
  // the base that each move measures from.
  FIsDragging = FZoomable && FPressedButton == FDragButton;
  FDragPos = {X, Y};
  FDragOffset = FPreview->ZoomOffset();
  if (FIsDragging) FAllowOnChangedEvent = false;
  if (FMouseDownHandler) {
    auto handler = FMouseDownHandler;
    handler(X, Y, FPressedButton);
  }
  // Changed events were turned off above, so a redraw that reaches DrawingPreview here skips the
  // changed handler.
  if (FIsDragging && FPreview) {
    FPreview->ResetPreview(false);
    FPreview->DrawPreview();
  }
}

void TPluginPreviewPanel::MouseMove(int32_t X, int32_t Y) {
  if (FMouseMoveHandler) {
    auto handler = FMouseMoveHandler;
    handler(X, Y, FPressedButton);
  }
  if (FIsDragging && FPreview) {
    // Mouse travel becomes source pixels through the zoom scale: at zoom 200, a 10-pixel move
    // right gives dx = 5, so offset X drops by 5 from its press-time value.
    const double scale = FPreview->Zoom() / 100.0;
    const int dx = int(std::nearbyint((X - FDragPos.X) / scale));
    const int dy = int(std::nearbyint((Y - FDragPos.Y) / scale));
    FPreview->SetZoomOffset({FDragOffset.X - dx, FDragOffset.Y - dy});
  }
}

void TPluginPreviewPanel::MouseUp(Qt::MouseButton Button, int32_t X, int32_t Y) {
  FPressedButton = PluginButtonOf(Button);
  FIsDragging = false;
  if (FMouseUpHandler) {
    auto handler = FMouseUpHandler;
    handler(X, Y, FPressedButton);
  }
  // Changed events are off only after a drag began, so only then is the view reset and redrawn
  // once more, with changed events allowed again.
  if (!FAllowOnChangedEvent && FPreview) {
    FAllowOnChangedEvent = true;
    FPreview->ResetPreview(false);
    FPreview->DrawPreview();
  }
}

void TPluginPreviewPanel::ZoomInClicked() {
  if (!FZoomable || !FPreview) return;
  FPreview->ZoomCentered(PreviewZoomIn(FPreview->Zoom()));
  UpdateZoomButtons();
}

void TPluginPreviewPanel::ZoomOutClicked() {
  if (!FZoomable || !FPreview) return;
  FPreview->ZoomCentered(PreviewZoomOut(FPreview->Zoom()));
  UpdateZoomButtons();
}

void TPluginPreviewPanel::ZoomLabelClicked() {
  if (!FZoomable || !FPreview) return;
  FPreview->FitPreview();
  UpdateZoomButtons();
}

void TPluginPreviewPanel::UpdateZoomButtons() {
  // Each button is disabled once the zoom reaches its end of MinZoom..MaxZoom.
  FZoomOutBtn->setEnabled(FPreview->Zoom() > MinZoom);
  FZoomInBtn->setEnabled(FPreview->Zoom() < MaxZoom);
}

}  // namespace velvorin
