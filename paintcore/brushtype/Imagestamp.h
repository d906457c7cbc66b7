#pragma once
// The image-stamp brush: stamps pictures cut from an image stamp along the stroke, in
// their own colours and alpha, pulled toward the brush colour as the grain falls below
// 100 %. The segments are scaled to the brush size once and kept across strokes while
// the size and the stamp stay the same. No brush method takes part.
#include <cstdint>
#include <vector>

#include "paintcore/BuildCache.h"
#include "paintcore/MergeKernels.h"
#include "paintcore/Renderer.h"
#include "paintcore/brushtype/Stroke.h"

namespace velvorin {

class TPaintCoreBrushTypeImagestamp : public TPaintCoreBrushTypeStroke {
 public:
  explicit TPaintCoreBrushTypeImagestamp(TPaintCoreRegistry* Registry);
  ~TPaintCoreBrushTypeImagestamp() override;

  TPaintCoreType GetID() const override { return PaintCoreTypeID::Imagestamp; }
  TPaintCoreFeatures GetFeatures() const override;
  void RenderPoint() override;
  void PaintStart(TPaintCorePaintData* PaintData, const TPaintCorePaintInput& StartPoint) override;
  std::unique_ptr<TPaintCoreBrushData> BuildBrushData(const TPaintCorePaintSettings& Settings, bool Preview) override;

  // Expects the painting lock held: rebuilds the scaled stamps unless the cache matches.
  void BuildStamps(TPaintCorePaintData* PaintData);
  void ClearStamps();
  // The pixel paint procedure: the stamp's colours merged into the layer.
  void PaintStamp(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);

  const std::vector<TPaintCoreBuffer>& Stamps() const { return FStamps; }
  // How often the stamps were scaled (once per change of size or stamp).
  int BuildCount() const { return FBuildCount; }
  // The most memory the scaled stamps may take together, and how many of Usable
  // segments fit it at Size.
  static constexpr int64_t StampMemoryBudget = int64_t(128) << 20;
  static int32_t ScaledStampCount(int32_t Usable, uint16_t Size);

 private:
  template <TPaintCoreMaskValueKind Kind>
  void PaintStampRows(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);

  TPaintCoreBrushTypeImagestampBuildCache FBuildCache;
  TPaintCoreBrushMaskValue FBrushMaskValue;
  std::vector<TPaintCoreBuffer> FStamps;
  int FBuildCount = 0;
};

}  // namespace velvorin
