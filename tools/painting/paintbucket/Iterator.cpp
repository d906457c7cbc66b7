/*
 * Paints a flat colour or a gradient into a pixel layer through a fill mask. Fill picks the
 * source, and FillColor and FillGradient check the layer and build a colour source. RunMaskedFill
 * then walks the mask's tiles, takes each matching layer tile for writing and hands it to LayTile.
 * LayTile chooses a run-based line path for a flat colour and a per-pixel path otherwise. A
 * TMaskedFill carries the compositors and the opacity; it is built once per fill and only read
 * while the tiles are painted.
 */
#include "tools/painting/paintbucket/Iterator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "document/fonts/VectorBuffer.h"
#include "document/operations/GradientRenderer.h"
#include "document/operations/ToleranceMask.h"
#include "platform/Format.h"
#include "tessel/BitmapHelper.h"
#include "tessel/ChannelConversation.h"
#include "tessel/ChannelOperations8.h"
#include "tessel/Composite.h"
#include "tessel/TileHold.h"
#include "tessel/TileManager.h"
#include "tools/painting/paintbucket/Mask.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;

// How one fill lays its colour on a pixel; read by every piece at once.
struct TMaskedFill {
  // Blend and Line composite an RGBA source of the layer's depth onto the layer's own colour
  // format.
  TPixelCombineEvent Blend = nullptr;
  TLineCombineEvent Line = nullptr;
  bool KeepAlpha = false;
  // Opacity in both depths: 8-bit values run up to 255 and 16-bit ones up to 32768, the same full
  // value that GradientChannel and TFlatSource use.
  uint8_t Opacity8 = 255;
  uint16_t Opacity16 = 32768;
};

// The compositors take RGBA16 sources for an RGB16 layer and RGBA8 sources otherwise, so LayTile
// must fetch source colours at the layer's own depth.
TMaskedFill MakeFill(const TPixelLayer& Layer, uint8_t Opacity) {
  const TTesselBitmap& pixels = *Layer.Pixel();
  const bool wide = pixels.ColorMode() == TTesselColorMode::RGB16;
  TMaskedFill fill;
  fill.Blend = CompositePixelProcs(wide ? F::RGBA16 : F::RGBA8, pixels.ColorFormat(), TTesselBlendMode::Blend);
  fill.Line = CompositeLineProcs(wide ? F::RGBA16 : F::RGBA8, pixels.ColorFormat(), TTesselBlendMode::Blend);
  fill.KeepAlpha = Layer.IsTransparencyLocked();
  fill.Opacity8 = Opacity;
  fill.Opacity16 = Channel8To16Table[Opacity];
  return fill;
}

// The colour at a layer pixel, as RGBA in the buffer's depth.
template <class TSource>
concept PaintBucketColorSource = requires(const TSource& S, int32_t X, int32_t Y) {
  { S.Color8(X, Y) } -> std::same_as<TColorRGBA8>;
  { S.Color16(X, Y) } -> std::same_as<TColorRGBA16>;
};

// Only a four-channel layer has alpha to keep. With locked transparency, a fully transparent pixel
// stays untouched and any other pixel gets its old alpha back after the blend, so colour lands
// only where the layer already had coverage. Three-channel layers always blend directly.
template <int Channels, class TChannel, class TColor>
inline void LayPixel(const TMaskedFill& Fill, const TColor& Color, TChannel* Pixel, uint16_t Alpha) {
  if constexpr (Channels == 4) {
    if (Fill.KeepAlpha) {
      const TChannel alpha = Pixel[3];
      if (alpha == 0) return;
      Fill.Blend(&Color, Pixel, Alpha, nullptr);
      Pixel[3] = alpha;
      return;
    }
  }
  Fill.Blend(&Color, Pixel, Alpha, nullptr);
}

// Walks a tile's pixels in row order with the mask in step, one mask byte per pixel; Area supplies
// the layer coordinates at which the source colour is asked. The blend alpha is looked up at
// opacity times mask value, an index of at most 255 × 255 = 65025.
template <int Channels, class TSource>
void Piece8(const TMaskedFill& Fill, const TSource& Source, const TRect& Area, uint8_t* Pixels, const uint8_t* Mask) {
  for (int32_t y = Area.Top; y < Area.Bottom; ++y)
    for (int32_t x = Area.Left; x < Area.Right; ++x, Pixels += Channels, ++Mask)
      if (const uint8_t m = *Mask)
        LayPixel<Channels>(Fill, Source.Color8(x, y), Pixels, MulDiv255Table[Fill.Opacity8 * m]);
}

