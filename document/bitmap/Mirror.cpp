/*
 * Flips a bitmap in place by reading each column (Vertical) or each row (Horizontal) into one
 * buffer, reversing its pixels there and writing it back. ReversePixels exchanges whole pixels
 * from both ends toward the middle. Rotate uses it for the half turn, and it raises
 * ENotImplemented for colour modes other than RGB8 and RGB16. Progress steps once per line.
 */
#include "document/bitmap/Mirror.h"

#include <cstring>

#include "document/bitmap/ColorNames.h"
#include "platform/Format.h"
#include "services/StartupShutdown.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {

void TBitmapMirror::ReversePixels(const TTesselBitmap& Bitmap, uint8_t* Pixels, int32_t Count) {
  const TTesselColorMode mode = Bitmap.ColorMode();
  if (mode != TTesselColorMode::RGB8 && mode != TTesselColorMode::RGB16)
    throw ENotImplemented(Format("Unknown mode %s", ColorModeName(mode)));
  const size_t bpp = Bitmap.Bpp();
  // One pixel is held here while it is exchanged, which is room for at most 8 bytes per pixel.
  uint8_t t[8];
  // The two indices meet in the middle. A Count of 0 or 1 exchanges nothing, and an odd middle
  // pixel stays put.
  for (int32_t i = 0, j = Count - 1; i < j; ++i, --j) {
    std::memcpy(t, Pixels + i * bpp, bpp);
    std::memcpy(Pixels + i * bpp, Pixels + j * bpp, bpp);
    std::memcpy(Pixels + j * bpp, t, bpp);
  }
}

bool TBitmapMirror::Mirror(TTesselBitmap& Bitmap, TBitmapMirrorKind Kind, const TProcessProgressEvent& OnProgress) {
  if (Bitmap.Empty()) return false;
  InsideUpdate(Bitmap, [&] {
    const bool vertical = Kind == TBitmapMirrorKind::Vertical;
    // Vertical mirroring reverses columns, so there are Width lines, each Height pixels long.
    const int32_t lines = vertical ? Bitmap.Width() : Bitmap.Height();
    const int32_t length = vertical ? Bitmap.Height() : Bitmap.Width();
    TProcessProgress progress;
    progress.Init(lines);
    progress.OnPercentChanged = OnProgress;
    // A single buffer serves every line, since all lines have the same length.
    std::vector<uint8_t> line(size_t(length) * Bitmap.Bpp());
    for (int32_t i = 0; i < lines; ++i) {
      if (vertical)
        TTesselBitmapHelper::ReadVertLine(Bitmap, i, 0, length, line.data());
      else
        TTesselBitmapHelper::ReadHorzLine(Bitmap, 0, i, length, line.data());
      ReversePixels(Bitmap, line.data(), length);
      if (vertical)
        TTesselBitmapHelper::WriteVertLine(Bitmap, i, 0, length, line.data());
      else
        TTesselBitmapHelper::WriteHorzLine(Bitmap, 0, i, length, line.data());
      progress.Step();
    }
  });
  return true;
}

}  // namespace velvorin
