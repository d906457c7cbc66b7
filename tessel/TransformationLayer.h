#pragma once
// A positioned layer that can be drawn through an affine transformation built from
// its pivot point, scaling, skew, rotation angle and position. The transformation
// is in force only while ApplyTransformation is on; until then the setters just
// store their values.
#include <memory>

#include "tessel/Bitmap.h"
#include "tessel/Layers.h"
#include "tessel/Transformation.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselTransformationLayer : public TTesselPositionedLayer {
 public:
  explicit TTesselTransformationLayer(TTesselLayerCollection* LayerCollection);
  ~TTesselTransformationLayer() override;

  TTesselLayerClass ClassType() const override { return &LayerClass<TTesselTransformationLayer>; }

  TTesselAffineReverseTransformation* Transformation() const { return FTransformation.get(); }
  bool ApplyTransformation() const { return FApplyTransformation; }
  virtual void SetApplyTransformation(bool Value);
  float Angle() const { return FAngle; }
  virtual void SetAngle(float Value);
  const TFloatPoint& PivotPoint() const { return FPivotPoint; }
  virtual void SetPivotPoint(const TFloatPoint& Value);
  const TFloatPoint& Position() const { return FPosition; }
  virtual void SetPosition(const TFloatPoint& Value);
  const TFloatPoint& Scaling() const { return FScaling; }
  virtual void SetScaling(const TFloatPoint& Value);
  const TFloatPoint& Skew() const { return FSkew; }
  virtual void SetSkew(const TFloatPoint& Value);
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Handler) { FOnChange = std::move(Handler); }

  // Normalises and stores the rectangle, moves Position to its top-left, Changed.
  void SetLocation(const TFloatRect& Value) override;
  void Assign(const TTesselPersistent* Source) override;

  // Rebuilds the matrix and prepares it while the transformation is applied.
  void PrepareTransformation();
  virtual void BuildTransformation();
  virtual void DoChange();
  virtual TSize GetNativeSize() const { return TSize{1, 1}; }
  virtual void ResetTransformation();

 protected:
  // For derived layers, which run their own reset at the end of their constructor
  // (a base constructor cannot reach the derived reset).
  struct TDeferredReset {};
  TTesselTransformationLayer(TTesselLayerCollection* LayerCollection, TDeferredReset);

  // The setters' tail while the transformation is applied.
  void TransformationChanged();
  // Stores the reset values without any notification.
  void StoreResetValues();

  std::unique_ptr<TTesselAffineReverseTransformation> FTransformation;
  bool FApplyTransformation = false;
  TNotifyEvent FOnChange;
  float FAngle = 0;
  TFloatPoint FSkew{0, 0};
  TFloatPoint FPosition{0, 0};
  TFloatPoint FScaling{1, 1};
  TFloatPoint FPivotPoint{0, 0};
};

}  // namespace velvorin
