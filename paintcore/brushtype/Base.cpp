/*
 * Holds the groundwork every brush type shares. A scoped mirror pass applies one axis to a paint
 * point and undoes it on exit. The engine components are looked up once. Each paint point is
 * prepared through expression, jitter and colours before it is drawn.
 */
#include "paintcore/brushtype/Base.h"

#include "paintcore/BufferTransformation.h"
#include "paintcore/Colors.h"
#include "paintcore/Impasto.h"
#include "paintcore/Jitter.h"
#include "paintcore/Mirror.h"
#include "paintcore/PaintData.h"
#include "paintcore/Registry.h"
#include "paintcore/Renderer.h"
#include "paintcore/expression/Expression.h"

namespace velvorin {

TPaintCoreMirrorPass::TPaintCoreMirrorPass(TPaintCoreMirror* Mirror, int Axis, TPaintCorePaintPoint& Point,
                                           TPaintCoreBuffer* OwnedMask)
    : FMirror(Mirror), FPoint(Point), FOwnedMask(OwnedMask) {
  // The axis is applied on construction, so the point is mirrored for the pass's whole scope.
  FMirror->Apply(static_cast<TPaintCorePaintSettingsRepaintAxis>(Axis), FPoint);
}

TPaintCoreMirrorPass::~TPaintCoreMirrorPass() {
  // The owned mask is released before the point is restored, on every way out of the scope.
  if (FOwnedMask) FreePaintCoreBuffer(*FOwnedMask);
  FMirror->Restore(FPoint);
}

void TPaintCoreBrushTypeBase::PaintReady() {
  TPaintCoreBrushType::PaintReady();
  // The engine's components stay for the type's life: looked up at the first stroke.
  if (FRenderer) return;
  FRenderer = FRegistry->Get<TPaintCoreRenderer>();
  FBufferTransformation = FRegistry->Get<TPaintCoreBufferTransformation>();
  FBufferSubsample = FRegistry->Get<TPaintCoreBufferSubsample>();
  FMirror = FRegistry->Get<TPaintCoreMirror>();
  FExpression = FRegistry->Get<TPaintCoreExpression>();
  FJitter = FRegistry->Get<TPaintCoreJitter>();
  FColors = FRegistry->Get<TPaintCoreColors>();
  FImpasto = FRegistry->Get<TPaintCoreImpasto>();
}

bool TPaintCoreBrushTypeBase::PreparePoint() {
  const bool inherited = TPaintCoreBrushType::PreparePoint();
  // Jitter and colour update see the point as the expressions changed it.
  FExpression->Apply(FCurrentPaintPoint);
  FJitter->Apply(FCurrentPaintPoint);
  FColors->Update(FCurrentPaintPoint);
  // The inherited call runs first, unconditionally; a zero size or opacity then rejects the point.
  return inherited && FPaintData->BrushSettings().Size_Size != 0 && FPaintData->Opacity() != 0;
}

}  // namespace velvorin
