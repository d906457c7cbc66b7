/*
 * Fills, clears, reads and writes pixels of a tiled bitmap through its tile manager. A colour is
 * first turned into one pixel in the bitmap's own format. A whole-bitmap clear then writes that
 * pixel into every tile in parallel, while a rectangle fill builds one row of it and hands that
 * row to the tile manager. The clipped fills cut the rectangle to the bitmap before calling the
 * NoClip fills. Reads and writes turn half-open rectangles into the inclusive corners the tile
 * manager takes, and GetPixel holds one tile only long enough to copy a single pixel.
 */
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
void FillPixels(uint8_t* Dst, size_t Count, const uint8_t* Pixel, int Bpp) {
  // One-byte and four-byte pixels take bulk fills; any other depth is copied one pixel at a time.
  if (Bpp == 1) {
    std::memset(Dst, Pixel[0], Count);
  } else if (Bpp == 4) {
    // Copying the four bytes into a word keeps their memory order and avoids reading Pixel as an
    // aligned word.
    uint32_t v;
    std::memcpy(&v, Pixel, 4);
    FillLongword(Dst, std::ptrdiff_t(Count), v);
  } else {
    for (size_t i = 0; i < Count; ++i) std::memcpy(Dst + i * size_t(Bpp), Pixel, size_t(Bpp));
  }
}

// Does nothing on an empty bitmap or when the format differs from the overload's, so Value is only
// read as a pixel of the bitmap's own depth. Every tile is visited in parallel with read-write
// access, and Changed is called once after all of them are filled.
void ClearAs(TTesselBitmap& Bitmap, F Format, const void* Value) {
  if (Bitmap.Empty() || Bitmap.ColorFormat() != Format) return;
  const auto* pixel = static_cast<const uint8_t*>(Value);
  const int bpp = Bitmap.Bpp();
  TTesselParallel::ForEachTile(Bitmap.TileManager(), TileOptionsReadWrite, ClearParallelMode, [&](TTesselTile* Tile) {
    // Tiles with no data are skipped.
    if (Tile->Data) FillPixels(static_cast<uint8_t*>(Tile->Data), size_t(Tile->Width) * Tile->Height, pixel, bpp);
  });
  Bitmap.Changed();
}

// Writes one pixel value over the half-open rectangle. One row of pixels is built and
// handed to the tile manager with a row stride of 0, so every row of the rectangle
// reads the same buffer and the tiles are filled one by one: the memory used is one
// row of the bitmap at most, whatever the area.
void FillArea(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const uint8_t* Pixel) {
  if (Bitmap.Empty()) return;
  // Parts outside the bitmap would be skipped anyway: the row never outgrows the bitmap.
  X1 = std::max(X1, 0), Y1 = std::max(Y1, 0);
  X2 = std::min(X2, Bitmap.Width()), Y2 = std::min(Y2, Bitmap.Height());
  // Nothing remains when the clipped rectangle is empty or inverted.
  if (X2 <= X1 || Y2 <= Y1) return;
  const int bpp = Bitmap.Bpp();
  // For example, X1 = 10 and X2 = 14 give a width of 4 and a row of 4 * bpp bytes.
  const size_t width = size_t(int64_t(X2) - X1);
  std::vector<uint8_t> row(width * size_t(bpp));
  FillPixels(row.data(), width, Pixel, bpp);
  // The tile manager takes inclusive last coordinates, so (10, 5)-(14, 8) is written as columns 10
  // to 13 and rows 5 to 7.
  Bitmap.TileManager()->WriteTileData(X1, Y1, X2 - 1, Y2 - 1, row.data(), 0);
}

// The pixel of an 8-bit format from a 32-bit colour; false for other formats.
bool Pixel8(F Format, uint32_t C, uint8_t* P) {
  // The colour holds B in bits 0-7, G in 8-15, R in 16-23 and A in 24-31. For example, 0x80FF4020
  // gives b = 0x20, g = 0x40, r = 0xFF, a = 0x80, so RGB8 stores the bytes 20 40 FF and Impasto8
  // stores FF 40 20.
  const uint8_t b = uint8_t(C), g = uint8_t(C >> 8), r = uint8_t(C >> 16), a = uint8_t(C >> 24);
  switch (Format) {
    // Grey keeps only the R channel.
    case F::Gray8: P[0] = r; return true;
    case F::RGB8: P[0] = b, P[1] = g, P[2] = r; return true;
    case F::RGBA8: P[0] = b, P[1] = g, P[2] = r, P[3] = a; return true;
    case F::Impasto8: P[0] = r, P[1] = g, P[2] = b; return true;
    default: return false;
  }
}

