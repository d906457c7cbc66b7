/*
 * Fills a pixel layer piece by piece through the layer iterator, which runs the pieces on several
 * threads. A TFill subclass gives the colour of each layer pixel, either one solid colour or one
 * read from a gradient renderer. Run passes each piece's buffer to TFill::Piece, and the iterator
 * merges it back in Blend mode, so an active selection limits the result. Impasto buffers get one
 * fixed value rather than the colour. Clear hands the colour to the iterator's Clear merge mode
 * and only counts progress per piece.
 */
#include "document/operations/Filler.h"

#include <cmath>
#include <memory>

#include "document/fonts/VectorBuffer.h"
#include "document/operations/GradientRenderer.h"
#include "document/operations/Iterator.h"
#include "platform/Format.h"
#include "tessel/Composite.h"
#include "tessel/EngineNames.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;

// Only Pixel and Impasto choose bitmaps to visit; PreserveAlpha changes how pixels are laid on,
// not which bitmaps are read.
TLayerIteratorSources SourcesOf(TLayerFillerOptions Options) {
  TLayerIteratorSources sources;
  if (Options.Contains(TLayerFillerOption::Pixel)) sources.Include(TLayerIteratorSource::Pixel);
  if (Options.Contains(TLayerFillerOption::Impasto)) sources.Include(TLayerIteratorSource::Impasto);
  return sources;
}

// Maps 0..1 onto a channel and clamps anything outside. For uint8_t, 0.5 gives 127.5, which
// nearbyint rounds to 128 under the default rounding mode; for uint16_t, 1.0 gives 32768.
template <class TChannel>
TChannel ToChannel(float Value) {
  constexpr double full = sizeof(TChannel) == 1 ? 255 : 32768;
  return TChannel(std::clamp(std::nearbyint(double(Value) * full), 0.0, full));
}

}  // namespace

// The colour of every pixel, its opacity and how it is laid on: shared read-only by
// the pieces that run at once.
class TLayerFiller::TFill {
 public:
  // Format: the layer's pixel format, which picks the blend.
  TFill(F Format, uint8_t Opacity, bool PreserveAlpha)
      : FBlend(CompositePixelProcs(Format, Format, TTesselBlendMode::Blend)), FOpacity8(Opacity),
        FOpacity16(Color8To16Table[Opacity]), FPreserveAlpha(PreserveAlpha) {}
  // Virtual, because each fill is reached through a TFill reference while its subclass holds the
  // colour source.
  virtual ~TFill() = default;

  // By the format of the piece's buffer: the pixel and the impasto bitmap differ.
  void Piece(const TRect& Area, F BufferFormat, uint8_t* Pixels) const {
    // RGB buffers are blended pixel by pixel. Impasto buffers are overwritten whatever the colour.
    // Any other format, grey included, raises, with a message that tells whether transparency was
    // being kept.
    switch (BufferFormat) {
      case F::RGB8: Pixels8<3>(Area, Pixels); break;
      case F::RGBA8: Pixels8<4>(Area, Pixels); break;
      case F::RGB16: Pixels16<3>(Area, Pixels); break;
      case F::RGBA16: Pixels16<4>(Area, Pixels); break;
      // A constant is written here, not blended, so the relief of the filled area becomes flat.
      case F::Impasto8: Flat(Area, Pixels, TColorImp8{128, 128, 255}); break;
      case F::Impasto16: Flat(Area, Pixels, TColorImp16{16448, 16448, 32768}); break;
      default:
        throw ENotSupportedException(Format(FPreserveAlpha ? "Fill keep format %s is not supported"
                                                           : "Fill format %s is not supported",
                                            ColorFormatName(BufferFormat)));
    }
  }

 protected:
  // The colour at layer pixel (X, Y), channels B, G, R, A.
  virtual TColorRGBA8 ColorAt8(int32_t X, int32_t Y) const = 0;
  virtual TColorRGBA16 ColorAt16(int32_t X, int32_t Y) const = 0;
  // A solid colour gives way to the opacity as its alpha when the transparency is
  // kept; a gradient keeps its own alpha and is laid on at the opacity.
  virtual bool Solid() const = 0;

