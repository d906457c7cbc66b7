/*
 * Registers Raw and Blend for Gray8 sources onto Gray8, RGB8 and RGBA8, and only Raw onto Gray16.
 */
#include "tessel/CompositeGray8.h"

#include "tessel/CompositeHelper.h"

namespace velvorin {

void RegisterCompositeGray8(TCompositeTables& Tables) {
  using S = TColorGray8;
  SetOpaqueCells<S, TColorGray8>(Tables, true, true);
  SetOpaqueCells<S, TColorRGB8>(Tables, true, true);
  SetOpaqueCells<S, TColorRGBA8>(Tables, true, true);
  SetOpaqueCells<S, TColorGray16>(Tables, true, false);
}

}  // namespace velvorin
