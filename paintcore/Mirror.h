#pragma once
// Mirror painting: every paint point is rendered in one to four passes; before each
// pass the mirror moves the point across the axes and says how the mask must be
// flipped, and afterwards the point is put back.
#include <array>
#include <cstdint>

#include "paintcore/PaintPoint.h"
#include "paintcore/PaintSession.h"
#include "paintcore/Types.h"

namespace velvorin {

struct TPaintCoreMirrorPointBackup {
  bool Valid = false;
  TPaintCorePaintPoint Data;
  void Clear() { *this = TPaintCoreMirrorPointBackup{}; }
  void Store(const TPaintCorePaintPoint& Point) {
    Valid = true;
    Data = Point;
  }
  void Invalidate() { Valid = false; }
};

class TPaintCoreMirror {
 public:
  void Setup(const TPaintCorePaintSession& PaintSession);
  // Moves the point for pass Axis (1 upward) of the stroke's mirror mode.
  void Apply(TPaintCorePaintSettingsRepaintAxis Axis, TPaintCorePaintPoint& CurrentPoint);
  void Restore(TPaintCorePaintPoint& CurrentPoint);

  uint8_t Axes() const { return FAxes; }
  TPaintCoreFlipDirection FlipDirection() const { return FFlipDirection; }
  const TPoint& Center() const { return FCenter; }

 private:
  uint8_t FAxes = 1;
  TPaintCoreMirrorPointBackup FPointBackup;
  TPoint FCenter;
  TPaintCoreFlipDirection FFlipDirection = TPaintCoreFlipDirection::None;
  TPaintCoreMirrorMode FMode = TPaintCoreMirrorMode::None;
};

}  // namespace velvorin
