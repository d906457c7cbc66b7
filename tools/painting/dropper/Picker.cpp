/*
 * Samples document colours for the dropper. TDocumentColorPickerColor holds one colour in 8 or 16
 * bits and refuses access in the other depth. CompositeLayerPixel reads a layer's pixel at a
 * document point, shifted by the layer's rounded location, and blends it into that colour in
 * place. GetLayerColorAt does this for one layer, and GetDocumentColorAt for each matching layer
 * in index order. PickColorAt widens the result to 16 bits, and PickAverageColorAt takes the mean
 * of PickColorAt over a square, 3×3 for PickColorThree and 5×5 for PickColorFive.
 */
#include "tools/painting/dropper/Picker.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "tessel/BitmapHelper.h"
#include "tessel/ChannelConversation.h"
#include "tessel/Composite.h"

namespace velvorin {

// All eight bytes are zeroed whatever the depth, and the mode is kept.
void TDocumentColorPickerColor::Clear() { std::memset(FData, 0, sizeof(FData)); }

TColorRGBA8 TDocumentColorPickerColor::GetRGB8() const {
  if (FMode != TTesselColorMode::RGB8) throw std::logic_error("Cannot convert RGB8 to RGB16");
  TColorRGBA8 value;
  std::memcpy(&value, FData, sizeof(value));
  return value;
}

TColorRGBA16 TDocumentColorPickerColor::GetRGB16() const {
  if (FMode != TTesselColorMode::RGB16) throw std::logic_error("Cannot convert RGB16 to RGB8");
  TColorRGBA16 value;
  std::memcpy(&value, FData, sizeof(value));
  return value;
}

void TDocumentColorPickerColor::SetRGB8(const TColorRGBA8& Value) {
  if (FMode != TTesselColorMode::RGB8) throw std::logic_error("Cannot assign RGB8 to RGB16");
  std::memcpy(FData, &Value, sizeof(Value));
}

void TDocumentColorPickerColor::SetRGB16(const TColorRGBA16& Value) {
  if (FMode != TTesselColorMode::RGB16) throw std::logic_error("Cannot assign RGB16 to RGB8");
  std::memcpy(FData, &Value, sizeof(Value));
}

bool TDocumentColorPickerColor::IsVisible() const {
  switch (FMode) {
    // Alpha is read in the colour's own depth; any other mode counts as invisible.
    case TTesselColorMode::RGB8: return GetRGB8().A != 0;
    case TTesselColorMode::RGB16: return GetRGB16().A != 0;
    default: return false;
  }
}

namespace {

bool IsReadableFormat(TTesselColorFormat Format) {
  return Format == TTesselColorFormat::RGB8 || Format == TTesselColorFormat::RGBA8 ||
         Format == TTesselColorFormat::RGB16 || Format == TTesselColorFormat::RGBA16;
}

// A sampled layer is visible, is not a group, and has a non-empty pixel bitmap.
bool IsSampledLayer(TPixelLayer* Layer) {
  return Layer && Layer->Visible() && Layer->Style() != TLayerStyle::Group && Layer->Pixel() &&
         !Layer->Pixel()->Empty();
}

// The compositor's target is always the alpha-carrying format of the colour's depth.
TTesselColorFormat RunningFormat(TTesselColorMode Mode) {
  return Mode == TTesselColorMode::RGB16 ? TTesselColorFormat::RGBA16 : TTesselColorFormat::RGBA8;
}

// Reads the layer's pixel at a document point and composites it onto Color (in
// Color's depth) with the layer's blend mode and opacity.
bool CompositeLayerPixel(TPixelLayer& Layer, int32_t X, int32_t Y, TDocumentColorPickerColor& Color) {
  TTesselBitmap& bitmap = *Layer.Pixel();
  if (!IsReadableFormat(bitmap.ColorFormat())) return false;
  const TFloatRect& location = Layer.Location();
  // Eight bytes fit one RGBA16 pixel, the widest readable format.
  uint8_t pixel[8] = {};
  // The layer's location is rounded to whole pixels. For example, Left 9.6 becomes 10, so document
  // X 12 reads bitmap column 2.
  const int32_t px = X - static_cast<int32_t>(std::nearbyint(location.Left));
  const int32_t py = Y - static_cast<int32_t>(std::nearbyint(location.Top));
  // A point outside the bitmap fails here, before Color is touched.
  if (!TTesselBitmapHelper::GetPixel(bitmap, px, py, pixel)) return false;
  const TPixelCombineEvent combine =
      CompositePixelProcs(bitmap.ColorFormat(), RunningFormat(Color.Mode()), Layer.BlendMode());
  // Blends into Color's bytes in place with the bitmap's alpha as master alpha; the tests expect
  // opacity 50 to give alpha about 127.
  combine(pixel, Color.Bytes(), bitmap.RealAlpha(), nullptr);
  return true;
}

}  // namespace

bool GetLayerColorAt(TPixelLayer* Layer, int32_t X, int32_t Y, TDocumentColorPickerColor& Color) {
  if (!IsSampledLayer(Layer)) {
    Color.Clear();
    return false;
  }
  // Restarts transparent in the layer's own mode, replacing whatever mode Color had before.
  Color = TDocumentColorPickerColor(Layer->Pixel()->ColorMode());
  if (Color.Mode() == TTesselColorMode::None) return false;
  // On a failed read, Color stays in the layer's mode but is cleared.
  if (CompositeLayerPixel(*Layer, X, Y, Color)) return true;
  Color.Clear();
  return false;
}

bool GetDocumentColorAt(TDocumentData& Data, int32_t X, int32_t Y, TDocumentColorPickerColor& Color) {
  Color = TDocumentColorPickerColor(Data.Mode());
  // A document mode other than RGB8 or RGB16 still returns true; PickColorAt then rejects that
  // mode.
  if (Color.Mode() != TTesselColorMode::RGB8 && Color.Mode() != TTesselColorMode::RGB16) return true;
  for (int32_t i = 0; i < Data.Layer()->Count(); ++i) {
    TPixelLayer* layer = Data.Layer()->GetLayer(i);
    // Layers in a different colour mode are skipped. A layer that does not cover the point adds
    // nothing, because the result of CompositeLayerPixel is ignored.
    if (IsSampledLayer(layer) && layer->Pixel()->ColorMode() == Color.Mode()) CompositeLayerPixel(*layer, X, Y, Color);
  }
  return true;
}

bool PickColorAt(TDocumentData& Data, const TPoint& Pos, bool AllLayers, TColorRGBA16& Color) {
  TDocumentColorPickerColor color;
  const bool read = AllLayers ? GetDocumentColorAt(Data, Pos.X, Pos.Y, color)
                              : GetLayerColorAt(Data.Layer()->Active(), Pos.X, Pos.Y, color);
  if (!read) return false;
  if (color.Mode() == TTesselColorMode::RGB8) {
    const TColorRGBA8 c = color.GetRGB8();
    // The tests expect 8-bit 255 to widen to 32768.
    Color = TColorRGBA16{Channel8To16Table[c.B], Channel8To16Table[c.G], Channel8To16Table[c.R], Channel8To16Table[c.A]};
  } else if (color.Mode() == TTesselColorMode::RGB16) {
    Color = color.GetRGB16();
  } else {
    return false;
  }
  // A read that succeeds but is transparent still counts as no colour.
  return Color.A != 0;
}

bool PickAverageColorAt(TDocumentData& Data, const TPoint& Pos, bool AllLayers, int32_t Low, int32_t High,
                        TColorRGBA16& Color) {
  int64_t b = 0, g = 0, r = 0, a = 0, count = 0;
  for (int32_t dy = Low; dy <= High; ++dy) {
    for (int32_t dx = Low; dx <= High; ++dx) {
      TColorRGBA16 sample{};
      // Failed and transparent samples are skipped rather than counted as zero. At a layer corner,
      // a 3×3 square therefore averages only the 4 samples inside the bitmap.
      if (!PickColorAt(Data, TPoint{Pos.X + dx, Pos.Y + dy}, AllLayers, sample)) continue;
      b += sample.B;
      g += sample.G;
      r += sample.R;
      a += sample.A;
      ++count;
    }
  }
  if (count == 0) return false;
  // Integer division truncates each channel of the mean.
  Color = TColorRGBA16{uint16_t(b / count), uint16_t(g / count), uint16_t(r / count), uint16_t(a / count)};
  // Every counted sample has A of at least 1, so the mean alpha is at least 1 and this is true
  // whenever count > 0.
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
