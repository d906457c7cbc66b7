#pragma once
// Compositors whose source is Impasto16 relief: relief onto relief of either depth
// (Raw, Blend) and relief onto 8-bit and 16-bit colour (Merge).
#include "tessel/Composite.h"

namespace velvorin {

void RegisterCompositeImpasto16(TCompositeTables& Tables);

}  // namespace velvorin
