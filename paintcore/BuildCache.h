#pragma once
// The key of the scaled stamps an image-stamp brush holds: the brush size they were
// scaled to and the stamp they were cut from. The stamp is known by its shape and by
// the generation of the preset data that holds it, never by its address: a freed strip
// whose memory is handed out again must not pass for the old one.
#include <cstdint>

#include "paintcore/Imagestamp.h"
#include "tessel/Types.h"

namespace velvorin {

struct TPaintCoreBrushTypeImagestampBuildCache {
  uint16_t FSize = 0;
  TSize FSegmentSize;
  int32_t FSegmentCount = 0;
  TSize FStampSize;
  uint64_t FGeneration = 0;

  TPaintCoreBrushTypeImagestampBuildCache() { Clear(); }
  void Clear();
  void Setup(uint16_t Size, const TPaintCoreImagestamp& Imagestamp, uint64_t Generation);
  bool IsEqual(uint16_t Size, const TPaintCoreImagestamp& Imagestamp, uint64_t Generation) const;
};

}  // namespace velvorin
