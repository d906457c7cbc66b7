/*
 * Turns TrueType contours of on- and off-curve points into polylines. InsertImpliedOnCurvePoints
 * first splits each run of two off-curve points with an on-curve midpoint. ContourToPolyline then
 * copies on-curve points and flattens each off-curve point as the control of a quadratic, either
 * by equal parameter steps (FlattenQuadraticTo) or by recursive halving (FlattenPiece). The
 * budgeted form counts appended vertices down and stops at the first segment that overruns.
 */
#include "document/fonts/NativeFontHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velvorin {

namespace {

bool IsOnCurve(const TPointEx& P) { return (P.Flag & PointOnCurve) != 0; }

TPointD Mid(const TPointD& A, const TPointD& B) { return TPointD{(A.X + B.X) * 0.5, (A.Y + B.Y) * 0.5}; }

// Coordinates come from outside files; a split count cap keeps hostile extremes finite.
constexpr int MaxFlattenDepth = 16;

// Halves the curve at t = 0.5 until the second difference |A + C - 2B|, summed over both axes, is
// under Tolerance, and appends only end points. Each halving quarters that difference: A (0,0), B
// (2,4), C (4,0) give 8, 2, 0.5, then 0.125, so Tolerance 0.25 stops at depth 3 with 8 pieces.
void FlattenPiece(const TPointD& A, const TPointD& B, const TPointD& C, double Tolerance, int Depth,
                  TPathD& Out) {
  const double deviation = std::fabs(A.X + C.X - 2 * B.X) + std::fabs(A.Y + C.Y - 2 * B.Y);
  if (Tolerance > deviation || Depth >= MaxFlattenDepth) {
    Out.push_back(C);
    return;
  }
  const TPointD ab = Mid(A, B);
  const TPointD bc = Mid(B, C);
  const TPointD m = Mid(ab, bc);
  FlattenPiece(A, ab, m, Tolerance, Depth + 1, Out);
  FlattenPiece(m, bc, C, Tolerance, Depth + 1, Out);
}

}  // namespace

void InsertImpliedOnCurvePoints(TPathsEx& Paths) {
  for (TPathEx& contour : Paths) {
    if (contour.empty()) continue;
    // A point is implied before every off-curve point that follows another (the first
    // point counts as on curve); they are counted, then the contour is spread out
    // from its end, in place.
    size_t implied = 0;
    // Starting at 2 means the first point is never paired. Example: on, off, off, on becomes on,
    // off, midpoint, off, on.
    for (size_t i = 2; i < contour.size(); ++i) implied += !IsOnCurve(contour[i]) && !IsOnCurve(contour[i - 1]);
    if (implied == 0) continue;
    size_t to = contour.size() + implied;
    contour.resize(to);
    // Writes land at or above the index being read, so no unread point is overwritten; index 0
    // stays where it is.
    for (size_t i = contour.size() - implied - 1; i > 0; --i) {
      contour[--to] = contour[i];
      if (i >= 2 && !IsOnCurve(contour[i]) && !IsOnCurve(contour[i - 1]))
        contour[--to] = TPointEx{Mid(contour[i - 1].Pt, contour[i].Pt), PointOnCurve};
    }
  }
}

void FlattenQuadraticBezier(const TPointD& P0, const TPointD& P1, const TPointD& P2, double Tolerance,
                            TPathD& Out) {
  if (Tolerance <= 0) Tolerance = 0.25;
  Out.push_back(P0);
  // A control point on an end point makes the curve its chord, so only P2 follows P0.
  if (P0 == P1 || P1 == P2) {
    Out.push_back(P2);
    return;
  }
  FlattenPiece(P0, P1, P2, Tolerance, 0, Out);
}

void FlattenQuadraticTo(const TPointD& P0, const TPointD& P1, const TPointD& P2, double Tolerance, TPathD& Out) {
  const double ex = P0.X - 2 * P1.X + P2.X, ey = P0.Y - 2 * P1.Y + P2.Y;
  // Example: P0 (0,0), P1 (50,100), P2 (100,0) deviate 200 / 4 = 50; at Tolerance 0.5 that asks
  // for sqrt(100) = 10 pieces, so 9 interior points and P2 are appended.
  const double deviation = std::sqrt(ex * ex + ey * ey) / 4;
  int pieces = 1;
  // A control point on an end point makes a straight segment.
  if (P0 != P1 && P1 != P2 && deviation > Tolerance) {
    const double wanted = std::ceil(std::sqrt(deviation / Tolerance));
    pieces = wanted < MaxCurvePieces ? int(wanted) : MaxCurvePieces;  // NaN and infinity too
  }
  for (int i = 1; i < pieces; ++i) {
    const double t = double(i) / pieces, u = 1 - t;
    Out.push_back(TPointD{u * u * P0.X + 2 * t * u * P1.X + t * t * P2.X, u * u * P0.Y + 2 * t * u * P1.Y + t * t * P2.Y});
  }
  Out.push_back(P2);
}

TPathD ContourToPolyline(const TPathEx& Contour, double Tolerance) {
  size_t budget = SIZE_MAX;
  TPathD path;
  ContourToPolyline(Contour, Tolerance, budget, path);
  return path;
}

bool ContourToPolyline(const TPathEx& Contour, double Tolerance, size_t& Budget, TPathD& Path) {
  Path.clear();
  if (Contour.empty()) return true;
  // On overrun the Budget is left unchanged and the extra vertices stay in Path.
  auto spend = [&](size_t Before) {
    const size_t added = Path.size() - Before;
    if (added > Budget) return false;
    Budget -= added;
    return true;
  };
  Path.reserve(std::min<size_t>(Contour.size() * 4, Budget));
  Path.push_back(Contour[0].Pt);
  if (!spend(0)) return false;
  TPathD segment;
  for (size_t i = 1; i < Contour.size(); ++i) {
    const size_t before = Path.size();
    if (IsOnCurve(Contour[i])) {
      Path.push_back(Contour[i].Pt);
    } else {
      // A curve on the last point closes back to the first point.
      const TPointD& next = i + 1 < Contour.size() ? Contour[i + 1].Pt : Contour[0].Pt;
      if (Tolerance > 0) {
        // FlattenQuadraticTo omits the start point, so it is added unless the polyline already
        // ends there.
        if (Path.back() != Contour[i - 1].Pt) Path.push_back(Contour[i - 1].Pt);
        FlattenQuadraticTo(Contour[i - 1].Pt, Contour[i].Pt, next, Tolerance, Path);
      } else {
        segment.clear();
        FlattenQuadraticBezier(Contour[i - 1].Pt, Contour[i].Pt, next, 0, segment);
        // FlattenQuadraticBezier includes the start point; it is skipped when it would repeat the
        // last vertex.
        const size_t first = (!segment.empty() && segment[0] == Path.back()) ? 1 : 0;
        Path.insert(Path.end(), segment.begin() + std::ptrdiff_t(first), segment.end());
      }
    }
    if (!spend(before)) return false;
  }
  return true;
}

}  // namespace velvorin
