#pragma once
// The colour of a gradient at a pixel: the shape of the gradient gives a factor
// 0..1 from the pixel's place against the gradient axis, and the factor picks the
// colour between the start and stop colours or, for custom gradients, from the
// segments through a table sampled once at 10001 positions.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "document/operations/Gradient.h"
#include "tessel/Types.h"

namespace velvorin {

class TGradientRendererData {
 public:
  TGradientRendererData(const TGradientData& AGradient, bool AReverse, float AOffset, TFloatPoint AStartPos,
                        TGradientType ATyp);

  // With blend mode Transparent the start is the stop colour at alpha 0.
  void SetColor(const TGradientColor& AStartColor, const TGradientColor& AStopColor);
  // The axis: its length and, for the shapes that have a direction, its unit vector.
  void SetDistance(const TRect& Bounds);

  TGradientData FGradient;  // shares the caller's segment list
  bool FReverse;
  TFloatPoint FStartPos;
  float FDistance = 0;
  float FOffset;
  TFloatPoint FVector{0, 0};
  TGradientColor FStartColor;
  TGradientColor FStopColor;
  TGradientType FTyp;
};

using TGetColorFunc = std::function<TGradientColor(float Position)>;

// Samples a colour function at every 1/10000 on first use; safe to read from
// several threads at once.
class TGradientRendererCache {
 public:
  static constexpr int32_t Steps = 10000;

  explicit TGradientRendererCache(TGetColorFunc AGetColorFunc) : FGetColorFunc(std::move(AGetColorFunc)) {}
  TGradientColor GetColor(float Position);

 private:
  void Fill();

  std::atomic<bool> FInitialized{false};
  std::mutex FLock;
  std::array<TGradientColor, Steps + 1> FColors;
  TGetColorFunc FGetColorFunc;
};

// The shape factor of a pixel, not yet clamped (0 for an axis of length 0).
float GradientShapeFactor(const TGradientRendererData& Data, int32_t X, int32_t Y);
// The blend curve of a segment: m the middle and p the position, both relative to
// the segment; 0 for a style outside the known ones.
float GradientSegmentFactor(TGradientSegmentStyle Style, float M, float P);

class TGradientRenderer {
 public:
  TGradientRenderer(const TGradientData& Gradient, const TGradientColor& StartColor, const TGradientColor& StopColor,
                    int32_t Width, int32_t Height);
  // The box (X, Y, Width, Height) and the angle place the gradient axis.
  TGradientRenderer(const TGradientData& Gradient, const TGradientColor& StartColor, const TGradientColor& StopColor,
                    int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t Angle, bool Reverse,
                    TGradientType Typ);
  // The cache's colour function points back at this renderer: it stays in place.
  TGradientRenderer(const TGradientRenderer&) = delete;
  TGradientRenderer& operator=(const TGradientRenderer&) = delete;

  // Called from several threads at once; in the coordinates of the box origin.
  TGradientColor GetColorAt(int32_t X, int32_t Y);
  const TGradientRendererData& Data() const { return *FData; }

  // The axis rectangle of a box of Width x Height at Angle, before the move by the
  // box origin.
  static TRect AxisRect(int32_t Width, int32_t Height, int32_t Angle, TGradientType Typ);

 private:
  TGradientColor CustomColor(float Position) const;

  std::unique_ptr<TGradientRendererCache> FCustomColorCache;
  std::unique_ptr<TGradientRendererData> FData;
};

}  // namespace velvorin
