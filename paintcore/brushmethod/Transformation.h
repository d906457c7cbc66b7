#pragma once
// The warp's transformation: a destination pixel takes its colour from the point the
// layer-sized displacement field moves it to, in 1/256 pixel.
#include <cstdint>

#include "paintcore/brushmethod/VectorMap.h"
#include "tessel/Transformation.h"

namespace velvorin {

class TPaintCoreWarpTransformation : public TTesselTransformation {
 public:
  TPaintCoreWarpTransformation();
  ~TPaintCoreWarpTransformation() override;

  // Identity: the field acts only through the 1/256 forms.
  void Transform(int32_t DstX, int32_t DstY, int32_t& SrcX, int32_t& SrcY) override;
  // Reads the loaded field without bounds checks.
  void Transform256(int32_t DstX, int32_t DstY, int32_t& SrcX256, int32_t& SrcY256) override;
  // The same with bounds checks; False (and the identity position) where the field
  // holds no displacement.
  bool TransformEx256(int32_t DstX, int32_t DstY, int32_t& SrcX256, int32_t& SrcY256);
  void PrepareTransform() override;
  // The field may send a pixel anywhere.
  TRect GetTransformedBounds() override;
  bool HasTransformedBounds() const { return false; }

  // Takes effect at the next PrepareTransform.
  void Scale(float Sx, float Sy);
  const TFloatRect& MappingRect() const { return FMappingRect; }
  void SetMappingRect(const TFloatRect& Value) { FMappingRect = Value; }
  const TFloatPoint& Offset() const { return FOffset; }
  void SetOffset(const TFloatPoint& Value);
  TPaintCoreTiledVectorMap& VectorMap() { return *FVectorMap; }

 private:
  int32_t SourceOf(int64_t Dst, TFixed Vector, TFixed DstTranslation, TFixed DstScale, TFixed CombinedScaling,
                   TFixed SrcScale, TFixed SrcTranslation) const;

  TPaintCoreTiledVectorMap* FVectorMap;
  TFixedPoint FScalingFixed{65536, 65536};
  TFloatPoint FScalingFloat{1, 1};
  TFixedPoint FCombinedScalingFixed;
  TFloatPoint FCombinedScalingFloat;
  TFixedPoint FSrcTranslationFixed;
  TFixedPoint FSrcScaleFixed;
  TFixedPoint FDstTranslationFixed;
  TFixedPoint FDstScaleFixed;
  TFloatPoint FSrcTranslationFloat;
  TFloatPoint FSrcScaleFloat;
  TFloatPoint FDstTranslationFloat;
  TFloatPoint FDstScaleFloat;
  TFixedPoint FOffsetFixed;
  TPoint FOffsetInt;
  TFloatRect FMappingRect;
  TFloatPoint FOffset;
};

}  // namespace velvorin
