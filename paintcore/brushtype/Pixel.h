#pragma once
// The pixel-art brush: hard square dabs on whole pixels. Each pixel's target is the
// brush colour mixed at the brush opacity into the pixel as it was before the stroke,
// so crossing the same place again within a stroke never builds up beyond one pass.
// No brush method takes part.
#include "paintcore/MergeKernels.h"
#include "paintcore/Renderer.h"
#include "paintcore/brushtype/Stroke.h"

namespace velvorin {

class TPaintCoreUndo;

class TPaintCoreBrushTypePixel : public TPaintCoreBrushTypeStroke {
 public:
  explicit TPaintCoreBrushTypePixel(TPaintCoreRegistry* Registry)
      : TPaintCoreBrushTypeStroke(Registry), FBrushMaskValue(TPaintCoreBrushMaskValue::Create()) {}

  TPaintCoreType GetID() const override { return PaintCoreTypeID::Pixel; }
  TPaintCoreFeatures GetFeatures() const override;
  void RenderPoint() override;
  void PaintStart(TPaintCorePaintData* PaintData, const TPaintCorePaintInput& StartPoint) override;
  void PaintReady() override;
  std::unique_ptr<TPaintCoreBrushData> BuildBrushData(const TPaintCorePaintSettings& Settings, bool Preview) override;
  // The pixel paint procedure.
  void PaintPixels(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);

  uint16_t MaxOpacity() const { return FMaxOpacity; }

 private:
  uint16_t FMaxOpacity = 0;
  TPaintCoreBrushMaskValue FBrushMaskValue;
  TPaintCoreUndo* FUndo = nullptr;
};

}  // namespace velvorin
