/*
 * Snaps one coordinate of a moved rectangle, trying the document's near edge (0), then its far
 * edge, then each guide that crosses that axis, and stops at the first match. The tolerance comes
 * from the view scale, so it stays at 5 screen pixels whatever the zoom.
 */
#include "tools/selection/Snap.h"

#include <cmath>

#include "document/DocumentData.h"

namespace velvorin {

namespace {

bool Near(int32_t Value, int32_t Target, int32_t Tolerance) {
  return Target - Tolerance <= Value && Value <= Target + Tolerance;
}

// Pos snapped to the line at Target by the near or the far edge; False when neither.
bool SnapToLine(int32_t& Pos, int32_t Size, int32_t Target, int32_t Tolerance) {
  if (Near(Pos, Target, Tolerance)) {
    Pos = Target;
    return true;
  }
  if (Near(Pos + Size, Target, Tolerance)) {
    Pos = Target - Size;
    return true;
  }
  return false;
}

}  // namespace

int32_t SnapTolerance(IDocument& Document) {
  const float scale = Document.GetScale();
  // A scale of 2 gives 5 / 2 = 2.5, which rounds to 2 under the default round-to-even mode. A zero
  // or negative scale counts as 1 and gives 5.
  return static_cast<int32_t>(std::nearbyint(5.0 / (scale > 0 ? scale : 1.0f)));
}

void SnapPosition(IDocument* Document, const TRect& Rect, int32_t& Pos, bool Vertical) {
  TDocumentData* data = Document ? Document->Data() : nullptr;
  if (!data) return;
  const int32_t t = SnapTolerance(*Document);
  const int32_t extent = Vertical ? data->Height() : data->Width();
  const int32_t size = Vertical ? Rect.Bottom - Rect.Top : Rect.Right - Rect.Left;
  if (Near(Pos, 0, t)) {
    Pos = 0;
    return;
  }
  if (Near(Pos + size, extent, t)) {
    Pos = extent - size;
    return;
  }
  // A top coordinate (Vertical true) can only meet guides that lie at a Y position, which are the
  // horizontal ones, and the reverse holds for a left coordinate.
  const TTesselGuideOrientation orientation =
      Vertical ? TTesselGuideOrientation::Horizontal : TTesselGuideOrientation::Vertical;
  const TTesselGuidesCollection* guides = data->Data()->Guides();
  for (int32_t i = 0; guides && i < guides->Count(); ++i) {
    const TTesselGuideItem& guide = guides->Items(i);
    if (guide.Orientation == orientation && SnapToLine(Pos, size, guide.Position, t)) return;
  }
}

}  // namespace velvorin
