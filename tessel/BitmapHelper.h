#pragma once
// Plain pixel services of the tiled bitmap: its fill colour, whole-bitmap clears,
// rectangle fills, reading and writing rectangles, rows and columns, and reading one
// pixel. Everything goes through the bitmap's tile manager.
#include <cstdint>

#include "tessel/Bitmap.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class TTesselBitmapHelper {
 public:
  // Fill colour (also what never-written tiles read as); existing pixels stay.
  static void SetFillColorRGB8(TTesselBitmap& Bitmap, const TColorRGB8& Color);
  // B in bits 0-7, G 8-15, R 16-23, A 24-31.
  static void SetFillColorRGBA8(TTesselBitmap& Bitmap, uint32_t Color);
  static void SetFillColorRGBA16(TTesselBitmap& Bitmap, const TColorRGBA16& Color);
  // Clears the whole bitmap with FillColor in its own format.
  static void ClearWithFillColor(TTesselBitmap& Bitmap);

  // Every pixel set to Value, only when the bitmap has exactly the overload's format:
  // Gray8 byte, RGBA8 32-bit, RGB8, Impasto8, Gray16 word, RGB16, RGBA16, Impasto16.
  static void Clear(TTesselBitmap& Bitmap, uint8_t Value);
  static void Clear(TTesselBitmap& Bitmap, uint32_t Value);
  static void Clear(TTesselBitmap& Bitmap, const TColorRGB8& Value);
  static void Clear(TTesselBitmap& Bitmap, const TColorImp8& Value);
  static void Clear(TTesselBitmap& Bitmap, uint16_t Value);
  static void Clear(TTesselBitmap& Bitmap, const TColorRGB16& Value);
  static void Clear(TTesselBitmap& Bitmap, const TColorRGBA16& Value);
  static void Clear(TTesselBitmap& Bitmap, const TColorImp16& Value);

  // Half-open rectangles. The NoClip fills expect a rectangle inside the bitmap (parts
  // outside are skipped); the 8 fills write 8-bit formats only, the 16 fills 16-bit
  // formats only. Grey takes R, impasto X = R, Y = G, M = B.
  static void FillRectNoClip8(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Color);
  static void FillRectNoClip16(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                               const TColorRGBA16& Color);
  static void FillRectNoClipRGB8(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                 const TColorRGB8& Color);
  static void FillRectNoClipRGB16(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                  const TColorRGB16& Color);
  static void FillRectNoClipGray8(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint8_t Value);
  static void FillRectNoClipGray16(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                   uint16_t Value);
  static void FillRectNoClipRGB8Reversed(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                         uint8_t R, uint8_t G, uint8_t B);
  static void FillRectNoClipRGB16Reversed(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                          uint16_t R, uint16_t G, uint16_t B);
  static void FillRect8(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Color);
  static void FillRect16(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                         const TColorRGBA16& Color);
  static void FillRectGray8(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint8_t Value);
  static void FillRectGray16(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint16_t Value);

  // Buffers are packed at (X2 - X1) pixels per row, or Count pixels.
  static void ReadRect(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, void* Buffer);
  static void WriteRect(TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const void* Buffer);
  static void ReadHorzLine(TTesselBitmap& Bitmap, int32_t X, int32_t Y, int32_t Count, void* Buffer);
  static void WriteHorzLine(TTesselBitmap& Bitmap, int32_t X, int32_t Y, int32_t Count, const void* Buffer);
  static void ReadVertLine(TTesselBitmap& Bitmap, int32_t X, int32_t Y, int32_t Count, void* Buffer);
  static void WriteVertLine(TTesselBitmap& Bitmap, int32_t X, int32_t Y, int32_t Count, const void* Buffer);
  // Copies one pixel (Bpp bytes); false, Pixel untouched, outside the bitmap.
  static bool GetPixel(TTesselBitmap& Bitmap, int32_t X, int32_t Y, void* Pixel);
};

}  // namespace velvorin
