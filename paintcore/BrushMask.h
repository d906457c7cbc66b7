#pragma once
// Brush masks: the 16-bit grey tip of a dab from a shape, size, hardness, roundness,
// angle and falloff profile. Every result is new and owned by the caller.
#include <cstdint>
#include <vector>

#include "paintcore/Buffer.h"
#include "paintcore/Types.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

TPaintCoreBuffer CreateBrushMask(TPaintCoreBrushShape Shape, uint16_t Size, uint8_t Hardness, uint8_t Ratio,
                                 uint16_t Angle, TPaintCoreBrushProfile Profile);
TPaintCoreBuffer CreateEllipseMask(uint16_t Size, uint8_t Hardness, uint8_t Ratio, uint16_t Angle,
                                   TPaintCoreBrushProfile Profile);
TPaintCoreBuffer CreateSquareMask(uint16_t Size);
void GetBrushMaskExtent(TPaintCoreBrushShape Shape, uint16_t Size, float RatioFactor, uint16_t Angle,
                        int32_t& RadiusX, int32_t& RadiusY, float& Sin, float& Cos);
// The radial falloff sampled every quarter pixel from the centre.
std::vector<TColorGray16> CreateBrushProfile(uint16_t Size, uint8_t Hardness, TPaintCoreBrushProfile Profile);

float ProfileMedium(float T);
float ProfileDull(float T);
float ProfileLinear(float T);
float ProfileWaterColor(float T);
float ProfilePixelEdge(float T);
float ProfileSoft(float T);
float ProfileFlat(float T);

}  // namespace velvorin
