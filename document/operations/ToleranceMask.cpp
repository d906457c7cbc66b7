#include "document/operations/ToleranceMask.h"

#include <algorithm>
#include <deque>

#include "document/bitmap/ColorNames.h"
#include "platform/Format.h"
#include "services/StartupShutdown.h"
#include "tessel/BitmapHelper.h"
#include "tessel/ChannelConversation.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

// Everything one fill needs: the two bitmaps, the test's settings and the tiles
// currently held, switched only when a pixel lies in another tile.
class TMaskFill {
 public:
  TMaskFill(TTesselBitmap& Source, TTesselBitmap& Mask, const TPixelPointers& Colors, int32_t Threshold,
            bool AntiAlias, bool Transparency)
      : FSource(Source), FMask(Mask), FColors(Colors), FThreshold(Threshold), FAntiAlias(AntiAlias),
        FTransparency(Transparency), FFormat(Source.ColorFormat()), FMaskFormat(Mask.ColorFormat()),
        FHasAlpha(TBitmapMaskHelper::HasAlpha(FFormat)), FSrcBpp(Source.Bpp()), FMaskBpp(Mask.Bpp()) {}
  ~TMaskFill() { Release(); }

  void Release() { TBitmapMaskHelper::ReleaseTiles(FSource, FMask, FSrcTile, FDstTile); }

  // The mask value already written at (X, Y).
  TColorGray16 Done(int32_t X, int32_t Y) {
    uint8_t* dst = MaskPixel(X, Y);
    return dst ? TBitmapMaskHelper::GetValue(dst, FMaskFormat) : 0;
  }

  // Tests the source pixel and writes its value (also 0) into the mask.
  TColorGray16 TestAndWrite(int32_t X, int32_t Y) {
    uint8_t* dst = MaskPixel(X, Y);
    if (!dst || !FSrcBase) return 0;
    const uint8_t* src = FSrcBase + PixelOffset(X, Y, FSrcTile) * FSrcBpp;
    const TColorGray16 value =
        TBitmapMaskHelper::GetColorDifference(FColors, src, FThreshold, FFormat, FAntiAlias, FHasAlpha, FTransparency);
    TBitmapMaskHelper::SetValue(dst, FMaskFormat, value);
    return value;
  }

 private:
  static size_t PixelOffset(int32_t X, int32_t Y, const TTesselTile* Tile) {
    return size_t(Y % TesselTileSize) * Tile->Width + size_t(X % TesselTileSize);
  }

  uint8_t* MaskPixel(int32_t X, int32_t Y) {
    const int32_t col = X / TesselTileSize, row = Y / TesselTileSize;
    if (!FDstTile || col != FCol || row != FRow) {
      uint8_t* srcPtr = nullptr;
      uint8_t* dstPtr = nullptr;
      TBitmapMaskHelper::RefTiles(FSource, FMask, X, Y, FSrcTile, FDstTile, srcPtr, dstPtr);
      FCol = col;
      FRow = row;
      FSrcBase = FSrcTile && FSrcTile->Data ? static_cast<uint8_t*>(FSrcTile->Data) : nullptr;
      FDstBase = FDstTile && FDstTile->Data ? static_cast<uint8_t*>(FDstTile->Data) : nullptr;
    }
    return FDstBase ? FDstBase + PixelOffset(X, Y, FDstTile) * FMaskBpp : nullptr;
  }

  TTesselBitmap& FSource;
  TTesselBitmap& FMask;
  const TPixelPointers& FColors;
  int32_t FThreshold;
  bool FAntiAlias, FTransparency;
  TTesselColorFormat FFormat, FMaskFormat;
  bool FHasAlpha;
  int32_t FSrcBpp, FMaskBpp;
  TTesselTile* FSrcTile = nullptr;
  TTesselTile* FDstTile = nullptr;
  uint8_t* FSrcBase = nullptr;
  uint8_t* FDstBase = nullptr;
  int32_t FCol = -1, FRow = -1;
};

// Span fill over 4-neighbours; the queue holds row, left and right, the span being
// the columns strictly between them.
void FillContiguous(TMaskFill& Fill, const TRect& Area, TPoint Start) {
  std::deque<int32_t> queue{Start.Y, Start.X - 1, Start.X + 1};
  while (!queue.empty()) {
    const int32_t y = queue[0], l = queue[1], r = queue[2];
    queue.erase(queue.begin(), queue.begin() + 3);
    for (int32_t x = l + 1; x < r; ++x) {
      if (Fill.Done(x, y) != 0) continue;
      if (Fill.TestAndWrite(x, y) == 0) continue;
      int32_t left = x - 1;
      while (left >= Area.Left && Fill.TestAndWrite(left, y) != 0) --left;
      int32_t right = x + 1;
      while (right < Area.Right && Fill.TestAndWrite(right, y) != 0) ++right;
      if (y + 1 < Area.Bottom) queue.insert(queue.end(), {y + 1, left, right});
      if (y - 1 >= Area.Top) queue.insert(queue.end(), {y - 1, left, right});
      x = right;
    }
  }
  // The two tiles in hand are given back once, at the end: taking them anew for every
  // span costs more than the test of the pixels.
  Fill.Release();
}

