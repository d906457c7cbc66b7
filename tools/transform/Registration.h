#pragma once

namespace velvorin {

// The layer and selection transform tools, their events items and executors.
void RegisterTransformToolTypes();

}  // namespace velvorin
