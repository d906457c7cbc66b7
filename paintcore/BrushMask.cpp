/*
 * Builds 16-bit grey brush tips in which 32768 is full coverage. CreateBrushMask clamps the
 * settings and picks a shape. The ellipse path sizes its buffer with GetBrushMaskExtent, builds a
 * radial table with CreateBrushProfile and looks up each pixel's rotated, stretched distance in
 * that table. The square path fills the whole buffer at full value.
 */
#include "paintcore/BrushMask.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace velvorin {

namespace {

float F(double V) { return static_cast<float>(V); }

}  // namespace

// Smooth fall-off: 1 at T = 0, 0.5 at T = ±0.5 and 0 at T = ±1, with the three pieces meeting at
// those points.
float ProfileMedium(float T) {
  if (T < -0.5f) return F(2.0 * (-1.0 - T) * (-1.0 - T));
  if (T < 0.5f) return F(1.0 - 2.0 * double(T) * T);
  return F(2.0 * (1.0 - T) * (1.0 - T));
}
float ProfileDull(float T) { return T < 0.95f ? F(1.0 - double(T) * T + 0.09 * double(T) * T * T) : 0.0f; }
float ProfileLinear(float T) { return F(1.0 - T); }
float ProfileWaterColor(float T) {
  if (T <= -0.95f || T > 0.95f) return 0;
  if (T >= 0.9f) return 1.0f;
  return 0.245f;
}
float ProfilePixelEdge(float T) { return (T > -0.95f && T <= 0.95f) ? 1.0f : 0.0f; }
float ProfileSoft(float T) { return ProfileMedium(T); }
float ProfileFlat(float) { return 1.0f; }

namespace {

using TProfileFunction = float (*)(float);

TProfileFunction ProfileFunction(TPaintCoreBrushProfile Profile) {
  switch (Profile) {
    case TPaintCoreBrushProfile::Medium: return &ProfileMedium;
    case TPaintCoreBrushProfile::Dull: return &ProfileDull;
    case TPaintCoreBrushProfile::Linear: return &ProfileLinear;
    case TPaintCoreBrushProfile::WaterColor: return &ProfileWaterColor;
    case TPaintCoreBrushProfile::PixelEdge: return &ProfilePixelEdge;
    case TPaintCoreBrushProfile::Soft: return &ProfileSoft;
    case TPaintCoreBrushProfile::Flat: return &ProfileFlat;
  }
  return &ProfileMedium;
}

}  // namespace

// For Size 20: r = 10, n = 11 and m = round(sqrt(242) + 1) = 17, so the table's 68 entries, four
// per pixel, cover distances up to 17 pixels.
std::vector<TColorGray16> CreateBrushProfile(uint16_t Size, uint8_t Hardness, TPaintCoreBrushProfile Profile) {
  const float r = F(Size / 2.0);
  const float hd = Profile == TPaintCoreBrushProfile::Soft ? 0.45f : F(Hardness / 100.0);
  const TProfileFunction f = ProfileFunction(Profile);
  const int32_t n = static_cast<int32_t>(std::ceil(double(r) + 1));
  const int32_t m = static_cast<int32_t>(std::nearbyint(std::sqrt(2.0 * n * n) + 1));
  std::vector<TColorGray16> table(size_t(4 * m), 0);
  // This is the exponent on D / r. Hardness 0 gives 0.4 and 60 gives 1.0. At 100 the huge exponent
  // keeps D / r near 0 inside r, so the curve holds its centre value up to a hard edge without
  // dividing by zero.
  const double e = 1.0 - hd < 0.0000004 ? 1000000.0 : 0.4 / (1.0 - hd);
  const auto weight = [&](double D) -> double {
    if (D > r) return 0;
    return f(F(std::pow(D / r, e)));
  };
  // A running sum of the four latest quarter-pixel weights averages the curve over one pixel; the
  // seed samples are symmetric about the centre.
  double ring[4] = {weight(0.375), weight(0.125), weight(0.125), weight(0.375)};
  double sum = ring[0] + ring[1] + ring[2] + ring[3];
  double d = 0.375;
  int oldest = 0;
  for (size_t i = 0; i < table.size() && (r > d || sum > 0.00001); ++i) {
    sum -= ring[oldest];
    ring[oldest] = weight(d);
    sum += ring[oldest];
    oldest = (oldest + 1) & 3;
    // Four full weights give 32768; a sum of 2 gives 16384.
    table[i] = static_cast<TColorGray16>(std::clamp(std::trunc(sum * 32768 / 4), 0.0, 32768.0));
    d += 0.25;
  }
  return table;
}