// Same channel orders as Pixel8, with 16-bit words copied in native byte order; RGBA16 needs 8
// bytes.
bool Pixel16(F Format, const TColorRGBA16& C, uint8_t* P) {
  uint16_t w[4];
  int n;
  switch (Format) {
    case F::Gray16: w[0] = C.R, n = 1; break;
    case F::RGB16: w[0] = C.B, w[1] = C.G, w[2] = C.R, n = 3; break;
    case F::RGBA16: w[0] = C.B, w[1] = C.G, w[2] = C.R, w[3] = C.A, n = 4; break;
    case F::Impasto16: w[0] = C.R, w[1] = C.G, w[2] = C.B, n = 3; break;
    default: return false;
  }
  std::memcpy(P, w, size_t(n) * 2);
  return true;
}

// Packs the channels in the bit layout that Pixel8 unpacks.
uint32_t Pack8(uint8_t B, uint8_t G, uint8_t R, uint8_t A) {
  return uint32_t(B) | uint32_t(G) << 8 | uint32_t(R) << 16 | uint32_t(A) << 24;
}

// Clips a half-open rectangle to the bitmap; false when nothing is left.
bool ClipToBitmap(const TTesselBitmap& Bitmap, int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2) {
  // Inverted, empty and wholly outside rectangles are rejected first. For example, on a bitmap 100
  // pixels wide, X1 = -5 and X2 = 20 become 0 and 20.
  if (X1 >= X2 || Y1 >= Y2) return false;
  if (X1 >= Bitmap.Width() || Y1 >= Bitmap.Height() || X2 <= 0 || Y2 <= 0) return false;
  X1 = std::max(X1, 0), Y1 = std::max(Y1, 0);
  X2 = std::min(X2, Bitmap.Width()), Y2 = std::min(Y2, Bitmap.Height());
  return true;
}

// Last coordinate of Count pixels from Start, kept in range.
int32_t LastOf(int32_t Start, int32_t Count) { return int32_t(std::min<int64_t>(int64_t(Start) + Count - 1, INT32_MAX)); }

}  // namespace

void TTesselBitmapHelper::SetFillColorRGB8(TTesselBitmap& Bitmap, const TColorRGB8& Color) {
  // Each 8-bit channel is widened through Color8To16Table; alpha is set to 32768, the constant the
  // 16-bit RGB fills below also use.
  Bitmap.SetFillColor(TColorRGBA16{Color8To16Table[Color.B], Color8To16Table[Color.G], Color8To16Table[Color.R], 32768});
}

void TTesselBitmapHelper::SetFillColorRGBA8(TTesselBitmap& Bitmap, uint32_t Color) {
  Bitmap.SetFillColor(TColorRGBA16{Color8To16Table[Color & 0xFF], Color8To16Table[(Color >> 8) & 0xFF],
                                   Color8To16Table[(Color >> 16) & 0xFF], Color8To16Table[Color >> 24]});
}

void TTesselBitmapHelper::SetFillColorRGBA16(TTesselBitmap& Bitmap, const TColorRGBA16& Color) {
  Bitmap.SetFillColor(Color);
}

// The 16-bit fill colour is narrowed per channel, and the Clear overload is picked to match the
// bitmap's format, so the format check in ClearAs always passes. Formats not listed are left
// untouched.
void TTesselBitmapHelper::ClearWithFillColor(TTesselBitmap& Bitmap) {
  const TColorRGBA16 c = Bitmap.FillColor();
  const uint8_t b = Channel16To8(c.B), g = Channel16To8(c.G), r = Channel16To8(c.R), a = Channel16To8(c.A);
  switch (Bitmap.ColorFormat()) {
    case F::Gray8: Clear(Bitmap, r); break;
    case F::RGB8: Clear(Bitmap, TColorRGB8{b, g, r}); break;
    case F::RGBA8: Clear(Bitmap, Pack8(b, g, r, a)); break;
    case F::Impasto8: Clear(Bitmap, TColorImp8{r, g, b}); break;
    // 16-bit grey takes R unnarrowed.
    case F::Gray16: Clear(Bitmap, uint16_t(c.R)); break;
    case F::RGB16: Clear(Bitmap, TColorRGB16{c.B, c.G, c.R}); break;
    case F::RGBA16: Clear(Bitmap, c); break;
    case F::Impasto16: Clear(Bitmap, TColorImp16{c.R, c.G, c.B}); break;
    default: break;
  }
}

// Each overload passes the address of its value with the format it stands for; ClearAs reads Bpp
// bytes from that address.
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
  // Eight bytes hold the widest pixel either converter writes. A format the converter rejects
  // leaves the bitmap untouched.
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
  // Alpha is set to 255; of the 8-bit formats, only RGBA8 stores it.
  FillRectNoClip8(Bitmap, X1, Y1, X2, Y2, Pack8(Color.B, Color.G, Color.R, 255));
}

void TTesselBitmapHelper::FillRectNoClipRGB16(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                              const TColorRGB16& Color) {
  FillRectNoClip16(Bitmap, X1, Y1, X2, Y2, TColorRGBA16{Color.B, Color.G, Color.R, 32768});
}

void TTesselBitmapHelper::FillRectNoClipGray8(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                              uint8_t Value) {
  // The value goes into every channel, so Gray8 receives it through R and the RGB formats receive
  // an even grey.
  FillRectNoClip8(Bitmap, X1, Y1, X2, Y2, Pack8(Value, Value, Value, 255));
}

