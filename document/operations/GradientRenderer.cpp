/*
 * Computes a gradient's colour per pixel. A renderer places an axis rectangle from the box and
 * angle and keeps it, with the colours, in TGradientRendererData. GetColorAt turns a pixel into a
 * shape factor through GradientShapeFactor and clamps it. It then either interpolates between the
 * start and stop colours or, in Custom blend mode, reads the factor from a lazily filled cache
 * whose samples come from CustomColor and the segment list. A mutex plus an acquire/release flag
 * make concurrent GetColorAt calls fill that cache once.
 */
#include "document/operations/GradientRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velvorin {

namespace {

constexpr double Pi = std::numbers::pi;

// Rounded to nearest with halves to even (the default floating-point mode).
int32_t RoundEven(double Value) { return int32_t(std::nearbyint(Value)); }

// FMod1 keeps the sign of the fraction: −1.25 gives −0.25.
float FMod1(float Value) { return float(double(Value) - std::trunc(double(Value))); }

TGradientColor Interpolate(const TGradientColor& A, const TGradientColor& B, float T) {
  return TGradientColor{float(A.R + double(B.R - A.R) * T), float(A.G + double(B.G - A.G) * T),
                        float(A.B + double(B.B - A.B) * T), float(A.A + double(B.A - A.A) * T)};
}

// Shared by the first four shapes: t below the offset gives 0, and the rest of the
// range is stretched over 0..1.
float OffsetFactor(float T, float O) {
  // With O 0.25, T 0.5 gives (0.5 − 0.25) / 0.75 ≈ 0.333. The O == 1 case avoids dividing by zero.
  if (T < O) return 0;
  if (O == 1) return T >= 1 ? 1.0f : 0.0f;
  return float((double(T) - O) / (1 - double(O)));
}

float LinearFactor(const TGradientRendererData& D, float Dx, float Dy, float O) {
  const float t = float((double(D.FVector.X) * Dx + double(D.FVector.Y) * Dy) / D.FDistance);
  // Pixels before the start (t < 0) are only scaled, not shifted by the offset, so they stay
  // negative and GetColorAt clamps them to 0.
  if (t >= 0 && t < O) return 0;
  if (O == 1) return t >= 1 ? 1.0f : 0.0f;
  if (t < 0) return float(double(t) / (1 - double(O)));
  return float((double(t) - O) / (1 - double(O)));
}

float BilinearFactor(const TGradientRendererData& D, float Dx, float Dy, float O) {
  const float t = float((double(D.FVector.X) * Dx + double(D.FVector.Y) * Dy) / D.FDistance);
  // The shape is mirrored about the start through |t|. At O == 1, only an exact t of 1 gives 1.
  if (std::fabs(t) < O) return 0;
  if (O == 1) return t == 1 ? 1.0f : 0.0f;
  return float((std::fabs(double(t)) - O) / (1 - double(O)));
}

float Hypot(float Dx, float Dy) { return float(std::sqrt(double(Dx) * Dx + double(Dy) * Dy)); }

// The angle turn of the pixel from the axis, counted one way round (0..2π).
float AngleTurn(const TGradientRendererData& D, float Dx, float Dy, bool Clockwise) {
  // atan2(x, y) measures from the y axis; adding π moves both angles into 0..2π so their
  // difference can be wrapped.
  const float a0 = float(std::atan2(double(D.FVector.X), double(D.FVector.Y)) + Pi);
  const float a1 = float(std::atan2(double(Dx), double(Dy)) + Pi);
  float g = Clockwise ? float(double(a1) - a0) : float(double(a0) - a1);
  if (g < 0) g = float(g + 2 * Pi);
  return g;
}

float ConicalSymFactor(const TGradientRendererData& D, float Dx, float Dy) {
  // The start pixel itself has no direction and takes the middle factor.
  if (Dx == 0 && Dy == 0) return 0.5f;
  const float r = Hypot(Dx, Dy);
  float c = float(double(D.FVector.X) * float(Dx / double(r)) + double(D.FVector.Y) * float(Dy / double(r)));
  // The clamp keeps rounding from pushing the cosine outside −1..1, where acos would return NaN.
  c = std::clamp(c, -1.0f, 1.0f);
  // acos/π runs from 0 along the axis to 1 opposite it. An offset of 0 gives exponent 1, a plain
  // angular ramp, and larger offsets bend it.
  const float t = float(std::pow(double(float(std::acos(double(c)) / Pi)), D.FOffset / 10.0 + 1));
  return std::clamp(t, 0.0f, 1.0f);
}

float ConicalAsymFactor(const TGradientRendererData& D, float Dx, float Dy) {
  if (Dx == 0 && Dy == 0) return 0.5f;
  const float g = AngleTurn(D, Dx, Dy, true);
  const float t = float(std::pow(double(float(g / (2 * Pi))), D.FOffset / 10.0 + 1));
  return std::clamp(t, 0.0f, 1.0f);
}

float SpiralFactor(const TGradientRendererData& D, float Dx, float Dy, bool Clockwise) {
  if (Dx == 0 && Dy == 0) return 0.5f;
  const float g = AngleTurn(D, Dx, Dy, Clockwise);
  const float turn = float(g / (2 * Pi));
  // The distance is counted in axis lengths. A quarter turn (0.25) at 1.5 axis lengths gives 1.75,
  // whose fraction 0.75 is the factor, so the colours repeat every axis length.
  const float distance = float(Hypot(Dx, Dy) / double(D.FDistance));
  return FMod1(float(double(turn) + distance + D.FOffset));
}

}  // namespace

