#pragma once
// Preset previews as the widgets show them.
#include <QImage>

#include "presets/interfaces/PresetPreview.h"

namespace velvorin {

// The surface's pixels (B, G, R, A rows) as an image; null for an empty surface.
QImage PresetImage(const TBitmapSurface* Surface);

}  // namespace velvorin
