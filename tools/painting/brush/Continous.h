#pragma once
// Brush variants that paint on while the pen rests: a main-thread timer adds a point at
// the last pen position (moved by the dab's jitter when the variant drifts), at a rate
// from the variant's input options, faster with more airbrush pressure.
#include <QTimer>
#include <memory>

#include "input/interfaces/PenTablet.h"
#include "tools/interfaces/BrushTool.h"

namespace velvorin {

class TPaintCore;
class TBrushToolBrushVariant;
class TBrushToolPoints;

class TBrushToolContinous {
 public:
  TBrushToolContinous(std::shared_ptr<IPenTablet> PenTablet, TPaintCore* PaintCore,
                      TBrushToolBrushVariant* BrushVariant, TBrushToolPoints* Points);

  void Start(TBrushToolPaintMode PaintMode);
  void Update(int32_t X, int32_t Y) { FLastPos = TPoint{X, Y}; }
  void Stop();
  // The timer's handler (tests call it directly).
  void Tick();

  bool Enabled() const { return FTimer.isActive(); }
  int TimerInterval() const { return FTimer.interval(); }
  uint32_t Interval() const { return FInterval; }

 private:
  bool CanStart(TBrushToolPaintMode PaintMode);
  void AdjustInterval();

  QTimer FTimer;
  uint32_t FInterval = 100;
  TPoint FLastPos{2147483647, 2147483647};
  bool FDrift = false;
  bool FApplyPressure = false;
  uint8_t FPressure = 0;
  std::shared_ptr<IPenTablet> FPenTablet;
  TPaintCore* FPaintCore;
  TBrushToolBrushVariant* FBrushVariant;
  TBrushToolPoints* FPoints;
};

}  // namespace velvorin
