/*
 * Owns three interpolators, indexed by point mode and built by the constructor over a shared paint
 * core, brush variant, repainter and preferences. StopProcessing runs in the destructor body,
 * which the language runs before members such as FInterpolators are destroyed.
 */
#pragma once
// The brush's processing thread: each point goes to the interpolator of its mode.
#include <array>
#include <memory>

#include "tools/painting/PointsProcessor.h"
#include "tools/painting/brush/Interpolator.h"

namespace velvorin {

class TBrushToolPointsProcessor : public TPaintingToolPointsProcessor<TBrushToolPoint> {
 public:
  TBrushToolPointsProcessor(TBrushToolPoints& Points, IPaintCore* PaintCore, TBrushToolBrushVariant* BrushVariant,
                            TPaintingToolRepainter* Repainter, std::shared_ptr<IPreferences> Preferences);
  ~TBrushToolPointsProcessor() override { StopProcessing(); }

  // The mode is cast to an index without a bounds check, so Mode must be one of the three filled
  // modes.
  TBrushToolInterpolator& Interpolator(TBrushToolPointMode Mode) { return *FInterpolators[size_t(Mode)]; }

 protected:
  void ProcessPoint(TBrushToolPoint& Point) override;
  void LogFailure(const std::exception& E) override;

 private:
  std::array<std::unique_ptr<TBrushToolInterpolator>, 3> FInterpolators;
};

}  // namespace velvorin
