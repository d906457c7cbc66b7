/*
 * Registers RGB16-source cells onto five target formats through SetOpaqueCells; only the Gray8
 * target passes false as the second flag.
 */
#include "tessel/CompositeRGB16.h"

#include "tessel/CompositeHelper.h"

namespace velvorin {

void RegisterCompositeRGB16(TCompositeTables& Tables) {
  using S = TColorRGB16;
  SetOpaqueCells<S, TColorGray8>(Tables, true, false);
  SetOpaqueCells<S, TColorRGB8>(Tables, true, true);
  SetOpaqueCells<S, TColorRGBA8>(Tables, true, true);
  SetOpaqueCells<S, TColorRGB16>(Tables, true, true);
  SetOpaqueCells<S, TColorRGBA16>(Tables, true, true);
}

}  // namespace velvorin