// Does the same walk for 16-bit layers with a 16-bit mask. Alpha is opacity times mask, shifted
// down 15 bits: opacity 32768 and mask 16384 give (32768 × 16384) >> 15 = 16384.
template <int Channels, class TSource>
void Piece16(const TMaskedFill& Fill, const TSource& Source, const TRect& Area, uint8_t* Bytes, const uint8_t* MaskBytes) {
  auto* pixels = reinterpret_cast<uint16_t*>(Bytes);
  const auto* mask = reinterpret_cast<const uint16_t*>(MaskBytes);
  for (int32_t y = Area.Top; y < Area.Bottom; ++y)
    for (int32_t x = Area.Left; x < Area.Right; ++x, pixels += Channels, ++mask)
      if (const uint16_t m = *mask)
        LayPixel<Channels>(Fill, Source.Color16(x, y), pixels, uint16_t((uint32_t(Fill.Opacity16) * m) >> 15));
}

// Only the layer tiles under mask tiles holding a pixel above 0 are taken for
// writing: a fill of a small region copies that region's tiles away from the undo
// step, never the whole layer. Mask and layer have one size, so their tiles match.
// A flat colour also as a row of one tile's width, for the line compositor.
template <class TSource>
concept PaintBucketFlatSource = requires(const TSource& S) {
  { S.Row8() } -> std::same_as<const TColorRGBA8*>;
  { S.Row16() } -> std::same_as<const TColorRGBA16*>;
};

// A flat colour without locked transparency: every run of one mask value in a row is
// one call of the line compositor, which lays the same bits as the pixel rule.
template <int Channels, class TValue, class TColor, class TAlpha>
void FlatPiece(const TMaskedFill& Fill, const TColor* Row, int32_t Width, int32_t Height, uint8_t* Bytes,
               const uint8_t* MaskBytes, TAlpha Alpha) {
  // Tile rows are packed back to back, so row y starts y × Width pixels in, for the layer tile and
  // the mask tile alike.
  const size_t pixelBytes = Channels * sizeof(TValue);
  const auto* mask = reinterpret_cast<const TValue*>(MaskBytes);
  for (int32_t y = 0; y < Height; ++y, mask += Width) {
    uint8_t* pixels = Bytes + size_t(y) * Width * pixelBytes;
    // Example: the mask row 0,0,200,200,200,0 skips x 0..1 and x 5, and paints x 2..4 with a
    // single Line call of three pixels at Alpha(200). A run never exceeds the tile width, so Row,
    // which is one tile wide, always covers it.
    for (int32_t x = 0; x < Width;) {
      const TValue m = mask[x];
      int32_t end = x + 1;
      while (end < Width && mask[end] == m) ++end;
      if (m != 0) Fill.Line(Row, pixels + size_t(x) * pixelBytes, uint32_t(end - x), Alpha(m), nullptr);
      x = end;
    }
  }
}

// A flat colour takes the run path only when alpha need not be kept and a line compositor exists;
// gradients and locked transparency go pixel by pixel. RunMaskedFill has already rejected any
// other format, so the default branches handle RGBA16.
template <PaintBucketColorSource TSource>
void LayTile(const TMaskedFill& Fill, const TSource& Source, TTesselColorFormat Format, const TRect& Area,
             uint8_t* Bits, const uint8_t* Mask) {
  if constexpr (PaintBucketFlatSource<TSource>) {
    if (!Fill.KeepAlpha && Fill.Line) {
      const int32_t w = Area.Width(), h = Area.Height();
      auto alpha8 = [&](uint8_t M) { return uint16_t(MulDiv255Table[Fill.Opacity8 * M]); };
      auto alpha16 = [&](uint16_t M) { return uint16_t((uint32_t(Fill.Opacity16) * M) >> 15); };
      switch (Format) {
        case F::RGB8: return FlatPiece<3, uint8_t>(Fill, Source.Row8(), w, h, Bits, Mask, alpha8);
        case F::RGBA8: return FlatPiece<4, uint8_t>(Fill, Source.Row8(), w, h, Bits, Mask, alpha8);
        case F::RGB16: return FlatPiece<3, uint16_t>(Fill, Source.Row16(), w, h, Bits, Mask, alpha16);
        default: return FlatPiece<4, uint16_t>(Fill, Source.Row16(), w, h, Bits, Mask, alpha16);
      }
    }
  }
  switch (Format) {
    case F::RGB8: Piece8<3>(Fill, Source, Area, Bits, Mask); break;
    case F::RGBA8: Piece8<4>(Fill, Source, Area, Bits, Mask); break;
    case F::RGB16: Piece16<3>(Fill, Source, Area, Bits, Mask); break;
    default: Piece16<4>(Fill, Source, Area, Bits, Mask); break;
  }
}

