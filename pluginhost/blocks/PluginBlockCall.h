#pragma once
// The frame of every block function a plug-in calls: the host's own floating-point
// control state inside (a plug-in may have changed rounding, precision or the
// flush-to-zero bits before calling), the plug-in's state back on return, and no
// exception across the boundary: a failure is logged as "{Record} Function" and the
// function returns its failure value.
#include "pluginhost/core/PluginCallGuard.h"
#include "pluginhost/core/PluginFPUGuard.h"

namespace velvorin {

// The control state the program runs with: x87 all exceptions masked, extended
// precision, round to nearest; SSE all exceptions masked, round to nearest, no
// flush-to-zero.
inline constexpr TPluginFPUState HostFPUState{0x037F, 0x1F80};

class THostFPUScope {
 public:
  THostFPUScope() { HostFPUState.Apply(); }
  THostFPUScope(const THostFPUScope&) = delete;
  THostFPUScope& operator=(const THostFPUScope&) = delete;

 private:
  TPluginFPUStateKeeper FKeeper;  // the caller's state, put back last
};

template <class TRecord, class TResult, class TBody>
TResult PluginBlockCall(const char* FunctionName, TResult Failure, TBody&& Body) noexcept {
  THostFPUScope fpu;
  return PluginGuardedCall<TRecord>(FunctionName, Failure, std::forward<TBody>(Body));
}

}  // namespace velvorin
