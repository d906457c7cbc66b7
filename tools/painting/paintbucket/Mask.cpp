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
  TTesselBitmap* cut = selection.IsPresent() && selection.Mask() && !selection.Mask()->Empty() ? selection.Mask() : nullptr;
  // The selection's rectangle in the layer's pixels, where its mask lies.
  const TRect selectionRect = cut ? OffsetRect(RoundedRect(selection.Location()), -RoundedRect(Layer.Location()).Left,
                                               -RoundedRect(Layer.Location()).Top)
                                  : TRect{};
  // A selection mask of the rectangle's size and the fill mask's depth cuts the mask
  // where the fill reached, so the mask costs the region the fill reaches; any other
  // is laid over a mask with a tile at every position.
  const TTesselColorFormat maskFormat =
      pixels.ColorMode() == TTesselColorMode::RGB16 ? TTesselColorFormat::Gray16 : TTesselColorFormat::Gray8;
  const bool cutReached = cut && cut->Width() == selectionRect.Width() && cut->Height() == selectionRect.Height() &&
                          cut->ColorFormat() == maskFormat;
  const TMaskCoverage coverage = cut && !cutReached ? TMaskCoverage::Whole : TMaskCoverage::Reached;
  // Transparency matching: a transparent start takes every transparent pixel, an
  // opaque one never takes a transparent pixel.
  std::unique_ptr<TTesselBitmap> mask =
      Contiguous ? CreateContiguousMask(pixels, start, bounds, Tolerance, false, true, coverage)
                 : CreateGlobalMask(pixels, start, bounds, Tolerance, false, true, coverage);
  if (!mask || mask->Empty() || !cut) return mask;
  if (cutReached)
    CutMaskBySelection(*mask, *cut, selectionRect);
  else
    AddMaskBitmap(*mask, *cut, Layer.Location(), RoundedRect(selection.Location()), TTesselSelectionAddMode::Cut,
                  false);
  return mask;
}

}  // namespace velvorin
