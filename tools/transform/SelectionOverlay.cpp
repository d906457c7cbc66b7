/*
 * Shows the preview of a selection transform. The overlay takes over the image's marching ants: it
 * turns off their own drawing and points them at a transformation in view units, then restores
 * both when it is destroyed. UpdateTransformations rebuilds the frame transformation and the ants'
 * transformation from the shared selection values. It also writes the transformed bounds back into
 * that shared record. Paint reruns it before drawing the ants and the frame.
 */
#include "tools/transform/SelectionOverlay.h"

#include <algorithm>

#include "tessel/Document.h"
#include "tessel/Selection.h"
#include "tessel/display/Image.h"
#include "tessel/display/MarchingAnts.h"
#include "tools/Overlay.h"

namespace velvorin {

namespace {

TTesselSelection* EngineSelection(TTesselCustomImage* Image) {
  return Image && Image->Document() ? Image->Document()->Selection() : nullptr;
}

}  // namespace

TSelectionTransformToolOverlay::TSelectionTransformToolOverlay(TTesselOverlayCollection* Collection)
    : TTransformFrameOverlay(Collection) {
  TTesselCustomImage* image = Image();
  FChildMarchingAnts = image ? image->MarchingAnts() : nullptr;
  // Without marching ants, FSize and the ants' state are left untouched, and the destructor skips
  // its restore for the same reason.
  if (!FChildMarchingAnts) return;
  TTesselSelection* selection = EngineSelection(image);
  TTesselBitmap* mask = selection ? selection->Mask() : nullptr;
  if (mask && !mask->Empty()) FSize = TSize{mask->Width(), mask->Height()};
  UpdateTransformations();
  FSavedMarchingAntsFlag = FChildMarchingAnts->MarchingAntsEnabled();
  FChildMarchingAnts->SetMarchingAntsEnabled(false);
  FChildMarchingAnts->SetTransformation(&FSelectionTransformation);
}

TSelectionTransformToolOverlay::~TSelectionTransformToolOverlay() {
  if (!FChildMarchingAnts) return;
  FChildMarchingAnts->SetTransformation(nullptr);
  FChildMarchingAnts->SetMarchingAntsEnabled(FSavedMarchingAntsFlag);
}

void TSelectionTransformToolOverlay::SetSelection(TSelectionTransformToolSelection* Value) {
  FSelection = Value;
  ResetValues();
  UpdateTransformations();
}

void TSelectionTransformToolOverlay::ResetValues() {
  if (!FSelection) return;
  FSelection->Reset();
  TTesselSelection* selection = FChildMarchingAnts ? EngineSelection(Image()) : nullptr;
  if (selection) {
    // The pivot is the mask's centre in mask pixels; a 100x60 mask gives (50,30). The position is
    // the selection's current top-left, so an untouched transform maps the mask onto itself.
    FSelection->Values.PivotPoint = TFloatPoint{float(FSize.Width) / 2, float(FSize.Height) / 2};
    FSelection->Values.Position = selection->Location().TopLeft();
  } else {
    FSelection->Values.PivotPoint = TFloatPoint{0.5f, 0.5f};
  }
}

void TSelectionTransformToolOverlay::UpdateTransformations() {
  FOverlayTransformation.Clear();
  FSelectionTransformation.Clear();
  if (!FSelection) return;
  const TTransformValues& v = FSelection->Values;
  BuildTransformFrame(FOverlayTransformation, v);
  // The source rect covers the last pixel index, so a 100x60 mask maps from (0,0) to (99,59).
  FOverlayTransformation.SetSrcRect(TFloatRect{0, 0, float(FSize.Width - 1), float(FSize.Height - 1)});
  // The marching ants work in view units, relative to the document's origin.
  const float z = GetImageViewerScale();
  TTransformValues view = v;
  // At zoom 2, a 100x60 mask gets the view pivot (100,60), and a position of (10,20) becomes
  // (20,40).
  view.PivotPoint = TFloatPoint{float(FSize.Width) * 0.5f * z, float(FSize.Height) * 0.5f * z};
  BuildTransformValues(FSelectionTransformation, view, TFloatPoint{v.Position.X * z, v.Position.Y * z});
  FSelectionTransformation.PrepareTransform();
  // These bounds are the ones the apply checks and resamples into.
  FSelection->TransformedBounds = FOverlayTransformation.GetTransformedBounds();
}

TTransformValues TSelectionTransformToolOverlay::GetValues() const {
  return FSelection ? FSelection->Values : TTransformValues{};
}

void TSelectionTransformToolOverlay::SetValues(const TTransformValues& Values) {
  if (!FSelection) return;
  FSelection->Values = Values;
  UpdateTransformations();
}

void TSelectionTransformToolOverlay::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (!FIsDragging) {
    TTransformFrameOverlay::MouseMove(Shift, X, Y);
    return;
  }
  // While dragging, the repaint covers the union of the frame before and after the move, so the
  // old frame is erased.
  const TRect before = TransformRect();
  TTransformFrameOverlay::MouseMove(Shift, X, Y);
  Repaint(UnionToolRect(before, TransformRect()));
}

void TSelectionTransformToolOverlay::Repaint(const TRect& Area) {
  // The area is grown by twice the handle size so that handles drawn past the frame's edge are
  // repainted as well.
  RepaintViewport(InflateToolRect(Area, 2 * FHandleSize));
}

void TSelectionTransformToolOverlay::Paint(TTesselCustomImage* Image, const TRect& ClipRect) {
  if (!FSelection || !Visible() || !Image) return;
  const TRect bitmap = Image->GetBitmapRect();
  // The ants are drawn only where the image's bitmap rect and the clip rect overlap.
  const TRect area{std::max(bitmap.Left, ClipRect.Left), std::max(bitmap.Top, ClipRect.Top),
                   std::min(bitmap.Right, ClipRect.Right), std::min(bitmap.Bottom, ClipRect.Bottom)};
  UpdateTransformations();
  const TRect frame = TransformRect();
  // Painting is skipped when the frame misses the clip rect. The strict comparison treats frames
  // that only touch the clip edge as overlapping.
  if (std::max(frame.Left, ClipRect.Left) > std::min(frame.Right, ClipRect.Right) ||
      std::max(frame.Top, ClipRect.Top) > std::min(frame.Bottom, ClipRect.Bottom))
    return;
  if (FChildMarchingAnts && !area.IsEmpty()) FChildMarchingAnts->DrawMarchingAnts(area);
  PaintFrame(FOverlayTransformation, ClipRect);
}

}  // namespace velvorin
