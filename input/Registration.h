#pragma once

namespace velvorin {

// Adds the pen tablet service, its two back ends, the calibration, the stylus with
// its session section and the gestures service.
void RegisterInputTypes();

}  // namespace velvorin
