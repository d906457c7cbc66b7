#pragma once
// A sample as the engine uses it for one dab: whole pixels plus the sub-pixel part.
#include <cmath>
#include <cstdint>

#include "paintcore/PaintInput.h"
#include "tessel/Types.h"

namespace velvorin {

struct TPaintCorePaintPoint {
  int32_t XPos = 0;
  int32_t YPos = 0;
  float XFrac = 0;
  float YFrac = 0;
  TPaintCoreFixed Pressure = 0;
  TPaintCoreFixed Direction = 0;
  TPaintCoreFixed Speed = 0;
};

// The sub-pixel part of a position, V - floor(V) in 0 .. 1: a dab at -3.25 lies a
// quarter pixel left of pixel -3, i.e. 0.75 right of pixel -4 where it is placed.
inline float PaintCoreFraction(float V) { return V - std::floor(V); }

void ClearPaintPoint(TPaintCorePaintPoint& Point);
TPaintCorePaintPoint PaintPointFromInput(const TPaintCorePaintInput& Input);
TPaintCorePaintPoint CreatePaintPoint(float X, float Y, float Pressure, float Direction, float Speed);
// The direction folded into 0 .. 180 degrees.
TPaintCoreFixed FoldDirection(const TPaintCorePaintPoint& Point);

// 16.16 helpers.
// (Value + 32767) div 65536, dividing toward zero (the engine's FixedRound floors instead).
int32_t PaintCoreFixedRound(TPaintCoreFixed Value);
TPaintCoreFixedPoint FixedPointFromPoint(const TPoint& P);
TPaintCoreFixedPoint ZeroFixedPoint();
TPaintCoreFloatPoint FloatPointOf(float X, float Y);
TPaintCoreFloatPoint ZeroFloatPoint();

}  // namespace velvorin
