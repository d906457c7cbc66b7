#pragma once
// "Coloring": colours the region around the dab centre that lines of a border colour
// enclose, as one colours a line drawing. Each dab flood-fills the pixels as they were
// before the stroke from the mask's centre, stopping at pixels close to the border
// colour; only the filled pixels take paint, mixed toward the stroke colour from their
// pre-stroke value.
#include <cstdint>

#include "paintcore/brushmethod/Base.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

class TPaintCoreBrushMethodColoring : public TPaintCoreBrushMethodBase {
 public:
  using TPaintCoreBrushMethodBase::TPaintCoreBrushMethodBase;
  TPaintCoreMethod GetID() const override { return PaintCoreMethodID::Coloring; }
  TPaintCoreFeatures GetFeatures(TPaintCoreFeatures Default, TPaintCoreCategory Category) const override;
  void PaintStart(TPaintCorePaintData* PaintData) override;

  uint16_t MaxOpacity() const { return FMaxOpacity; }
  uint16_t BorderTolerance() const { return FBorderTolerance; }
  const TColorRGB8& BorderColor() const { return FBorderColor; }
  // The border colour a setting names; Background is the stroke's background colour.
  static TColorRGB8 GetBorderColor(TPaintCoreColoringBorderColor Value, const TColorRGB16& Background);

  // The fill of Pixels (the pre-stroke pixels of Bounds): a Gray8 buffer of the
  // bounds' size, 255 where the fill from the mask's centre reached, else 0. Offset is
  // the bounds' top-left inside the mask. The caller frees it.
  static TPaintCoreBuffer BuildFillMask(const TRect& Bounds, const TPoint& Offset, const TPaintCoreBuffer& Mask,
                                        const TPaintCoreBuffer& Pixels, uint16_t Tolerance,
                                        const TColorRGB8& BorderColor);

  void PaintFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintSoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainyFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainySoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);

 protected:
  void RegisterCategories() override;

 private:
  void PaintColoring(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, TPaintCoreCategory Category);

  uint16_t FMaxOpacity = 0;
  uint16_t FBorderTolerance = 0;
  TColorRGB8 FBorderColor{0, 0, 0};
};

}  // namespace velvorin
