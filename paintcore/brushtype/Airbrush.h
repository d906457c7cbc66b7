#pragma once
// The spray guns: one dab per pen sample (no spacing), each a fresh random pattern of
// droplets (Airbrush) or single pixels (PixelAirbrush) inside the brush circle,
// painted in the brush colour with the stroke's merge kernels; no brush method.
#include "paintcore/AirbrushMask.h"
#include "paintcore/MergeKernels.h"
#include "paintcore/Renderer.h"
#include "paintcore/brushtype/Base.h"

namespace velvorin {

// What both spray guns share; they differ in the pattern and the sub-pixel shift.
class TPaintCoreBrushTypeSpray : public TPaintCoreBrushTypeBase {
 public:
  explicit TPaintCoreBrushTypeSpray(TPaintCoreRegistry* Registry)
      : TPaintCoreBrushTypeBase(Registry), FBrushMaskValue(TPaintCoreBrushMaskValue::Create()) {}

  TPaintCoreFeatures GetFeatures() const override;
  void RenderPoint() override;
  void PaintStart(TPaintCorePaintData* PaintData, const TPaintCorePaintInput& StartPoint) override;
  void PaintStop() override;
  std::unique_ptr<TPaintCoreBrushData> BuildBrushData(const TPaintCorePaintSettings& Settings, bool Preview) override;
  // The pixel paint procedure: the brush colour by the sprayed coverage.
  void PaintSpray(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);

  TPaintCoreAirbrushMask& AirbrushMask() { return FAirbrushMask; }

 protected:
  virtual TPaintCoreBuffer BuildSprayMask() = 0;
  virtual bool ShiftsSubpixel() const = 0;

  TPaintCoreBrushMaskValue FBrushMaskValue;
  TPaintCoreAirbrushMask FAirbrushMask;
};

class TPaintCoreBrushTypeAirbrush : public TPaintCoreBrushTypeSpray {
 public:
  using TPaintCoreBrushTypeSpray::TPaintCoreBrushTypeSpray;
  TPaintCoreType GetID() const override { return PaintCoreTypeID::Airbrush; }
  TPaintCoreFeatures GetFeatures() const override;

 protected:
  TPaintCoreBuffer BuildSprayMask() override { return FAirbrushMask.BuildSoft(*FPaintData); }
  bool ShiftsSubpixel() const override { return true; }
};

}  // namespace velvorin
