#pragma once
// An image stamp: segments of one size laid row by row in an RGBA8 stamp whose pixels
// are stored R, G, B, A as the stamp files deliver them.
#include <cstdint>

#include "paintcore/Buffer.h"
#include "tessel/Types.h"

namespace velvorin {

struct TPaintCoreImagestamp {
  TSize SegmentSize;
  int32_t SegmentCount = 0;
  TPaintCoreBuffer Stamp;
};

void ClearPaintCoreImagestamp(TPaintCoreImagestamp& Stamp);
// SegmentCount 0 becomes the number of whole segments in the grid.
TPaintCoreImagestamp CreatePaintCoreImagestamp(int32_t Width, int32_t Height, int32_t SegmentWidth,
                                               int32_t SegmentHeight, int32_t SegmentCount);
TPaintCoreImagestamp CopyPaintCoreImagestamp(const TPaintCoreImagestamp& Source);
void FreePaintCoreImagestamp(TPaintCoreImagestamp& Stamp);
int32_t GetPaintCoreImagestampBpp(const TPaintCoreImagestamp& Stamp);
bool IsPaintCoreImagestampEmpty(const TPaintCoreImagestamp& Stamp);
void ZeroPaintCoreImagestamp(TPaintCoreImagestamp& Stamp);
TPoint PaintCoreImagestampSegmentPosition(const TPaintCoreImagestamp& Stamp, int32_t Index);
// A new square B, G, R, A buffer with the segment centred, or an empty buffer for an
// index outside the segments or a segment that would reach outside the stamp.
TPaintCoreBuffer GetPaintCoreImagestampSegment(const TPaintCoreImagestamp& Stamp, int32_t Index);

}  // namespace velvorin
