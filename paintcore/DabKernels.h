#pragma once
// The row kernels of a dab: the sub-pixel shift of its mask and the plain stroke colour
// laid over RGBA8 pixels. Each has a scalar twin that gives the same result bit for bit;
// the instruction-set level (tessel/InstructionSet.h) chooses the procedure when it is
// asked for, so tests reach every level on any machine.
#include <cstddef>
#include <cstdint>

#include "paintcore/Buffer.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

// The weights of a shift right by A and down by B pixels (0 <= A, B < 1), on the
// 32768 scale, each rounded down: W00 for the pixel itself, W10 its left neighbour,
// W01 the one above, W11 above-left.
struct TPaintCoreShiftWeights {
  uint32_t W00, W10, W01, W11;
  static TPaintCoreShiftWeights Of(float A, float B);
};

// Dst (Src's size, Gray16) := Src shifted by the weights: every Word the weighted sum
// of itself and its three up-left neighbours, those outside the mask counting as 0,
// >> 15. Dst may not overlap Src.
using TPaintCoreShiftProc = void (*)(const TPaintCoreBuffer& Src, TPaintCoreBuffer& Dst,
                                     const TPaintCoreShiftWeights& Weights);
void ShiftMaskScalar(const TPaintCoreBuffer& Src, TPaintCoreBuffer& Dst, const TPaintCoreShiftWeights& Weights);
TPaintCoreShiftProc ShiftMaskProc();

// Count RGBA8 pixels covered by Count mask Words: coverage c = (v x Opacity) >> 15, or
// Opacity for every v above 0 when Hard; where c is above 0 the pixel takes Color over
// itself as OverRGB16ToRGBA8 lays it (MergeKernels.h), elsewhere it stays.
void OverColorRowRGBA8Scalar(const uint16_t* Mask, uint8_t* Pixels, int32_t Count, const TColorRGB16& Color,
                             uint32_t Opacity, bool Hard);
// The same for Rows rows of a dab at once, each row's words MaskStride words after the
// last one's and its pixels PixelStride bytes after: small dabs are a few pixels wide,
// so what a row would set up again is set up once.
using TPaintCoreOverRowsProc = void (*)(const uint16_t* Mask, ptrdiff_t MaskStride, uint8_t* Pixels,
                                        ptrdiff_t PixelStride, int32_t Count, int32_t Rows, const TColorRGB16& Color,
                                        uint32_t Opacity, bool Hard);
void OverColorRowsRGBA8Scalar(const uint16_t* Mask, ptrdiff_t MaskStride, uint8_t* Pixels, ptrdiff_t PixelStride,
                              int32_t Count, int32_t Rows, const TColorRGB16& Color, uint32_t Opacity, bool Hard);
TPaintCoreOverRowsProc OverColorRowsRGBA8Proc();

}  // namespace velvorin
