#pragma once
// The engine's names for its process-wide settings, channel tables and fill routine,
// as the document, transfer and display code refer to them. Each is a thin alias of
// the variable or routine that the engine base defines under its own name.
#include <array>
#include <cstddef>
#include <cstdint>

#include "tessel/ChannelConversation.h"
#include "tessel/ChannelOperations8.h"
#include "tessel/ColorTypes.h"
#include "tessel/Configuration.h"
#include "tessel/LowLevel.h"
#include "tessel/MemoryManager.h"

namespace velvorin {

// The engine memory manager; null until one is initialised at start-up.
inline TTesselCustomMemoryManager* MemoryManager() {
  TTesselCustomMemoryManager* manager = TTesselCustomMemoryManager::Instance();
  return manager && manager->Initialized() ? manager : nullptr;
}

// Parallel-mode settings (set once by the engine's start-up step).
inline TTesselParallelMode& ClearParallelMode = ParallelModeClear;
inline TTesselParallelMode& DisplayParallelMode = ParallelModeImage;
inline TTesselParallelMode& PyramidParallelMode = ParallelModePyramid;
inline TTesselParallelMode& ResizeParallelMode = ParallelModeMaskResize;
inline TTesselParallelMode& CombineParallelMode = ParallelModeMaskCombine;

// Channel tables: 8 to 16 bit, 16 (0..32768) to 8 bit, and i div 255.
inline const std::array<uint16_t, 256>& Color8To16Table = Channel8To16Table;
inline const std::array<uint8_t, 32769>& Color16To8Table = Channel16To8Table;
inline const std::array<uint8_t, 65026>& Div255Table = MulDiv255Table;

// A 16-bit channel to 8 bit; values above 32768 count as 32768.
inline uint8_t Channel16To8(uint16_t V) { return Channel16To8Table[V < 32768 ? V : 32768]; }

// Stores the 32-bit Value Count times from Dest on.
inline void FillLongword(void* Dest, std::ptrdiff_t Count, uint32_t Value) { EngineFill32(Dest, Count, Value); }

// Empty or neutral pixels of each format, and the channel maxima.
struct TEmptyPixelValues {
  TColorGray8 Gray8 = 0;
  TColorRGB8 RGB8{255, 255, 255};
  TColorRGBA8 RGBA8{0, 0, 0, 0};
  TColorImp8 Impasto8{128, 128, 0};
  TColorGray16 Gray16 = 0;
  TColorRGB16 RGB16{32768, 32768, 32768};
  TColorRGBA16 RGBA16{0, 0, 0, 0};
  TColorImp16 Impasto16{16448, 16448, 0};
  uint8_t Max8 = 255;
  uint16_t Max16 = 32768;
};
inline constexpr TEmptyPixelValues EmptyPixelValues{};

}  // namespace velvorin
