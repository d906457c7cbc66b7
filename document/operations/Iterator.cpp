/*
 * Drives TBitmapIterator over one layer's bitmaps. Every public Process form refuses a missing
 * layer and then runs inside one document update. The plain forms pass each bitmap's work area
 * from LayerIteratorWorkArea. The selection-aware forms fall back to the plain ones when there is
 * no selection. Otherwise they go through Masked, which pairs the selection rectangle in layer
 * space with the same rectangle moved into mask space. ForEachBitmap lets one call cover both
 * pixel and impasto, and Clips counts the pieces for progress.
 */
#include "document/operations/Iterator.h"

#include <stdexcept>

#include "tessel/LowLevel.h"
#include "tessel/SelectionMask.h"
#include "tessel/Transfer.h"

namespace velvorin {

namespace {

using TMode = TBitmapIteratorProcessMode;

// Rounds half to even on the double difference: 10.5 gives 10 and 11.5 gives 12.
int32_t RoundedDifference(float A, float B) { return int32_t(RoundHalfEven(double(A) - double(B))); }

}  // namespace

TRect LayerIteratorWorkArea(const TTesselBitmap& Src, const TTesselBitmap& Dst, TBitmapIteratorProcessModes Modes) {
  const bool read = Modes.Contains(TMode::Read), write = Modes.Contains(TMode::Write);
  // Example: source (0,0,100,100) and target (50,50,200,200) give (50,50,100,100) when both are
  // read and written.
  if (read && write) return IntersectRect(Src.BoundsRect(), Dst.BoundsRect());
  if (read) return Src.BoundsRect();
  if (write) return Dst.BoundsRect();
  // With neither read nor write this is the bounding box of both, so it also covers any gap
  // between them.
  const TRect a = Src.BoundsRect(), b = Dst.BoundsRect();
  return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
}

TLayerIterator::TLayerIterator(TDocumentData* Document, int32_t LayerIndex)
    : FDocument(Document), FLayer(Document ? Document->Layer()->GetLayer(LayerIndex) : nullptr) {}

TPoint TLayerIterator::MaskOffset(const TPixelLayer& Layer, const TFloatRect& SelectionLocation) {
  const TFloatRect& l = Layer.Location();
  // Example: a layer at left 10.4, top 20 and a selection at 4, 8 give offset (6, 12).
  return TPoint{RoundedDifference(l.Left, SelectionLocation.Left), RoundedDifference(l.Top, SelectionLocation.Top)};
}

template <class TVisit>
bool TLayerIterator::ForEachBitmap(TLayerIteratorSources LayerSource, TVisit Visit) {
  bool result = true;
  // Both bitmaps are visited even when the first visit fails, and any failure makes the whole
  // result false. A layer without relief skips the impasto visit, and this does not count as a
  // failure.
  if (LayerSource.Contains(TLayerIteratorSource::Pixel) && !Visit(FLayer->Pixel())) result = false;
  if (LayerSource.Contains(TLayerIteratorSource::Impasto) && FLayer->HasImpasto() && !Visit(FLayer->Impasto()))
    result = false;
  return result;
}

TTesselBitmap* TLayerIterator::Destination(TLayerIteratorSource LayerDestination) const {
  // Any value other than Pixel selects the impasto bitmap.
  return LayerDestination == TLayerIteratorSource::Pixel ? FLayer->Pixel() : FLayer->Impasto();
}

TRect TLayerIterator::SelectionArea() const { return RoundedRect(FDocument->Selection()->LocationToLayer(FLayer)); }

bool TLayerIterator::Process(TLayerIteratorSources LayerSource, TTesselParallelMode ParallelMode,
                             TBitmapIteratorProcessModes ProcessModes, const TBitmapIteratorProcedure& Proc) {
  if (!FLayer || LayerSource.Empty()) return false;
  return InsideDocumentUpdate(*FDocument, [&] {
    return ForEachBitmap(LayerSource, [&](TTesselBitmap* Bitmap) {
      // Source and target are the same bitmap, so the work area is its own bounds whatever the
      // modes.
      return TBitmapIterator::Process(Bitmap, Bitmap, LayerIteratorWorkArea(*Bitmap, *Bitmap, ProcessModes),
                                      ParallelMode, ProcessModes, Proc);
    });
  });
}

bool TLayerIterator::Process(TTesselBitmap* Source, TLayerIteratorSource LayerDestination,
                             TTesselParallelMode ParallelMode, TBitmapIteratorProcessModes ProcessModes,
                             const TBitmapIteratorProcedure& Proc) {
  // A null or empty outside bitmap is refused before the document update starts.
  if (!FLayer || !Source || Source->Empty()) return false;
  return InsideDocumentUpdate(*FDocument, [&] {
    TTesselBitmap* dst = Destination(LayerDestination);
    return TBitmapIterator::Process(Source, dst, LayerIteratorWorkArea(*Source, *dst, ProcessModes), ParallelMode,
                                    ProcessModes, Proc);
  });
}

bool TLayerIterator::Process(TLayerIteratorSources LayerSource, TTesselParallelMode ParallelMode,
                             TBitmapIteratorProcessModes ProcessModes, TBitmapIteratorMergeMode MergeMode,
                             const TBitmapIteratorProcedure& Proc) {
  // The check comes first, so Clear throws before anything changes. Other modes are passed black
  // as the clear colour.
  if (MergeMode == TBitmapIteratorMergeMode::Clear)
    throw std::invalid_argument("No color specified for clear merge mode");
  return Process(LayerSource, ParallelMode, ProcessModes, MergeMode, TColorRGB16{0, 0, 0}, Proc);
}

bool TLayerIterator::Process(TTesselBitmap* Source, TLayerIteratorSource LayerDestination,
                             TTesselParallelMode ParallelMode, TBitmapIteratorProcessModes ProcessModes,
                             TBitmapIteratorMergeMode MergeMode, const TBitmapIteratorProcedure& Proc) {
  if (MergeMode == TBitmapIteratorMergeMode::Clear)
    throw std::invalid_argument("No color specified for clear merge mode");
  return Process(Source, LayerDestination, ParallelMode, ProcessModes, MergeMode, TColorRGB16{0, 0, 0}, Proc);
}

bool TLayerIterator::Masked(TTesselBitmap* Src, TTesselBitmap* Dst, TTesselParallelMode ParallelMode,
                            TBitmapIteratorProcessModes ProcessModes, TBitmapIteratorMergeMode MergeMode,
                            const TColorRGB16& ClearColor, const TBitmapIteratorProcedure& Proc) {
  TSelectionAccess* selection = FDocument->Selection();
  // area is in layer coordinates and maskArea is the same rectangle shifted into the mask's
  // coordinates; for example, area (0,0,50,50) with offset (6,12) gives (6,12,56,62).
  const TRect area = SelectionArea();
  const TPoint offset = MaskOffset(*FLayer, selection->Location());
  const TRect maskArea = OffsetRect(area, offset.X, offset.Y);
  return TBitmapIterator::Process(Src, Dst, selection->Mask(), area, maskArea, ParallelMode, ProcessModes, MergeMode,
                                  ClearColor, Proc);
}

bool TLayerIterator::Process(TLayerIteratorSources LayerSource, TTesselParallelMode ParallelMode,
                             TBitmapIteratorProcessModes ProcessModes, TBitmapIteratorMergeMode MergeMode,
                             const TColorRGB16& ClearColor, const TBitmapIteratorProcedure& Proc) {
  if (!FLayer) return false;
  // Without a selection, MergeMode and ClearColor are dropped and the plain form runs; that form
  // also refuses an empty LayerSource.
  if (!FDocument->Selection()->IsPresent()) return Process(LayerSource, ParallelMode, ProcessModes, Proc);
  // This line is reached only with a selection, so an empty LayerSource must be refused here.
  if (LayerSource.Empty()) return false;
  return InsideDocumentUpdate(*FDocument, [&] {
    return ForEachBitmap(LayerSource, [&](TTesselBitmap* Bitmap) {
      return Masked(Bitmap, Bitmap, ParallelMode, ProcessModes, MergeMode, ClearColor, Proc);
    });
  });
}

bool TLayerIterator::Process(TTesselBitmap* Source, TLayerIteratorSource LayerDestination,
                             TTesselParallelMode ParallelMode, TBitmapIteratorProcessModes ProcessModes,
                             TBitmapIteratorMergeMode MergeMode, const TColorRGB16& ClearColor,
                             const TBitmapIteratorProcedure& Proc) {
  if (!FLayer) return false;
  // Without a selection the plain form runs, ignoring MergeMode and ClearColor and doing its own
  // Source check.
  if (!FDocument->Selection()->IsPresent())
    return Process(Source, LayerDestination, ParallelMode, ProcessModes, Proc);
  if (!Source || Source->Empty()) return false;
  return InsideDocumentUpdate(*FDocument, [&] {
    return Masked(Source, Destination(LayerDestination), ParallelMode, ProcessModes, MergeMode, ClearColor, Proc);
  });
}

int32_t TLayerIterator::Clips(TLayerIteratorSources LayerSource, bool ApplySelection) const {
  if (!FLayer) return 0;
  // The pixel bounds serve for the impasto too, so both bitmaps add the same count.
  const TRect rect =
      ApplySelection && FDocument->Selection()->IsPresent() ? SelectionArea() : FLayer->Pixel()->BoundsRect();
  const int32_t n = TBitmapIterator::Clips(rect);
  // Example: 12 pieces with both sources named on a layer with relief give 24; without relief they
  // give 12.
  return (LayerSource.Contains(TLayerIteratorSource::Pixel) ? n : 0) +
         (LayerSource.Contains(TLayerIteratorSource::Impasto) && FLayer->HasImpasto() ? n : 0);
}

}  // namespace velvorin
