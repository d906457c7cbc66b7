#pragma once
// Process-wide parallel-mode settings of the engine: which whole-bitmap operations run
// their tile and clip loops on the engine pool. The application sets them once at
// start-up, before any document exists; they keep those values for the whole run.
#include <cstdint>

namespace velvorin {

enum class TTesselParallelMode : uint8_t { SingleThreaded, MultiThreaded };

// Whole-bitmap fills.
extern TTesselParallelMode ParallelModeClear;
// Rendering of image controls and viewers.
extern TTesselParallelMode ParallelModeImage;
// Validation of the display tile pyramid.
extern TTesselParallelMode ParallelModePyramid;
// Resizing a grey selection mask to a new rectangle.
extern TTesselParallelMode ParallelModeMaskResize;
// Combining two grey selection masks.
extern TTesselParallelMode ParallelModeMaskCombine;

// The values the application uses: fills on the calling thread, everything else on
// the pool.
void SetStartupParallelModes();

}  // namespace velvorin
