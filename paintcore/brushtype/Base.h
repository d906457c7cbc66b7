#pragma once
// The base of every concrete brush type: finds the engine components once a stroke is
// set up and prepares each dab through the expressions, the jitter and the colours.
#include "paintcore/BrushType.h"

namespace velvorin {

class TPaintCoreRenderer;
class TPaintCoreBufferTransformation;
class TPaintCoreBufferSubsample;
class TPaintCoreMirror;
class TPaintCoreExpression;
class TPaintCoreJitter;
class TPaintCoreColors;
class TPaintCoreImpasto;

// One mirror pass of a dab: moves the current point for pass Axis, and on every path
// out of the scope puts it back and frees the dab mask handed to it (if any).
class TPaintCoreMirrorPass {
 public:
  TPaintCoreMirrorPass(TPaintCoreMirror* Mirror, int Axis, TPaintCorePaintPoint& Point,
                       TPaintCoreBuffer* OwnedMask = nullptr);
  ~TPaintCoreMirrorPass();
  TPaintCoreMirrorPass(const TPaintCoreMirrorPass&) = delete;
  TPaintCoreMirrorPass& operator=(const TPaintCoreMirrorPass&) = delete;

 private:
  TPaintCoreMirror* FMirror;
  TPaintCorePaintPoint& FPoint;
  TPaintCoreBuffer* FOwnedMask;
};

class TPaintCoreBrushTypeBase : public TPaintCoreBrushType {
 public:
  using TPaintCoreBrushType::TPaintCoreBrushType;
  void PaintReady() override;
  bool PreparePoint() override;

 protected:
  TPaintCoreRenderer* FRenderer = nullptr;
  TPaintCoreBufferTransformation* FBufferTransformation = nullptr;
  TPaintCoreBufferSubsample* FBufferSubsample = nullptr;
  TPaintCoreMirror* FMirror = nullptr;
  TPaintCoreExpression* FExpression = nullptr;
  TPaintCoreJitter* FJitter = nullptr;
  TPaintCoreColors* FColors = nullptr;
  TPaintCoreImpasto* FImpasto = nullptr;
};

}  // namespace velvorin
