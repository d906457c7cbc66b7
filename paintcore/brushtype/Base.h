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
