#pragma once
// The process-wide table of single-precision math routines. Callers go through the
// table (FastMath.Sqrt(x)), so every caller uses the one routine it holds. The table
// is constant-initialised before any code runs and read-only afterwards.
#include <cstdint>

namespace velvorin {

struct TFastMath {
  float (*Max)(float A, float B);
  float (*Max3)(float A, float B, float C);
  float (*Min)(float A, float B);
  float (*Min3)(float A, float B, float C);
  // The integer part, minus 1 when the fraction is below 0.
  int32_t (*Floor)(float Value);
  // The integer part (toward zero), plus 1 when the fraction is above 0.
  int32_t (*Ceil)(float Value);
  float (*Sqrt)(float Value);
  // A minus B times the integer part (toward zero) of A / B.
  float (*FMod)(float A, float B);
  float (*DegToRad)(float Degrees);
  float (*RadToDeg)(float Radians);
  float (*Power)(float Base, float Exponent);
  float (*ArcCos)(float Value);
  float (*ArcTan2)(float Y, float X);
  // The larger magnitude times sqrt(1 + (smaller / larger)^2).
  float (*Hypot)(float A, float B);
};

extern const TFastMath FastMath;

}  // namespace velvorin
