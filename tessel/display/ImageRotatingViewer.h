#pragma once
// A viewer that also rotates the view in whole degrees about the document centre:
// it renders the rotated document, converts points through the rotation and turns
// overlay points with it.
#include "tessel/Composite.h"
#include "tessel/Transformation.h"
#include "tessel/display/ImageViewer.h"

namespace velvorin {

class TTesselCustomImageRotatingViewer : public TTesselCustomImageViewer {
  Q_OBJECT
 public:
  explicit TTesselCustomImageRotatingViewer(QWidget* Parent = nullptr);

  int32_t Angle() const { return FAngle; }
  // Stored modulo 360 with the sign kept; no repaint.
  void SetAngle(int32_t Value);
  void SetOnAngleChange(TTesselImageNotifyEvent Handler) { FOnAngleChange = std::move(Handler); }

  TPoint BitmapToControl(const TPoint& APoint, TRectRounding Rounding) override;
  TPoint ControlToBitmap(const TPoint& APoint, TRectRounding Rounding) override;
  void ImageToViewport(TRect& R) override;
  void ViewportToImage(TRect& R) override;
  TRect ViewAreaOf(const TRect& ImageRect) override;
  // A document point (continuous coordinates) in the turned view.
  TFloatPoint DocumentToView(const TFloatPoint& P);
  TSize GetViewportExpansion() override;
  bool IsRotated() const override { return FAngle != 0; }
  // An unrotated view point into the rotated view, and back.
  TPoint RotateViewportPoint(const TPoint& P) override;
  TPoint ControlToViewport(const TPoint& APoint);
  // The document rotation of a document point.
  TPoint RotateBitmapPoint(const TPoint& P);
  const TPoint& RotationOversize() const { return FRotationOversize; }

 protected:
  virtual void DoAngleChange();
  void PaintBuffer(const TRect& ClipRect) override;
  void UpdateScrollRange() override;
  void Resize() override;

 private:
  void UpdateTransformations();
  // The view pixels whose rectangle holds the turned document rectangle R.
  TRect TurnedBounds(const TFloatRect& R);
  void UpdateRotationOversize();
  void BuildViewportRotation(const TPoint& Centre);

  int32_t FAngle = 0;
  TTesselAffineTransformation FViewportTransformation;
  TTesselAffineTransformation FBitmapToControlTransformation;
  TTesselAffineTransformation FControlToBitmapTransformation;
  TTesselAffineTransformation FUpdateOverSizeTransformation;
  TTesselAffineTransformation FViewportPointTransformation;
  TTesselAffineTransformation FControlToViewportTransformation;
  TPoint FViewportPointLastCenter;
  TPoint FControlToViewportLastCenter;
  TPoint FRotationOversize;
  TPixelCombineEvent FTransformationPixelCombineEvent = nullptr;
  TPoint FTransformationImageOffsets;
  TTesselImageNotifyEvent FOnAngleChange;
};

class TTesselImageRotatingViewer : public TTesselCustomImageRotatingViewer {
  Q_OBJECT
 public:
  using TTesselCustomImageRotatingViewer::TTesselCustomImageRotatingViewer;
};

}  // namespace velvorin
