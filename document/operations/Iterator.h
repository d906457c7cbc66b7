#pragma once
// Runs a per-piece procedure over the pixel and/or impasto bitmap of one layer, or
// from an outside bitmap into one of them. With an active selection the selection-
// aware forms work only on the selection's rectangle and merge the result back
// through the selection mask. Records nothing in the undo history.
#include <cstdint>

#include "document/DocumentData.h"
#include "document/bitmap/Iterator.h"
#include "platform/EnumSet.h"

namespace velvorin {

enum class TLayerIteratorSource : uint8_t { Pixel, Impasto };
using TLayerIteratorSources = TEnumSet<TLayerIteratorSource>;

class TLayerIterator {
 public:
  // The layer at LayerIndex of the document's stack, not owned (null: every run refused).
  TLayerIterator(TDocumentData* Document, int32_t LayerIndex);

  // The layer's own bitmaps read and written in place, no selection handling.
  bool Process(TLayerIteratorSources LayerSource, TTesselParallelMode ParallelMode,
               TBitmapIteratorProcessModes ProcessModes, const TBitmapIteratorProcedure& Proc);
  // From Source into the layer's pixel or impasto bitmap, no selection handling.
  bool Process(TTesselBitmap* Source, TLayerIteratorSource LayerDestination, TTesselParallelMode ParallelMode,
               TBitmapIteratorProcessModes ProcessModes, const TBitmapIteratorProcedure& Proc);
  // Selection-aware forms without a clear colour; MergeMode Clear raises
  // std::invalid_argument "No color specified for clear merge mode".
  bool Process(TLayerIteratorSources LayerSource, TTesselParallelMode ParallelMode,
               TBitmapIteratorProcessModes ProcessModes, TBitmapIteratorMergeMode MergeMode,
               const TBitmapIteratorProcedure& Proc);
  bool Process(TTesselBitmap* Source, TLayerIteratorSource LayerDestination, TTesselParallelMode ParallelMode,
               TBitmapIteratorProcessModes ProcessModes, TBitmapIteratorMergeMode MergeMode,
               const TBitmapIteratorProcedure& Proc);
  // Selection-aware forms: without an active selection as the forms above without
  // merging; with one, only the selection's rectangle, merged through its mask.
  bool Process(TLayerIteratorSources LayerSource, TTesselParallelMode ParallelMode,
               TBitmapIteratorProcessModes ProcessModes, TBitmapIteratorMergeMode MergeMode,
               const TColorRGB16& ClearColor, const TBitmapIteratorProcedure& Proc);
  bool Process(TTesselBitmap* Source, TLayerIteratorSource LayerDestination, TTesselParallelMode ParallelMode,
               TBitmapIteratorProcessModes ProcessModes, TBitmapIteratorMergeMode MergeMode,
               const TColorRGB16& ClearColor, const TBitmapIteratorProcedure& Proc);
  // Pieces a Process call would run, for progress counts.
  int32_t Clips(TLayerIteratorSources LayerSource, bool ApplySelection) const;

  // Where a layer rectangle lies in the selection mask: rounded differences of the
  // two locations.
  static TPoint MaskOffset(const TPixelLayer& Layer, const TFloatRect& SelectionLocation);

 private:
  // The bitmaps LayerSource names that take part (impasto only when present).
  template <class TVisit>
  bool ForEachBitmap(TLayerIteratorSources LayerSource, TVisit Visit);
  TTesselBitmap* Destination(TLayerIteratorSource LayerDestination) const;
  // The selection's rectangle in layer coordinates, rounded.
  TRect SelectionArea() const;
  bool Masked(TTesselBitmap* Src, TTesselBitmap* Dst, TTesselParallelMode ParallelMode,
              TBitmapIteratorProcessModes ProcessModes, TBitmapIteratorMergeMode MergeMode,
              const TColorRGB16& ClearColor, const TBitmapIteratorProcedure& Proc);

  TDocumentData* FDocument;
  TPixelLayer* FLayer;
};

// The area a run of Src into Dst covers by ProcessModes: [] the union of both
// bounds, Read the source's, Write the target's, both their intersection.
TRect LayerIteratorWorkArea(const TTesselBitmap& Src, const TTesselBitmap& Dst, TBitmapIteratorProcessModes Modes);

}  // namespace velvorin
