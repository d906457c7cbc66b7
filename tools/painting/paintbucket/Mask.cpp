#include "tools/painting/paintbucket/Mask.h"

#include <cmath>

#include "document/history/ItemHelper.h"
#include "document/operations/ToleranceMask.h"
#include "tessel/SelectionMask.h"
#include "tessel/Transfer.h"

namespace velvorin {

TPoint GetLayerOffset(const TPixelLayer& Layer) {
  const TFloatRect& location = Layer.Location();
  return TPoint{static_cast<int32_t>(std::nearbyint(location.Left)), static_cast<int32_t>(std::nearbyint(location.Top))};
}

TRect GetFillBounds(TDocumentData& Data, TPixelLayer& Layer) {
  const TRect selection = RoundRect(Data.Selection()->LocationToLayer(&Layer));
  const TPoint offset = GetLayerOffset(Layer);
  const TRect document = OffsetRect(TRect{0, 0, Data.Width(), Data.Height()}, -offset.X, -offset.Y);
  const TRect bounds = IntersectRect(selection, document);
  return bounds.IsEmpty() ? TRect{} : bounds;
}

std::unique_ptr<TTesselBitmap> CreateFillMask(TDocumentData& Data, TPixelLayer& Layer, const TPoint& Pos,
                                              bool Contiguous, uint8_t Tolerance) {
  const TPoint offset = GetLayerOffset(Layer);
  const TPoint start{Pos.X - offset.X, Pos.Y - offset.Y};
  const TRect bounds = GetFillBounds(Data, Layer);
  TTesselBitmap& pixels = *Layer.Pixel();
  TSelectionAccess& selection = *Data.Selection();
  const bool cut = selection.IsPresent() && selection.Mask() && !selection.Mask()->Empty();
  // Only the selection's cut needs a tile at every position; otherwise the mask
  // costs the region the fill reaches.
  const TMaskCoverage coverage = cut ? TMaskCoverage::Whole : TMaskCoverage::Reached;
  // Transparency matching: a transparent start takes every transparent pixel, an
  // opaque one never takes a transparent pixel.
  std::unique_ptr<TTesselBitmap> mask =
      Contiguous ? CreateContiguousMask(pixels, start, bounds, Tolerance, false, true, coverage)
                 : CreateGlobalMask(pixels, start, bounds, Tolerance, false, true, coverage);
  if (mask && !mask->Empty() && cut)
    AddMaskBitmap(*mask, *selection.Mask(), Layer.Location(), RoundedRect(selection.Location()),
                  TTesselSelectionAddMode::Cut, false);
  return mask;
}

}  // namespace velvorin
