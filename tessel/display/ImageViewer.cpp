/*
 * Keeps the scroll bars, viewport rectangle and document offset of a scrolling image control in
 * step. GetViewportRect decides which bars take room and caches the result. UpdateScrollRange sets
 * the bar ranges from the scaled document plus an expansion margin on both sides. UpdateOffset
 * turns the bar positions into the document's offset in the viewport. Changes of size, scale, bar
 * size or document invalidate the cache, then set the range before the offset. Moves the viewer
 * makes itself run inside ScrollUpdate, so the bars' change handler ignores them.
 */
#include "tessel/display/ImageViewer.h"

#include <QCursor>
#include <cmath>

namespace velvorin {

namespace {
constexpr int32_t ExpansionMargin = 150;
}

TTesselCustomImageViewer::TTesselCustomImageViewer(QWidget* Parent) : TTesselCustomImage(Parent) {
  // Qualified so that the override, which would otherwise run here, does not recompute cache and
  // expansion during construction.
  TTesselCustomImage::SetOptions(ImageBoxOptionBit(TTesselImageBoxOption::CenteredViewport) |
                                 ImageBoxOptionBit(TTesselImageBoxOption::AutoCapture) |
                                 ImageBoxOptionBit(TTesselImageBoxOption::ProjectionLevels));
  FScrollBars = std::make_unique<TTesselScrollProperties>(this);
  FScrollBars->SetOnChange([this](QScrollBar* Bar) { ScrollBarChanged(Bar); });
  UpdateScrollBars();
}

TTesselCustomImageViewer::~TTesselCustomImageViewer() {
  // The allow-scroll handler is dropped first, so bar changes raised while the bars are freed no
  // longer reach it.
  FAllowScroll = nullptr;
  FScrollBars.reset();
}

void TTesselCustomImageViewer::SetScrollBarSize(int32_t Value) {
  if (Value == FScrollBarSize) return;
  FScrollBarSize = Value;
  InvalidateViewportCache();
  UpdateScrollRange();
  UpdateOffset();
}

TRect TTesselCustomImageViewer::GetViewportRect() {
  if (FViewportCacheValid) return FViewportCache;
  TRect r{0, 0, width(), height()};
  const int32_t sb = ScrollBarSize();
  const TSize e = GetViewportExpansion();
  int32_t reserveBottom = 0, reserveRight = 0;
  // Bars take room only with a document whose handles are shown; a status bar keeps both bars
  // whatever the document size.
  if (HasValidDocument() && !HasOption(TTesselImageBoxOption::HideScrollHandles)) {
    if (HasOption(TTesselImageBoxOption::StatusBar)) {
      reserveBottom = reserveRight = sb;
    } else {
      // In 64 bits, so the scaled size plus both margins cannot overflow int32.
      const int64_t w = std::llrint(double(FDocument->Width()) * FScale) + 2 * int64_t(e.Width);
      const int64_t h = std::llrint(double(FDocument->Height()) * FScale) + 2 * int64_t(e.Height);
      if (r.Right < w) reserveBottom = sb;
      if (r.Bottom < h) reserveRight = sb;
      // One bar shrinks the other dimension and can call for the second: a 500 x 400 widget with
      // 17-pixel bars and 490 x 450 content first gets the vertical bar, then 483 < 490 adds the
      // horizontal one.
      if (reserveBottom || reserveRight) {
        if (r.Right - sb < w) reserveBottom = sb;
        if (r.Bottom - sb < h) reserveRight = sb;
      }
    }
  }
  r.Right -= reserveRight;
  r.Bottom -= reserveBottom;
  FViewportCache = r;
  FViewportCacheValid = true;
  if (FScrollBars) FScrollBars->Align(r);
  return r;
}

void TTesselCustomImageViewer::UpdateScrollBars() {
  // A cache hit in GetViewportRect does not align the bars, so they are aligned here.
  if (FScrollBars) FScrollBars->Align(GetViewportRect());
}

void TTesselCustomImageViewer::SetOptions(TTesselImageBoxOptions Value) {
  TTesselCustomImage::SetOptions(Value);
  InvalidateViewportCache();
  UpdateViewportExpansion();
}

void TTesselCustomImageViewer::UpdateViewportExpansion() {
  // Leaves 150 pixels uncovered: an 800 x 600 widget gets 650 x 450, so at either end of the range
  // 150 pixels of document stay in view.
  FViewportExpansion = HasOption(TTesselImageBoxOption::ExpandedViewport)
                           ? TSize{width() - ExpansionMargin, height() - ExpansionMargin}
                           : TSize{};
}

void TTesselCustomImageViewer::UpdateScrollRange() {
  if (!FScrollBars) return;
  const TRect v = GetViewportRect();
  const TSize s = GetBitmapSize();
  const TSize e = GetViewportExpansion();
  // A new range can clamp a bar's value; inside ScrollUpdate that change skips ScrollBarChanged,
  // and UpdateOffset picks up the clamped value.
  ScrollUpdate([&] {
    // Never below 0: 1000 pixels of bitmap in a 483-pixel viewport give 0..517.
    FScrollBars->UpdateRange(std::max(0, s.Width + 2 * e.Width - v.Width()),
                             std::max(0, s.Height + 2 * e.Height - v.Height()));
  });
}

void TTesselCustomImageViewer::UpdateOffset() {
  const TSize e = GetViewportExpansion();
  const TSize s = GetBitmapSize();
  const int32_t w = s.Width + 2 * e.Width, h = s.Height + 2 * e.Height;
  const TRect v = GetViewportRect();
  const int32_t hValue = FScrollBars ? FScrollBars->HScroll()->value() : 0;
  const int32_t vValue = FScrollBars ? FScrollBars->VScroll()->value() : 0;
  if (HasOption(TTesselImageBoxOption::CenteredViewport)) {
    // Content narrower than the viewport is centred, e.g. 300 in 483 gives 91.5 plus the margin;
    // wider content follows the bar.
    FOffsetHorz = (w < v.Width() ? float(v.Width() - w) / 2 : float(-hValue)) + e.Width;
    FOffsetVert = (h < v.Height() ? float(v.Height() - h) / 2 : float(-vValue)) + e.Height;
  } else {
    FOffsetHorz = float(e.Width - hValue);
    FOffsetVert = float(e.Height - vValue);
  }
  InvalidateCoordXForm();
  InvalidateViewportCache();
  Changed();
}

bool TTesselCustomImageViewer::AllowScroll() {
  bool allow = true;
  if (FAllowScroll) FAllowScroll(this, allow);
  return allow;
}

void TTesselCustomImageViewer::DoScroll() {
  if (FOnScroll) FOnScroll(this);
}

void TTesselCustomImageViewer::ScrollBarChanged(QScrollBar* /*Bar*/) {
  // Moves made inside ScrollUpdate are left to their callers, which update the offset themselves.
  if (!AllowScroll() || FScrollUpdateCount != 0) return;
  UpdateOffset();
  DoScroll();
  Repaint(GetViewportRect(), TTesselImageCoordinates::Viewport);
}

void TTesselCustomImageViewer::Scroll(int32_t Dx, int32_t Dy) {
  if (!AllowScroll() || !FScrollBars) return;
  // The bars clamp to their range, so offset and scroll event follow only when a value actually
  // changed.
  const int32_t oldH = FScrollBars->HScroll()->value(), oldV = FScrollBars->VScroll()->value();
  ScrollUpdate([&] {
    FScrollBars->HScroll()->setValue(oldH + Dx);
    FScrollBars->VScroll()->setValue(oldV + Dy);
  });
  if (oldH != FScrollBars->HScroll()->value() || oldV != FScrollBars->VScroll()->value()) {
    UpdateOffset();
    DoScroll();
  }
}

void TTesselCustomImageViewer::ScrollToCenter(int32_t X, int32_t Y) {
  if (!AllowScroll() || !FScrollBars) return;
  ScrollUpdate([&] {
    // Realigned first so the viewport size read below is current.
    UpdateScrollBars();
    const TSize e = GetViewportExpansion();
    const TRect v = GetViewportRect();
    // Puts image point X at the viewport centre: X 500 at scale 2 in a 400-wide viewport gives
    // 1000 - 200 = 800, plus the margin.
    FScrollBars->HScroll()->setValue(int32_t(std::lrint(X * FScale - v.Width() / 2.0 + e.Width)));
    FScrollBars->VScroll()->setValue(int32_t(std::lrint(Y * FScale - v.Height() / 2.0 + e.Height)));
  });
  UpdateOffset();
  DoScroll();
}

void TTesselCustomImageViewer::ScrollToCursor(int32_t X, int32_t Y) {
  if (!AllowScroll() || !FScrollBars) return;
  if (!HasOption(TTesselImageBoxOption::ExpandedViewport)) {
    ScrollToCenter(X, Y);
    return;
  }
  ScrollUpdate([&] {
    const TSize e = GetViewportExpansion();
    UpdateScrollBars();
    const TRect v = GetViewportRect();
    // Adding the pointer's distance from the viewport centre lands the point under the pointer
    // instead of at the centre.
    const QPoint m = QCursor::pos();
    const QPoint c = mapToGlobal(QPoint(v.Width() / 2, v.Height() / 2));
    FScrollBars->HScroll()->setValue(int32_t(std::lrint(X * FScale - v.Width() / 2.0 + e.Width + (c.x() - m.x()))));
    FScrollBars->VScroll()->setValue(int32_t(std::lrint(Y * FScale - v.Height() / 2.0 + e.Height + (c.y() - m.y()))));
  });
  UpdateOffset();
  DoScroll();
}

void TTesselCustomImageViewer::CenterViewport() {
  if (FDocument) ScrollToCenter(FDocument->Width() / 2, FDocument->Height() / 2);
}

void TTesselCustomImageViewer::DoScaleChange() {
  InvalidateCoordXForm();
  InvalidateViewportCache();
  UpdateScrollRange();
  UpdateOffset();
  TTesselCustomImage::DoScaleChange();
}

void TTesselCustomImageViewer::Resize() {
  // Expansion depends on the widget size, so it comes before the viewport and ranges that use it.
  UpdateViewportExpansion();
  InvalidateViewportCache();
  UpdateScrollBars();
  InvalidateCoordXForm();
  InvalidateViewportCache();
  UpdateScrollRange();
  UpdateOffset();
  TTesselCustomImage::Resize();
}

void TTesselCustomImageViewer::SetDocument(TTesselDocument* Value) {
  TTesselCustomImage::SetDocument(Value);
  InvalidateViewportCache();
  UpdateScrollBars();
  UpdateScrollRange();
  if (Value) UpdateOffset();
}

void TTesselCustomImageViewer::Paint(const TRect& EventRect) {
  TTesselCustomImage::Paint(EventRect);
  if (FOnPaint) FOnPaint(this);
}

}  // namespace velvorin
