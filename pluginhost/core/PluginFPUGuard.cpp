/*
 * Saves and loads the x87 control word and the MXCSR control bits. Mask saves only when not
 * already active, so nested Mask calls before one Restore still return to the state before the
 * outermost Mask.
 */
#include "pluginhost/core/PluginFPUGuard.h"

#include <xmmintrin.h>

namespace velvorin {

TPluginFPUState TPluginFPUState::Current() {
  TPluginFPUState state;
  uint16_t cw = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(cw));
  state.ControlWord = cw;
  state.MXCSR = _mm_getcsr() & MXCSRControlBits;
  return state;
}

void TPluginFPUState::Apply() const {
  uint16_t cw = ControlWord;
  // Pending x87 exceptions would fire on the next instruction once unmasked.
  __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(cw));
  const uint32_t status = _mm_getcsr() & ~MXCSRControlBits;
  // Control bits come from the saved state, while status flags raised meanwhile are kept.
  _mm_setcsr((MXCSR & MXCSRControlBits) | status);
}

void TPluginFPUGuard::Mask() {
  if (!FActive) FSaved = TPluginFPUState::Current();
  TPluginFPUState masked = FSaved;
  masked.ControlWord = PluginFPUControlWord;
  // Only the masks are set; the current MXCSR rounding and flush bits stay.
  masked.MXCSR = TPluginFPUState::Current().MXCSR | MXCSRExceptionMask;
  masked.Apply();
  FActive = true;
}

void TPluginFPUGuard::Restore() {
  if (!FActive) return;
  FSaved.Apply();
  FActive = false;
}

}  // namespace velvorin
