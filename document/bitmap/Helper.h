#pragma once
// What both samplers of a bitmap transformation share: the table of source
// positions of a piece, and the frame that reads the source pixels the table uses,
// fills the piece row by row and writes it into the destination.
#include <cstdint>
#include <cstring>
#include <vector>

#include "document/bitmap/AreaReader.h"
#include "document/bitmap/Color.h"
#include "document/bitmap/PointBuffer.h"
#include "tessel/Bitmap.h"
#include "tessel/TileManager.h"
#include "tessel/Transformation.h"
#include "tessel/Transfer.h"

namespace velvorin {

// Point of a destination pixel whose source lies outside the source.
inline constexpr TPoint NoSourcePoint{-1, -1};

// The source pixels a piece reads.
using TTransformSource = TPixelBlock;

// The buffers of one piece: the point table, the source block, the output and a line.
struct TPieceScratch {
  TPointBuffer Points;
  TTransformSource Source;
  std::vector<uint8_t> Output, Line;
};

class TBitmapTransformationHelper {
 public:
  // One point per pixel of Area (inclusive corners), rows from the top: the source
  // pixel (Transform), or NoSourcePoint outside SrcClip. SrcArea: the half-open
  // bounding box of the source pixels used, empty when none is.
  static void CreatePointBuffer(TPointBuffer& Buffer, const TRect& SrcClip, const TRect& Area,
                                TTesselTransformation& Transformation, TRect& SrcArea);
  // The same with the positions in 24.8 fixed point (Transform256); the clip test and
  // SrcArea take their integer parts.
  static void CreatePointBuffer256(TPointBuffer& Buffer, const TRect& SrcClip, const TRect& Area,
                                   TTesselTransformation& Transformation, TRect& SrcArea);

  // Samples Piece of Dst. Sample(Source, Point, Pixel) writes the source-format pixel
  // of one table point (never NoSourcePoint); a sampler with a member
  // Row(Source, Points, Count, Line, Color) fills a whole line at a time instead, Color's
  // bytes where a point is NoSourcePoint. Grow widens the source block by that
  // many pixels inside Src for the neighbours a sampler reads.
  template <class TSample>
  static void SamplePiece(TTesselBitmap& Src, TTesselBitmap& Dst, const TRect& Piece,
                          TTesselTransformation& Transformation, const TBitmapTransformColor& Color,
                          TLineCombineEvent LineProc, bool FixedPoint, int32_t Grow, TSample Sample);

  // Transformation's source rectangle within Src.
  static TRect SourceClip(TTesselBitmap& Src, TTesselTransformation& Transformation);
};

template <class TSample>
void TBitmapTransformationHelper::SamplePiece(TTesselBitmap& Src, TTesselBitmap& Dst, const TRect& Piece,
                                              TTesselTransformation& Transformation,
                                              const TBitmapTransformColor& Color, TLineCombineEvent LineProc,
                                              bool FixedPoint, int32_t Grow, TSample Sample) {
  const TRect srcClip = SourceClip(Src, Transformation);
  // Destination pixels outside the transformed bounds keep what they hold.
  const TRect area = IntersectRect(Piece, Transformation.GetTransformedBounds());
  if (area.IsEmpty() || !LineProc) return;
  const TRect inclusive{area.Left, area.Top, area.Right - 1, area.Bottom - 1};
  // The working memory of a piece stays with the thread for its next piece: fresh
  // blocks of this size would go back to the system and fault in again every time.
  thread_local TPieceScratch scratch;
  TPointBuffer& points = scratch.Points;
  TRect srcArea;
  if (FixedPoint)
    CreatePointBuffer256(points, srcClip, inclusive, Transformation, srcArea);
  else
    CreatePointBuffer(points, srcClip, inclusive, Transformation, srcArea);

  TTransformSource& source = scratch.Source;
  source.Area = TRect{};
  source.Bpp = Src.Bpp();
  if (!srcArea.IsEmpty()) {
    source.Read(Src, IntersectRect(TRect{srcArea.Left - Grow, srcArea.Top - Grow, srcArea.Right + Grow,
                                         srcArea.Bottom + Grow},
                                   Src.BoundsRect()));
  }
  const int32_t width = area.Width();
  const int64_t outStride = int64_t(width) * Dst.Bpp();
  std::vector<uint8_t>& output = scratch.Output;
  std::vector<uint8_t>& line = scratch.Line;
  output.resize(size_t(outStride) * area.Height());
  line.resize(size_t(width) * source.Bpp);
  const uint16_t alpha = Src.RealAlpha();
  const TPoint* p = points.Data();
  for (int32_t y = 0; y < area.Height(); ++y) {
    if constexpr (requires { Sample.Row(source, p, width, line.data(), Color.Value()); }) {
      Sample.Row(source, p, width, line.data(), Color.Value());
      p += width;
    } else {
      uint8_t* pixel = line.data();
      for (int32_t x = 0; x < width; ++x, ++p, pixel += source.Bpp) {
        if (p->X == NoSourcePoint.X && p->Y == NoSourcePoint.Y)
          std::memcpy(pixel, Color.Value(), size_t(source.Bpp));
        else
          Sample(source, *p, pixel);
      }
    }
    LineProc(line.data(), output.data() + outStride * y, uint32_t(width), alpha, nullptr);
  }
  Dst.TileManager()->WriteTileData(area.Left, area.Top, area.Right - 1, area.Bottom - 1, output.data(), outStride);
}

}  // namespace velvorin
