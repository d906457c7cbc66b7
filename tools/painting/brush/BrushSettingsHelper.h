#pragma once
// Which brush types paint on while the pen rests, take the freehand smoothing, or are
// airbrushes.
#include "paintcore/BrushSettings.h"

namespace velvorin {

bool SupportsContinousInputBrushType(TPaintCoreType ID);
bool SupportsSmoothingInputBrushType(TPaintCoreType ID);
bool IsAirbrushBrushType(const TPaintCoreBrushSettings& Settings);

}  // namespace velvorin
