#pragma once
// The floating-point control state of the calling thread around calls into plug-in
// code. Foreign code may change rounding, precision, exception masks or the
// flush-to-zero bits and not put them back; the host's arithmetic must not notice.
#include <cstdint>

namespace velvorin {

// The whole control state: the x87 control word and every control bit of MXCSR
// (exception masks, rounding, flush-to-zero, denormals-are-zero); status flags are
// not part of it.
struct TPluginFPUState {
  uint16_t ControlWord = 0;
  uint32_t MXCSR = 0;

  static TPluginFPUState Current();
  void Apply() const;
  bool operator==(const TPluginFPUState&) const = default;
};

// x87 control word for plug-in calls: all six exceptions masked, 64-bit extended
// precision, round to nearest, affine infinity.
inline constexpr uint16_t PluginFPUControlWord = 0x133F;
// MXCSR bits 7..12: the six exception masks.
inline constexpr uint32_t MXCSRExceptionMask = 0x1F80;
// MXCSR bits 0..5 are the sticky status flags, all else is control.
inline constexpr uint32_t MXCSRControlBits = 0xFFC0;

// Masks every floating-point exception for a guarded call and puts the caller's whole
// control state back afterwards.
class TPluginFPUGuard {
 public:
  void Init() { FActive = false; }
  void Mask();
  void Restore();
  bool Active() const { return FActive; }

 private:
  bool FActive = false;
  TPluginFPUState FSaved;
};

// Keeps the caller's control state across any call into foreign code (registration,
// permanent selectors, callbacks on pool threads) without changing it for the call.
class TPluginFPUStateKeeper {
 public:
  TPluginFPUStateKeeper() : FSaved(TPluginFPUState::Current()) {}
  ~TPluginFPUStateKeeper() { FSaved.Apply(); }
  TPluginFPUStateKeeper(const TPluginFPUStateKeeper&) = delete;
  TPluginFPUStateKeeper& operator=(const TPluginFPUStateKeeper&) = delete;

 private:
  TPluginFPUState FSaved;
};

}  // namespace velvorin
