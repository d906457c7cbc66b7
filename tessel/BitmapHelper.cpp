#include "tessel/BitmapHelper.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "tessel/EngineNames.h"
#include "tessel/LowLevel.h"
#include "tessel/Parallel.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;

// Fills Count pixels of Bpp bytes with one pixel value.
void FillPixels(uint8_t* dst, size_t count, const uint8_t* pixel, int bpp) {
  if (bpp == 1) {
    std::memset(dst, pixel[0], count);
  } else if (bpp == 4) {
    uint32_t v;
    std::memcpy(&v, pixel, 4);
    FillLongword(dst, std::ptrdiff_t(count), v);
  } else {
    for (size_t i = 0; i < count; ++i) std::memcpy(dst + i * size_t(bpp), pixel, size_t(bpp));
  }
}

void ClearAs(TTesselBitmap& bitmap, F format, const void* value) {
  if (bitmap.Empty() || bitmap.ColorFormat() != format) return;
  const auto* pixel = static_cast<const uint8_t*>(value);
  const int bpp = bitmap.Bpp();
  TTesselParallel::ForEachTile(bitmap.TileManager(), TileOptionsReadWrite, ClearParallelMode, [&](TTesselTile* tile) {
    if (tile->Data) FillPixels(static_cast<uint8_t*>(tile->Data), size_t(tile->Width) * tile->Height, pixel, bpp);
  });
  bitmap.Changed();
}

// Writes one pixel value over the half-open rectangle. One row of pixels is built and
// handed to the tile manager with a row stride of 0, so every row of the rectangle
// reads the same buffer and the tiles are filled one by one: the memory used is one
// row of the bitmap at most, whatever the area.
void FillArea(TTesselBitmap& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t* pixel) {
  if (bitmap.Empty()) return;
  // Parts outside the bitmap would be skipped anyway: the row never outgrows the bitmap.
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, bitmap.Width()), y2 = std::min(y2, bitmap.Height());
  if (x2 <= x1 || y2 <= y1) return;
  const int bpp = bitmap.Bpp();
  const size_t width = size_t(int64_t(x2) - x1);
  std::vector<uint8_t> row(width * size_t(bpp));
  FillPixels(row.data(), width, pixel, bpp);
  bitmap.TileManager()->WriteTileData(x1, y1, x2 - 1, y2 - 1, row.data(), 0);
}

// The pixel of an 8-bit format from a 32-bit colour; false for other formats.
bool Pixel8(F format, uint32_t c, uint8_t* p) {
  const uint8_t b = uint8_t(c), g = uint8_t(c >> 8), r = uint8_t(c >> 16), a = uint8_t(c >> 24);
  switch (format) {
    case F::Gray8: p[0] = r; return true;
    case F::RGB8: p[0] = b, p[1] = g, p[2] = r; return true;
    case F::RGBA8: p[0] = b, p[1] = g, p[2] = r, p[3] = a; return true;
    case F::Impasto8: p[0] = r, p[1] = g, p[2] = b; return true;
    default: return false;
  }
}

bool Pixel16(F format, const TColorRGBA16& c, uint8_t* p) {
  uint16_t w[4];
  int n;
  switch (format) {
    case F::Gray16: w[0] = c.R, n = 1; break;
    case F::RGB16: w[0] = c.B, w[1] = c.G, w[2] = c.R, n = 3; break;
    case F::RGBA16: w[0] = c.B, w[1] = c.G, w[2] = c.R, w[3] = c.A, n = 4; break;
    case F::Impasto16: w[0] = c.R, w[1] = c.G, w[2] = c.B, n = 3; break;
    default: return false;
  }
  std::memcpy(p, w, size_t(n) * 2);
  return true;
}

uint32_t Pack8(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16 | uint32_t(a) << 24;
}

// Clips a half-open rectangle to the bitmap; false when nothing is left.
bool ClipToBitmap(const TTesselBitmap& bitmap, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  if (x1 >= x2 || y1 >= y2) return false;
  if (x1 >= bitmap.Width() || y1 >= bitmap.Height() || x2 <= 0 || y2 <= 0) return false;
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, bitmap.Width()), y2 = std::min(y2, bitmap.Height());
  return true;
}

// Last coordinate of Count pixels from Start, kept in range.
int32_t LastOf(int32_t start, int32_t count) { return int32_t(std::min<int64_t>(int64_t(start) + count - 1, INT32_MAX)); }

}  // namespace

void TTesselBitmapHelper::SetFillColorRGB8(TTesselBitmap& Bitmap, const TColorRGB8& Color) {
  Bitmap.SetFillColor(TColorRGBA16{Color8To16Table[Color.B], Color8To16Table[Color.G], Color8To16Table[Color.R], 32768});
}