void TTesselBitmapHelper::FillRectNoClipGray16(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                               uint16_t Value) {
  FillRectNoClip16(Bitmap, X1, Y1, X2, Y2, TColorRGBA16{Value, Value, Value, 32768});
}

void TTesselBitmapHelper::FillRectNoClipRGB8Reversed(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2,
                                                     int32_t Y2, uint8_t R, uint8_t G, uint8_t B) {
  // Only the argument order differs from FillRectNoClipRGB8; the packed colour is the same.
  FillRectNoClip8(Bitmap, X1, Y1, X2, Y2, Pack8(B, G, R, 255));
}

void TTesselBitmapHelper::FillRectNoClipRGB16Reversed(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2,
                                                      int32_t Y2, uint16_t R, uint16_t G, uint16_t B) {
  FillRectNoClip16(Bitmap, X1, Y1, X2, Y2, TColorRGBA16{B, G, R, 32768});
}

void TTesselBitmapHelper::FillRect8(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                    uint32_t Color) {
  // Clipping first means the NoClip fill always receives a rectangle inside the bitmap.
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

// There is no clipping here. The rows are packed with a stride of (X2 - X1) * Bpp, computed in 64
// bits; for example, X1 = 0, X2 = 3 and Bpp 4 give 12 bytes per row.
void TTesselBitmapHelper::ReadRect(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, void* Buffer) {
  if (Bitmap.Empty() || X2 <= X1 || Y2 <= Y1) return;
  Bitmap.TileManager()->ReadTileData(X1, Y1, X2 - 1, Y2 - 1, Buffer, (int64_t(X2) - X1) * Bitmap.Bpp());
}

void TTesselBitmapHelper::WriteRect(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                    const void* Buffer) {
  if (Bitmap.Empty() || X2 <= X1 || Y2 <= Y1) return;
  Bitmap.TileManager()->WriteTileData(X1, Y1, X2 - 1, Y2 - 1, Buffer, (int64_t(X2) - X1) * Bitmap.Bpp());
}

// The row runs from X to LastOf(X, Count), so X = 5 with Count = 3 covers pixels 5 to 7.
void TTesselBitmapHelper::ReadHorzLine(TTesselBitmap& Bitmap, int32_t X, int32_t Y, int32_t Count, void* Buffer) {
  if (Bitmap.Empty() || Count <= 0) return;
  Bitmap.TileManager()->ReadTileData(X, Y, LastOf(X, Count), Y, Buffer, Bitmap.Bpp());
}

void TTesselBitmapHelper::WriteHorzLine(TTesselBitmap& Bitmap, int32_t X, int32_t Y, int32_t Count, const void* Buffer) {
  if (Bitmap.Empty() || Count <= 0) return;
  Bitmap.TileManager()->WriteTileData(X, Y, LastOf(X, Count), Y, Buffer, Bitmap.Bpp());
}

// A stride of one pixel makes each row of the column follow the last in the buffer.
void TTesselBitmapHelper::ReadVertLine(TTesselBitmap& Bitmap, int32_t X, int32_t Y, int32_t Count, void* Buffer) {
  if (Bitmap.Empty() || Count <= 0) return;
  Bitmap.TileManager()->ReadTileData(X, Y, X, LastOf(Y, Count), Buffer, Bitmap.Bpp());
}

void TTesselBitmapHelper::WriteVertLine(TTesselBitmap& Bitmap, int32_t X, int32_t Y, int32_t Count, const void* Buffer) {
  if (Bitmap.Empty() || Count <= 0) return;
  Bitmap.TileManager()->WriteTileData(X, Y, X, LastOf(Y, Count), Buffer, Bitmap.Bpp());
}

// The offset inside the tile comes from the coordinates modulo TesselTileSize. For example, X =
// TesselTileSize + 3 is column 3 of the second tile.
bool TTesselBitmapHelper::GetPixel(TTesselBitmap& Bitmap, int32_t X, int32_t Y, void* Pixel) {
  if (Bitmap.Empty() || X < 0 || Y < 0 || X >= Bitmap.Width() || Y >= Bitmap.Height()) return false;
  TTesselTileManager* manager = Bitmap.TileManager();
  TTesselTile* tile = manager->GetTile(X, Y, TileOptionsReadPixels);
  if (!tile) return false;
  const int bpp = tile->Bpp;
  const size_t offset = (size_t(Y % TesselTileSize) * tile->Width + size_t(X % TesselTileSize)) * size_t(bpp);
  // A tile with no data yields false, and Pixel is not written.
  const bool ok = tile->Data != nullptr;
  if (ok) std::memcpy(Pixel, static_cast<const uint8_t*>(tile->Data) + offset, size_t(bpp));
  // The tile is released on every path once it has been fetched, including when it has no data.
  manager->ReleaseTile(tile);
  return ok;
}

}  // namespace velvorin
