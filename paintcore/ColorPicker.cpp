/*
 * Samples colours for pickup. GetAverageColor averages a clamped square of one bitmap into
 * straight 16-bit channels. PickDocumentColor averages each qualifying layer from index 0 up to
 * the active one and composites each average over the running result with that layer's blend mode
 * and master alpha.
 */
#include "paintcore/ColorPicker.h"

#include <algorithm>
#include <vector>

#include "document/DocumentData.h"
#include "paintcore/PaintData.h"
#include "tessel/Composite.h"
#include "tessel/EngineNames.h"
#include "tessel/TileManager.h"

namespace velvorin {

bool GetAverageColor(TTesselBitmap* Bitmap, int32_t X, int32_t Y, int32_t Radius, TColorRGBA16& Color) {
  Color = TColorRGBA16{0, 0, 0, 0};
  if (!Bitmap || Bitmap->Empty()) return false;
  // The square is clamped into the bitmap with x2 and y2 exclusive: X 3 and Radius 2 read columns
  // 1 to 4. A square clamped to zero width reads nothing.
  const auto cx = [&](int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, 0, Bitmap->Width() - 1)); };
  const auto cy = [&](int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, 0, Bitmap->Height() - 1)); };
  const int32_t x1 = cx(int64_t(X) - Radius), y1 = cy(int64_t(Y) - Radius);
  const int32_t x2 = cx(int64_t(X) + Radius), y2 = cy(int64_t(Y) + Radius);
  if (x2 - x1 <= 0 || y2 - y1 <= 0) return false;
  const int32_t w = x2 - x1, h = y2 - y1, bpp = Bitmap->Bpp();
  std::vector<uint8_t> pixels(size_t(w) * h * bpp);
  Bitmap->TileManager()->ReadTileData(x1, y1, x2 - 1, y2 - 1, pixels.data(), int64_t(w) * bpp);
  uint64_t b = 0, g = 0, r = 0, a = 0, count = 0;
  const auto& to16 = Channel8To16Table;
  const uint8_t* p = pixels.data();
  // Opaque formats count every pixel at alpha 32768. Alpha formats skip fully transparent pixels,
  // and unlisted formats count nothing and give false.
  for (int64_t i = 0; i < int64_t(w) * h; ++i, p += bpp) {
    switch (Bitmap->ColorFormat()) {
      case TTesselColorFormat::RGB8:
        b += to16[p[0]], g += to16[p[1]], r += to16[p[2]], a += 32768, ++count;
        break;
      case TTesselColorFormat::RGBA8:
        if (p[3]) b += to16[p[0]], g += to16[p[1]], r += to16[p[2]], a += to16[p[3]], ++count;
        break;
      case TTesselColorFormat::RGB16: {
        const auto* q = reinterpret_cast<const TColorRGB16*>(p);
        b += q->B, g += q->G, r += q->R, a += 32768, ++count;
        break;
      }
      case TTesselColorFormat::RGBA16: {
        const auto* q = reinterpret_cast<const TColorRGBA16*>(p);
        if (q->A) b += q->B, g += q->G, r += q->R, a += q->A, ++count;
        break;
      }
      default: break;
    }
  }
  if (count == 0) return false;
  Color = TColorRGBA16{uint16_t(b / count), uint16_t(g / count), uint16_t(r / count), uint16_t(a / count)};
  return true;
}

bool PickDocumentColor(TDocumentData* Document, int32_t X, int32_t Y, int32_t Radius, TColorRGBA16& Color) {
  Color = TColorRGBA16{0, 0, 0, 0};
  const int32_t active = Document->Layer()->ActiveIndex();
  // With no active layer the answer is transparent black, still reported as success.
  if (!Document->Layer()->Active()) return true;
  for (int32_t i = 0; i <= active; ++i) {
    TPixelLayer* layer = Document->Layer()->GetLayer(i);
    if (!layer || !layer->Visible() || layer->Style() == TLayerStyle::Group || layer->Pixel()->Empty()) continue;
    // The rounded layer position turns the point into layer coordinates; hidden, group and empty
    // layers and zero-alpha averages add nothing.
    const TRect L = RoundRect(layer->Location());
    TColorRGBA16 average;
    if (!GetAverageColor(layer->Pixel(), X - L.Left, Y - L.Top, Radius, average) || average.A == 0) continue;
    const TPixelCombineEvent combine =
        CompositePixelProcs(TTesselColorFormat::RGBA16, TTesselColorFormat::RGBA16, layer->BlendMode());
    // The 8-bit master alpha is widened to serve as the composite's opacity.
    combine(&average, &Color, Channel8To16Table[layer->Pixel()->MasterAlpha()], nullptr);
  }
  return true;
}

}  // namespace velvorin