void TTesselBitmapHelper::SetFillColorRGBA8(TTesselBitmap& Bitmap, uint32_t Color) {
  Bitmap.SetFillColor(TColorRGBA16{Color8To16Table[Color & 0xFF], Color8To16Table[(Color >> 8) & 0xFF],
                                   Color8To16Table[(Color >> 16) & 0xFF], Color8To16Table[Color >> 24]});
}

void TTesselBitmapHelper::SetFillColorRGBA16(TTesselBitmap& Bitmap, const TColorRGBA16& Color) {
  Bitmap.SetFillColor(Color);
}

void TTesselBitmapHelper::ClearWithFillColor(TTesselBitmap& Bitmap) {
  const TColorRGBA16 c = Bitmap.FillColor();
  const uint8_t b = Channel16To8(c.B), g = Channel16To8(c.G), r = Channel16To8(c.R), a = Channel16To8(c.A);
  switch (Bitmap.ColorFormat()) {
    case F::Gray8: Clear(Bitmap, r); break;
    case F::RGB8: Clear(Bitmap, TColorRGB8{b, g, r}); break;
    case F::RGBA8: Clear(Bitmap, Pack8(b, g, r, a)); break;
    case F::Impasto8: Clear(Bitmap, TColorImp8{r, g, b}); break;
    case F::Gray16: Clear(Bitmap, uint16_t(c.R)); break;
    case F::RGB16: Clear(Bitmap, TColorRGB16{c.B, c.G, c.R}); break;
    case F::RGBA16: Clear(Bitmap, c); break;
    case F::Impasto16: Clear(Bitmap, TColorImp16{c.R, c.G, c.B}); break;
    default: break;
  }
}

void TTesselBitmapHelper::Clear(TTesselBitmap& Bitmap, uint8_t Value) { ClearAs(Bitmap, F::Gray8, &Value); }
void TTesselBitmapHelper::Clear(TTesselBitmap& Bitmap, uint32_t Value) { ClearAs(Bitmap, F::RGBA8, &Value); }
void TTesselBitmapHelper::Clear(TTesselBitmap& Bitmap, const TColorRGB8& Value) { ClearAs(Bitmap, F::RGB8, &Value); }
void TTesselBitmapHelper::Clear(TTesselBitmap& Bitmap, const TColorImp8& Value) { ClearAs(Bitmap, F::Impasto8, &Value); }
void TTesselBitmapHelper::Clear(TTesselBitmap& Bitmap, uint16_t Value) { ClearAs(Bitmap, F::Gray16, &Value); }
void TTesselBitmapHelper::Clear(TTesselBitmap& Bitmap, const TColorRGB16& Value) { ClearAs(Bitmap, F::RGB16, &Value); }
void TTesselBitmapHelper::Clear(TTesselBitmap& Bitmap, const TColorRGBA16& Value) { ClearAs(Bitmap, F::RGBA16, &Value); }
void TTesselBitmapHelper::Clear(TTesselBitmap& Bitmap, const TColorImp16& Value) { ClearAs(Bitmap, F::Impasto16, &Value); }

void TTesselBitmapHelper::FillRectNoClip8(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                          uint32_t Color) {
  uint8_t pixel[8];
  if (Pixel8(Bitmap.ColorFormat(), Color, pixel)) FillArea(Bitmap, X1, Y1, X2, Y2, pixel);
}

void TTesselBitmapHelper::FillRectNoClip16(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                           const TColorRGBA16& Color) {
  uint8_t pixel[8];
  if (Pixel16(Bitmap.ColorFormat(), Color, pixel)) FillArea(Bitmap, X1, Y1, X2, Y2, pixel);
}

void TTesselBitmapHelper::FillRectNoClipRGB8(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                             const TColorRGB8& Color) {
  FillRectNoClip8(Bitmap, X1, Y1, X2, Y2, Pack8(Color.B, Color.G, Color.R, 255));
}

void TTesselBitmapHelper::FillRectNoClipRGB16(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                              const TColorRGB16& Color) {
  FillRectNoClip16(Bitmap, X1, Y1, X2, Y2, TColorRGBA16{Color.B, Color.G, Color.R, 32768});
}

void TTesselBitmapHelper::FillRectNoClipGray8(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                              uint8_t Value) {
  FillRectNoClip8(Bitmap, X1, Y1, X2, Y2, Pack8(Value, Value, Value, 255));
}

void TTesselBitmapHelper::FillRectNoClipGray16(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                               uint16_t Value) {
  FillRectNoClip16(Bitmap, X1, Y1, X2, Y2, TColorRGBA16{Value, Value, Value, 32768});
}

