/*
 * Registers RGB8-source cells onto five target formats through SetOpaqueCells, with both flags
 * true for every target, Gray8 included.
 */
#include "tessel/CompositeRGB8.h"

#include "tessel/CompositeHelper.h"

namespace velvorin {

void RegisterCompositeRGB8(TCompositeTables& Tables) {
  using S = TColorRGB8;
  SetOpaqueCells<S, TColorGray8>(Tables, true, true);
  SetOpaqueCells<S, TColorRGB8>(Tables, true, true);
  SetOpaqueCells<S, TColorRGBA8>(Tables, true, true);
  SetOpaqueCells<S, TColorRGB16>(Tables, true, true);
  SetOpaqueCells<S, TColorRGBA16>(Tables, true, true);
}

}  // namespace velvorin
