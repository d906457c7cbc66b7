#pragma once
// Working outline types of the TrueType reader and the two steps that turn a
// contour of on- and off-curve points into a polyline.
#include <cstdint>
#include <vector>

#include "document/fonts/Font.h"

namespace velvorin {

struct TPointEx {
  TPointD Pt;
  uint8_t Flag = 0;  // TrueType point flags; bit 0 = on curve
};
using TPathEx = std::vector<TPointEx>;
using TPathsEx = std::vector<TPathEx>;

inline constexpr uint8_t PointOnCurve = 0x01;

// In each contour the first point counts as on curve; between two consecutive
// off-curve points (not across the wrap) their midpoint is inserted on curve.
void InsertImpliedOnCurvePoints(TPathsEx& Paths);

// Appends the quadratic segment P0-P1-P2 as a polyline to Out, P0 first. A Tolerance
// of 0 or less means 0.25 (font units).
void FlattenQuadraticBezier(const TPointD& P0, const TPointD& P1, const TPointD& P2, double Tolerance,
                            TPathD& Out);

// One contour as a closed polyline: its first point, every later on-curve point, and
// every off-curve point flattened as the control of its neighbours.
TPathD ContourToPolyline(const TPathEx& Contour);

}  // namespace velvorin
