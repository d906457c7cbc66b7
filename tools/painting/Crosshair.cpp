/*
 * Shows where a clone stroke takes its colour by drawing a small cross and a circle on the clone
 * source's view. The overlay keeps one position and size in viewport pixels and remembers the area
 * it last painted, so each Repaint invalidates both the old and the new crosshair. The controller
 * attaches one overlay to a document in Show. Each Draw maps a painted-document point through the
 * paint engine's clone mapping to the source, then into the overlay's viewport. A destroy callback
 * keeps the controller's overlay pointer from outliving the overlay.
 */
#include "tools/painting/Crosshair.h"

#include <algorithm>
#include <cmath>

#include "paintcore/Clone.h"
#include "paintcore/PaintCore.h"
#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/Image.h"

namespace velvorin {

namespace {
// Sentinel for "no crosshair"; GetRect returns an empty rect for it and Paint draws nothing.
constexpr TPoint NoPosition{INT32_MAX, INT32_MAX};
}

void TPaintingToolCrosshairOverlay::Draw(int32_t X, int32_t Y, int32_t Size, bool DoRepaint) {
  FPosition = TPoint{X, Y};
  // Sizes below 14 are raised, so a brush of 5 still gets a 14-pixel circle.
  FSize = std::max(14, Size);
  if (DoRepaint) Repaint();
}

void TPaintingToolCrosshairOverlay::Clear(bool DoRepaint) {
  // Repaint is skipped when nothing was shown, so clearing twice costs no viewport update.
  const bool wasSet = !(FPosition == NoPosition);
  FPosition = NoPosition;
  FSize = 0;
  if (wasSet && DoRepaint) Repaint();
}

TPoint TPaintingToolCrosshairOverlay::ConvertPos(const TPoint& P) const {
  TTesselCustomImage* image = Image();
  // Without an image the document point is used unchanged as a viewport point.
  return image ? image->BitmapToControl(P, TRectRounding::Inside) : P;
}

TRect TPaintingToolCrosshairOverlay::GetRect(const TPoint& P) const {
  if (P == NoPosition || FSize == 0) return TRect{};
  // The radius is half the size scaled to the view and rounded. For example, FSize 20 at scale 1.5
  // gives a radius of 15, which is a 30-pixel square.
  const int32_t r = static_cast<int32_t>(std::nearbyint(FSize * GetImageViewerScale() / 2.0));
  return TRect{P.X - r, P.Y - r, P.X + r, P.Y + r};
}

void TPaintingToolCrosshairOverlay::Repaint() {
  // The union with the last painted area makes the old crosshair disappear when it moves. The
  // field is then emptied because the next Paint refills it.
  const TRect r = UnionToolRect(GetRect(FPosition), FLastUpdateRect);
  FLastUpdateRect = TRect{};
  if (!r.IsEmpty()) RepaintViewport(r);
}

void TPaintingToolCrosshairOverlay::Paint(TTesselCustomImage*, const TRect&) {
  if (!Visible() || FPosition == NoPosition || FSize <= 0) return;
  TTesselBackBuffer* buffer = PaintBuffer();
  if (!buffer) return;
  using H = TTesselBackBufferHelper;
  const int32_t x = FPosition.X, y = FPosition.Y;
  // Invert mode keeps the cross visible on any background colour.
  H::Line(*buffer, x - 5, y, x + 6, y, 0, TTesselDrawMode::Invert, false);
  H::Line(*buffer, x, y - 5, x, y + 6, 0, TTesselDrawMode::Invert, false);
  const TRect r = GetRect(FPosition);
  H::Ellipse(*buffer, r.Left, r.Top, r.Right, r.Bottom, 0, TTesselDrawMode::Invert, false);
  // The area is inflated by 2 to cover the ellipse's edge pixels, and it accumulates until the
  // next Repaint consumes it.
  FLastUpdateRect = UnionToolRect(FLastUpdateRect, InflateToolRect(r, 2));
}

TPaintingToolCrosshair::~TPaintingToolCrosshair() {
  // The callback is detached so that an overlay destroyed later does not write into this freed
  // object.
  if (FOverlay) FOverlay->SetOnDestroy(nullptr);
}

void TPaintingToolCrosshair::Show(int32_t DocumentID) {
  // Resetting the remembered position means the first Draw after Show is never skipped as a
  // duplicate.
  FLastUpdatePos = TPoint{-2147483647, -2147483647};
  // The old overlay is freed before the enabled check, so Show on a disabled tool removes the
  // crosshair.
  if (TPaintingToolCrosshairOverlay* old = FOverlay) {
    FOverlay = nullptr;
    old->Free();
  }
  if (!GetEnabled()) return;
  const std::shared_ptr<IDocument> document = FDocuments->Get(DocumentID);
  if (!document) return;
  FOverlay = dynamic_cast<TPaintingToolCrosshairOverlay*>(
      document->Overlay(TDocumentOverlayOption::Add, &OverlayClass<TPaintingToolCrosshairOverlay>));
  // When the window destroys the overlay, FOverlay is nulled, and Draw and Remove then do nothing.
  if (FOverlay) FOverlay->SetOnDestroy([this](TTesselPersistent*) { FOverlay = nullptr; });
}

void TPaintingToolCrosshair::Draw(int32_t X, int32_t Y) {
  // A repeated position is ignored, which avoids a repaint per identical mouse event.
  if (!FOverlay || TPoint{X, Y} == FLastUpdatePos) return;
  FLastUpdatePos = TPoint{X, Y};
  const TPoint source = FPaintCore ? FPaintCore->Clone().TranslateToSource(X, Y)
                                   : TPoint{TPaintCoreClone::NotSet, TPaintCoreClone::NotSet};
  // NotSet in both coordinates means there is no clone mapping (or no paint engine), so nothing
  // new is drawn.
  if (source.X == TPaintCoreClone::NotSet && source.Y == TPaintCoreClone::NotSet) return;
  const TPoint p = FOverlay->ConvertPos(source);
  FOverlay->Draw(p.X, p.Y, GetSize(), true);
}

void TPaintingToolCrosshair::Remove() {
  if (TPaintingToolCrosshairOverlay* overlay = FOverlay) {
    // The crosshair is cleared with a repaint before the overlay is freed, so its pixels are
    // erased from the viewport.
    overlay->Clear(true);
    FOverlay = nullptr;
    overlay->Free();
  }
  FLastUpdatePos = TPoint{-2147483647, -2147483647};
}

}  // namespace velvorin
