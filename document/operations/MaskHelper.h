#pragma once
// The colour test of tolerance masks and the small pixel services their fills use:
// how far a pixel lies from the reference colours, and tile-wise pixel pointers.
#include <cstdint>
#include <vector>

#include "services/Log.h"
#include "tessel/Bitmap.h"
#include "tessel/ColorTypes.h"
#include "tessel/Tile.h"

namespace velvorin {

using TPixelPointers = std::vector<const void*>;

struct TBitmapMaskHelper {
  // The mask value (0 up to 255 for 8-bit formats, 32768 for 16-bit formats) of
  // Color2: full when every compared channel lies within Threshold of the nearest
  // reference's channel, with AntiAlias falling linearly to 0 at 1.5 x Threshold.
  // With Transparency only alpha is compared.
  static TColorGray16 GetColorDifference(const TPixelPointers& Colors1, const void* Color2, int32_t Threshold,
                                         TTesselColorFormat Format, bool AntiAlias, bool HasAlpha, bool Transparency);
  static bool Is8BitFormat(TTesselColorFormat Format);
  static bool HasAlpha(TTesselColorFormat Format);
  // Releases the tiles held so far and takes Src's tile at (X, Y) for reading and
  // Dst's for reading and writing; the pointers address pixel (X, Y) in each (null
  // when a tile could not be had).
  static void RefTiles(TTesselBitmap& Src, TTesselBitmap& Dst, int32_t X, int32_t Y, TTesselTile*& SrcTile,
                       TTesselTile*& DstTile, uint8_t*& SrcPtr, uint8_t*& DstPtr);
  // Releases both tiles and clears the variables.
  static void ReleaseTiles(TTesselBitmap& Src, TTesselBitmap& Dst, TTesselTile*& SrcTile, TTesselTile*& DstTile);
  // Writes Value as a Gray8 byte or a Gray16 word; other formats are logged.
  static void SetValue(void* Dst, TTesselColorFormat Format, TColorGray16 Value);
  static TColorGray16 GetValue(const void* Src, TTesselColorFormat Format);
};

}  // namespace velvorin
