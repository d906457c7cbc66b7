/*
 * Adds a rotation in whole degrees, about the document centre, on top of the viewer's scroll and
 * zoom. Document points are turned about the document centre, scaled by FScale and shifted by the
 * cached transform's shift. Painting builds the same chain for the served pyramid level, so the
 * picture, point conversions and repaint areas agree. SetAngle rebuilds the turn matrices, the
 * extra scroll room the turned bounding box needs, and the scroll range. The viewport-point
 * rotations are rebuilt lazily, whenever the document centre moves on screen.
 */
#include "tessel/display/ImageRotatingViewer.h"

#include <cmath>
#include <cstring>

#include "tessel/Transfer.h"
#include "tessel/display/TransformTiled.h"

namespace velvorin {

namespace {

// Rounds the transformed point to the nearest integer with lrint, so any rounding choice a caller
// made does not reach this step.
TPoint Apply(const TTesselAffineTransformation& T, const TPoint& P) {
  const TFloatPoint q = T.TransformPoint(TFloatPoint{float(P.X), float(P.Y)});
  return TPoint{int32_t(std::lrint(q.X)), int32_t(std::lrint(q.Y))};
}

// A rotation by Angle (clockwise on screen for positive angles) about (Cx, Cy).
void SetRotation(TTesselAffineTransformation& T, const TFloatRect& Source, float Cx, float Cy, float Angle) {
  T.Clear();
  T.SetSrcRect(Source);
  T.Rotate(Cx, Cy, -Angle);
}

int32_t RoundValue(double V) { return static_cast<int32_t>(std::nearbyint(V)); }

}  // namespace

TTesselCustomImageRotatingViewer::TTesselCustomImageRotatingViewer(QWidget* Parent)
    : TTesselCustomImageViewer(Parent) {
  // The set passed holds only these three options.
  SetOptions(ImageBoxOptionBit(TTesselImageBoxOption::ExpandedViewport) |
             ImageBoxOptionBit(TTesselImageBoxOption::AutoCapture) |
             ImageBoxOptionBit(TTesselImageBoxOption::ProjectionLevels));
}

void TTesselCustomImageRotatingViewer::SetAngle(int32_t Value) {
  // The test comes before the modulo, so a value that differs but reduces to the same angle (360
  // while at 0) still runs the whole update. The % operator keeps the sign, so -450 is stored as
  // -90.
  if (Value == FAngle) return;
  FAngle = Value % 360;
  // The turn matrices and cached transforms are renewed before UpdateScrollRange recomputes the
  // oversize and range from the new angle. The angle-change handler runs only after that, and
  // before the offset update.
  UpdateTransformations();
  InvalidateCoordXForm();
  InvalidateViewportCache();
  UpdateScrollRange();
  DoAngleChange();
  UpdateOffset();
}

void TTesselCustomImageRotatingViewer::DoAngleChange() {
  if (FOnAngleChange) FOnAngleChange(this);
}

// Both viewport rotations turn about Centre over the widget's rectangle, one by the angle and one
// back. Recording the centre in both fields lets either caller skip this rebuild until the centre
// moves.
void TTesselCustomImageRotatingViewer::BuildViewportRotation(const TPoint& Centre) {
  const TFloatRect view{0, 0, float(width()), float(height())};
  SetRotation(FViewportPointTransformation, view, float(Centre.X), float(Centre.Y), float(FAngle));
  SetRotation(FControlToViewportTransformation, view, float(Centre.X), float(Centre.Y), float(-FAngle));
  FViewportPointLastCenter = Centre;
  FControlToViewportLastCenter = Centre;
}

void TTesselCustomImageRotatingViewer::UpdateTransformations() {
  if (!FDocument) return;
  const TFloatRect doc{0, 0, float(FDocument->Width()), float(FDocument->Height())};
  // Document turns are about the exact centre, (500, 300) for a 1000 x 600 document. The viewport
  // turns are about where the unrotated mapping puts the integer centre, rounded inward.
  const float cx = float(FDocument->Width()) / 2, cy = float(FDocument->Height()) / 2;
  SetRotation(FBitmapToControlTransformation, doc, cx, cy, float(FAngle));
  SetRotation(FControlToBitmapTransformation, doc, cx, cy, float(-FAngle));
  BuildViewportRotation(TTesselCustomImage::BitmapToControl(
      TPoint{FDocument->Width() / 2, FDocument->Height() / 2}, TRectRounding::Inside));
}

TPoint TTesselCustomImageRotatingViewer::BitmapToControl(const TPoint& APoint, TRectRounding Rounding) {
  if (FAngle == 0) return TTesselCustomImageViewer::BitmapToControl(APoint, Rounding);
  const TFloatPoint q = FBitmapToControlTransformation.TransformPoint(TFloatPoint{float(APoint.X), float(APoint.Y)});
  // The cached shift is refreshed only after the turn, which does not use it.
  UpdateCoordXForm();
  // Outside takes the ceiling and Inside the floor of the scaled value: 10.4 at scale 2 is 20.8,
  // giving 21 or 20, and any other rounding gives 21. The integer shift is added after rounding,
  // so it cannot change which way a value rounds.
  auto round = [Rounding](double V) {
    return Rounding == TRectRounding::Outside  ? int32_t(std::ceil(V))
           : Rounding == TRectRounding::Inside ? int32_t(std::floor(V))
                                               : int32_t(std::nearbyint(V));
  };
  return TPoint{round(double(q.X) * FScale) + FCachedXForm.ShiftX, round(double(q.Y) * FScale) + FCachedXForm.ShiftY};
}

TPoint TTesselCustomImageRotatingViewer::ControlToBitmap(const TPoint& APoint, TRectRounding Rounding) {
  // The unrotated inverse applies Rounding. The turn back about the document centre then rounds to
  // the nearest pixel, whatever Rounding asks.
  const TPoint p = TTesselCustomImageViewer::ControlToBitmap(APoint, Rounding);
  if (FAngle == 0) return p;
  return Apply(FControlToBitmapTransformation, p);
}

TFloatPoint TTesselCustomImageRotatingViewer::DocumentToView(const TFloatPoint& P) {
  // There is no zero-angle shortcut and no rounding: this is the exact turned, scaled and shifted
  // point, the same chain PaintBuffer applies to the level.
  UpdateCoordXForm();
  const TFloatPoint q = FBitmapToControlTransformation.TransformPoint(P);
  return TFloatPoint{float(double(q.X) * FScale + FCachedXForm.ShiftX), float(double(q.Y) * FScale + FCachedXForm.ShiftY)};
}

TRect TTesselCustomImageRotatingViewer::TurnedBounds(const TFloatRect& R) {
  const TFloatPoint corners[] = {DocumentToView({R.Left, R.Top}), DocumentToView({R.Right, R.Top}),
                                 DocumentToView({R.Left, R.Bottom}), DocumentToView({R.Right, R.Bottom})};
  // Floor on the minimum and ceiling on the maximum keep every partly covered view pixel: x
  // corners from 10.2 to 40.7 give 10 to 41.
  float minX = corners[0].X, maxX = corners[0].X, minY = corners[0].Y, maxY = corners[0].Y;
  for (const TFloatPoint& c : corners) {
    minX = std::min(minX, c.X), maxX = std::max(maxX, c.X);
    minY = std::min(minY, c.Y), maxY = std::max(maxY, c.Y);
  }
  return TRect{int32_t(std::floor(minX)), int32_t(std::floor(minY)), int32_t(std::ceil(maxX)), int32_t(std::ceil(maxY))};
}

void TTesselCustomImageRotatingViewer::ImageToViewport(TRect& R) {
  if (FAngle == 0) return TTesselCustomImageViewer::ImageToViewport(R);
  // The bounding box of the turned rectangle, grown outward as the unturned one is.
  R = TurnedBounds(TFloatRect{float(R.Left), float(R.Top), float(R.Right), float(R.Bottom)});
}

TRect TTesselCustomImageRotatingViewer::ViewAreaOf(const TRect& ImageRect) {
  // The base class handles an unturned view and every case with nothing to measure.
  if (FAngle == 0 || !HasValidDocument() || !FProjection || ImageRect.IsEmpty())
    return TTesselCustomImageViewer::ViewAreaOf(ImageRect);
  TRect r = ImageRect;
  ImageToViewport(r);
  // The level pixels that hold ImageRect's pixels cover this part of the document as
  // the view stretches the level over it; a view pixel shows what lies under its centre.
  TSize size;
  const int32_t level = FProjection->ServedLevel(FScale, size);
  const TRect stale = PyramidLevelRect(ImageRect.Left, ImageRect.Top, ImageRect.Width(), ImageRect.Height(), level);
  // Maps level pixels back to document pixels: a 4000-wide document over a 1000-wide level gives
  // sx = 4, so level column 25 starts at document x 100. A changed document pixel changes its
  // whole level pixel, so the stale area can exceed ImageRect's own turned bounds; hence the
  // union.
  const double sx = double(FDocument->Width()) / size.Width, sy = double(FDocument->Height()) / size.Height;
  const TRect turned = TurnedBounds(TFloatRect{float(stale.Left * sx), float(stale.Top * sy), float(stale.Right * sx),
                                               float(stale.Bottom * sy)});
  // One pixel more on every side for the rounding of the two ways through the matrix.
  return UnionRect(r, TRect{turned.Left - 1, turned.Top - 1, turned.Right + 1, turned.Bottom + 1});
}

// Calls TTesselCustomImage's version directly at every angle, passing over
// TTesselCustomImageViewer's.
void TTesselCustomImageRotatingViewer::ViewportToImage(TRect& R) { TTesselCustomImage::ViewportToImage(R); }

TPoint TTesselCustomImageRotatingViewer::RotateViewportPoint(const TPoint& P) {
  if (FAngle == 0 || !FDocument) return P;
  const TPoint c =
      TTesselCustomImage::BitmapToControl(TPoint{FDocument->Width() / 2, FDocument->Height() / 2}, TRectRounding::Inside);
  // The centre is recomputed on each call, since scrolling and zooming move it; the rotations are
  // rebuilt only when it changes.
  if (c != FViewportPointLastCenter) BuildViewportRotation(c);
  return Apply(FViewportPointTransformation, P);
}

TPoint TTesselCustomImageRotatingViewer::ControlToViewport(const TPoint& APoint) {
  if (FAngle == 0 || !FDocument) return APoint;
  const TPoint c =
      TTesselCustomImage::BitmapToControl(TPoint{FDocument->Width() / 2, FDocument->Height() / 2}, TRectRounding::Inside);
  if (c != FControlToViewportLastCenter) BuildViewportRotation(c);
  return Apply(FControlToViewportTransformation, APoint);
}

TPoint TTesselCustomImageRotatingViewer::RotateBitmapPoint(const TPoint& P) {
  if (FAngle == 0) return P;
  return Apply(FBitmapToControlTransformation, P);
}

TSize TTesselCustomImageRotatingViewer::GetViewportExpansion() {
  const TSize e = TTesselCustomImageViewer::GetViewportExpansion();
  // The oversize can be negative on one axis, so the expansion may shrink there.
  return TSize{e.Width + FRotationOversize.X, e.Height + FRotationOversize.Y};
}

void TTesselCustomImageRotatingViewer::UpdateRotationOversize() {
  FUpdateOverSizeTransformation.Clear();
  FRotationOversize = TPoint{};
  // The oversize is zeroed first, so an unturned or half-turned view, whose bounding box matches
  // the document, adds no room. An invalid document also leaves zero.
  if (!HasValidDocument() || FAngle == 0 || FAngle == 180 || FAngle == -180) return;
  const float w = float(FDocument->Width()), h = float(FDocument->Height());
  FUpdateOverSizeTransformation.SetSrcRect(TFloatRect{0, 0, w, h});
  FUpdateOverSizeTransformation.Rotate(w / 2, h / 2, float(-FAngle));
  FUpdateOverSizeTransformation.Scale(FScale, FScale);
  // Gives the extra room per side: a 1000 x 1000 document at 45 degrees and scale 1 has bounds
  // about 1414 wide, so about 207 on each side. At 90 degrees, a 1000 x 600 document gives -200
  // across and 200 down.
  const TRect b = FUpdateOverSizeTransformation.GetTransformedBounds();
  FRotationOversize = TPoint{(b.Width() - RoundValue(double(w) * FScale)) / 2,
                             (b.Height() - RoundValue(double(h) * FScale)) / 2};
}

void TTesselCustomImageRotatingViewer::UpdateScrollRange() {
  if (!FScrollBars) return;
  // The relative scroll position survives rotations and zooms; a bar without range
  // counts as being at its start.
  auto relative = [](QScrollBar* Bar) { return Bar->maximum() != 0 ? 100.0f / Bar->maximum() * Bar->value() : 0.0f; };
  // Read before the oversize and base range change the maxima: value 50 of 200 is 25 percent,
  // restored as 100 when the maximum becomes 400.
  const float ph = relative(FScrollBars->HScroll()), pv = relative(FScrollBars->VScroll());
  UpdateRotationOversize();
  TTesselCustomImageViewer::UpdateScrollRange();
  ScrollUpdate([&] {
    FScrollBars->HScroll()->setValue(int32_t(std::lrint(FScrollBars->HScroll()->maximum() / 100.0f * ph)));
    FScrollBars->VScroll()->setValue(int32_t(std::lrint(FScrollBars->VScroll()->maximum() / 100.0f * pv)));
  });
}

void TTesselCustomImageRotatingViewer::Resize() {
  // The viewport turns depend on the widget size and on where the document centre sits on screen,
  // so they are rebuilt before the base resize runs.
  UpdateTransformations();
  TTesselCustomImageViewer::Resize();
}

void TTesselCustomImageRotatingViewer::PaintBuffer(const TRect& ClipRect) {
  if (FAngle == 0) return TTesselCustomImageViewer::PaintBuffer(ClipRect);
  // Without a buffer nothing is painted and the paint handler is not called.
  if (!FBuffer) return;
  PaintBackground(ClipRect);
  UpdateCoordXForm();
  const TTesselParallelMode mode = PaintParallelMode(ClipRect);
  WithProjectionLevel(ClipRect, [&](TTesselBitmap& Level, bool Premultiplied) {
    // The level stretched over the document, turned about the document's centre,
    // scaled and placed as DocumentToView maps points; each view pixel shows the level
    // pixel under its centre, so points, overlays and repaint areas meet the picture.
    const float w = float(FDocument->Width()), h = float(FDocument->Height());
    FViewportTransformation.Clear();
    FViewportTransformation.SetSrcRect(TFloatRect{0, 0, float(Level.Width()), float(Level.Height())});
    // The chain stretches the level over the document (a 500-wide level under a 2000-wide document
    // scales by 4), turns it about the document centre, scales by FScale, then shifts. This
    // matches DocumentToView.
    FViewportTransformation.Scale(w / float(Level.Width()), h / float(Level.Height()));
    FViewportTransformation.Rotate(w / 2, h / 2, float(-FAngle));
    FViewportTransformation.Scale(FScale, FScale);
    FViewportTransformation.Translate(float(FCachedXForm.ShiftX), float(FCachedXForm.ShiftY));
    FViewportTransformation.SetSampleCentres(true);
    FViewportTransformation.PrepareTransform();
    FTransformationImageOffsets = TPoint{FCachedXForm.ShiftX, FCachedXForm.ShiftY};
    FTransformationPixelCombineEvent =
        CompositePixelProcs(Level.ColorFormat(), TTesselColorFormat::RGBA8,
                            Premultiplied ? TTesselBlendMode::BlendPreMult : TTesselBlendMode::Blend);
    TTesselTransformFilledParams params;
    params.Transformation = &FViewportTransformation;
    params.ClippingRect = ClipRect;
    // The fill colours are copied as raw four-byte pixels.
    std::memcpy(&params.ClearColor, &FBackgroundColor, 4);
    const uint32_t ox = uint32_t(FTransformationImageOffsets.X), oy = uint32_t(FTransformationImageOffsets.Y);
    const uint32_t shift = uint32_t(FSquaresCheckSize);
    uint32_t squares[2];
    std::memcpy(&squares[0], &FSquaresForegroundColor, 4);
    std::memcpy(&squares[1], &FSquaresBackgroundColor, 4);
    const TPixelCombineEvent combine = FTransformationPixelCombineEvent;
    params.FillCallBack = [=](int32_t X, int32_t Y, const void* F, void* B, uint32_t M) {
      // Draws checkerboard squares 2^shift pixels wide, counted from the image offset so the
      // pattern moves with the picture. With shift 3 and X 10 pixels past the offset, (10 >> 3) &
      // 1 is 1; equal parities take squares[0]. The level pixel is then composited over the square
      // with coverage M.
      const uint32_t a = ((uint32_t(X) - ox) >> shift) & 1, b = ((uint32_t(Y) - oy) >> shift) & 1;
      std::memcpy(B, &squares[a != b], 4);
      combine(F, B, uint16_t(M), nullptr);
    };
    TransformFilledTiled(*FBuffer, Level, params, mode);
  });
  if (FOnPaintBuffer) FOnPaintBuffer(this);
}

}  // namespace velvorin
