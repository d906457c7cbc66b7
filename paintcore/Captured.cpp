/*
 * Builds a new 16-bit grey mask from a captured 8-bit grey tip, either row for row or squashed in
 * height. Both paths share the tip check and the per-row widening through Channel8To16Table. A tip
 * that fails the check gives an empty buffer.
 */
#include "paintcore/Captured.h"

#include <algorithm>
#include <cmath>

#include "tessel/ChannelConversation.h"

namespace velvorin {

namespace {

bool IsCapturedTip(const TPaintCoreBuffer& Captured) {
  return !IsPaintCoreBufferEmpty(Captured) && Captured.Format == TTesselColorFormat::Gray8 && Captured.Bpp == 1;
}

void ConvertRow(const uint8_t* Source, uint16_t* Dest, int32_t Width) {
  for (int32_t x = 0; x < Width; ++x) Dest[x] = Channel8To16Table[Source[x]];
}

}  // namespace

TPaintCoreBuffer CapturedToMask(const TPaintCoreBuffer& Captured) {
  if (!IsCapturedTip(Captured)) return TPaintCoreBuffer{};
  TPaintCoreBuffer mask = CreatePaintCoreBuffer(Captured.Width, Captured.Height, TTesselColorFormat::Gray16);
  for (int32_t y = 0; y < Captured.Height; ++y) ConvertRow(Captured.Row(y), mask.Row<uint16_t>(y), Captured.Width);
  return mask;
}

// The new height is Ratio percent of the old, rounded and never below two rows. Output row g reads
// source row trunc(g * h / squashed), capped at the last row. For h 100 and Ratio 50, row g reads
// row 2g.
TPaintCoreBuffer CapturedToSquashedMask(const TPaintCoreBuffer& Captured, uint8_t Ratio) {
  if (!IsCapturedTip(Captured)) return TPaintCoreBuffer{};
  const int32_t h = Captured.Height;
  const int32_t squashed = std::max(2, static_cast<int32_t>(std::nearbyint(h * double(Ratio) / 100.0)));
  const float q = static_cast<float>(double(h) / squashed);
  TPaintCoreBuffer mask = CreatePaintCoreBuffer(Captured.Width, squashed, TTesselColorFormat::Gray16);
  for (int32_t g = 0; g < squashed; ++g) {
    // A one-row tip squashed to two rows reads row 0 for both.
    const int32_t source = std::min(h - 1, static_cast<int32_t>(std::trunc(double(g) * double(q))));
    ConvertRow(Captured.Row(source), mask.Row<uint16_t>(g), Captured.Width);
  }
  return mask;
}

TPaintCoreBuffer CreateCapturedMask(const TPaintCoreBuffer& Captured, uint8_t Ratio) {
  // Any ratio of 100 or more, up to 255, copies the tip at full height.
  return Ratio >= 100 ? CapturedToMask(Captured) : CapturedToSquashedMask(Captured, Ratio);
}

}  // namespace velvorin
