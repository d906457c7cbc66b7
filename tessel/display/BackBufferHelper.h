#pragma once
// What the screen side needs of a back buffer: a copy as a Qt image, and small raster
// primitives (pixels, lines, rectangles, ellipses, cubic curves) in three pixel modes,
// used by the image control and the overlays drawn into its buffer. Colours are
// 32-bit $AARRGGBB values, bytes B, G, R, A in memory.
#include <QImage>
#include <cstdint>
#include <functional>

#include "tessel/BackBuffer.h"

namespace velvorin {

enum class TTesselDrawMode : uint8_t { Copy, Invert, Blend };

// The colour to store at (X, Y).
using TTesselPixelColorEvent = std::function<uint32_t(int32_t X, int32_t Y, void* Data)>;

class TTesselBackBufferHelper {
 public:
  // A deep copy of the buffer (B, G, R, A bytes as ARGB32); empty for an empty buffer.
  static QImage CreateImage(const TTesselBackBuffer& Buffer);
  // The part R of the buffer into Target (opaque RGB32, as the screen shows it) at the
  // same place, clipped to both: each pixel premultiplied, so one that is not opaque
  // shows over black; other formats are left alone.
  static void CopyOpaque(const TTesselBackBuffer& Buffer, QImage& Target, const TRect& R);

  static void Clear(TTesselBackBuffer& Buffer, uint32_t Color);
  static void SetPixel(TTesselBackBuffer& Buffer, int32_t X, int32_t Y, uint32_t Color);
  static uint32_t GetPixel(const TTesselBackBuffer& Buffer, int32_t X, int32_t Y);
  // One pixel in the mode, unclipped.
  static void DrawPixel(TTesselBackBuffer& Buffer, int32_t X, int32_t Y, uint32_t Color, TTesselDrawMode Mode);

  // Inclusive runs, unclipped; nothing when the end lies before the start.
  static void HorzLine(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y, int32_t X2, uint32_t Color,
                       TTesselDrawMode Mode);
  static void VertLine(TTesselBackBuffer& Buffer, int32_t X, int32_t Y1, int32_t Y2, uint32_t Color,
                       TTesselDrawMode Mode);
  static void HorzLineCallback(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y, int32_t X2,
                               const TTesselPixelColorEvent& Callback, void* Data);
  static void VertLineCallback(TTesselBackBuffer& Buffer, int32_t X, int32_t Y1, int32_t Y2,
                               const TTesselPixelColorEvent& Callback, void* Data);

  static void LineUnclipped(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                            uint32_t Color, TTesselDrawMode Mode, bool IncludeEnd);
  static void LineUnclippedCallback(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                    const TTesselPixelColorEvent& Callback, void* Data, bool IncludeEnd);
  // Clipped to the buffer first.
  static void Line(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Color,
                   TTesselDrawMode Mode, bool IncludeEnd);
  static void LineCallback(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                           const TTesselPixelColorEvent& Callback, void* Data, bool IncludeEnd);

  // Right and bottom exclusive; opaque colours are copied, others blended over.
  static void FillRectUnclipped(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                uint32_t Color);
  static void FillRect(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Color);
  static void FrameRect(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Color,
                        TTesselDrawMode Mode, bool IncludeEnd);
  static void Ellipse(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Color,
                      TTesselDrawMode Mode, bool IncludeEnd);
  static void Bezier(TTesselBackBuffer& Buffer, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, int32_t X2,
                     int32_t Y2, int32_t X3, int32_t Y3, uint32_t Color, TTesselDrawMode Mode, bool IncludeEnd);
};

}  // namespace velvorin
