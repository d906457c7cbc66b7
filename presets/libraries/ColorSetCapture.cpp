/*
 * Gathers swatches from a bitmap area in 64 x 64 blocks read from its tile manager. Each pixel is
 * offered to the list and joins it unless an existing swatch is within the threshold on all three
 * channels. With threshold 0 a 2^24-entry table of taken colours replaces the linear scan.
 * Collection stops at MaxSwatches, and an empty result becomes one black swatch.
 */
#include "presets/libraries/ColorSetCapture.h"

#include <algorithm>
#include <cstdlib>

#include "tessel/Bitmap.h"
#include "tessel/ChannelConversation.h"
#include "tessel/TileManager.h"

namespace velvorin {

int32_t TColorSetCapture::Threshold(uint8_t Tolerance) {
  // Examples: tolerance 0 gives 0 (exact matches), 100 gives 75, and 200 or more gives 150.
  return Tolerance >= 200 ? 150 : static_cast<int32_t>(150.0 * (Tolerance / 200.0));
}

void TColorSetCapture::Offer(uint8_t R, uint8_t G, uint8_t B) {
  if (FSwatches.size() >= MaxSwatches) return;
  if (FThreshold == 0) {
    // Exact matches only: a set of the colours taken gives the same answer as the scan.
    const uint32_t key = uint32_t(R) << 16 | uint32_t(G) << 8 | B;
    // FTaken is filled in Capture whenever the threshold is 0, so it already holds the swatches a
    // capture appended to.
    if (FTaken[key]) return;
    FTaken[key] = true;
    // Stored blue first, the field order that the R, G and B comparisons below rely on.
    FSwatches.push_back(TColorRGB8{B, G, R});
    return;
  }
  // Linear scan over every swatch, so the cost grows with the list size for each pixel.
  for (const TColorRGB8& s : FSwatches)
    if (std::abs(s.R - R) <= FThreshold && std::abs(s.G - G) <= FThreshold &&
        std::abs(s.B - B) <= FThreshold)
      return;
  FSwatches.push_back(TColorRGB8{B, G, R});
}

void TColorSetCapture::ScanBlock(const uint8_t* Pixels, int32_t Count, TTesselColorFormat Format) {
  // 16-bit channels go through the conversion table with the index capped at 32768.
  const auto to8 = [](uint16_t V) { return Channel16To8Table[std::min<uint16_t>(V, 32768)]; };
  for (int32_t i = 0; i < Count; ++i) {
    switch (Format) {
      case TTesselColorFormat::RGB8: {
        const auto* p = reinterpret_cast<const TColorRGB8*>(Pixels) + i;
        Offer(p->R, p->G, p->B);
        break;
      }
      case TTesselColorFormat::RGBA8: {
        const auto* p = reinterpret_cast<const TColorRGBA8*>(Pixels) + i;
        // Fully transparent pixels are skipped.
        if (p->A != 0) Offer(p->R, p->G, p->B);
        break;
      }
      case TTesselColorFormat::RGB16: {
        const auto* p = reinterpret_cast<const TColorRGB16*>(Pixels) + i;
        Offer(to8(p->R), to8(p->G), to8(p->B));
        break;
      }
      case TTesselColorFormat::RGBA16: {
        const auto* p = reinterpret_cast<const TColorRGBA16*>(Pixels) + i;
        if (p->A != 0) Offer(to8(p->R), to8(p->G), to8(p->B));
        break;
      }
      default:
        // Other colour formats end the block without offering any pixel.
        return;
    }
    if (FSwatches.size() >= MaxSwatches) return;
  }
}

void TColorSetCapture::Capture(TTesselBitmap& Bitmap, const TRect& Area, uint8_t Tolerance, bool Append) {
  if (!Append) FSwatches.clear();
  FThreshold = Threshold(Tolerance);
  if (FThreshold == 0) {
    // Rebuilt on each exact-match capture so it holds exactly the swatches already in the list.
    FTaken.assign(size_t(1) << 24, false);
    for (const TColorRGB8& s : FSwatches) FTaken[uint32_t(s.R) << 16 | uint32_t(s.G) << 8 | s.B] = true;
  }
  // Clipped to the bitmap; an area lying wholly outside gives an empty rectangle and no reading.
  const TRect area{std::max(Area.Left, 0), std::max(Area.Top, 0), std::min(Area.Right, Bitmap.Width()),
                   std::min(Area.Bottom, Bitmap.Height())};
  TTesselTileManager* tiles = Bitmap.TileManager();
  if (!area.IsEmpty() && tiles) {
    const int32_t bpp = Bitmap.Bpp();
    std::vector<uint8_t> buffer(static_cast<size_t>(BlockSize) * BlockSize * bpp);
    InsideUpdate(Bitmap, [&] {
      for (int32_t y = area.Top; y < area.Bottom && FSwatches.size() < MaxSwatches; y += BlockSize) {
        const int32_t h = std::min(BlockSize, area.Bottom - y);
        for (int32_t x = area.Left; x < area.Right && FSwatches.size() < MaxSwatches; x += BlockSize) {
          const int32_t w = std::min(BlockSize, area.Right - x);
          // Reads the block's inclusive pixel rectangle into the buffer with rows of w * bpp
          // bytes, so the w * h pixels are packed for ScanBlock.
          tiles->ReadTileData(x, y, x + w - 1, y + h - 1, buffer.data(), int64_t(w) * bpp);
          ScanBlock(buffer.data(), w * h, Bitmap.ColorFormat());
        }
      }
    });
  }
  if (FSwatches.empty()) FSwatches.push_back(TColorRGB8{0, 0, 0});
}

}  // namespace velvorin
