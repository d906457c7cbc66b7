#pragma once
// One pen sample as the tools deliver it; a recorded stroke stores these as consecutive
// 24-byte records, so the layout is a file format.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "paintcore/Types.h"

namespace velvorin {

#pragma pack(push, 1)
struct TPaintCorePaintInput {
  TPaintCorePaintSpacing Spacing = TPaintCorePaintSpacing::Default;
  uint8_t Padding[3] = {0, 0, 0};
  TPaintCoreFixed XPosition = 0;
  TPaintCoreFixed YPosition = 0;
  TPaintCoreFixed Pressure = 0;
  TPaintCoreFixed Direction = 0;
  TPaintCoreFixed Speed = 0;
};
#pragma pack(pop)
static_assert(sizeof(TPaintCorePaintInput) == 24);
static_assert(offsetof(TPaintCorePaintInput, XPosition) == 4);
static_assert(offsetof(TPaintCorePaintInput, Speed) == 20);

void ClearPaintInput(TPaintCorePaintInput& Input);
TPaintCorePaintInput InitPaintInput(TPaintCorePaintSpacing Spacing, TPaintCoreFixed X, TPaintCoreFixed Y,
                                    TPaintCoreFixed Pressure, TPaintCoreFixed Direction, TPaintCoreFixed Speed);
TPaintCorePaintInput CreatePaintInput(TPaintCorePaintSpacing Spacing, int32_t X, int32_t Y, float Pressure,
                                      float Direction, float Speed);
void SetPaintInputDirection(TPaintCorePaintInput& Input, float Direction);

// The samples of a stored byte array: length div 24 records; a trailing part is ignored.
std::vector<TPaintCorePaintInput> PaintInputsFromBytes(const void* Data, std::size_t Size);

// Bounds a sample from a recording or a tool before it reaches the engine: pressure
// and speed into 0..1.0, and the position into the document grown by Margin pixels
// on every side, so that no later step arithmetic can overflow.
TPaintCorePaintInput ClampPaintInput(const TPaintCorePaintInput& Input, int32_t DocumentWidth,
                                     int32_t DocumentHeight, int32_t Margin);

}  // namespace velvorin