 private:
  // Three-channel pixels, or any pixel when transparency is not kept, are simply blended at the
  // opacity. Otherwise fully transparent pixels stay untouched, and the pixel's old alpha is
  // written back after the blend, so only the colour changes.
  template <int Channels, class TColor, class TChannel>
  void Lay(TColor Color, TChannel* Pixel, uint16_t Opacity, uint16_t Full) const {
    if (Channels == 3 || !FPreserveAlpha) {
      FBlend(&Color, Pixel, Opacity, nullptr);
      return;
    }
    const TChannel alpha = Pixel[3];
    if (alpha == 0) return;
    if (Solid()) {
      // With opacity 128 on an 8-bit layer, the solid colour's alpha becomes 128 and it is blended
      // at 255, so the opacity acts through the colour's own alpha.
      Color.A = decltype(Color.A)(Opacity);
      FBlend(&Color, Pixel, Full, nullptr);
    } else {
      FBlend(&Color, Pixel, Opacity, nullptr);
    }
    Pixel[3] = alpha;
  }

  // The buffer is read as packed rows of Area's width with no gap between rows. Area is in layer
  // coordinates, which ColorAt needs so that a gradient lines up across pieces.
  template <int Channels>
  void Pixels8(const TRect& Area, uint8_t* Pixels) const {
    for (int32_t y = Area.Top; y < Area.Bottom; ++y)
      for (int32_t x = Area.Left; x < Area.Right; ++x, Pixels += Channels)
        Lay<Channels>(ColorAt8(x, y), Pixels, FOpacity8, 255);
  }

  template <int Channels>
  void Pixels16(const TRect& Area, uint8_t* Pixels) const {
    // A 16-bit buffer is stepped through in uint16_t channels, Channels per pixel.
    auto* p = reinterpret_cast<uint16_t*>(Pixels);
    for (int32_t y = Area.Top; y < Area.Bottom; ++y)
      for (int32_t x = Area.Left; x < Area.Right; ++x, p += Channels)
        Lay<Channels>(ColorAt16(x, y), p, FOpacity16, 32768);
  }

  template <class TImpasto>
  static void Flat(const TRect& Area, uint8_t* Pixels, const TImpasto& Value) {
    auto* p = reinterpret_cast<TImpasto*>(Pixels);
    // The product is taken in 64 bits so that a large piece cannot overflow int32_t.
    const int64_t count = int64_t(Area.Width()) * Area.Height();
    for (int64_t i = 0; i < count; ++i) p[i] = Value;
  }

  // Picked once from the layer's format, blending that format onto itself.
  TPixelCombineEvent FBlend;
  uint16_t FOpacity8;
  // The 8-bit opacity widened through Color8To16Table, used by Pixels16.
  uint16_t FOpacity16;
  bool FPreserveAlpha;
};

namespace {

// Keeps the colour at both depths, converting to 8 bits once at construction, so each pixel only
// copies a stored value.
class TSolidFill : public TLayerFiller::TFill {
 public:
  TSolidFill(F Format, const TColorRGBA16& Color, uint8_t Opacity, bool PreserveAlpha)
      : TFill(Format, Opacity, PreserveAlpha), FColor16(Color),
        FColor8{Channel16To8(Color.B), Channel16To8(Color.G), Channel16To8(Color.R), Channel16To8(Color.A)} {}

 protected:
  TColorRGBA8 ColorAt8(int32_t, int32_t) const override { return FColor8; }
  TColorRGBA16 ColorAt16(int32_t, int32_t) const override { return FColor16; }
  bool Solid() const override { return true; }

 private:
  TColorRGBA16 FColor16;
  TColorRGBA8 FColor8;
};

// Reads the renderer for every pixel and converts the result to the buffer's depth. The renderer
// is held by reference and has to outlive the fill, which it does because both live on Fill's
// stack.
class TGradientFill : public TLayerFiller::TFill {
 public:
  TGradientFill(F Format, TGradientRenderer& Renderer, uint8_t Opacity, bool PreserveAlpha)
      : TFill(Format, Opacity, PreserveAlpha), FRenderer(Renderer) {}