// Size and format are checked before any tile is touched, so a rejected fill leaves the layer
// unchanged. All painting happens inside InsideDocumentUpdate.
template <PaintBucketColorSource TSource>
void RunMaskedFill(TDocumentData& Data, TPixelLayer& Layer, TTesselBitmap& Mask, const TMaskedFill& Fill,
                   const TSource& Source) {
  TTesselBitmap& pixels = *Layer.Pixel();
  if (Mask.Width() != pixels.Width() || Mask.Height() != pixels.Height())
    throw std::invalid_argument("The fill mask does not have the layer's size");
  const TTesselColorFormat format = pixels.ColorFormat();
  if (format != F::RGB8 && format != F::RGBA8 && format != F::RGB16 && format != F::RGBA16)
    throw ENotSupportedException(Format("Color fill format %s is not supported", ColorFormatName(format)));
  TTesselTileManager& manager = *pixels.TileManager();
  InsideDocumentUpdate(Data, [&] {
    ForEachMaskTile(Mask, [&](int32_t TileNum, const TTesselTile& MaskTile) {
      // The hold keeps the layer tile taken for writing until this piece returns; a tile without
      // data is skipped.
      const TTesselTileHold hold(manager, manager.GetTile(TileNum, TileOptionsReadWrite));
      TTesselTile* tile = hold.Tile();
      if (!tile || !tile->Data) return;
      // Tile numbers map to layer positions row by row: with 4 tile columns, tile 6 is column 2,
      // row 1, at x = 2 × TesselTileSize and y = TesselTileSize. Edge tiles can be narrower or
      // shorter, so the area uses the tile's own width and height.
      const int32_t x = (TileNum % manager.NrTileCols()) * TesselTileSize;
      const int32_t y = (TileNum / manager.NrTileCols()) * TesselTileSize;
      const TRect area{x, y, x + tile->Width, y + tile->Height};
      LayTile(Fill, Source, format, area, static_cast<uint8_t*>(tile->Data), static_cast<const uint8_t*>(MaskTile.Data));
    });
    return true;
  });
}

// Holds the colour in blue, green, red, alpha order at full alpha in both depths, plus a tile-wide
// row of it for the line compositor. The position arguments are ignored.
class TFlatSource {
 public:
  explicit TFlatSource(const TColorRGB8& Color)
      : FColor8{Color.B, Color.G, Color.R, 255},
        FColor16{Channel8To16Table[Color.B], Channel8To16Table[Color.G], Channel8To16Table[Color.R], 32768} {
    FRow8.fill(FColor8);
    FRow16.fill(FColor16);
  }
  TColorRGBA8 Color8(int32_t, int32_t) const { return FColor8; }
  TColorRGBA16 Color16(int32_t, int32_t) const { return FColor16; }
  const TColorRGBA8* Row8() const { return FRow8.data(); }
  const TColorRGBA16* Row16() const { return FRow16.data(); }

 private:
  TColorRGBA8 FColor8;
  TColorRGBA16 FColor16;
  std::array<TColorRGBA8, TesselTileSize> FRow8;
  std::array<TColorRGBA16, TesselTileSize> FRow16;
};

template <class TChannel>
TChannel GradientChannel(float Value) {
  constexpr double full = sizeof(TChannel) == 1 ? 255 : 32768;
  return TChannel(std::clamp(std::nearbyint(double(Value) * full), 0.0, full));
}

