#pragma once
// The mask of a stroke brush's dab, kept between dabs: the brush tip rotated and
// scaled to the dab's size and angle and flipped for its mirror pass (kept while those
// stay the same), then shifted to the dab's sub-pixel phase (kept while the phase stays
// the same). A stroke of equal dabs prepares its mask once; a dab whose phase differs
// costs one shift of the prepared mask, with no copy before it.
#include <cstdint>
#include <vector>

#include "paintcore/BufferTransformation.h"
#include "paintcore/PaintPoint.h"
#include "paintcore/Types.h"

namespace velvorin {

class TPaintCorePaintData;

class TPaintCoreDabMask {
 public:
  // The mask of the dab at Point, valid until the next call or Clear. Paint procedures
  // may rewrite a mask they are given, so the renderer is told it is shared.
  const TPaintCoreBuffer& Get(const TPaintCoreBuffer& Tip, const TPaintCorePaintData& PaintData,
                              TPaintCoreFlipDirection Flip, const TPaintCorePaintPoint& Point);
  // Forgets what is kept: a new stroke may bring a new tip at the same address.
  void Clear();

 private:
  struct TKey {
    const void* Tip = nullptr;
    int32_t TipWidth = 0;
    int32_t TipHeight = 0;
    bool Scaled = false;
    uint16_t Size = 0;
    uint16_t OriginalSize = 0;
    bool Rotated = false;
    uint16_t Angle = 0;
    TPaintCoreQuality Quality = TPaintCoreQuality::Linear;
    TPaintCoreFlipDirection Flip = TPaintCoreFlipDirection::None;
    bool operator==(const TKey&) const = default;
  };
  const TPaintCoreBuffer& Prepared(const TPaintCoreBuffer& Tip, const TPaintCorePaintData& PaintData,
                                   TPaintCoreFlipDirection Flip);

  bool FHasPrepared = false;
  TKey FKey;
  TPaintCoreScratch FScratch;
  TPaintCoreBuffer FPrepared;
  bool FHasPlaced = false;
  float FPhaseX = 0;
  float FPhaseY = 0;
  std::vector<uint8_t> FPlacedStore;
  TPaintCoreBuffer FPlaced;
};

}  // namespace velvorin
