/*
 * Copies a bitmap surface into an ARGB32 image one scanline at a time, four bytes per pixel; a
 * null or empty surface gives a null image.
 */
#include "ui/dialogs/presets/PresetImages.h"

#include <algorithm>

namespace velvorin {

QImage PresetImage(const TBitmapSurface* Surface) {
  if (!Surface || Surface->Empty()) return {};
  QImage image(Surface->Width, Surface->Height, QImage::Format_ARGB32);
  for (int32_t y = 0; y < Surface->Height; ++y)
    std::copy_n(Surface->Scanline(y), size_t(Surface->Width) * 4, image.scanLine(y));
  return image;
}

}  // namespace velvorin
