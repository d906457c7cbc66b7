#pragma once
// Resamples one destination piece of a scaled bitmap from the mapping table: a
// vertical pass over the source columns the piece needs, then a horizontal pass per
// destination row, in 64-bit integer sums. Colours of formats with alpha are weighted
// by their alpha, so transparent pixels lend no colour to their neighbours.
#include <cstdint>

#include "document/bitmap/MappingTable.h"
#include "tessel/Bitmap.h"
#include "tessel/Types.h"

namespace velvorin {

struct TResampleArguments {
  const TMappingTable* Mapping = nullptr;
  TFloatPoint Scale;  // the table's Scaling
  TBitmapScaleQuality Quality = TBitmapScaleQuality::Nearest;
  TRect SrcRect;
  TRect DstRect;
  int32_t Oversize = 0;

  static TResampleArguments Create(const TMappingTable& AMapping, const TRect& ASrcRect, const TRect& ADstRect);
};

class TResample {
 public:
  // Writes Piece (destination coordinates, inside DstRect) of Dst from Src; each
  // finished row passes LineProc (Src's format to Dst's). Raises ENotImplemented
  // "Unknown mode %s" unless Src's colour mode is RGB8 or RGB16. May run for
  // several pieces at once.
  static void Resample(TTesselBitmap& Dst, const TRect& Piece, TTesselBitmap& Src, const TResampleArguments& Args,
                       TLineCombineEvent LineProc);
};

}  // namespace velvorin