TGradientRendererData::TGradientRendererData(const TGradientData& AGradient, bool AReverse, float AOffset,
                                             TFloatPoint AStartPos, TGradientType ATyp)
    : FGradient(AGradient), FReverse(AReverse), FStartPos(AStartPos), FOffset(AOffset), FTyp(ATyp) {}

void TGradientRendererData::SetColor(const TGradientColor& AStartColor, const TGradientColor& AStopColor) {
  FStartColor = AStartColor;
  FStopColor = AStopColor;
  // The start keeps the stop colour's RGB and gets alpha 0, so the blend fades the stop colour in
  // rather than passing through another hue.
  if (FGradient.BlendMode == TGradientBlendMode::Transparent)
    FStartColor = TGradientColor{AStopColor.R, AStopColor.G, AStopColor.B, 0};
}

void TGradientRendererData::SetDistance(const TRect& Bounds) {
  // The widths are taken in 64 bits so that w*w + h*h cannot overflow for large coordinates.
  const int64_t w = int64_t(Bounds.Right) - Bounds.Left, h = int64_t(Bounds.Bottom) - Bounds.Top;
  FVector = TFloatPoint{0, 0};
  const float euclid = std::sqrt(float(w * w + h * h));
  switch (FTyp) {
    case TGradientType::Radial: FDistance = euclid; break;
    // Square uses the longer side (Chebyshev length), matching the max(|dx|, |dy|) used in
    // GradientShapeFactor.
    case TGradientType::Square: FDistance = float(std::max(std::llabs(w), std::llabs(h))); break;
    default:
      FDistance = euclid;
      // A zero-length axis leaves FVector at zero, and GradientShapeFactor then returns 0 before
      // dividing by FDistance.
      if (FDistance > 0) FVector = TFloatPoint{float(w / double(FDistance)), float(h / double(FDistance))};
  }
}

