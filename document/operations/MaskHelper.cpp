/*
 * Measures how far a pixel lies from a set of reference pixels and turns that distance into a
 * Gray8 or Gray16 mask value. GetColorDifference takes the channel count and channel width from
 * the format and hands the work to Difference. The same file also hands out pixel pointers into a
 * source and target tile pair, and reads or writes single mask values.
 */
#include "document/operations/MaskHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "document/fonts/VectorBuffer.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

template <class TChannel>
TColorGray16 Difference(const TPixelPointers& Refs, const void* Pixel, int32_t Channels, int32_t Threshold,
                        bool AntiAlias, bool HasAlpha, bool Transparency) {
  constexpr bool eight = sizeof(TChannel) == 1;
  // Full is 255 for 8-bit channels and 32768 for 16-bit channels; the anti-alias scale below, 512
  // or 65536, reaches it at l = 0.5.
  constexpr TColorGray16 full = eight ? 255 : 32768;
  const auto* p = static_cast<const TChannel*>(Pixel);
  const int32_t alpha = Channels - 1;
  // Outside the transparency test, a fully transparent pixel is never part of the mask.
  if (HasAlpha && !Transparency && p[alpha] == 0) return 0;
  int32_t h = 0;
  if (HasAlpha && Transparency) {
    h = INT32_MAX;
    // Only alpha counts here: h is the distance to the nearest reference alpha.
    for (const void* ref : Refs) h = std::min(h, std::abs(int32_t(static_cast<const TChannel*>(ref)[alpha]) - p[alpha]));
  } else {
    // Alpha, the last channel, is left out of the colour test.
    const int32_t compared = HasAlpha ? Channels - 1 : Channels;
    for (int32_t c = 0; c < compared; ++c) {
      int32_t nearest = INT32_MAX;
      for (const void* ref : Refs)
        nearest = std::min(nearest, std::abs(int32_t(static_cast<const TChannel*>(ref)[c]) - p[c]));
      // Each channel takes its nearest reference on its own, and h is the worst channel, so
      // different channels may match different references.
      h = std::max(h, nearest);
    }
  }
  // This is the hard edge: full at or under Threshold, else 0. Threshold 0 also takes this path,
  // which avoids dividing by zero below.
  if (!AntiAlias || Threshold == 0) return h <= Threshold ? full : 0;
  // Example: Threshold 10 and h 12 give l = 0.3, so 8-bit returns round(0.3 x 512) = 154. An h of
  // 15 or more gives 0, and an h of 10 or less gives l of at least 0.5 and so full.
  const float l = float(1.5 - float(double(h) / Threshold));
  if (l <= 0) return 0;
  if (l < 0.5f) return TColorGray16(std::nearbyint(double(l) * (eight ? 512 : 65536)));
  return full;
}

int32_t ChannelCount(TTesselColorFormat Format) {
  switch (Format) {
    case TTesselColorFormat::Gray8:
    case TTesselColorFormat::Gray16: return 1;
    case TTesselColorFormat::RGBA8:
    case TTesselColorFormat::RGBA16: return 4;
    case TTesselColorFormat::None: return 0;
    // Every other format, including Impasto8, counts as three channels.
    default: return 3;
  }
}

uint8_t* PixelIn(TTesselTile* Tile, int32_t X, int32_t Y) {
  if (!Tile || !Tile->Data) return nullptr;
  // X and Y are bitmap coordinates. Taking them modulo the tile size gives the position inside the
  // tile, which is then scaled by the tile's bytes per pixel.
  const size_t offset = (size_t(Y % TesselTileSize) * Tile->Width + size_t(X % TesselTileSize)) * Tile->Bpp;
  return static_cast<uint8_t*>(Tile->Data) + offset;
}

}  // namespace

TColorGray16 TBitmapMaskHelper::GetColorDifference(const TPixelPointers& Colors1, const void* Color2,
                                                   int32_t Threshold, TTesselColorFormat Format, bool AntiAlias,
                                                   bool HasAlpha, bool Transparency) {
  // No references, or a format without channels, gives 0.
  if (Colors1.empty() || ChannelCount(Format) == 0) return 0;
  if (Is8BitFormat(Format))
    return Difference<uint8_t>(Colors1, Color2, ChannelCount(Format), Threshold, AntiAlias, HasAlpha, Transparency);
  return Difference<uint16_t>(Colors1, Color2, ChannelCount(Format), Threshold, AntiAlias, HasAlpha, Transparency);
}

bool TBitmapMaskHelper::Is8BitFormat(TTesselColorFormat Format) {
  return Format == TTesselColorFormat::Gray8 || Format == TTesselColorFormat::RGB8 ||
         Format == TTesselColorFormat::RGBA8 || Format == TTesselColorFormat::Impasto8;
}

bool TBitmapMaskHelper::HasAlpha(TTesselColorFormat Format) {
  return Format == TTesselColorFormat::RGBA8 || Format == TTesselColorFormat::RGBA16;
}

void TBitmapMaskHelper::ReleaseTiles(TTesselBitmap& Src, TTesselBitmap& Dst, TTesselTile*& SrcTile,
                                     TTesselTile*& DstTile) {
  if (SrcTile) Src.TileManager()->ReleaseTile(SrcTile);
  if (DstTile) Dst.TileManager()->ReleaseTile(DstTile);
  SrcTile = DstTile = nullptr;
}

void TBitmapMaskHelper::RefTiles(TTesselBitmap& Src, TTesselBitmap& Dst, int32_t X, int32_t Y, TTesselTile*& SrcTile,
                                 TTesselTile*& DstTile, uint8_t*& SrcPtr, uint8_t*& DstPtr) {
  // The old tiles are released first, so the pair never holds more than one tile per bitmap.
  ReleaseTiles(Src, Dst, SrcTile, DstTile);
  SrcTile = Src.TileManager()->GetTile(X, Y, TileOptionsRead);
  DstTile = Dst.TileManager()->GetTile(X, Y, TileOptionsReadWrite);
  SrcPtr = PixelIn(SrcTile, X, Y);
  DstPtr = PixelIn(DstTile, X, Y);
}

void TBitmapMaskHelper::SetValue(void* Dst, TTesselColorFormat Format, TColorGray16 Value) {
  if (Format == TTesselColorFormat::Gray8)
    *static_cast<uint8_t*>(Dst) = uint8_t(Value);
  else if (Format == TTesselColorFormat::Gray16)
    std::memcpy(Dst, &Value, 2);
  else
    TLog<TBitmapMaskHelper>::Error("Unsupported format %s", ColorFormatName(Format));
}

TColorGray16 TBitmapMaskHelper::GetValue(const void* Src, TTesselColorFormat Format) {
  if (Format == TTesselColorFormat::Gray8) return *static_cast<const uint8_t*>(Src);
  TColorGray16 value = 0;
  // Formats other than Gray8 and Gray16 read as 0.
  if (Format == TTesselColorFormat::Gray16) std::memcpy(&value, Src, 2);
  return value;
}

}  // namespace velvorin