// Asks the renderer for a colour at every painted layer pixel. It holds only a reference, so the
// renderer must outlive it, as it does in FillGradient.
class TGradientSource {
 public:
  explicit TGradientSource(TGradientRenderer& Renderer) : FRenderer(Renderer) {}
  TColorRGBA8 Color8(int32_t X, int32_t Y) const {
    const TGradientColor c = FRenderer.GetColorAt(X, Y);
    return TColorRGBA8{GradientChannel<uint8_t>(c.B), GradientChannel<uint8_t>(c.G), GradientChannel<uint8_t>(c.R),
                       GradientChannel<uint8_t>(c.A)};
  }
  TColorRGBA16 Color16(int32_t X, int32_t Y) const {
    const TGradientColor c = FRenderer.GetColorAt(X, Y);
    return TColorRGBA16{GradientChannel<uint16_t>(c.B), GradientChannel<uint16_t>(c.G),
                        GradientChannel<uint16_t>(c.R), GradientChannel<uint16_t>(c.A)};
  }

 private:
  TGradientRenderer& FRenderer;
};

// Converts an 8-bit colour to the renderer's colour through the 16-bit scale, at full alpha.
TGradientColor Widened(const TColorRGB8& Color) {
  return TGradientColor::FromRGBA16(
      TColorRGBA16{Channel8To16Table[Color.B], Channel8To16Table[Color.G], Channel8To16Table[Color.R], 32768});
}

// The RGB8 and RGB16 modes cover the RGB and RGBA formats of each depth. Any other layer is
// skipped silently, and Fill still returns true.
bool IsFillable(const TPixelLayer* Layer) {
  if (!Layer || Layer->Style() != TLayerStyle::Pixel || !Layer->Pixel()) return false;
  const TTesselColorMode mode = Layer->Pixel()->ColorMode();
  return mode == TTesselColorMode::RGB8 || mode == TTesselColorMode::RGB16;
}

}  // namespace

// Returns false only when an argument check fails; a layer that is missing or not fillable still
// gives true with nothing painted. A Source value outside the enumeration falls out of the switch
// and raises.
bool TPaintBucketToolIterator::Fill(TDocumentData* Data, int32_t LayerIndex, TTesselBitmap* Mask, uint8_t Opacity,
                                    TPaintBucketToolSource Source, const TColorRGB8& StartColor,
                                    const TColorRGB8& StopColor, const TGradientData& GradientData) {
  if (!Data || LayerIndex < 0 || !Mask || Mask->Empty()) return false;
  switch (Source) {
    case TPaintBucketToolSource::StartColor:
      FillColor(*Data, LayerIndex, *Mask, StartColor, Opacity);
      return true;
    case TPaintBucketToolSource::Gradient:
      FillGradient(*Data, LayerIndex, *Mask, GradientData, StartColor, StopColor, Opacity);
      return true;
  }
  throw ENotSupportedException(Format("Source %s is not supported", EnumName(Source)));
}

void TPaintBucketToolIterator::FillColor(TDocumentData& Data, int32_t LayerIndex, TTesselBitmap& Mask,
                                         const TColorRGB8& Color, uint8_t Opacity) {
  TPixelLayer* layer = Data.Layer()->GetLayer(LayerIndex);
  if (!IsFillable(layer)) return;
  RunMaskedFill(Data, *layer, Mask, MakeFill(*layer, Opacity), TFlatSource(Color));
}

void TPaintBucketToolIterator::FillGradient(TDocumentData& Data, int32_t LayerIndex, TTesselBitmap& Mask,
                                            const TGradientData& GradientData, const TColorRGB8& StartColor,
                                            const TColorRGB8& StopColor, uint8_t Opacity) {
  TPixelLayer* layer = Data.Layer()->GetLayer(LayerIndex);
  if (!IsFillable(layer)) return;
  // The renderer spans the fill bounds in layer coordinates, the same coordinates LayTile asks
  // colours at. The gradient therefore runs across the selection's rectangle within the document,
  // not across the whole layer.
  const TRect bounds = GetFillBounds(Data, *layer);
  TGradientRenderer renderer(GradientData, Widened(StartColor), Widened(StopColor), bounds.Left, bounds.Top,
                             bounds.Width(), bounds.Height(), GradientData.Angle, false, GradientData.Typ);
  RunMaskedFill(Data, *layer, Mask, MakeFill(*layer, Opacity), TGradientSource(renderer));
}

}  // namespace velvorin