float GradientShapeFactor(const TGradientRendererData& D, int32_t X, int32_t Y) {
  if (D.FDistance == 0) return 0;
  const float dx = float(X - double(D.FStartPos.X)), dy = float(Y - double(D.FStartPos.Y));
  // The offset is a percentage: 25 becomes 0.25.
  const float o = float(D.FOffset / 100.0);
  switch (D.FTyp) {
    case TGradientType::Linear: return LinearFactor(D, dx, dy, o);
    case TGradientType::Bilinear: return BilinearFactor(D, dx, dy, o);
    case TGradientType::Radial: return OffsetFactor(float(Hypot(dx, dy) / double(D.FDistance)), o);
    case TGradientType::Square:
      return OffsetFactor(float(std::max(std::fabs(dx), std::fabs(dy)) / double(D.FDistance)), o);
    case TGradientType::ConicalSym: return ConicalSymFactor(D, dx, dy);
    case TGradientType::ConicalAsym: return ConicalAsymFactor(D, dx, dy);
    case TGradientType::SpiralCW: return SpiralFactor(D, dx, dy, true);
    case TGradientType::SpiralCCW: return SpiralFactor(D, dx, dy, false);
  }
  return 0;
}

float GradientSegmentFactor(TGradientSegmentStyle Style, float M, float P) {
  // lin maps 0..M onto 0..0.5 and M..1 onto 0.5..1. With M 0.25 and P 0.5: 0.5 + 0.5 × 0.25 / 0.75
  // ≈ 0.667.
  const float lin = P <= M ? float(0.5 * P / M) : float(0.5 + 0.5 * (double(P) - M) / (1 - double(M)));
  switch (Style) {
    case TGradientSegmentStyle::Linear: return lin;
    case TGradientSegmentStyle::Curved:
      // A middle at the right end leaves the whole segment at the left colour.
      if (M >= 1) return P >= 1 ? 1.0f : 0.0f;
      // The exponent log 0.5 / log M makes P = M give exactly 0.5. With M 0.25 the exponent is
      // 0.5, so P 0.25 gives √0.25 = 0.5.
      return float(std::pow(double(P), std::log(0.5) / std::log(double(M))));
    case TGradientSegmentStyle::Sine: return float((std::sin(Pi * lin - Pi / 2) + 1) / 2);
    case TGradientSegmentStyle::SphereInc: return float(std::sqrt(1 - (double(lin) - 1) * (double(lin) - 1)));
    case TGradientSegmentStyle::SphereDec: return float(1 - std::sqrt(1 - double(lin) * lin));
  }
  return 0;
}

TGradientColor TGradientRendererCache::GetColor(float Position) {
  if (!FInitialized.load(std::memory_order_acquire)) Fill();
  // Position 0.12345 maps to 1234.5, which rounds to 1234. The clamp keeps any position outside
  // 0..1 inside the table.
  const int32_t k = std::clamp(RoundEven(double(Position) * Steps), 0, Steps);
  return FColors[size_t(k)];
}

void TGradientRendererCache::Fill() {
  std::lock_guard<std::mutex> guard(FLock);
  // The flag is checked again under the lock because another thread may have finished the fill
  // while this one waited.
  if (FInitialized.load(std::memory_order_relaxed)) return;
  for (int32_t i = 0; i <= Steps; ++i) FColors[size_t(i)] = FGetColorFunc(float(double(i) / Steps));
  // The release store pairs with the acquire load in GetColor, so a reader that sees true also
  // sees every filled entry.
  FInitialized.store(true, std::memory_order_release);
}

TGradientRenderer::TGradientRenderer(const TGradientData& Gradient, const TGradientColor& StartColor,
                                     const TGradientColor& StopColor, int32_t Width, int32_t Height)
    : TGradientRenderer(Gradient, StartColor, StopColor, 0, 0, Width, Height, Gradient.Angle, false, Gradient.Typ) {}

