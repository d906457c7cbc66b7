/*
 * Finds the paper grain under each document pixel by tiling the texture over the plane. The tiling
 * starts from an offset that Update either randomises or resets to zero.
 */
#include "paintcore/PaperData.h"

#include "paintcore/Random.h"

namespace velvorin {

namespace {
const uint8_t FullGrain = 255;
}

TPaintCorePaperData::TPaintCorePaperData(const TPaintCoreBuffer& Data) {
  if (!IsPaintCoreBufferEmpty(Data)) FData = Data;
}

void TPaintCorePaperData::Update(bool Randomize) {
  if (Randomize && !IsPaintCoreBufferEmpty(FData))
    FOffset = TPoint{TPaintCoreRandom::Value(0, FData.Width - 1), TPaintCoreRandom::Value(0, FData.Height - 1)};
  else
    FOffset = TPoint{};
}

const uint8_t* TPaintCorePaperData::GetValue(int32_t X, int32_t Y) const {
  if (IsPaintCoreBufferEmpty(FData)) return &FullGrain;
  int64_t gx = (int64_t(X) + FOffset.X) % FData.Width;
  // C++ % keeps the dividend's sign, so a negative result is lifted back: with Width 64, X -1 and
  // offset 0 give -1, then 63.
  if (gx < 0) gx += FData.Width;
  int64_t gy = (int64_t(Y) + FOffset.Y) % FData.Height;
  if (gy < 0) gy += FData.Height;
  // The address assumes rows of exactly Width x Bpp bytes.
  return static_cast<const uint8_t*>(FData.Data) + (gx + gy * FData.Width) * FData.Bpp;
}

}  // namespace velvorin
