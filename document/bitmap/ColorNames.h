#pragma once
// Enumeration names of colour modes, as error messages give them.
#include "tessel/ColorTypes.h"

namespace velvorin {

const char* ColorModeName(TTesselColorMode Mode);

}  // namespace velvorin
