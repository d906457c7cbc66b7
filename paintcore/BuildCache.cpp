/*
 * Records the inputs a built image stamp came from: the size, the segment size and count, the
 * stamp's dimensions and a generation number. IsEqual compares a new request against these to
 * decide whether the build can be reused. Only dimensions are compared, not pixels, so a changed
 * image of the same size is detected only through Generation. Clear resets all fields to zero.
 */
#include "paintcore/BuildCache.h"

namespace velvorin {

void TPaintCoreBrushTypeImagestampBuildCache::Clear() {
  FSize = 0;
  FSegmentSize = TSize{};
  FSegmentCount = 0;
  FStampSize = TSize{};
  FGeneration = 0;
}

void TPaintCoreBrushTypeImagestampBuildCache::Setup(uint16_t Size, const TPaintCoreImagestamp& Imagestamp,
                                                    uint64_t Generation) {
  FSize = Size;
  FSegmentSize = Imagestamp.SegmentSize;
  FSegmentCount = Imagestamp.SegmentCount;
  FStampSize = TSize{Imagestamp.Stamp.Width, Imagestamp.Stamp.Height};
  FGeneration = Generation;
}

bool TPaintCoreBrushTypeImagestampBuildCache::IsEqual(uint16_t Size, const TPaintCoreImagestamp& Imagestamp,
                                                      uint64_t Generation) const {
  return FSize == Size && FSegmentSize == Imagestamp.SegmentSize && FSegmentCount == Imagestamp.SegmentCount &&
         FStampSize == TSize{Imagestamp.Stamp.Width, Imagestamp.Stamp.Height} && FGeneration == Generation;
}

}  // namespace velvorin
