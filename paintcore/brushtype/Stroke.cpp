/*
 * Places dabs along the pen path for the stroke brush types. PaintTo either hands an
 * Ignore-spacing sample straight to ProcessPoint or walks the segment from the previous sample.
 * The walk uses InterpolatePixels when anti-aliasing is off and InterpolateAntiAliased when it is
 * on. Both walks take the spacing from FPreviousBrushSize, which PaintReady and RenderPoint keep
 * at the current brush size. PaintReady must run before the first segment: it sets the far-away
 * last point and the large accumulated distance that make the first step of a stroke place a dab.
 */
#include "paintcore/brushtype/Stroke.h"

#include <algorithm>
#include <cmath>

#include "paintcore/PaintData.h"

namespace velvorin {

namespace {

constexpr double SpacingFactor = 0.0051880674448768;

int64_t RoundI64(double V) { return static_cast<int64_t>(std::nearbyint(V)); }

// Arithmetic shift right (floor), for 64-bit values.
int64_t Sar(int64_t V, int Bits) { return V >> Bits; }

}  // namespace

float TPaintCoreBrushTypeStroke::SpacingDistance() const {
  const TPaintCoreBrushSettings& s = FPaintData->BrushSettings();
  // The distance is the spacing percent times the brush size times SpacingFactor. Example: 20 % at
  // size 50 gives about 5.19 pixels. The result is never below 1 pixel, nor below the
  // minimum-spacing distance.
  const float a = static_cast<float>(double(s.Spacing_Spacing) * FPreviousBrushSize * SpacingFactor);
  const float b = static_cast<float>(double(s.Spacing_MinSpacing) * FPreviousBrushSize * SpacingFactor);
  return std::max(a, std::max(1.0f, b));
}

int32_t TPaintCoreBrushTypeStroke::SpacingDistanceAA() const {
  const TPaintCoreBrushSettings& s = FPaintData->BrushSettings();
  // The percent-times-size product is clamped to ±32767 before it is moved to 16.16, which keeps
  // the result within 32-bit range. The floor of 65536 is one pixel.
  const auto fix = [](double V) { return std::clamp(V, -32767.0, 32767.0) * 65536.0; };
  const auto scaled = [&](int32_t Percent) {
    return RoundI64(fix(double(Percent) * FPreviousBrushSize) * 0.00518798828125);
  };
  return static_cast<int32_t>(std::max<int64_t>(scaled(s.Spacing_Spacing),
                                                 std::max<int64_t>(65536, scaled(s.Spacing_MinSpacing))));
}

// Records the size this dab uses; the next spacing distance is computed from it.
void TPaintCoreBrushTypeStroke::RenderPoint() { FPreviousBrushSize = FPaintData->BrushSettings().Size_Size; }

void TPaintCoreBrushTypeStroke::PaintStart(TPaintCorePaintData* PaintData, const TPaintCorePaintInput& StartPoint) {
  TPaintCoreBrushTypeBase::PaintStart(PaintData, StartPoint);
  FStartPoint = StartPoint;
  // Sub-pixel walking needs both the brush setting and the AntiAlias feature among the paint
  // data's features.
  FAntiAliased = PaintData->BrushSettings().General_AntiAlias != 0 &&
                 PaintData->Features().Contains(TPaintCoreFeature::AntiAlias);
}

void TPaintCoreBrushTypeStroke::PaintReady() {
  TPaintCoreBrushTypeBase::PaintReady();
  FPreviousBrushSize = FPaintData->BrushSettings().Size_Size;
  // 655360000 is far above anything SpacingDistanceAA can return, since its clamp keeps the result
  // near 11.1 million at most. So the first anti-aliased step of a stroke always places a dab.
  FPixelDistanceAA = 655360000;
  // The sentinel is far from any real pixel, so the first pixel dab of a stroke passes the spacing
  // test.
  FLastPoint = TPoint{2147483647, 2147483647};
}

void TPaintCoreBrushTypeStroke::Interpolate(const TPaintCorePaintInput& StartPoint,
                                            const TPaintCorePaintInput& StopPoint) {
  if (FAntiAliased)
    InterpolateAntiAliased(StartPoint, StopPoint);
  else
    InterpolatePixels(StartPoint, StopPoint);
}

void TPaintCoreBrushTypeStroke::PaintTo(const TPaintCorePaintInput& Point) {
  // An Ignore sample is placed as it is, with no walk. FStartPoint is not moved, so the next
  // walked segment still starts at the last walked sample.
  if (Point.Spacing == TPaintCorePaintSpacing::Ignore) {
    ProcessPoint(PaintPointFromInput(Point));
    return;
  }
  Interpolate(FStartPoint, Point);
  FStartPoint = Point;
}

void TPaintCoreBrushTypeStroke::PaintTo(const TPaintCorePaintInput& StartPoint,
                                        const TPaintCorePaintInput& StopPoint) {
  if (StopPoint.Spacing == TPaintCorePaintSpacing::Ignore) {
    ProcessPoint(PaintPointFromInput(StopPoint));
    return;
  }
  // The two-point form never changes FStartPoint.
  Interpolate(StartPoint, StopPoint);
}

namespace {

struct TChannels {
  int64_t V[5];
};

TChannels ChannelsOf(const TPaintCorePaintInput& P, int64_t Bias) {
  return TChannels{{P.XPosition + Bias, P.YPosition + Bias, P.Pressure + Bias, P.Direction + Bias, P.Speed + Bias}};
}

}  // namespace

void TPaintCoreBrushTypeStroke::TryPixelDab(int64_t X, int64_t Y, int64_t P, int64_t D, int64_t S, float& Spacing) {
  const int64_t px = X / 256, py = Y / 256;
  // Dabs closer than Spacing pixels to the last placed dab are dropped. The distance is measured
  // in whole pixels and in 64-bit, so the far sentinel cannot overflow it.
  if (std::hypot(double(int64_t(FLastPoint.X) - px), double(int64_t(FLastPoint.Y) - py)) < Spacing) return;
  const float pressure = std::clamp(static_cast<float>(P / 256.0), 0.0f, 1.0f);
  const float speed = std::clamp(static_cast<float>(S / 256.0), 0.0f, 1.0f);
  TPaintCorePaintPoint point = CreatePaintPoint(static_cast<float>(px), static_cast<float>(py), pressure,
                                                static_cast<float>(D / 256.0), speed);
  // The integer position is set to the whole pixel as well.
  point.XPos = static_cast<int32_t>(px);
  point.YPos = static_cast<int32_t>(py);
  ProcessPoint(point);
  FLastPoint = TPoint{static_cast<int32_t>(px), static_cast<int32_t>(py)};
  // Spacing is re-read after each dab, since FPreviousBrushSize may have changed with it.
  Spacing = SpacingDistance();
}

void TPaintCoreBrushTypeStroke::InterpolatePixels(const TPaintCorePaintInput& StartPoint,
                                                  const TPaintCorePaintInput& StopPoint) {
  float spacing = SpacingDistance();
  // All five channels are 16.16 values, and each gets the same bias of 127 before the walk.
  TChannels acc = ChannelsOf(StartPoint, 127);
  const TChannels stop = ChannelsOf(StopPoint, 127);
  TChannels step{};
  for (int i = 0; i < 5; ++i) step.V[i] = stop.V[i] - acc.V[i];
  const int64_t L = RoundI64(std::hypot(double(step.V[0]), double(step.V[1])));
  if (L == 0) return;
  // L is the segment length in 16.16 and N is its count of whole pixels plus one; each step is
  // rescaled to one pixel of length. Example: a 3-by-4 pixel segment gives L = 327680, N = 6, w =
  // 0.2 and a step of (39322, 52429).
  const int64_t N = (L + 65536) >> 16;
  const float w = static_cast<float>(65536.0 / double(L));
  for (int i = 0; i < 5; ++i) step.V[i] = RoundI64(double(step.V[i]) * w);
  for (int64_t k = 0; k < N; ++k) {
    // Sar by 8 leaves values with 8 fraction bits, which TryPixelDab turns into pixels by dividing
    // by 256.
    TryPixelDab(Sar(acc.V[0], 8), Sar(acc.V[1], 8), Sar(acc.V[2], 8), Sar(acc.V[3], 8), Sar(acc.V[4], 8), spacing);
    for (int i = 0; i < 5; ++i) acc.V[i] += step.V[i];
  }
  TChannels mid;
  // Shifting the sum by 9 halves it and drops 8 fraction bits. This gives one last try halfway
  // between the final walked sample and the stop point.
  for (int i = 0; i < 5; ++i) mid.V[i] = Sar(acc.V[i] + stop.V[i] - step.V[i], 9);
  TryPixelDab(mid.V[0], mid.V[1], mid.V[2], mid.V[3], mid.V[4], spacing);
}

void TPaintCoreBrushTypeStroke::InterpolateAntiAliased(const TPaintCorePaintInput& StartPoint,
                                                       const TPaintCorePaintInput& StopPoint) {
  int32_t D = SpacingDistanceAA();
  TChannels acc = ChannelsOf(StartPoint, 0);
  const TChannels stop = ChannelsOf(StopPoint, 0);
  TChannels step{};
  for (int i = 0; i < 5; ++i) step.V[i] = stop.V[i] - acc.V[i];
  const int64_t L = RoundI64(std::hypot(double(step.V[0]), double(step.V[1])));
  if (L <= 0) return;
  for (int i = 0; i < 5; ++i) {
    // Each channel's step is its share of a unit length in 16.16, cut down to 655 units of length,
    // which is about a hundredth of a pixel.
    const int64_t unit = RoundI64(double(step.V[i]) / double(L) * 65536.0);
    step.V[i] = RoundI64(double(unit) * 655.0 / 65536.0);
  }
  for (int64_t i = 0; i < L; i += 655) {
    // The distance since the last dab is a member, so it carries over from one segment to the next
    // and the spacing stays even across sample boundaries.
    FPixelDistanceAA += 655;
    if (FPixelDistanceAA >= D) {
      const float pressure = std::clamp(static_cast<float>(acc.V[2] / 65536.0), 0.0f, 1.0f);
      const float speed = std::clamp(static_cast<float>(acc.V[4] / 65536.0), 0.0f, 1.0f);
      ProcessPoint(CreatePaintPoint(static_cast<float>(acc.V[0] / 65536.0), static_cast<float>(acc.V[1] / 65536.0),
                                    pressure, static_cast<float>(acc.V[3] / 65536.0), speed));
      FPixelDistanceAA = 0;
      // D is re-read after each dab, since FPreviousBrushSize may have changed with it.
      D = SpacingDistanceAA();
    }
    for (int k = 0; k < 5; ++k) acc.V[k] += step.V[k];
  }
}

}  // namespace velvorin
