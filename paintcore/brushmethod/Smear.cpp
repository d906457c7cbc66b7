/*
 * Smears the layer: each dab copies the pixels around the previous dab position into the current
 * dab, blended by the category's coverage, so colour and depth drag along the stroke. ReadSource
 * fills a per-plane source buffer from the layer's tiles, and SmearInto blends that source into
 * the target by format. SmearPixels drives the colour pass and SmearImpasto the depth pass. The
 * previous position and both source stores persist across dabs: PaintReady clears the sources and
 * resets the position, the first dab seeds the position with its own, and PaintStop frees the
 * stores.
 */
#include "paintcore/brushmethod/Smear.h"

#include <algorithm>

#include "document/DocumentData.h"
#include "paintcore/brushmethod/Coverage.h"
#include "tessel/EngineNames.h"
#include "tessel/TileManager.h"

namespace velvorin {

using F = TPaintCoreFeature;

void TPaintCoreBrushMethodSmear::RegisterCategories() {
  using T = TPaintCoreBrushMethodSmear;
  // 0 and 1 smear flat and soft; 2 and 3 are their grainy forms, the only categories GetFeatures
  // lets keep grain.
  AddCategory(0, Bind(&T::SmearFlat));
  AddCategory(1, Bind(&T::SmearSoft));
  AddCategory(2, Bind(&T::SmearGrainyFlat));
  AddCategory(3, Bind(&T::SmearGrainySoft));
}

TPaintCoreFeatures TPaintCoreBrushMethodSmear::GetFeatures(TPaintCoreFeatures Default,
                                                            TPaintCoreCategory Category) const {
  TPaintCoreFeatures f =
      Default - TPaintCoreFeatures{F::Grain,          F::Resat,
                                   F::Bleed,          F::Jitter,
                                   F::Flow,           F::Feature,
                                   F::Spacing,        F::ColorVariation,
                                   F::StrokeAttribute, F::PickupUnderlaying,
                                   F::JitterExpression, F::ImpastoExpression,
                                   F::GrainExpression, F::FeatureExpression,
                                   F::StrokeAttributeExpression, F::BleedExpression,
                                   F::ResatExpression, F::CloneColor,
                                   F::Smooth,         F::ImpastoMethod,
                                   F::ImpastoDepth};
  if (IsCategoryIn(Category, {2, 3})) f.Include(F::Grain).Include(F::GrainExpression);
  return f;
}

TPaintcoreImpastoMaskSetup TPaintCoreBrushMethodSmear::GetImpastoMaskSetup() {
  // The setup captures this, so it must not outlive the method object.
  return TPaintcoreImpastoMaskSetup{
      [this](const TPaintCoreBuffer& Mask, TPaintCoreBuffer& NormalMap, TPaintCoreRendererContext& Context) {
        return SmearImpasto(Mask, NormalMap, Context);
      }};
}

// A continuous smear needs dabs about a pixel apart, whatever the brush says.
void TPaintCoreBrushMethodSmear::ForceSpacing() {
  TPaintCoreBrushSettings& s = FPaintData->BrushSettings();
  s.Spacing_Spacing = 2;
  s.Spacing_MinSpacing = 1;
}

void TPaintCoreBrushMethodSmear::PaintStart(TPaintCorePaintData* PaintData) {
  // Runs after the base call, so the forced spacing holds over whatever the base start set.
  TPaintCoreBrushMethodBase::PaintStart(PaintData);
  ForceSpacing();
}

void TPaintCoreBrushMethodSmear::PaintReady() {
  TPaintCoreBrushMethodBase::PaintReady();
  // Both sources start the stroke empty, and the sentinel makes the first dab smear from its own
  // position.
  ClearPaintCoreBuffer(FPixelSource.Buffer);
  ClearPaintCoreBuffer(FImpastoSource.Buffer);
  FPrevPosition = TPoint{NoPosition, NoPosition};
}

void TPaintCoreBrushMethodSmear::PaintTo(const TPaintCorePaintInput& Point) {
  TPaintCoreBrushMethodBase::PaintTo(Point);
  // The engine resets the working settings before every sample.
  ForceSpacing();
}

void TPaintCoreBrushMethodSmear::PaintStop() {
  // Each buffer is cleared before its store is released because it points into the store; swapping
  // with an empty vector frees the capacity, not just the size.
  for (TSource* source : {&FImpastoSource, &FPixelSource}) {
    ClearPaintCoreBuffer(source->Buffer);
    std::vector<uint8_t>().swap(source->Store);
  }
  TPaintCoreBrushMethodBase::PaintStop();
}

TPoint TPaintCoreBrushMethodSmear::TakePreviousPosition(const TPaintCoreRendererContext& Context, bool Update) {
  // The position counts as unset only when both coordinates are NoPosition; the current position
  // then seeds it, so the first dab smears its own spot onto itself.
  if (FPrevPosition.X == NoPosition && FPrevPosition.Y == NoPosition) FPrevPosition = Context.Position();
  const TPoint result = FPrevPosition;
  // With Update false the stored position stays, for a later pass of the same dab to read.
  if (Update) FPrevPosition = Context.Position();
  return result;
}

void TPaintCoreBrushMethodSmear::ReadSource(TSource& Source, TTesselBitmap* Bitmap, const TPoint& Previous,
                                            const TPaintCoreBuffer& Mask) {
  // The source is cleared with a zero shift first, so every early return leaves an empty source
  // that SmearInto skips.
  ClearPaintCoreBuffer(Source.Buffer);
  Source.Shift = TPoint{};
  if (!Bitmap || Bitmap->Empty() || !Bitmap->TileManager()) return;
  const TRect& L = FPaintData->LayerLocation();
  // A mask-sized rectangle centred on the previous position, in layer coordinates; 64-bit
  // arithmetic keeps the sums from overflowing.
  const int64_t left = int64_t(Previous.X) - Mask.Width / 2 - L.Left;
  const int64_t top = int64_t(Previous.Y) - Mask.Height / 2 - L.Top;
  const auto clampTo = [](int64_t V, int64_t Hi) { return static_cast<int32_t>(std::clamp<int64_t>(V, 0, Hi)); };
  // Example: a previous position 3 columns right of the layer's left edge with a mask 20 wide
  // gives left -7, so x1 is 0, x2 is 13 and the shift is -7.
  const int32_t x1 = clampTo(left, Bitmap->Width()), x2 = clampTo(left + Mask.Width, Bitmap->Width());
  const int32_t y1 = clampTo(top, Bitmap->Height()), y2 = clampTo(top + Mask.Height, Bitmap->Height());
  // The rectangle lies wholly outside the layer, so there is nothing to smear.
  if (x2 <= x1 || y2 <= y1) return;
  const TTesselColorFormat format = Bitmap->ColorFormat();
  const int32_t bpp = ColorFormatBpp(format);
  const size_t bytes = size_t(x2 - x1) * size_t(y2 - y1) * size_t(bpp);
  // The store only grows and is kept across dabs; the buffer views its front.
  if (Source.Store.size() < bytes) Source.Store.resize(bytes);
  Source.Buffer = TPaintCoreBuffer{Source.Store.data(), x2 - x1, y2 - y1, bpp, format};
  // Passes the last column and row and the row stride in bytes.
  Bitmap->TileManager()->ReadTileData(x1, y1, x2 - 1, y2 - 1, Source.Store.data(), int64_t(x2 - x1) * bpp);
  // Both 0 unless an edge clipped the rectangle; then at most a mask size back.
  Source.Shift = TPoint{static_cast<int32_t>(left - x1), static_cast<int32_t>(top - y1)};
}

template <class TCoverage>
void TPaintCoreBrushMethodSmear::SmearInto(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                                           TPaintCoreBuffer& Target, const TSource& Source, TCoverage Coverage) {
  const TPaintCoreBuffer& src = Source.Buffer;
  if (IsPaintCoreBufferEmpty(src)) return;
  // Target column x reads mask column Offset.X + x - Bounds.Left, which lies at that
  // column of the source's unclipped rectangle.
  const TRect& b = Context.Bounds();
  const TPoint& o = Context.Offset();
  // With a shift of -7 from ReadSource, mask column 7 maps to source column 0 and the columns
  // before it fall outside.
  const int32_t dx = o.X - b.Left + Source.Shift.X, dy = o.Y - b.Top + Source.Shift.Y;
  const auto run = [&]<int Bpp>(auto&& Mix) {
    ForEachDabPixelBpp<Bpp>(Mask, Context, Target, FBrushMaskValue.Kind,
                            [&](uint8_t* P, uint32_t V, int32_t X, int32_t Y) {
                              const int32_t px = X + dx, py = Y + dy;
                              // Target pixels whose source lies off the layer keep their value.
                              if (px < 0 || py < 0 || px >= src.Width || py >= src.Height) return;
                              const uint32_t c = Coverage(V, X, Y);
                              // Only covered pixels are mixed; the source pointer steps by the
                              // source's own bytes per pixel.
                              if (c != 0) Mix(P, src.Row(py) + int64_t(px) * src.Bpp, c);
                            });
  };
  const uint16_t* to16 = Channel8To16Table.data();
  const uint8_t* to8 = Channel16To8Table.data();
  const TPixelCombineEvent mergeRGBA = FPaintData->Kernels().MergeRGBA16ToRGBA16;
  switch (Target.Format) {
    case TTesselColorFormat::RGB8:
      return run.template operator()<3>([&](uint8_t* T, const uint8_t* S, uint32_t C) {
        LerpRGB16ToRGB8(TColorRGB16{to16[S[0]], to16[S[1]], to16[S[2]]}, *reinterpret_cast<TColorRGB8*>(T), C);
      });
    case TTesselColorFormat::RGB16:
      return run.template operator()<6>([&](uint8_t* T, const uint8_t* S, uint32_t C) {
        LerpRGB16ToRGB16(*reinterpret_cast<const TColorRGB16*>(S), *reinterpret_cast<TColorRGB16*>(T), C);
      });
    case TTesselColorFormat::RGBA8:
      return run.template operator()<4>([&](uint8_t* T, const uint8_t* S, uint32_t C) {
        const TColorRGBA16 d{to16[S[0]], to16[S[1]], to16[S[2]], to16[S[3]]};
        // Both sides are widened so the RGBA merge kernel works on 16-bit, then narrowed back
        // through the table.
        TColorRGBA16 m{to16[T[0]], to16[T[1]], to16[T[2]], to16[T[3]]};
        mergeRGBA(&d, &m, static_cast<uint16_t>(C), nullptr);
        // Nothing left to see keeps no colour either.
        if (m.A == 0) {
          T[0] = T[1] = T[2] = T[3] = 0;
        } else {
          T[0] = to8[m.B], T[1] = to8[m.G], T[2] = to8[m.R], T[3] = to8[m.A];
        }
      });
    case TTesselColorFormat::RGBA16:
      return run.template operator()<8>([&](uint8_t* T, const uint8_t* S, uint32_t C) {
        auto& m = *reinterpret_cast<TColorRGBA16*>(T);
        // Merged in place, with the source pixel passed straight in as 16-bit RGBA.
        mergeRGBA(S, &m, static_cast<uint16_t>(C), nullptr);
        if (m.A == 0) m = TColorRGBA16{0, 0, 0, 0};
      });
    case TTesselColorFormat::Impasto8:
      return run.template operator()<3>([&](uint8_t* T, const uint8_t* S, uint32_t C) {
        // Coverage is narrowed to an 8-bit weight for Lerp8 over the three impasto channels.
        const uint32_t m = to8[C];
        for (int i = 0; i < 3; ++i) T[i] = static_cast<uint8_t>(Lerp8(T[i], S[i], m));
      });
    case TTesselColorFormat::Impasto16:
      return run.template operator()<6>([&](uint8_t* T, const uint8_t* S, uint32_t C) {
        auto* d = reinterpret_cast<uint16_t*>(T);
        const auto* e = reinterpret_cast<const uint16_t*>(S);
        // Full coverage copies the source exactly instead of lerping.
        for (int i = 0; i < 3; ++i) d[i] = C >= 32768 ? e[i] : static_cast<uint16_t>(Lerp16(d[i], e[i], C));
      });
    default:
      // Raised only at the first covered pixel that has a source pixel.
      return run.template operator()<0>(
          [&](uint8_t*, const uint8_t*, uint32_t) { RaiseUnsupportedFormat("SmearBlend", Target.Format); });
  }
}

template <class TCoverage>
void TPaintCoreBrushMethodSmear::SmearPixels(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                                             TCoverage Coverage) {
  // A depth brush advances the position in its impasto pass, so both planes smear from
  // the same place.
  const bool update = FPaintData->BrushSettings().Impasto_DrawTo == TPaintCoreImpastoDrawTo::Color;
  // The colour pass advances the position only when impasto draws to colour; otherwise
  // SmearImpasto, which always advances, moves it.
  const TPoint previous = TakePreviousPosition(Context, update);
  ReadSource(FPixelSource, FPaintData->Layer()->Pixel(), previous, Mask);
  SmearInto(Mask, Context, Context.Pixel(), FPixelSource, Coverage);
}

void TPaintCoreBrushMethodSmear::SmearFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  // Flat categories harden the mask bounds first, then use the same coverage as their soft
  // counterparts.
  HardenMaskBounds(Mask, Context);
  SmearPixels(Mask, Context, TSoftCoverage::Of(*FPaintData));
}