 protected:
  TColorRGBA8 ColorAt8(int32_t X, int32_t Y) const override {
    const TGradientColor c = FRenderer.GetColorAt(X, Y);
    return TColorRGBA8{ToChannel<uint8_t>(c.B), ToChannel<uint8_t>(c.G), ToChannel<uint8_t>(c.R),
                       ToChannel<uint8_t>(c.A)};
  }
  TColorRGBA16 ColorAt16(int32_t X, int32_t Y) const override {
    const TGradientColor c = FRenderer.GetColorAt(X, Y);
    return TColorRGBA16{ToChannel<uint16_t>(c.B), ToChannel<uint16_t>(c.G), ToChannel<uint16_t>(c.R),
                        ToChannel<uint16_t>(c.A)};
  }
  bool Solid() const override { return false; }

 private:
  TGradientRenderer& FRenderer;
};

}  // namespace

// The layer may be null here; Fill and Clear check for that before using it.
TLayerFiller::TLayerFiller(TDocumentData* Document, int32_t LayerIndex)
    : FDocument(Document), FLayer(Document->Layer()->GetLayer(LayerIndex)) {}

bool TLayerFiller::Run(const TFill& Fill, TLayerFillerOptions Options) {
  // The layer's index is looked up again through its ID when the fill runs.
  TLayerIterator iterator(FDocument, FDocument->Layer()->IndexOf(FLayer->ID()));
  const TLayerIteratorSources sources = SourcesOf(Options);
  // One progress step per clip the iterator will visit, which depends on whether a selection is
  // present.
  FProgress.Init(iterator.Clips(sources, FDocument->Selection()->IsPresent()));
  iterator.Process(sources, TTesselParallelMode::MultiThreaded,
                   TBitmapIteratorProcessModes{TBitmapIteratorProcessMode::Read, TBitmapIteratorProcessMode::Write},
                   TBitmapIteratorMergeMode::Blend, [&](TRect Area, TTesselBuffer& Buffer) {
                     // TFill is only read here, so many pieces can use it at once.
                     Fill.Piece(Area, Buffer.ColorFormat(), Buffer.Bits());
                     FProgress.Step();
                   });
  return true;
}

// Rejects a missing or non-pixel layer before reading its pixel format.
bool TLayerFiller::Fill(const TColorRGBA16& Color, uint8_t Opacity, TLayerFillerOptions Options) {
  if (!FLayer || FLayer->Style() != TLayerStyle::Pixel) return false;
  const TSolidFill fill(FLayer->Pixel()->ColorFormat(), Color, Opacity,
                        Options.Contains(TLayerFillerOption::PreserveAlpha));
  return Run(fill, Options);
}

bool TLayerFiller::Fill(const TGradientData& Gradient, const TColorRGBA16& StartColor, const TColorRGBA16& StopColor,
                        uint8_t Opacity, TLayerFillerOptions Options) {
  if (!FLayer || FLayer->Style() != TLayerStyle::Pixel) return false;
  TTesselBitmap* pixel = FLayer->Pixel();
  // The gradient is laid out over the pixel bitmap's own width and height.
  TGradientRenderer renderer(Gradient, TGradientColor::FromRGBA16(StartColor), TGradientColor::FromRGBA16(StopColor),
                             pixel->Width(), pixel->Height());
  const TGradientFill fill(pixel->ColorFormat(), renderer, Opacity,
                           Options.Contains(TLayerFillerOption::PreserveAlpha));
  return Run(fill, Options);
}

bool TLayerFiller::Clear(const TColorRGB16& Color, TLayerFillerOptions Options) {
  // Clearing needs a selection, because the cleared area is the selected part.
  if (!FLayer || FLayer->Style() != TLayerStyle::Pixel || !FDocument->Selection()->IsPresent()) return false;
  TLayerIterator iterator(FDocument, FDocument->Layer()->IndexOf(FLayer->ID()));
  const TLayerIteratorSources sources = SourcesOf(Options);
  FProgress.Init(iterator.Clips(sources, true));
  iterator.Process(sources, TTesselParallelMode::MultiThreaded,
                   TBitmapIteratorProcessModes{TBitmapIteratorProcessMode::Read, TBitmapIteratorProcessMode::Write},
                   TBitmapIteratorMergeMode::Clear, Color, [&](TRect, TTesselBuffer&) { FProgress.Step(); });
  return true;
}

}  // namespace velvorin