// Gives the ellipse's bounding box rounded, or the rectangle's rounded up, never below 2. For Size
// 20, angle 90 and RatioFactor 2: h = 10 and hr = 5, so RadiusX is 5 and RadiusY is 10.
void GetBrushMaskExtent(TPaintCoreBrushShape Shape, uint16_t Size, float RatioFactor, uint16_t Angle,
                        int32_t& RadiusX, int32_t& RadiusY, float& Sin, float& Cos) {
  const double h = Size / 2.0;
  const double a = Angle * M_PI / 180.0;
  Sin = F(std::sin(a));
  Cos = F(std::cos(a));
  const double hr = h / RatioFactor;
  const double ax = Cos * h, ay = -Sin * h, bx = Sin * hr, by = Cos * hr;
  if (Shape == TPaintCoreBrushShape::Circle) {
    RadiusX = static_cast<int32_t>(std::nearbyint(std::sqrt(ax * ax + bx * bx)));
    RadiusY = static_cast<int32_t>(std::nearbyint(std::sqrt(ay * ay + by * by)));
  } else {
    RadiusX = static_cast<int32_t>(std::ceil(std::fabs(ax) + std::fabs(bx)));
    RadiusY = static_cast<int32_t>(std::ceil(std::fabs(ay) + std::fabs(by)));
  }
  RadiusX = std::max(RadiusX, 2);
  RadiusY = std::max(RadiusY, 2);
}

TPaintCoreBuffer CreateEllipseMask(uint16_t Size, uint8_t Hardness, uint8_t Ratio, uint16_t Angle,
                                   TPaintCoreBrushProfile Profile) {
  const double r = Size / 2.0;
  // Ratio 87 to 100 gives 1, a round tip. Ratio 74 gives 2 and Ratio 1 about 7.6; this is the
  // factor by which the minor axis shrinks.
  const float ratioFactor = std::max(1.0f, F((100 - int(Ratio)) / 13.0));
  // Table entries per pixel of distance. Flat reads a quarter as far out, for example table[10]
  // for a pixel 10.5 away at Size 20, leaving its edge to the r + 1 cut-off.
  const double q = Profile == TPaintCoreBrushProfile::Flat ? 1 : 4;
  int32_t rx, ry;
  float sn, cs;
  GetBrushMaskExtent(TPaintCoreBrushShape::Circle, Size, ratioFactor, Angle, rx, ry, sn, cs);
  TPaintCoreBuffer mask = CreatePaintCoreBuffer(2 * rx + 1, 2 * ry + 1, TTesselColorFormat::Gray16);
  const std::vector<TColorGray16> table = CreateBrushProfile(Size, Hardness, Profile);
  for (int32_t y = -ry; y <= ry; ++y) {
    uint16_t* row = mask.Row<uint16_t>(y + ry);
    for (int32_t x = -rx; x <= rx; ++x) {
      // u runs along the rotated axis and v across it, stretched by ratioFactor, so the ellipse
      // maps to a circle of radius r.
      const double u = double(cs) * x - double(sn) * y;
      const double v = std::fabs(double(sn) * x + double(cs) * y) * ratioFactor;
      const double dist = std::sqrt(u * u + v * v);
      uint16_t value = 0;
      if (dist < r + 1) {
        const size_t index = static_cast<size_t>(dist * q);
        value = index < table.size() ? table[index] : 0;
      }
      row[x + rx] = value;
    }
  }
  return mask;
}

TPaintCoreBuffer CreateSquareMask(uint16_t Size) {
  TPaintCoreBuffer mask = CreatePaintCoreBuffer(Size, Size, TTesselColorFormat::Gray16);
  // Fills Size * Size values from Data and ignores hardness, ratio and angle.
  std::fill_n(static_cast<uint16_t*>(mask.Data), size_t(Size) * Size, uint16_t(32768));
  return mask;
}

TPaintCoreBuffer CreateBrushMask(TPaintCoreBrushShape Shape, uint16_t Size, uint8_t Hardness, uint8_t Ratio,
                                 uint16_t Angle, TPaintCoreBrushProfile Profile) {
  switch (Shape) {
    case TPaintCoreBrushShape::Circle:
      return CreateEllipseMask(std::clamp<uint16_t>(Size, 1, 999), std::min<uint8_t>(Hardness, 100),
                               std::clamp<uint8_t>(Ratio, 1, 100), std::min<uint16_t>(Angle, 360), Profile);
    case TPaintCoreBrushShape::Square:
      return CreateSquareMask(std::clamp<uint16_t>(Size, 1, 999));
  }
  throw std::invalid_argument("Unsupported shape (" + std::to_string(int(Shape)) + ")");
}

}  // namespace velvorin
