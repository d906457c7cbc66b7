/*
 * Turns a bitmap by a quarter, half or three-quarter turn into a second bitmap of the turned size.
 * The bitmap is processed one line at a time: each source row or column is read into a buffer,
 * reversed for the half turn, and written as a destination row or column. The destination is
 * resized before any line is written, and an unknown angle raises ENotImplemented before any line
 * is copied. Progress steps once per destination line.
 */
#include "document/bitmap/Rotate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/bitmap/Mirror.h"
#include "platform/Format.h"
#include "services/StartupShutdown.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {

bool TBitmapRotate::Rotate(TTesselBitmap& Src, TTesselBitmap& Dst, TFloatPoint, TBitmapRotateAngle Angle,
                           const TProcessProgressEvent& OnProgress) {
  if (Src.Empty()) return false;
  InsideUpdate(Dst, [&] {
    const int32_t w = Src.Width(), h = Src.Height();
    switch (Angle) {
      case TBitmapRotateAngle::CW90:
      // Quarter turns exchange width and height.
      case TBitmapRotateAngle::CW270: Dst.SetSize(h, w, Src.ColorFormat()); break;
      case TBitmapRotateAngle::CW180: Dst.SetSize(w, h, Src.ColorFormat()); break;
      default: throw ENotImplemented(Format("Unknown angle %s", std::to_string(int(Angle))));
    }
    // CW90 and CW180 write one line per source row; CW270 writes one per source column.
    const int32_t lines = Angle == TBitmapRotateAngle::CW270 ? w : h;
    TProcessProgress progress;
    progress.Init(lines);
    progress.OnPercentChanged = OnProgress;
    // The buffer is sized for the longer side, so it fits both a row and a column.
    std::vector<uint8_t> line(size_t(std::max(w, h)) * Src.Bpp());
    for (int32_t i = 0; i < lines; ++i) {
      switch (Angle) {
        case TBitmapRotateAngle::CW90:
          // The bottom row becomes the left column, read downwards.
          TTesselBitmapHelper::ReadHorzLine(Src, 0, h - 1 - i, w, line.data());
          // Source row h - 1 - i becomes destination column i. For example, with h = 3, i = 0
          // copies row 2 into column 0, and its length is the source width.
          TTesselBitmapHelper::WriteVertLine(Dst, i, 0, w, line.data());
          break;
        case TBitmapRotateAngle::CW180:
          TTesselBitmapHelper::ReadHorzLine(Src, 0, h - 1 - i, w, line.data());
          // Taking rows from the bottom and reversing each one turns the bitmap by half.
          TBitmapMirror::ReversePixels(Src, line.data(), w);
          TTesselBitmapHelper::WriteHorzLine(Dst, 0, i, w, line.data());
          break;
        default:
          // The right column becomes the top row.
          TTesselBitmapHelper::ReadVertLine(Src, w - 1 - i, 0, h, line.data());
          // Source column w - 1 - i becomes destination row i, which is h pixels long.
          TTesselBitmapHelper::WriteHorzLine(Dst, 0, i, h, line.data());
          break;
      }
      progress.Step();
    }
  });
  return true;
}

}  // namespace velvorin
