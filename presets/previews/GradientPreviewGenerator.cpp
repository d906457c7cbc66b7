/*
 * Turns gradient presets into preview surfaces with bytes in B, G, R, A order. IconSurface widens
 * a stored RGB8 icon to four bytes per pixel with full alpha. The rendered path fills each row
 * with the transparency grid, then blends the renderer's colour at each pixel over it, using that
 * colour's alpha as the mask, so the result is always opaque.
 */
#include "presets/previews/GradientPreviewGenerator.h"

#include <cmath>
#include <stdexcept>

#include "document/operations/GradientRenderer.h"
#include "platform/Format.h"
#include "services/TransparencyGrid.h"

namespace velvorin {

namespace {

// Maps a 0..1 fraction to a byte by rounding and clamping. 0.5 gives 127.5, which rounds to 128
// under the default rounding mode. 1.2 gives 255, and -0.1 gives 0. NaN also gives 0, because
// every comparison with NaN is false.
uint8_t ToByte(float Fraction) {
  const double v = std::nearbyint(double(Fraction) * 255.0);
  return uint8_t(v > 0 ? (v < 255 ? v : 255) : 0);
}

}  // namespace

std::unique_ptr<TBitmapSurface> TGradientPreviewGenerator::IconSurface(const TPaintCoreBuffer& Icon) {
  if (IsPaintCoreBufferEmpty(Icon)) return nullptr;
  if (Icon.Format != TTesselColorFormat::RGB8)
    throw std::logic_error(Format("Gradient preview for PixelFormat %d", int(Icon.Format)));
  // Rows are reached through Row and Scanline, so neither buffer's row stride matters; each pixel
  // reads three bytes and writes four.
  auto surface = std::make_unique<TBitmapSurface>(Icon.Width, Icon.Height);
  for (int32_t y = 0; y < Icon.Height; ++y) {
    const uint8_t* source = Icon.Row(y);
    uint8_t* target = surface->Scanline(y);
    for (int32_t x = 0; x < Icon.Width; ++x, source += 3, target += 4) {
      target[0] = source[0];
      target[1] = source[1];
      target[2] = source[2];
      target[3] = 255;
    }
  }
  return surface;
}

std::unique_ptr<TBitmapSurface> TGradientPreviewGenerator::GetIconPreview(IGradientItem& Item,
                                                                          const TPreviewSettings& Settings) {
  TPaintCoreBuffer icon = Item.GetPreview();
  TPaintCoreBufferHolder holder(icon);
  return IconSurface(icon);
}

std::unique_ptr<TBitmapSurface> TGradientPreviewGenerator::GetRenderedPreview(IGradientItem& Item,
                                                                              const TPreviewSettings& Settings) {
  const std::shared_ptr<TGradientData> data = Item.GetData();
  return data ? GetRenderedPreview(*data, Settings) : nullptr;
}

std::unique_ptr<TBitmapSurface> TGradientPreviewGenerator::GetRenderedPreview(const TGradientData& Data,
                                                                              const TPreviewSettings& Settings) {
  if (Settings.Size.cx <= 0 || Settings.Size.cy <= 0) return nullptr;
  auto surface = std::make_unique<TBitmapSurface>(Settings.Size.cx, Settings.Size.cy);
  // Without a preferences object the grid falls back to the default size and the light colour
  // pair.
  const int shift = FPreferences ? GetTransparencyGridShift(*FPreferences) : GetTransparencyGridShift(TTransparencyGridSize::Default);
  const TTransparencyGridColors greys = FPreferences ? GetTransparencyGridColors(*FPreferences)
                                                     : GetTransparencyGridColorPair(TTransparencyGridColor::Light);
  TGradientRenderer renderer(Data, TGradientColor::FromAlphaColor(Settings.Color),
                             TGradientColor::FromAlphaColor(Settings.Fill), 0, 0, surface->Width, 0, 0, false,
                             TGradientType::Linear);
  for (int32_t y = 0; y < surface->Height; ++y) {
    uint8_t* p = surface->Scanline(y);
    FillTransparencyGridRow(p, surface->Width, y, shift, greys);
    for (int32_t x = 0; x < surface->Width; ++x, p += 4) {
      const TGradientColor c = renderer.GetColorAt(x, y);
      // The gradient's alpha is the blend mask. With a grid byte of 204, a colour byte of 0 and
      // alpha 0.5 (m 128), PreviewMaskBlend gives (204 * 128 + 0 * 128) / 256 = 102.
      const uint8_t m = ToByte(c.A);
      // Surface bytes are B, G, R, A, so the first byte takes the blue channel.
      p[0] = PreviewMaskBlend(p[0], ToByte(c.B), m);
      p[1] = PreviewMaskBlend(p[1], ToByte(c.G), m);
      p[2] = PreviewMaskBlend(p[2], ToByte(c.R), m);
      p[3] = 255;
    }
  }
  return surface;
}

}  // namespace velvorin