void TTesselBitmapHelper::FillRectNoClipRGB8Reversed(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2,
                                                     int32_t Y2, uint8_t R, uint8_t G, uint8_t B) {
  FillRectNoClip8(Bitmap, X1, Y1, X2, Y2, Pack8(B, G, R, 255));
}

void TTesselBitmapHelper::FillRectNoClipRGB16Reversed(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2,
                                                      int32_t Y2, uint16_t R, uint16_t G, uint16_t B) {
  FillRectNoClip16(Bitmap, X1, Y1, X2, Y2, TColorRGBA16{B, G, R, 32768});
}

void TTesselBitmapHelper::FillRect8(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                    uint32_t Color) {
  if (ClipToBitmap(Bitmap, X1, Y1, X2, Y2)) FillRectNoClip8(Bitmap, X1, Y1, X2, Y2, Color);
}

void TTesselBitmapHelper::FillRect16(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                     const TColorRGBA16& Color) {
  if (ClipToBitmap(Bitmap, X1, Y1, X2, Y2)) FillRectNoClip16(Bitmap, X1, Y1, X2, Y2, Color);
}

void TTesselBitmapHelper::FillRectGray8(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                        uint8_t Value) {
  FillRect8(Bitmap, X1, Y1, X2, Y2, Pack8(Value, Value, Value, 255));
}

void TTesselBitmapHelper::FillRectGray16(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                         uint16_t Value) {
  FillRect16(Bitmap, X1, Y1, X2, Y2, TColorRGBA16{Value, Value, Value, 32768});
}

void TTesselBitmapHelper::ReadRect(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, void* Buffer) {
  if (Bitmap.Empty() || X2 <= X1 || Y2 <= Y1) return;
  Bitmap.TileManager()->ReadTileData(X1, Y1, X2 - 1, Y2 - 1, Buffer, (int64_t(X2) - X1) * Bitmap.Bpp());
}

void TTesselBitmapHelper::WriteRect(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                    const void* Buffer) {
  if (Bitmap.Empty() || X2 <= X1 || Y2 <= Y1) return;
  Bitmap.TileManager()->WriteTileData(X1, Y1, X2 - 1, Y2 - 1, Buffer, (int64_t(X2) - X1) * Bitmap.Bpp());
}

void TTesselBitmapHelper::ReadHorzLine(TTesselBitmap& Bitmap, int32_t X, int32_t Y, int32_t Count, void* Buffer) {
  if (Bitmap.Empty() || Count <= 0) return;
  Bitmap.TileManager()->ReadTileData(X, Y, LastOf(X, Count), Y, Buffer, Bitmap.Bpp());
}

void TTesselBitmapHelper::WriteHorzLine(TTesselBitmap& Bitmap, int32_t X, int32_t Y, int32_t Count, const void* Buffer) {
  if (Bitmap.Empty() || Count <= 0) return;
  Bitmap.TileManager()->WriteTileData(X, Y, LastOf(X, Count), Y, Buffer, Bitmap.Bpp());
}

void TTesselBitmapHelper::ReadVertLine(TTesselBitmap& Bitmap, int32_t X, int32_t Y, int32_t Count, void* Buffer) {
  if (Bitmap.Empty() || Count <= 0) return;
  Bitmap.TileManager()->ReadTileData(X, Y, X, LastOf(Y, Count), Buffer, Bitmap.Bpp());
}

void TTesselBitmapHelper::WriteVertLine(TTesselBitmap& Bitmap, int32_t X, int32_t Y, int32_t Count, const void* Buffer) {
  if (Bitmap.Empty() || Count <= 0) return;
  Bitmap.TileManager()->WriteTileData(X, Y, X, LastOf(Y, Count), Buffer, Bitmap.Bpp());
}

bool TTesselBitmapHelper::GetPixel(TTesselBitmap& Bitmap, int32_t X, int32_t Y, void* Pixel) {
  if (Bitmap.Empty() || X < 0 || Y < 0 || X >= Bitmap.Width() || Y >= Bitmap.Height()) return false;
  TTesselTileManager* manager = Bitmap.TileManager();
  TTesselTile* tile = manager->GetTile(X, Y, TileOptionsRead);
  if (!tile) return false;
  const int bpp = tile->Bpp;
  const size_t offset = (size_t(Y % TesselTileSize) * tile->Width + size_t(X % TesselTileSize)) * size_t(bpp);
  const bool ok = tile->Data != nullptr;
  if (ok) std::memcpy(Pixel, static_cast<const uint8_t*>(tile->Data) + offset, size_t(bpp));
  manager->ReleaseTile(tile);
  return ok;
}

}  // namespace velvorin
