/*
 * Defines the five process-wide parallel-mode switches and the start-up routine that sets them.
 * Until that routine runs, every switch is SingleThreaded, so all these operations stay on the
 * calling thread.
 */
#include "tessel/Configuration.h"

namespace velvorin {

constinit TTesselParallelMode ParallelModeClear = TTesselParallelMode::SingleThreaded;
constinit TTesselParallelMode ParallelModeImage = TTesselParallelMode::SingleThreaded;
constinit TTesselParallelMode ParallelModePyramid = TTesselParallelMode::SingleThreaded;
constinit TTesselParallelMode ParallelModeMaskResize = TTesselParallelMode::SingleThreaded;
constinit TTesselParallelMode ParallelModeMaskCombine = TTesselParallelMode::SingleThreaded;

// Clear stays single-threaded while the other four move to the pool. Calling it again writes the
// same values and changes nothing.
void SetStartupParallelModes() {
  ParallelModeClear = TTesselParallelMode::SingleThreaded;
  ParallelModeImage = TTesselParallelMode::MultiThreaded;
  ParallelModePyramid = TTesselParallelMode::MultiThreaded;
  ParallelModeMaskResize = TTesselParallelMode::MultiThreaded;
  ParallelModeMaskCombine = TTesselParallelMode::MultiThreaded;
}

}  // namespace velvorin
