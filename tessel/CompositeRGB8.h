#pragma once
// Compositing of RGB8 sources (no alpha channel: the opacity is the alpha of the whole
// source) in the modes Raw and Blend.
#include "tessel/Composite.h"

namespace velvorin {

void RegisterCompositeRGB8(TCompositeTables& Tables);

}  // namespace velvorin
