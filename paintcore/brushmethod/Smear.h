#pragma once
// "Smear": drags the picture along the stroke. Every dab mixes the layer's pixels under
// the previous dab into those under the current one, by the mask, the opacity and (in
// the grainy categories) the paper grain; a depth brush smears the impasto plane too.
#include <cstdint>
#include <vector>

#include "paintcore/brushmethod/Base.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselBitmap;

class TPaintCoreBrushMethodSmear : public TPaintCoreBrushMethodBase {
 public:
  // The previous position before the stroke's first dab.
  static constexpr int32_t NoPosition = 2147483647;

  using TPaintCoreBrushMethodBase::TPaintCoreBrushMethodBase;
  TPaintCoreMethod GetID() const override { return PaintCoreMethodID::Smear; }
  TPaintcoreImpastoMaskSetup GetImpastoMaskSetup() override;
  TPaintCoreFeatures GetFeatures(TPaintCoreFeatures Default, TPaintCoreCategory Category) const override;
  void PaintStart(TPaintCorePaintData* PaintData) override;
  void PaintReady() override;
  void PaintTo(const TPaintCorePaintInput& Point) override;
  void PaintStop() override;

  // The centre of the previous dab (the context's own on the first dab); with Update
  // the context's position becomes the previous one afterwards.
  TPoint TakePreviousPosition(const TPaintCoreRendererContext& Context, bool Update);

  void SmearFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void SmearSoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void SmearGrainyFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void SmearGrainySoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  // Smears the impasto plane; always False, so the impasto does nothing further.
  bool SmearImpasto(const TPaintCoreBuffer& Mask, TPaintCoreBuffer& NormalMap, TPaintCoreRendererContext& Context);

 protected:
  void RegisterCategories() override;

 private:
  // The layer's pixels under the previous dab, clipped to the layer. Shift is where
  // the unclipped rectangle's top-left lies in the buffer (0 or negative), so a mask
  // position maps to the same place in the source whatever either dab lost to an edge.
  struct TSource {
    TPaintCoreBuffer Buffer;
    std::vector<uint8_t> Store;
    TPoint Shift;
  };

  void ForceSpacing();
  void ReadSource(TSource& Source, TTesselBitmap* Bitmap, const TPoint& Previous, const TPaintCoreBuffer& Mask);
  template <class TCoverage>
  void SmearPixels(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, TCoverage Coverage);
  template <class TCoverage>
  void SmearInto(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, TPaintCoreBuffer& Target,
                 const TSource& Source, TCoverage Coverage);

  TSource FPixelSource;
  TSource FImpastoSource;
  TPoint FPrevPosition{NoPosition, NoPosition};
};

}  // namespace velvorin
