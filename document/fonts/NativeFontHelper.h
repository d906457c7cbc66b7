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

// Appends the quadratic segment P0-P1-P2 without P0, in as few straight pieces of equal
// parameter step as keep each within Tolerance (> 0) of the curve: a quadratic strays
// at most |P0 - 2 P1 + P2| / 4 from its chord, and n such pieces at most that over n².
// At most MaxCurvePieces pieces.
void FlattenQuadraticTo(const TPointD& P0, const TPointD& P1, const TPointD& P2, double Tolerance, TPathD& Out);
inline constexpr int MaxCurvePieces = 1024;

// One contour as a closed polyline: its first point, every later on-curve point, and
// every off-curve point flattened as the control of its neighbours; with Tolerance > 0
// by FlattenQuadraticTo, else by FlattenQuadraticBezier's fine halving.
TPathD ContourToPolyline(const TPathEx& Contour, double Tolerance = 0);
// The same within a budget of vertices (counted down): false, with the polyline cut
// short, as soon as a segment overruns it. A segment adds at most 65,536 vertices, so
// the budget bounds the memory and time of any contour.
bool ContourToPolyline(const TPathEx& Contour, double Tolerance, size_t& Budget, TPathD& Path);

}  // namespace velvorin
