#pragma once
// The selection transform's overlay: the selection outline (the image control's
// marching ants) drawn through the transform values, with the frame and its handles.
// While it exists the control does not animate the outline itself; freeing it gives
// the outline back. The document's pixels never change, so it only repaints. Main
// thread.
#include "tools/transform/Frame.h"
#include "tools/transform/SelectionApply.h"

namespace velvorin {

class TTesselMarchingAnts;

class TSelectionTransformToolOverlay : public TTransformFrameOverlay {
 public:
  explicit TSelectionTransformToolOverlay(TTesselOverlayCollection* Collection);
  ~TSelectionTransformToolOverlay() override;
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TSelectionTransformToolOverlay>; }

  TSelectionTransformToolSelection* Selection() const { return FSelection; }
  // Resets the values from the mask: pivot at its middle, position at its place.
  void SetSelection(TSelectionTransformToolSelection* Value);
  // The transform in view units the marching ants draw through.
  TTesselAffineReverseTransformation& SelectionTransformation() { return FSelectionTransformation; }
  // Rebuilds both transformations and the values' transformed bounds.
  void UpdateTransformations();

  TTransformValues GetValues() const override;
  void SetValues(const TTransformValues& Values) override;
  bool HasItem() const override { return FSelection != nullptr; }
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

  // Area (view pixels) grown by 2 x HandleSize, repainted.
  void Repaint(const TRect& Area);
  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override;

 private:
  void ResetValues();

  TSelectionTransformToolSelection* FSelection = nullptr;
  TTesselMarchingAnts* FChildMarchingAnts = nullptr;
  TTesselAffineReverseTransformation FOverlayTransformation;
  TTesselAffineReverseTransformation FSelectionTransformation;
  bool FSavedMarchingAntsFlag = true;
};

}  // namespace velvorin
