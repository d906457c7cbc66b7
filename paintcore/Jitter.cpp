/*
 * Moves each paint point by a random offset. Initialize fills a table of (sine, cosine) per whole
 * degree once. Setup reads, per session, whether jitter is on and which brush settings apply.
 * Apply then draws the offset. Calling Initialize twice, or Setup before Initialize, throws. Every
 * new offset is packed into one atomic 64-bit word so that another thread reads X and Y together.
 */
#include "paintcore/Jitter.h"

#include <cmath>

#include "paintcore/PaintData.h"
#include "paintcore/Random.h"

namespace velvorin {

void TPaintCoreJitter::Initialize() {
  if (FInitialized) throw EPaintCoreInvalidOperation("Table already initialized");
  for (int i = 0; i < 360; ++i) {
    const double r = double(static_cast<float>(i)) * M_PI / 180.0;
    FTable[i] = TPaintCoreFloatPoint{static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r))};
  }
  FInitialized = true;
}

void TPaintCoreJitter::Setup(const TPaintCorePaintSession& PaintSession) {
  if (!FInitialized) throw EPaintCoreInvalidOperation("Table not initialized");
  FEnabled = PaintSession.PaintData->Features().Contains(TPaintCoreFeature::Jitter);
  FBrushSettings = &PaintSession.PaintData->BrushSettings();
  FOffset = TPaintCoreFloatPoint{};
  Publish();
}

void TPaintCoreJitter::Publish() {
  uint64_t bits = 0;
  std::memcpy(&bits, &FOffset.X, sizeof(float));
  std::memcpy(reinterpret_cast<char*>(&bits) + sizeof(float), &FOffset.Y, sizeof(float));
  FPublishedOffset.store(bits, std::memory_order_relaxed);
}

void TPaintCoreJitter::Apply(TPaintCorePaintPoint& CurrentPoint) {
  if (!FEnabled.load(std::memory_order_relaxed) || FBrushSettings->Jitter_Rate == 0) return;
  const int32_t r = FBrushSettings->Jitter_Rate;
  // With scaling on, size 50 and rate 10 give nearbyint(50 × 0.01 × 10) = 5, so dx and dy fall in
  // [−5, 5].
  const int32_t m = FBrushSettings->Jitter_ScaleWithSize
                        ? static_cast<int32_t>(std::nearbyint(FBrushSettings->Size_Size * 0.01 * r))
                        : r;
  const int32_t dx = TPaintCoreRandom::Value(-m, m);
  const int32_t dy = TPaintCoreRandom::Value(-m, m);
  const int32_t k = TPaintCoreRandom::Value(0, 359);
  FOffset = TPaintCoreFloatPoint{static_cast<float>(dx * double(FTable[k].X)),
                                 static_cast<float>(dy * double(FTable[k].Y))};
  Publish();
  // floor rounds toward negative infinity, so an offset of −2.6 moves the point by −3.
  CurrentPoint.XPos += static_cast<int32_t>(std::floor(FOffset.X));
  CurrentPoint.YPos += static_cast<int32_t>(std::floor(FOffset.Y));
}

}  // namespace velvorin
