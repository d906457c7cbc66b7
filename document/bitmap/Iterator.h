#pragma once
// Runs a procedure over an area of a tiled bitmap in pieces of 128 x 128 pixels: each
// piece is read into a buffer, handed to the procedure and written back, optionally
// merged through a grey mask.
#include <cstdint>
#include <functional>

#include "platform/EnumSet.h"
#include "tessel/Bitmap.h"
#include "tessel/Buffer.h"
#include "tessel/Configuration.h"
#include "tessel/Types.h"

namespace velvorin {

enum class TBitmapIteratorProcessMode : uint8_t { Read, Write };
using TBitmapIteratorProcessModes = TEnumSet<TBitmapIteratorProcessMode>;

enum class TBitmapIteratorMergeMode : uint8_t { Blend, BlendNot, Clear, None };

// Called once per piece: Area is the piece in bitmap coordinates (half-open); Buffer
// holds its pixels packed at the piece's width (the buffer itself is always 128 x 128,
// so address pixels through Area's width). May run on several threads at once for
// distinct pieces.
using TBitmapIteratorProcedure = std::function<void(TRect Area, TTesselBuffer& Buffer)>;

inline constexpr int32_t BitmapIteratorClipSize = 128;

class TBitmapIterator {
 public:
  // False when refused: Src empty, Area empty, no Proc, Write with formats that
  // differ, or Read+Write with sizes that differ. Src and Dst may be one bitmap.
  static bool Process(TTesselBitmap* Src, TTesselBitmap* Dst, const TRect& Area, TTesselParallelMode Mode,
                      TBitmapIteratorProcessModes ProcessModes, const TBitmapIteratorProcedure& Proc);
  // As above, merging the procedure's result back through Mask (Gray8 or Gray16);
  // MaskArea's top-left is where Area lies in the mask.
  static bool Process(TTesselBitmap* Src, TTesselBitmap* Dst, TTesselBitmap* Mask, const TRect& Area,
                      const TRect& MaskArea, TTesselParallelMode Mode, TBitmapIteratorProcessModes ProcessModes,
                      TBitmapIteratorMergeMode MergeMode, const TColorRGB16& ClearColor,
                      const TBitmapIteratorProcedure& Proc);
  // Pieces Process cuts Area into (for progress counts).
  static int32_t Clips(const TRect& Area);
};

}  // namespace velvorin
