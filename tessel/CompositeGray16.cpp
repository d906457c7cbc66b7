/*
 * Registers the opaque compositing cells for Gray16 sources: Raw onto Gray16, Gray8 and RGB16, and
 * Blend only onto RGBA8.
 */
#include "tessel/CompositeGray16.h"

#include "tessel/CompositeHelper.h"

namespace velvorin {

void RegisterCompositeGray16(TCompositeTables& Tables) {
  using S = TColorGray16;
  // Source and target match, so this also installs the byte-copying Raw line procedure.
  SetOpaqueCells<S, TColorGray16>(Tables, true, false);
  SetOpaqueCells<S, TColorGray8>(Tables, true, false);
  SetOpaqueCells<S, TColorRGB16>(Tables, true, false);
  SetOpaqueCells<S, TColorRGBA8>(Tables, false, true);
}

}  // namespace velvorin
