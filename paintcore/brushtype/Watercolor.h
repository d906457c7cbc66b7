#pragma once
// The watercolour wash: every dab is a fresh stack of random layer polygons laid over
// each other at small opacities (dense in the common core, faint at the ragged rims),
// merged through the stroke's brush method like a round dab. The layers are rasterised
// on the engine pool.
#include "paintcore/WatercolorPolygons.h"
#include "paintcore/brushtype/Stroke.h"

namespace velvorin {

class TPaintCoreBrushTypeWatercolor : public TPaintCoreBrushTypeStroke {
 public:
  using TPaintCoreBrushTypeStroke::TPaintCoreBrushTypeStroke;
  TPaintCoreType GetID() const override { return PaintCoreTypeID::Watercolor; }
  TPaintCoreFeatures GetFeatures() const override;
  void RenderPoint() override;
  std::unique_ptr<TPaintCoreBrushData> BuildBrushData(const TPaintCorePaintSettings& Settings, bool Preview) override;
  // A new dab mask from the current brush values; the caller frees it.
  TPaintCoreBuffer BuildWatercolorMask(const TPaintCorePolygon& BasePolygon) const;

 private:
  // Whether a mask of Size placed at the current point reaches the layer at all.
  bool ReachesLayer(const TSize& Size) const;
};

}  // namespace velvorin
