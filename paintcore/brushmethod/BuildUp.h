#pragma once
// "Buildup": the stroke colour multiplied by the pixel it lands on, so every dab
// darkens what is there, earlier dabs of the same stroke included, like a felt marker.
#include "paintcore/brushmethod/Base.h"

namespace velvorin {

class TPaintCoreBrushMethodBuildUp : public TPaintCoreBrushMethodBase {
 public:
  using TPaintCoreBrushMethodBase::TPaintCoreBrushMethodBase;
  TPaintCoreMethod GetID() const override { return PaintCoreMethodID::BuildUp; }
  TPaintCoreFeatures GetFeatures(TPaintCoreFeatures Default, TPaintCoreCategory Category) const override;

  void PaintFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintSoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainyFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainySoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainyEdgeFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void PaintGrainyHard(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);

 protected:
  void RegisterCategories() override;

 private:
  void PaintBuildUp(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, TPaintCoreCategory Category);
};

// The colour build-up lays on a pixel of channels (B, G, R) and alpha A, all on the
// 16-bit scale: the multiply of Color and the pixel, faded toward the plain colour as
// the pixel turns transparent.
TColorRGB16 BuildUpColor(const TColorRGB16& Color, uint32_t B, uint32_t G, uint32_t R, uint32_t A);

}  // namespace velvorin
