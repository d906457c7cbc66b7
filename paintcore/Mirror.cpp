/*
 * Moves a paint point across the mirror axes for each repaint pass and records how the brush mask
 * must be flipped for that pass. Setup picks the mode, centre and pass count from the session's
 * paint data. Apply reflects from the point stored on its first call, so passes do not compound.
 * Restore puts that point back and lets the next point be stored.
 */
#include "paintcore/Mirror.h"

#include <cmath>
#include <string>

#include "document/DocumentData.h"
#include "paintcore/PaintData.h"

namespace velvorin {

void TPaintCoreMirror::Setup(const TPaintCorePaintSession& PaintSession) {
  const TPaintCorePaintData* data = PaintSession.PaintData;
  FMode = data->MirrorMode();
  switch (FMode) {
    // FAxes is the pass count: one plain pass, two for a single mirror and four for dual axis; any
    // other mode is refused.
    case TPaintCoreMirrorMode::None: FAxes = 1; break;
    case TPaintCoreMirrorMode::Vertical:
    case TPaintCoreMirrorMode::Horizontal: FAxes = 2; break;
    case TPaintCoreMirrorMode::DualAxis: FAxes = 4; break;
    default:
      throw EPaintCoreNotSupported("Mirror axes for " + std::to_string(int(FMode)) + " not supported");
  }
  FCenter = data->MirrorCenter();
  // A zero centre counts as unset and falls back to the document's middle by integer division: a
  // 1001 by 600 document gives 500, 300.
  if (FCenter == TPoint{} && data->Document())
    FCenter = TPoint{data->Document()->Width() / 2, data->Document()->Height() / 2};
  FFlipDirection = TPaintCoreFlipDirection::None;
  FPointBackup.Clear();
}

void TPaintCoreMirror::Apply(TPaintCorePaintSettingsRepaintAxis Axis, TPaintCorePaintPoint& P) {
  if (FMode == TPaintCoreMirrorMode::None) return;
  if (!FPointBackup.Valid) FPointBackup.Store(P);
  const TPaintCorePaintPoint& B = FPointBackup.Data;
  // 64-bit reflection, clamped: a point far outside cannot wrap around.
  const auto reflect = [](int32_t C, int32_t V) {
    // Example: centre 500 and value 120 give 2*500-120 = 880.
    const int64_t r = 2 * int64_t(C) - V;
    return static_cast<int32_t>(r < INT32_MIN ? INT32_MIN : r > INT32_MAX ? INT32_MAX : r);
  };
  using D = TPaintCoreFlipDirection;
  // The flip is reset on every pass, so pass 1, which moves nothing, reports None.
  FFlipDirection = D::None;
  switch (FMode) {
    case TPaintCoreMirrorMode::Vertical:
      if (Axis >= 2) P.XPos = reflect(FCenter.X, B.XPos), FFlipDirection = D::Vertical;
      break;
    case TPaintCoreMirrorMode::Horizontal:
      if (Axis >= 2) P.YPos = reflect(FCenter.Y, B.YPos), FFlipDirection = D::Horizontal;
      break;
    case TPaintCoreMirrorMode::DualAxis:
      // Each dual-axis pass sets both coordinates from the stored point, so what the previous pass
      // moved is undone.
      if (Axis == 2) P.XPos = reflect(FCenter.X, B.XPos), P.YPos = B.YPos, FFlipDirection = D::Vertical;
      if (Axis == 3)
        P.XPos = reflect(FCenter.X, B.XPos), P.YPos = reflect(FCenter.Y, B.YPos),
        FFlipDirection = D::VerticalHorizontal;
      if (Axis == 4) P.XPos = B.XPos, P.YPos = reflect(FCenter.Y, B.YPos), FFlipDirection = D::Horizontal;
      break;
    default: break;
  }
}

void TPaintCoreMirror::Restore(TPaintCorePaintPoint& CurrentPoint) {
  // With mode None nothing was stored, so this does nothing; otherwise invalidating lets the next
  // point's first pass store it afresh.
  if (!FPointBackup.Valid) return;
  CurrentPoint = FPointBackup.Data;
  FPointBackup.Invalidate();
}

}  // namespace velvorin
