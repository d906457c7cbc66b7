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
// A stamp holding a copy of Data, which must be exactly Width x Height x 4 bytes (R, G,
// B, A); False (and Stamp left alone) for any other length or an unusable size.
bool CreatePaintCoreImagestampFromData(int32_t Width, int32_t Height, int32_t SegmentWidth, int32_t SegmentHeight,
                                       int32_t SegmentCount, const void* Data, int64_t Length,
                                       TPaintCoreImagestamp& Stamp);
TPaintCoreImagestamp CopyPaintCoreImagestamp(const TPaintCoreImagestamp& Source);
void FreePaintCoreImagestamp(TPaintCoreImagestamp& Stamp);
int32_t GetPaintCoreImagestampBpp(const TPaintCoreImagestamp& Stamp);
bool IsPaintCoreImagestampEmpty(const TPaintCoreImagestamp& Stamp);
void ZeroPaintCoreImagestamp(TPaintCoreImagestamp& Stamp);
// The number of segments that can be cut from the stamp: the stated count, limited to
// the grid positions whose rows lie wholly inside it; 0 for a stamp that is not a
// 4-byte-per-pixel strip or has no usable segment size.
int32_t PaintCoreImagestampUsableCount(const TPaintCoreImagestamp& Stamp);
TPoint PaintCoreImagestampSegmentPosition(const TPaintCoreImagestamp& Stamp, int32_t Index);
// A new square B, G, R, A buffer with the segment centred, or an empty buffer for an
// index outside the segments or a segment that would reach outside the stamp.
TPaintCoreBuffer GetPaintCoreImagestampSegment(const TPaintCoreImagestamp& Stamp, int32_t Index);

}  // namespace velvorin
