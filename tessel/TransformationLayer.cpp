/*
 * Builds and keeps the layer's transformation from its pivot point, scaling, skew, angle and
 * position. Each setter stores its value and, only while the transformation is applied, rebuilds
 * and prepares the matrix and then notifies through Changed and DoChange. Reset and Assign set
 * several values at once and prepare only once. Turning the transformation on prepares it without
 * notifying.
 */
#include "tessel/TransformationLayer.h"

#include <algorithm>

#include "tessel/ItemList.h"

namespace velvorin {

TTesselTransformationLayer::TTesselTransformationLayer(TTesselLayerCollection* LayerCollection)
    : TTesselTransformationLayer(LayerCollection, TDeferredReset{}) {
  // Qualified, so this class's reset runs here even when a derived class overrides it.
  TTesselTransformationLayer::ResetTransformation();
}

TTesselTransformationLayer::TTesselTransformationLayer(TTesselLayerCollection* LayerCollection, TDeferredReset)
    : TTesselPositionedLayer(LayerCollection), FTransformation(std::make_unique<TTesselAffineReverseTransformation>()) {}

TTesselTransformationLayer::~TTesselTransformationLayer() = default;

// With the transformation off, Clear alone leaves it in place. Otherwise the pivot moves to the
// origin for scale, skew and rotation, and then goes to Position + PivotPoint. With pivot (5, 5)
// and position (100, 0), the pivot lands at (105, 5).
void TTesselTransformationLayer::BuildTransformation() {
  TTesselAffineReverseTransformation& t = *FTransformation;
  t.Clear();
  if (!FApplyTransformation) return;
  t.Translate(-FPivotPoint.X, -FPivotPoint.Y);
  t.Scale(FScaling.X, FScaling.Y);
  t.Skew(FSkew.X, FSkew.Y);
  t.Rotate(0, 0, FAngle);
  // The sum is taken in double and rounded to float only once.
  t.Translate(float(double(FPosition.X) + FPivotPoint.X), float(double(FPosition.Y) + FPivotPoint.Y));
}

void TTesselTransformationLayer::PrepareTransformation() {
  BuildTransformation();
  // Prepares only while the transformation is applied and not yet valid.
  if (FApplyTransformation && !FTransformation->TransformValid()) FTransformation->PrepareTransform();
}

void TTesselTransformationLayer::TransformationChanged() {
  // While off, the setters only store their values.
  if (!FApplyTransformation) return;
  PrepareTransformation();
  Changed();
  DoChange();
}

void TTesselTransformationLayer::SetAngle(float Value) {
  FAngle = Value;
  TransformationChanged();
}

void TTesselTransformationLayer::SetPivotPoint(const TFloatPoint& Value) {
  FPivotPoint = Value;
  TransformationChanged();
}

void TTesselTransformationLayer::SetPosition(const TFloatPoint& Value) {
  FPosition = Value;
  TransformationChanged();
}

void TTesselTransformationLayer::SetScaling(const TFloatPoint& Value) {
  FScaling = Value;
  TransformationChanged();
}

void TTesselTransformationLayer::SetSkew(const TFloatPoint& Value) {
  FSkew = Value;
  TransformationChanged();
}

void TTesselTransformationLayer::SetApplyTransformation(bool Value) {
  if (Value == FApplyTransformation) return;
  FApplyTransformation = Value;
  // Turning it off leaves the built matrix alone, and neither direction notifies.
  if (Value) PrepareTransformation();
}

void TTesselTransformationLayer::DoChange() {
  if (FOnChange) FOnChange(this);
}

void TTesselTransformationLayer::SetLocation(const TFloatRect& Value) {
  TFloatRect r;
  // Normalises swapped edges: Left 10 and Right 2 become 2 and 10.
  r.Left = std::min(Value.Left, Value.Right);
  r.Top = std::min(Value.Top, Value.Bottom);
  r.Right = std::max(Value.Right, Value.Left);
  r.Bottom = std::max(Value.Bottom, Value.Top);
  // The base setter stores the normalised rectangle and notifies once.
  FPosition = r.TopLeft();
  TTesselPositionedLayer::SetLocation(r);
}

void TTesselTransformationLayer::StoreResetValues() {
  // Position and ApplyTransformation are left as they are.
  FPivotPoint = TFloatPoint{0, 0};
  FSkew = TFloatPoint{0, 0};
  FScaling = TFloatPoint{1, 1};
  FAngle = 0;
}

void TTesselTransformationLayer::ResetTransformation() {
  StoreResetValues();
  PrepareTransformation();
  // Notifies even while the transformation is not applied.
  Changed();
  DoChange();
}

void TTesselTransformationLayer::Assign(const TTesselPersistent* Source) {
  if (const auto* source = dynamic_cast<const TTesselTransformationLayer*>(Source)) {
    // Copies all values before preparing once; the base Assign runs for any source.
    InsideUpdate(*this, [&] {
      FApplyTransformation = source->FApplyTransformation;
      FAngle = source->FAngle;
      FSkew = source->FSkew;
      FPosition = source->FPosition;
      FScaling = source->FScaling;
      FPivotPoint = source->FPivotPoint;
      PrepareTransformation();
    });
  }
  TTesselPositionedLayer::Assign(Source);
}

}  // namespace velvorin
