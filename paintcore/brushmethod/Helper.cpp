/*
 * Premultiplies RGBA8 and RGBA16 buffers in place. Each pixel's alpha times the format's unit
 * gives a factor that scales and rounds the three colour channels, and alpha itself is left
 * unchanged.
 */
#include "paintcore/brushmethod/Helper.h"

#include <cmath>
#include <cstdint>

#include "tessel/ColorTypes.h"

namespace velvorin {

namespace {

// The factor is held in single precision, the product formed in double.
template <class TPixel, class TChannel>
void Premultiply(TPaintCoreBuffer& Buffer, double Unit) {
  for (int32_t y = 0; y < Buffer.Height; ++y) {
    TPixel* p = Buffer.Row<TPixel>(y);
    for (int32_t x = 0; x < Buffer.Width; ++x, ++p) {
      // For example, an RGBA8 pixel with A = 128 and B = 200 gets f ≈ 0.50196 and B =
      // round(100.39) = 100. In RGBA16, A = 32768 gives a factor of 1.
      const float f = static_cast<float>(double(p->A) * Unit);
      p->B = static_cast<TChannel>(std::nearbyint(double(p->B) * double(f)));
      p->G = static_cast<TChannel>(std::nearbyint(double(p->G) * double(f)));
      p->R = static_cast<TChannel>(std::nearbyint(double(p->R) * double(f)));
    }
  }
}

}  // namespace

void PremultiplyPaintCoreBuffer(TPaintCoreBuffer& Buffer) {
  if (IsPaintCoreBufferEmpty(Buffer)) return;
  // Empty buffers and formats without alpha return untouched.
  if (Buffer.Format == TTesselColorFormat::RGBA8)
    Premultiply<TColorRGBA8, uint8_t>(Buffer, 1.0 / 255.0);
  else if (Buffer.Format == TTesselColorFormat::RGBA16)
    Premultiply<TColorRGBA16, uint16_t>(Buffer, 1.0 / 32768.0);
}

}  // namespace velvorin
