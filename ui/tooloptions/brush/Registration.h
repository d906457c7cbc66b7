#pragma once
// The brush panels: the settings and naming helpers, the brush tool's panel in the
// property bar and the Brush palette.
namespace velvorin {

void RegisterToolOptionsBrushTypes();

}  // namespace velvorin