TGradientRenderer::TGradientRenderer(const TGradientData& Gradient, const TGradientColor& StartColor,
                                     const TGradientColor& StopColor, int32_t X, int32_t Y, int32_t Width,
                                     int32_t Height, int32_t Angle, bool Reverse, TGradientType Typ) {
  // The lambda captures this, which is why the renderer cannot be copied or moved.
  FCustomColorCache = std::make_unique<TGradientRendererCache>([this](float Position) { return CustomColor(Position); });
  TRect axis = AxisRect(Width, Height, Angle, Typ);
  axis = TRect{axis.Left + X, axis.Top + Y, axis.Right + X, axis.Bottom + Y};
  FData = std::make_unique<TGradientRendererData>(Gradient, Reverse, 0.0f,
                                                  TFloatPoint{float(axis.Left), float(axis.Top)}, Typ);
  FData->SetColor(StartColor, StopColor);
  // SetDistance reads FTyp, which the constructor has already set.
  FData->SetDistance(axis);
}

TRect TGradientRenderer::AxisRect(int32_t Width, int32_t Height, int32_t Angle, TGradientType Typ) {
  const int32_t cx = Width / 2, cy = Height / 2;
  const double a = Angle * Pi / 180;
  // The point (px, py) lies on an ellipse of radii cx−1 and cy−1 around the centre, at Angle. For
  // 100×100 at 0°: px = 99, py = 50, so Linear gives the axis (1, 50) to (99, 50).
  const int32_t px = RoundEven((cx - 1) * std::cos(a) + cx), py = RoundEven((cy - 1) * std::sin(a) + cy);
  TRect r{0, 0, px, py};
  switch (Typ) {
    case TGradientType::Linear: r = TRect{Width - px, Height - py, px, py}; break;
    case TGradientType::Bilinear:
    case TGradientType::SpiralCW:
    case TGradientType::SpiralCCW: r = TRect{cx, cy, px, py}; break;
    // Radial runs from the centre out to 1.25 times the box size: 100×100 gives (50, 50) to (125,
    // 125), a length of about 106.
    case TGradientType::Radial: r = TRect{cx, cy, Width + Width / 4, Height + Height / 4}; break;
    case TGradientType::Square: r = TRect{cx, cy, Width + Width / 4, cy}; break;
    case TGradientType::ConicalSym:
    case TGradientType::ConicalAsym: r = TRect{0, 0, px, py}; break;
  }
  // Small boxes are drags: the axis starts at the drag's start.
  if (Width <= 19 || Height <= 19) r.Left = r.Top = 0;
  return r;
}

TGradientColor TGradientRenderer::GetColorAt(int32_t X, int32_t Y) {
  float t = std::clamp(GradientShapeFactor(*FData, X, Y), 0.0f, 1.0f);
  // Custom mode skips the reversal here because CustomColor applies it before sampling, so the
  // cache already holds the reversed gradient.
  if (FData->FGradient.BlendMode == TGradientBlendMode::Custom) return FCustomColorCache->GetColor(t);
  if (FData->FReverse) t = 1 - t;
  return Interpolate(FData->FStartColor, FData->FStopColor, t);
}

TGradientColor TGradientRenderer::CustomColor(float Position) const {
  if (FData->FReverse) Position = 1 - Position;
  const int32_t i = FData->FGradient.FindSegment(Position);
  // A position covered by no segment gives a colour with every channel 0.
  if (i < 0) return TGradientColor::Empty();
  const TGradientDataSegment& s = (*FData->FGradient.Segments)[size_t(i)];
  const float len = s.Right - s.Left;
  float m = 0.5f, p = 0.5f;
  // A segment narrower than 1e-40 uses m = p = 0.5, which is the midpoint blend.
  if (len >= 1.0E-40f) {
    // The 0.001 floor keeps lin from dividing by zero and Curved from taking log 0.
    m = std::max(float((double(s.Middle) - s.Left) / len), 0.001f);
    p = float((double(Position) - s.Left) / len);
  }
  return Interpolate(s.LeftColor, s.RightColor, GradientSegmentFactor(s.Style, m, p));
}

}  // namespace velvorin
