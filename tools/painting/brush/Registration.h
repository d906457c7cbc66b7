#pragma once

namespace velvorin {

// Adds the brush tool, its events executor and its recorded stroke (2014).
void RegisterBrushToolTypes();

}  // namespace velvorin
