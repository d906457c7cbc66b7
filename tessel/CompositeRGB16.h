#pragma once
// Compositing of RGB16 sources (no alpha channel: the opacity is the alpha of the whole
// source) in the modes Raw and Blend.
#include "tessel/Composite.h"

namespace velvorin {

void RegisterCompositeRGB16(TCompositeTables& Tables);

}  // namespace velvorin
