/*
 * Changes a Gray8 paper texture in three steps. Contrast and brightness go through one 256-entry
 * table, and the step is skipped when both are 0. Inversion follows, and both steps change the
 * pixels in place. Scaling comes last: it fills a new buffer with linear filtering and frees the
 * source.
 */
#include "presets/libraries/PaperAdjustments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "paintcore/BufferTransformation.h"
#include "presets/libraries/PresetFile.h"
#include "services/Common.h"

namespace velvorin {

namespace {

std::array<uint8_t, 256> ContrastBrightnessTable(int32_t Contrast, int32_t Brightness) {
  std::array<uint8_t, 256> table{};
  for (int32_t v = 0; v < 256; ++v) {
    // Integer division truncates toward zero, as the table is defined.
    const int32_t shifted = v <= 126 ? v - ((128 - v) * Contrast) / 256 : v + (std::abs(128 - v) * Contrast) / 256;
    // Brightness is added after contrast, and the sum is clamped to a byte: -32 becomes 0, 286
    // becomes 255.
    table[size_t(v)] = ClampByte(shifted + Brightness);
  }
  return table;
}

}  // namespace

int32_t ScaledPaperSide(int32_t Side, float Scale) {
  // Side 100 at Scale 0.5 gives 50; Side 5 at 0.5 gives 2.5, which rounds to 2.
  const double scaled = std::nearbyint(double(Side) * double(Scale));  // halves to even
  // Results below 2 and NaN, for which every comparison is false, give 2.
  if (!(scaled >= 2)) return 2;
  return int32_t(std::min<double>(scaled, MaxPresetSide));
}

TPaintCoreBuffer ApplyPaperAdjustments(TPaintCoreBuffer Source, float Scale, int16_t Contrast, int16_t Brightness,
                                       bool Invert) {
  if (IsPaintCoreBufferEmpty(Source)) return Source;
  const size_t bytes = size_t(PaintCoreBufferSize(Source));
  uint8_t* pixels = static_cast<uint8_t*>(Source.Data);
  if (Contrast != 0 || Brightness != 0) {
    const auto table = ContrastBrightnessTable(Contrast, Brightness);
    // Each pixel byte is replaced by its table entry.
    for (size_t i = 0; i < bytes; ++i) pixels[i] = table[pixels[i]];
  }
  if (Invert)
    for (size_t i = 0; i < bytes; ++i) pixels[i] = uint8_t(255 - pixels[i]);
  if (Scale == 1.0f || std::isnan(Scale)) return Source;
  TPaintCoreBuffer scaled = CreateZeroPaintCoreBuffer(ScaledPaperSide(Source.Width, Scale),
                                                      ScaledPaperSide(Source.Height, Scale), Source.Format);
  TPaintCoreBufferTransformation::Scale(Source, scaled, TPaintCoreQuality::Linear);
  // The source was taken over, so it is freed once its pixels are scaled.
  FreePaintCoreBuffer(Source);
  return scaled;
}

}  // namespace velvorin