void TPaintCoreBrushMethodSmear::SmearSoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  SmearPixels(Mask, Context, TSoftCoverage::Of(*FPaintData));
}

void TPaintCoreBrushMethodSmear::SmearGrainyFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  HardenMaskBounds(Mask, Context);
  SmearPixels(Mask, Context, TGrainyFlatCoverage::Of(*FPaintData));
}

void TPaintCoreBrushMethodSmear::SmearGrainySoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  SmearPixels(Mask, Context, TGrainySoftCoverage::Of(*FPaintData));
}

bool TPaintCoreBrushMethodSmear::SmearImpasto(const TPaintCoreBuffer& Mask, TPaintCoreBuffer&,
                                              TPaintCoreRendererContext& Context) {
  const TPoint previous = TakePreviousPosition(Context, true);
  TPixelLayer* layer = FPaintData->Layer();
  // A layer without impasto leaves an empty source, which SmearInto skips.
  if (layer->HasImpasto())
    ReadSource(FImpastoSource, layer->Impasto(), previous, Mask);
  else
    ClearPaintCoreBuffer(FImpastoSource.Buffer);
  // Nothing is smeared when the dab has no impasto buffer; the soft coverage is used whatever the
  // category.
  if (!IsPaintCoreBufferEmpty(Context.Impasto()))
    SmearInto(Mask, Context, Context.Impasto(), FImpastoSource, TSoftCoverage::Of(*FPaintData));
  return false;
}

}  // namespace velvorin
