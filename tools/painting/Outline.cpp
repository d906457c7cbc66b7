/*
 * Draws the brush outline at the cursor. The base overlay keeps a position and the area last
 * painted, so Repaint erases the old outline. The Basic overlay draws an inverted ellipse of the
 * brush size at the view scale. The Precise overlay inverts the boundary pixels of the real dab
 * mask, rotated and scaled to the view. CheckView rebuilds an overlay's data whenever the view
 * changed. TPaintingToolOutline tracks one document id and creates the overlay class chosen by
 * FStyleClasses for the current style. It forwards Draw, Hide and Rebuild only for that document.
 */
#include "tools/painting/Outline.h"

#include <cmath>

#include "paintcore/BrushData.h"
#include "paintcore/BrushOperators.h"
#include "paintcore/BufferTransformation.h"
#include "paintcore/PaintCore.h"
#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/Image.h"

namespace velvorin {

namespace {

// Mask values at or below this count as outside the dab.
constexpr uint16_t ContourThreshold = 4112;

// Inverts a pixel as the invert mode of the buffer's lines does.
void InvertPixel(TTesselBackBuffer& Buffer, int32_t X, int32_t Y) {
  // Contour points outside the buffer are skipped rather than written.
  if (X < 0 || Y < 0 || X >= Buffer.Width() || Y >= Buffer.Height()) return;
  TTesselBackBufferHelper::DrawPixel(Buffer, X, Y, 0, TTesselDrawMode::Invert);
}

}  // namespace

void TPaintingToolOutlineOverlay::Draw(int32_t X, int32_t Y, bool DoRepaint) {
  // CheckView may call Clear, which resets the position, so it must run before the new position is
  // stored.
  CheckView();
  FPosition = TPoint{X, Y};
  if (DoRepaint) Repaint();
}

void TPaintingToolOutlineOverlay::Clear(bool DoRepaint) {
  // Repaint is skipped when nothing was shown.
  const bool wasSet = !(FPosition == PaintingToolNoPosition);
  FPosition = PaintingToolNoPosition;
  if (wasSet && DoRepaint) Repaint();
}

void TPaintingToolOutlineOverlay::Invalidate() {
  Clear(true);
  // Resetting FScale makes the next Draw's CheckView see a changed scale and read the brush again.
  FScale = -1;
}

void TPaintingToolOutlineOverlay::Repaint() {
  // The old area is included so the previous outline is erased; the field is refilled by the next
  // Paint.
  const TRect r = UnionToolRect(GetRect(FPosition), FLastUpdateRect);
  FLastUpdateRect = TRect{};
  if (!r.IsEmpty()) RepaintViewport(r);
}

void TPaintingToolOutlineOverlay::Paint(TTesselCustomImage*, const TRect&) {
  if (!Visible() || FPosition == PaintingToolNoPosition) return;
  TTesselBackBuffer* buffer = PaintBuffer();
  if (!buffer) return;
  PaintOutline(*buffer);
  const TRect drawn = GetRect(FPosition);
  // The area is inflated by 2 so the outline's edge pixels are included.
  if (!drawn.IsEmpty()) FLastUpdateRect = UnionToolRect(FLastUpdateRect, InflateToolRect(drawn, 2));
}

void TPaintingToolOutlineBasicOverlay::CheckView() {
  // Only the scale is compared here; a circle looks the same at any angle.
  if (GetImageViewerScale() == FScale) return;
  // Clear(false) drops the position without a repaint, because Draw sets a new one right after.
  Clear(false);
  FScale = GetImageViewerScale();
  // Without a source the size is 0, and GetRect then returns an empty rect.
  FBrushSize = FSource ? FSource->GetCursorSettings().BrushSettings.Size_Size : 0;
}

TRect TPaintingToolOutlineBasicOverlay::GetRect(const TPoint& P) const {
  if (P == PaintingToolNoPosition || FBrushSize == 0) return TRect{};
  // For example, size 30 at scale 0.5 gives 7.5, which nearbyint rounds to 8 under the default
  // rounding mode, so the rect is 16 pixels square.
  const int32_t r = static_cast<int32_t>(std::nearbyint(FBrushSize / 2.0 * FScale));
  return TRect{P.X - r, P.Y - r, P.X + r, P.Y + r};
}

void TPaintingToolOutlineBasicOverlay::PaintOutline(TTesselBackBuffer& Buffer) {
  const TRect r = GetRect(FPosition);
  if (r.IsEmpty()) return;
  TTesselBackBufferHelper::Ellipse(Buffer, r.Left, r.Top, r.Right, r.Bottom, 0, TTesselDrawMode::Invert, false);
}

// A pixel is on the contour when its value is above the threshold and at least one of its four
// neighbours is at or below it. Neighbours outside the mask read as 0, so an opaque pixel on the
// mask edge always counts. Points are mask coordinates in row order.
std::vector<TPoint> PaintingToolDabContour(const uint16_t* Mask, int32_t Width, int32_t Height) {
  std::vector<TPoint> points;
  const auto at = [&](int32_t X, int32_t Y) -> uint16_t {
    // The 64-bit index keeps Y × Width from overflowing on large masks.
    return X < 0 || Y < 0 || X >= Width || Y >= Height ? 0 : Mask[int64_t(Y) * Width + X];
  };
  for (int32_t i = 0; i < Height; ++i)
    for (int32_t j = 0; j < Width; ++j) {
      if (at(j, i) <= ContourThreshold) continue;
      if (at(j - 1, i) <= ContourThreshold || at(j + 1, i) <= ContourThreshold || at(j, i - 1) <= ContourThreshold ||
          at(j, i + 1) <= ContourThreshold)
        points.push_back(TPoint{j, i});
    }
  return points;
}

void TPaintingToolOutlinePreciseOverlay::CheckView() {
  // The contour is rebuilt when either the scale or the angle changes, because the contour follows
  // the dab's rotation.
  if (GetImageViewerScale() == FScale && GetImageViewerAngle() == FAngle) return;
  Clear(false);
  BuildContour();
}

void TPaintingToolOutlinePreciseOverlay::BuildContour() {
  FPoints.clear();
  FScale = GetImageViewerScale();
  FAngle = GetImageViewerAngle();
  // The size is reset first, so any early return leaves an empty rect and nothing is drawn.
  FBrushSize = TSize{};
  if (!FPaintCore || !FSource) return;
  const TPaintCorePaintSettings settings = FSource->GetCursorSettings();
  TPaintCoreBrushType* type = FPaintCore->BrushOperators().GetType(settings.BrushSettings.General_BrushType);
  if (!type) return;
  const std::unique_ptr<TPaintCoreBrushData> dab = type->BuildBrushData(settings, false);
  // No brush type, no dab or an empty mask means no outline.
  if (!dab || IsPaintCoreBufferEmpty(dab->Mask())) return;
  TPaintCoreBuffer mask = dab->Mask();
  TPaintCoreBuffer turned;
  // The mask is transformed only when the view is not at scale 1 and angle 0, using
  // nearest-neighbour sampling.
  if (FScale != 1.0f || FAngle != 0) {
    turned = TPaintCoreBufferTransformation::RotateScale(mask, FScale, static_cast<uint16_t>(FAngle),
                                                         TPaintCoreQuality::Nearest);
    mask = turned;
  }
  TPaintCoreBufferHolder keep(turned);
  // Only 2-byte pixels are handled, because the contour reads the mask as uint16_t.
  if (IsPaintCoreBufferEmpty(mask) || mask.Bpp != 2) return;
  FBrushSize = TSize{mask.Width, mask.Height};
  FPoints = PaintingToolDabContour(static_cast<const uint16_t*>(mask.Data), mask.Width, mask.Height);
}

TRect TPaintingToolOutlinePreciseOverlay::GetRect(const TPoint& P) const {
  if (P == PaintingToolNoPosition || FBrushSize.Width == 0 || FBrushSize.Height == 0) return TRect{};
  // Half the mask's width and height centre the mask on the position, because PaintOutline offsets
  // contour points from the rect's top-left corner.
  const int32_t w = static_cast<int32_t>(std::nearbyint(FBrushSize.Width / 2.0));
  const int32_t h = static_cast<int32_t>(std::nearbyint(FBrushSize.Height / 2.0));
  return TRect{P.X - w, P.Y - h, P.X + w, P.Y + h};
}

void TPaintingToolOutlinePreciseOverlay::PaintOutline(TTesselBackBuffer& Buffer) {
  const TRect r = GetRect(FPosition);
  if (r.IsEmpty()) return;
  // Each contour point is inverted at the rect's corner plus its mask coordinate.
  for (const TPoint& p : FPoints) InvertPixel(Buffer, r.Left + p.X, r.Top + p.Y);
}

// Basic maps to the ellipse overlay and Precise to the contour overlay; any other style gets no
// overlay.
TTesselOverlayClass TPaintingToolOutline::BrushStyleClass(TPaintingToolOutlineStyle Style) {
  switch (Style) {
    case TPaintingToolOutlineStyle::Basic:
      return &OverlayClass<TPaintingToolOutlineBasicOverlay>;
    case TPaintingToolOutlineStyle::Precise:
      return &OverlayClass<TPaintingToolOutlinePreciseOverlay>;
    default:
      return nullptr;
  }
}

TTesselOverlayClass TPaintingToolOutline::PreciseStyleClass(TPaintingToolOutlineStyle Style) {
  // Every style except None gets the contour overlay.
  return Style == TPaintingToolOutlineStyle::None ? nullptr : &OverlayClass<TPaintingToolOutlinePreciseOverlay>;
}

TPaintingToolOutline::TPaintingToolOutline(std::shared_ptr<IDocuments> Documents, TPaintCore* PaintCore,
                                           IPaintingToolCursorSource* Source, TStyleClasses StyleClasses)
    : FDocuments(std::move(Documents)), FPaintCore(PaintCore), FSource(Source), FStyleClasses(std::move(StyleClasses)) {}

TPaintingToolOutline::~TPaintingToolOutline() {
  // The window owns the overlay; it only must not call back into this object.
  if (FOverlay) FOverlay->SetOnDestroy(nullptr);
}

void TPaintingToolOutline::FreeOverlay() {
  TPaintingToolOutlineOverlay* overlay = FOverlay;
  // The pointer is nulled before Free, so FOverlay is cleared whether or not the destroy callback
  // fires.
  FOverlay = nullptr;
  if (overlay) overlay->Free();
}

void TPaintingToolOutline::CreateOverlay(int32_t DocumentID) {
  FreeOverlay();
  // An id of -1 means no document, and no overlay is created.
  const std::shared_ptr<IDocument> document = DocumentID == -1 ? nullptr : FDocuments->Get(DocumentID);
  const TTesselOverlayClass overlayClass = FStyleClasses(FStyle);
  if (!document || !overlayClass) return;
  FOverlay = dynamic_cast<TPaintingToolOutlineOverlay*>(document->Overlay(TDocumentOverlayOption::Add, overlayClass));
  if (!FOverlay) return;
  FOverlay->Initialize(FPaintCore, FSource);
  // When the window destroys the overlay, FOverlay is nulled, so later calls skip it.
  FOverlay->SetOnDestroy([this](TTesselPersistent*) { FOverlay = nullptr; });
}

void TPaintingToolOutline::SetStyle(TPaintingToolOutlineStyle Style) {
  if (Style == FStyle) return;
  FStyle = Style;
  FreeOverlay();
  // The overlay is recreated in the new style for the document already shown.
  if (FDocumentID != -1) CreateOverlay(FDocumentID);
}

void TPaintingToolOutline::Show(int32_t DocumentID) {
  // Showing the same document again keeps its overlay and remembered position.
  if (DocumentID == FDocumentID) return;
  FLastUpdatePos = TPoint{-2147483647, -2147483647};
  // The guard records the new id even when CreateOverlay returns early or throws, so a later Draw
  // for that id finds no overlay and does nothing.
  struct TSetID {
    TPaintingToolOutline& Outline;
    int32_t ID;
    ~TSetID() { Outline.FDocumentID = ID; }
  } setID{*this, DocumentID};
  CreateOverlay(DocumentID);
}

void TPaintingToolOutline::Draw(int32_t DocumentID, int32_t X, int32_t Y) {
  // Draws for another document, or at the last drawn position, are ignored.
  if (DocumentID != FDocumentID || TPoint{X, Y} == FLastUpdatePos || !FOverlay) return;
  FLastUpdatePos = TPoint{X, Y};
  FOverlay->Draw(X, Y, true);
}

void TPaintingToolOutline::Hide(int32_t DocumentID) {
  if (DocumentID != FDocumentID || !FOverlay) return;
  FOverlay->Clear(true);
  // The remembered position is reset, so a Draw at the same spot after Hide shows the outline
  // again.
  FLastUpdatePos = TPoint{-2147483647, -2147483647};
}

void TPaintingToolOutline::Rebuild(int32_t DocumentID) {
  // Invalidate clears the outline and forces the next Draw to read the brush again.
  if (DocumentID == FDocumentID && FOverlay) FOverlay->Invalidate();
}

void TPaintingToolOutline::Remove(int32_t DocumentID) {
  Hide(DocumentID);
  FreeOverlay();
  // After removal no document is tracked, so a later Show of the previous id creates a new
  // overlay.
  FDocumentID = -1;
  FLastUpdatePos = TPoint{-2147483647, -2147483647};
}

}  // namespace velvorin
