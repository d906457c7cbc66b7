#pragma once
// Compositing of Gray8 sources (no alpha channel: the opacity is the alpha of the whole
// source) in the modes Raw and Blend.
#include "tessel/Composite.h"

namespace velvorin {

void RegisterCompositeGray8(TCompositeTables& Tables);

}  // namespace velvorin
