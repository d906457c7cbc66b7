#pragma once
// The bristle layout of a hairy brush: bristles on a golden-angle spiral inside the
// brush's main shape, each with its offset from the centre, the main mask's value there
// and a small round mask of its own.
#include <cstdint>
#include <vector>

#include "paintcore/Buffer.h"
#include "paintcore/Types.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

struct TPaintCoreBristleItem {
  int32_t X = 0;
  int32_t Y = 0;
  TColorGray16 Alpha = 0;
  // Owned by the list that holds the item.
  TPaintCoreBuffer Data;
};
using TPaintCoreBristleItems = std::vector<TPaintCoreBristleItem>;

// Frees every bristle mask and empties the list.
void ClearBristleItems(TPaintCoreBristleItems& Items);
int32_t AddBristleItem(TPaintCoreBristleItems& Items, int32_t X, int32_t Y, TColorGray16 Alpha,
                       const TPaintCoreBuffer& Data);
int32_t BristleItemCount(const TPaintCoreBristleItems& Items);
// By X ascending; bristles of equal X keep their order.
void SortBristleItems(TPaintCoreBristleItems& Items);

// Copies Source centred into Dest (a larger Source keeps its top-left part).
void CopyMaskCentered(const TPaintCoreBuffer& Source, TPaintCoreBuffer& Dest);
// The main shape: a round mask of hardness 75, squashed ones centred in a Size square.
TPaintCoreBuffer CreateMainMask(uint16_t Size, TPaintCoreBrushProfile Profile, uint8_t Ratio, uint16_t Angle);
// One bristle's mask; clumpiness varies its size at random.
TPaintCoreBuffer CreateBristleMask(uint16_t Size, uint16_t Clumpiness, TPaintCoreBrushProfile Profile);
TPaintCoreBristleItems BuildBristleItems(uint16_t MainSize, TPaintCoreBrushProfile MainProfile, uint8_t MainRatio,
                                         uint16_t MainAngle, uint16_t BristleCount, uint16_t BristleSize,
                                         uint16_t BristleClumpiness, TPaintCoreBrushProfile BristleProfile);

}  // namespace velvorin
