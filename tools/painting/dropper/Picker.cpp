#include "tools/painting/dropper/Picker.h"

#include <cmath>

#include "tessel/BitmapHelper.h"
#include "tessel/ChannelConversation.h"
#include "tessel/Composite.h"

namespace velvorin {

namespace {

bool IsReadableFormat(TTesselColorFormat Format) {
  return Format == TTesselColorFormat::RGB8 || Format == TTesselColorFormat::RGBA8 ||
         Format == TTesselColorFormat::RGB16 || Format == TTesselColorFormat::RGBA16;
}

bool IsSampledLayer(TPixelLayer* Layer) {
  return Layer && Layer->Visible() && Layer->Style() != TLayerStyle::Group && Layer->Pixel() &&
         !Layer->Pixel()->Empty();
}

TTesselColorFormat RunningFormat(TTesselColorMode Mode) {
  return Mode == TTesselColorMode::RGB16 ? TTesselColorFormat::RGBA16 : TTesselColorFormat::RGBA8;
}

// Reads the layer's pixel at a document point and composites it onto Color (in
// Color's depth) with the layer's blend mode and opacity.
bool CompositeLayerPixel(TPixelLayer& Layer, int32_t X, int32_t Y, TDocumentColorPickerColor& Color) {
  TTesselBitmap& bitmap = *Layer.Pixel();
  if (!IsReadableFormat(bitmap.ColorFormat())) return false;
  const TFloatRect& location = Layer.Location();
  uint8_t pixel[8] = {};
  const int32_t px = X - static_cast<int32_t>(std::nearbyint(location.Left));
  const int32_t py = Y - static_cast<int32_t>(std::nearbyint(location.Top));
  if (!TTesselBitmapHelper::GetPixel(bitmap, px, py, pixel)) return false;
  const TPixelCombineEvent combine =
      CompositePixelProcs(bitmap.ColorFormat(), RunningFormat(Color.Mode), Layer.BlendMode());
  combine(pixel, &Color.C16, bitmap.RealAlpha(), nullptr);
  return true;
}

}  // namespace

bool GetLayerColorAt(TPixelLayer* Layer, int32_t X, int32_t Y, TDocumentColorPickerColor& Color) {
  Color = TDocumentColorPickerColor{};
  if (!IsSampledLayer(Layer)) return false;
  Color.Mode = Layer->Pixel()->ColorMode();
  if (CompositeLayerPixel(*Layer, X, Y, Color)) return true;
  Color = TDocumentColorPickerColor{};
  return false;
}

bool GetDocumentColorAt(TDocumentData& Data, int32_t X, int32_t Y, TDocumentColorPickerColor& Color) {
  Color = TDocumentColorPickerColor{};
  Color.Mode = Data.Mode();
  if (Color.Mode != TTesselColorMode::RGB8 && Color.Mode != TTesselColorMode::RGB16) return true;
  for (int32_t i = 0; i < Data.Layer()->Count(); ++i) {
    TPixelLayer* layer = Data.Layer()->GetLayer(i);
    if (IsSampledLayer(layer) && layer->Pixel()->ColorMode() == Color.Mode) CompositeLayerPixel(*layer, X, Y, Color);
  }
  return true;
}

bool PickColorAt(TDocumentData& Data, const TPoint& Pos, bool AllLayers, TColorRGBA16& Color) {
  TDocumentColorPickerColor color;
  const bool read = AllLayers ? GetDocumentColorAt(Data, Pos.X, Pos.Y, color)
                              : GetLayerColorAt(Data.Layer()->Active(), Pos.X, Pos.Y, color);
  if (!read) return false;
  if (color.Mode == TTesselColorMode::RGB8) {
    Color = TColorRGBA16{Channel8To16Table[color.C8.B], Channel8To16Table[color.C8.G], Channel8To16Table[color.C8.R],
                         Channel8To16Table[color.C8.A]};
  } else if (color.Mode == TTesselColorMode::RGB16) {
    Color = color.C16;
  } else {
    return false;
  }
  return Color.A != 0;
}

bool PickAverageColorAt(TDocumentData& Data, const TPoint& Pos, bool AllLayers, int32_t Low, int32_t High,
                        TColorRGBA16& Color) {
  int64_t b = 0, g = 0, r = 0, a = 0, count = 0;
  for (int32_t dy = Low; dy <= High; ++dy) {
    for (int32_t dx = Low; dx <= High; ++dx) {
      TColorRGBA16 sample{};
      if (!PickColorAt(Data, TPoint{Pos.X + dx, Pos.Y + dy}, AllLayers, sample)) continue;
      b += sample.B;
      g += sample.G;
      r += sample.R;
      a += sample.A;
      ++count;
    }
  }
  if (count == 0) return false;
  Color = TColorRGBA16{uint16_t(b / count), uint16_t(g / count), uint16_t(r / count), uint16_t(a / count)};
  return Color.A != 0;
}

bool PickColorOne(TDocumentData& Data, const TPoint& Pos, bool AllLayers, TColorRGBA16& Color) {
  return PickColorAt(Data, Pos, AllLayers, Color);
}
bool PickColorThree(TDocumentData& Data, const TPoint& Pos, bool AllLayers, TColorRGBA16& Color) {
  return PickAverageColorAt(Data, Pos, AllLayers, -1, 1, Color);
}
bool PickColorFive(TDocumentData& Data, const TPoint& Pos, bool AllLayers, TColorRGBA16& Color) {
  return PickAverageColorAt(Data, Pos, AllLayers, -2, 2, Color);
}

}  // namespace velvorin
