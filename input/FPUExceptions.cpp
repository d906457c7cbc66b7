/*
 * Swaps the thread's x87 control word and SSE exception masks for a fixed compatible state, and
 * later puts the earlier state back. The earlier state is saved only while the state is not
 * already customized. Repeated SetCompatible calls therefore keep the first saved state, and
 * SetOriginal restores it only once.
 */
#include "input/FPUExceptions.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace velvorin {

namespace {
#if defined(__x86_64__) || defined(__i386__)
constexpr uint32_t SSEExceptionMasks = 0x1F80;  // invalid, denormal, zero divide, overflow, underflow, precision
uint16_t ControlWord() {
  uint16_t word;
  __asm__ __volatile__("fnstcw %0" : "=m"(word));
  return word;
}
void SetControlWord(uint16_t Word) { __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(Word)); }
#endif
}  // namespace

void TFPUExceptions::SetCompatible() {
#if defined(__x86_64__) || defined(__i386__)
  if (!FCustomized) {
    FFPUMask = _mm_getcsr() & SSEExceptionMasks;
    FFPUWord = ControlWord();
  }
  SetControlWord(0x133F);
  _mm_setcsr(_mm_getcsr() | SSEExceptionMasks);
#endif
  FCustomized = true;
}

void TFPUExceptions::SetOriginal() {
  if (!FCustomized) return;
#if defined(__x86_64__) || defined(__i386__)
  SetControlWord(FFPUWord);
  // Only the six exception-mask bits are replaced; the rounding mode and the other MXCSR bits stay
  // as they are now.
  _mm_setcsr((_mm_getcsr() & ~SSEExceptionMasks) | FFPUMask);
#endif
  FCustomized = false;
}

}  // namespace velvorin
