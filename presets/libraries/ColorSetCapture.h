#pragma once
// Collects the distinct colours of a bitmap area into a swatch list: a pixel joins
// the list unless some swatch lies within the tolerance on every channel.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselBitmap;

class TColorSetCapture {
 public:
  // A swatch file can hold no more colours than this, so capture stops here.
  static constexpr size_t MaxSwatches = 65535;
  static constexpr int32_t BlockSize = 64;

  explicit TColorSetCapture(std::vector<TColorRGB8>& Swatches) : FSwatches(Swatches) {}

  // The area is clipped to the bitmap. Ends with one black swatch when nothing was
  // taken and the list is empty.
  void Capture(TTesselBitmap& Bitmap, const TRect& Area, uint8_t Tolerance, bool Append);

  // 150 * min(1, Tolerance / 200).
  static int32_t Threshold(uint8_t Tolerance);

 private:
  void ScanBlock(const uint8_t* Pixels, int32_t Count, TTesselColorFormat Format);
  void Offer(uint8_t R, uint8_t G, uint8_t B);

  std::vector<TColorRGB8>& FSwatches;
  int32_t FThreshold = 0;
  std::vector<bool> FTaken;  // tolerance 0: every colour of the list, by RGB value
};

}  // namespace velvorin