void FillGlobal(TMaskFill& Fill, const TRect& Area) {
  for (int32_t y = Area.Top; y < Area.Bottom; ++y)
    for (int32_t x = Area.Left; x < Area.Right; ++x) Fill.TestAndWrite(x, y);
}

bool Inside(const TRect& R, TPoint P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

TRect ClipToSource(const TTesselBitmap& Source, const TRect& Area) {
  return TRect{std::max(Area.Left, 0), std::max(Area.Top, 0), std::min(Area.Right, Source.Width()),
               std::min(Area.Bottom, Source.Height())};
}

bool EveryAlphaZero(const TPixelPointers& Colors, TTesselColorFormat Format) {
  for (const void* c : Colors) {
    if (Format == TTesselColorFormat::RGBA8 && static_cast<const TColorRGBA8*>(c)->A != 0) return false;
    if (Format == TTesselColorFormat::RGBA16 && static_cast<const TColorRGBA16*>(c)->A != 0) return false;
  }
  return true;
}

std::unique_ptr<TTesselBitmap> CreateMask(TTesselBitmap& Source, const TPixelPointers& Colors, TPoint Start,
                                          const TRect& Area, uint8_t Tolerance, bool AntiAlias, bool Transparency,
                                          bool Contiguous) {
  auto mask = std::make_unique<TTesselBitmap>();
  const TRect area = ClipToSource(Source, Area);
  // The fill starts at Start: one outside what it may fill is refused.
  if (Contiguous && !Inside(area, Start)) return mask;
  const TTesselColorMode mode = Source.ColorMode();
  if (mode != TTesselColorMode::RGB8 && mode != TTesselColorMode::RGB16)
    throw ENotImplemented(Format("Color mode %s", ColorModeName(mode)));
  const bool eight = mode == TTesselColorMode::RGB8;
  mask->SetSize(Source.Width(), Source.Height(), eight ? TTesselColorFormat::Gray8 : TTesselColorFormat::Gray16);
  if (mask->Empty()) return mask;
  if (eight)
    TTesselBitmapHelper::Clear(*mask, uint8_t(0));
  else
    TTesselBitmapHelper::Clear(*mask, uint16_t(0));
  const int32_t threshold = eight ? Tolerance : Channel8To16Table[Tolerance];
  const TTesselColorFormat format = Source.ColorFormat();
  const bool transparency = Transparency && TBitmapMaskHelper::HasAlpha(format) && EveryAlphaZero(Colors, format);
  TMaskFill fill(Source, *mask, Colors, threshold, AntiAlias, transparency);
  if (area.IsEmpty()) return mask;
  if (Contiguous)
    FillContiguous(fill, area, Start);
  else
    FillGlobal(fill, area);
  return mask;
}

std::unique_ptr<TTesselBitmap> CreateFromStart(TTesselBitmap& Source, TPoint Start, const TRect& Area,
                                               uint8_t Tolerance, bool AntiAlias, bool Transparency, bool Contiguous) {
  uint8_t reference[8] = {};
  if (!TTesselBitmapHelper::GetPixel(Source, Start.X, Start.Y, reference)) return std::make_unique<TTesselBitmap>();
  return CreateMask(Source, TPixelPointers{reference}, Start, Area, Tolerance, AntiAlias, Transparency, Contiguous);
}

}  // namespace

std::unique_ptr<TTesselBitmap> CreateContiguousMask(TTesselBitmap& Source, TPoint Start, const TRect& Area,
                                                    uint8_t Tolerance, bool AntiAlias, bool Transparency) {
  return CreateFromStart(Source, Start, Area, Tolerance, AntiAlias, Transparency, true);
}

std::unique_ptr<TTesselBitmap> CreateContiguousMask(TTesselBitmap& Source, const TPixelPointers& Colors, TPoint Start,
                                                    const TRect& Area, uint8_t Tolerance, bool AntiAlias,
                                                    bool Transparency) {
  return CreateMask(Source, Colors, Start, Area, Tolerance, AntiAlias, Transparency, true);
}

std::unique_ptr<TTesselBitmap> CreateGlobalMask(TTesselBitmap& Source, TPoint Start, const TRect& Area,
                                                uint8_t Tolerance, bool AntiAlias, bool Transparency) {
  return CreateFromStart(Source, Start, Area, Tolerance, AntiAlias, Transparency, false);
}

std::unique_ptr<TTesselBitmap> CreateGlobalMask(TTesselBitmap& Source, const TPixelPointers& Colors, TPoint Start,
                                                const TRect& Area, uint8_t Tolerance, bool AntiAlias,
                                                bool Transparency) {
  return CreateMask(Source, Colors, Start, Area, Tolerance, AntiAlias, Transparency, false);
}

}  // namespace velvorin
