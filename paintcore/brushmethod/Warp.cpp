/*
 * Warps the layer along the stroke. For each axis, a stroke keeps a layer-sized displacement field
 * inside a warp transformation, plus a scratch map. Every dab builds a brush map of per-cell
 * vectors from the mask, loads the field around the dab, composes new displacements into the
 * scratch map and commits them to the field. It then resamples the pixel plane, the impasto plane
 * or both from the undo capture through the field, and writes the dab's part of the field back to
 * the tiles. Category 0 drags the picture with the stroke's motion, categories 1 to 4 zoom or
 * twirl around each dab's centre, and PaintReady and PaintStop drop all per-stroke state.
 */
#include "paintcore/brushmethod/Warp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "document/DocumentData.h"
#include "paintcore/PaintData.h"
#include "paintcore/Renderer.h"
#include "paintcore/Undo.h"
#include "paintcore/brushmethod/StrokeMerge.h"
#include "tessel/TileManager.h"

namespace velvorin {

using F = TPaintCoreFeature;

namespace {

// nearbyint rounds half to even in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int64_t RoundHalfEven64(double V) { return static_cast<int64_t>(std::nearbyint(V)); }

TPaintCoreFixed Saturated(int64_t V) {
  // Clamps into the 32-bit fixed range rather than wrapping.
  return static_cast<TPaintCoreFixed>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

}  // namespace

void WarpZoomIn(float& Radius, float&, float Strength) {
  // Shrinks the polar radius by a tenth of (1 - (1 - r) × Strength): r = 0.5 gives 0.45 at
  // Strength 1 and 0.4 at Strength 0, so each cell samples nearer the centre.
  Radius = static_cast<float>(double(Radius) - (1.0 - (1.0 - double(Radius)) * double(Strength)) * 0.1);
}

void WarpZoomOut(float& Radius, float&, float Strength) {
  // The same step outward: r = 0.5 at Strength 1 gives 0.55.
  Radius = static_cast<float>(double(Radius) + (1.0 - (1.0 - double(Radius)) * double(Strength)) * 0.1);
}

// Strength is an angle in radians, as atan2 gives it; CW subtracts it and CCW adds it.
void WarpTwirlCW(float&, float& Angle, float Strength) { Angle = static_cast<float>(double(Angle) - Strength); }

void WarpTwirlCCW(float&, float& Angle, float Strength) { Angle = static_cast<float>(double(Angle) + Strength); }

TPaintCoreBrushMethodWarp::TPaintCoreBrushMethodWarp(TPaintCoreRegistry* Registry)
    : TPaintCoreBrushMethodBase(Registry), FBrushMap(std::make_unique<TPaintCoreVectorMap>()) {}

TPaintCoreBrushMethodWarp::~TPaintCoreBrushMethodWarp() = default;

void TPaintCoreBrushMethodWarp::RegisterCategories() {
  using T = TPaintCoreBrushMethodWarp;
  // Categories are numbered 0 to 4; SetupImpastoMask checks the same range.
  AddCategory(0, Bind(&T::PaintWarp));
  AddCategory(1, Bind(&T::PaintZoomIn));
  AddCategory(2, Bind(&T::PaintZoomOut));
  AddCategory(3, Bind(&T::PaintTwirlCW));
  AddCategory(4, Bind(&T::PaintTwirlCCW));
}

TPaintcoreImpastoMaskSetup TPaintCoreBrushMethodWarp::GetImpastoMaskSetup() {
  // The setup captures this, so it stays valid only while the method object lives.
  return TPaintcoreImpastoMaskSetup{
      [this](const TPaintCoreBuffer& Mask, TPaintCoreBuffer& NormalMap, TPaintCoreRendererContext& Context) {
        return SetupImpastoMask(Mask, NormalMap, Context);
      }};
}

TPaintCoreFeatures TPaintCoreBrushMethodWarp::GetFeatures(TPaintCoreFeatures Default, TPaintCoreCategory) const {
  TPaintCoreFeatures f = Default;
  // Spacing is forced on and the listed features are removed, whatever Default held.
  f.Include(F::Spacing);
  return f - TPaintCoreFeatures{F::Resat,
                                F::Bleed,
                                F::Jitter,
                                F::Flow,
                                F::Feature,
                                F::ColorVariation,
                                F::Dryout,
                                F::PickupUnderlaying,
                                F::JitterExpression,
                                F::ImpastoExpression,
                                F::FeatureExpression,
                                F::BleedExpression,
                                F::ResatExpression,
                                F::CloneColor,
                                F::Smooth,
                                F::SmoothExpression,
                                F::ImpastoMethod,
                                F::ImpastoDepth};
}

void TPaintCoreBrushMethodWarp::PaintReady() {
  TPaintCoreBrushMethodBase::PaintReady();
  // This runs after the base, so the stroke's first dab finds no field and starts its axis afresh.
  ResetMaps();
}

void TPaintCoreBrushMethodWarp::PaintStop() {
  // This runs before the base stop, so the fields and buffers are freed when the stroke ends.
  ResetMaps();
  TPaintCoreBrushMethod::PaintStop();
}

void TPaintCoreBrushMethodWarp::ResetMaps() {
  // Releasing the per-axis objects makes the next dab run StartAxis again.
  for (auto& m : FChangedMap) m.reset();
  for (auto& r : FRemapper) r.reset();
  FBrushMap->SetSize(0, 0);
  FLastPos = {};
  FLastDelta = {};
  FDelta = TPoint{};
  FDeltaFixed = TPaintCoreFixedPoint{};
  // shrink_to_fit gives back memory that large dabs may have grown.
  FSamples.clear();
  FSamples.shrink_to_fit();
  FSourceStore.clear();
  FSourceStore.shrink_to_fit();
  // An empty geometry makes the next radial dab recompute its offsets.
  FGeometry = TGeometry{};
}

float TPaintCoreBrushMethodWarp::GrainStrength() const {
  // Grain on a scale where 32768 is 1: 16384 gives 0.5.
  return static_cast<float>(double(FPaintData->Grain()) / 32768.0);
}

void TPaintCoreBrushMethodWarp::PaintWarp(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  // Without an adjust procedure this is the drag mode, whose vectors follow the stroke's motion.
  WarpDab(Mask, Context, nullptr, 0);
}

void TPaintCoreBrushMethodWarp::PaintZoomIn(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  // Zoom strength falls as the grain rises: grain 0 gives 1, the largest radius step.
  WarpDab(Mask, Context, &WarpZoomIn, static_cast<float>(1.0 - double(GrainStrength())));
}

void TPaintCoreBrushMethodWarp::PaintZoomOut(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  WarpDab(Mask, Context, &WarpZoomOut, static_cast<float>(1.0 - double(GrainStrength())));
}

void TPaintCoreBrushMethodWarp::PaintTwirlCW(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  // The twirl turns each dab by the grain, taken as radians.
  WarpDab(Mask, Context, &WarpTwirlCW, GrainStrength());
}

void TPaintCoreBrushMethodWarp::PaintTwirlCCW(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  WarpDab(Mask, Context, &WarpTwirlCCW, GrainStrength());
}

bool TPaintCoreBrushMethodWarp::SetupImpastoMask(const TPaintCoreBuffer& Mask, TPaintCoreBuffer&,
                                                 TPaintCoreRendererContext& Context) {
  // A depth-only brush gets no paint-procedure call from the renderer: the field is
  // updated here instead, once per dab as in the other modes.
  if (!FPaintData || FPaintData->BrushSettings().Impasto_DrawTo != TPaintCoreImpastoDrawTo::Depth) return false;
  const TPaintCoreCategory category = FPaintData->BrushSettings().General_BrushCategory;
  // FPaintProc runs only for the five warp categories. The result is always false, so the impasto
  // mask setup does nothing further.
  if (category >= 0 && category <= 4 && FPaintProc) FPaintProc(Mask, Context);
  return false;
}

// ---- one dab ----------------------------------------------------------------------------

void TPaintCoreBrushMethodWarp::WarpDab(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                                        TPaintCoreWarpAdjustProc Adjust, float Strength) {
  // Axes are 1-based in the context. Any axis outside 0..AxisCount-1 after the shift, or missing
  // paint data, paints nothing.
  const int A = int(Context.Axis()) - 1;
  if (A < 0 || A >= AxisCount || !FPaintData) return;
  const TRect& b = Context.Bounds();
  if (b.IsEmpty() || IsPaintCoreBufferEmpty(Mask)) return;
  // A layer one pixel wide or high has no room to move anything (and its field would
  // divide by a zero extent).
  const TTesselBitmap* pixel = FPaintData->Layer()->Pixel();
  if (pixel->Width() < 2 || pixel->Height() < 2) return;
  // The first dab of an axis creates its field and its scratch map.
  if (!FChangedMap[size_t(A)]) StartAxis(A, Mask, Context);
  // The map is sized from the stroke's first dab; a later, larger dab grows it.
  TPaintCoreVectorMap& changed = *FChangedMap[size_t(A)];
  // Growing zeroes the scratch map; ComputeDisplacements rewrites every cell of the dab's
  // rectangle before any of them is read.
  if (changed.Width() < b.Width() || changed.Height() < b.Height())
    changed.SetSize(std::max(changed.Width(), b.Width()), std::max(changed.Height(), b.Height()));
  // The window is the dab's rectangle in mask coordinates, so the brush map lines up cell for cell
  // with Bounds.
  BuildBrushMap(
      Mask,
      TRect{Context.Offset().X, Context.Offset().Y, Context.Offset().X + b.Width(), Context.Offset().Y + b.Height()},
      Adjust, Strength);
  TPaintCoreWarpTransformation& remapper = *FRemapper[size_t(A)];
  // Loads a margin of one mask size plus one pixel around the dab, so the displaced reads of
  // ComputeDisplacements and the lookups of Resample find loaded cells; outside the window the
  // field reads as zero.
  remapper.VectorMap().LoadVectorsS(b.Left - Mask.Width - 1, b.Top - Mask.Height - 1, b.Right + Mask.Width + 1,
                                    b.Bottom + Mask.Height + 1);
  // Only the drag mode follows motion; the radial modes get a unit delta.
  UpdateDelta(A, Context.Position(), !Adjust);
  // The new displacements are read from the old field and held in the scratch map until
  // CommitDisplacements. Writing them straight into the field would let later pixels of the same
  // dab read cells already changed, and Resample must run only after the commit.
  ComputeDisplacements(A, Mask, Context);
  CommitDisplacements(A, b);
  const TPaintCoreImpastoDrawTo drawTo = FPaintData->BrushSettings().Impasto_DrawTo;
  // The colour plane is warped unless only depth is drawn, and the impasto plane unless only
  // colour is drawn.
  if (drawTo != TPaintCoreImpastoDrawTo::Depth)
    Resample(remapper, FPaintData->Layer()->Pixel(), &TPaintCoreUndo::PixelTiles, Context.Pixel(), b);
  if (drawTo != TPaintCoreImpastoDrawTo::Color)
    Resample(remapper, FPaintData->Layer()->Impasto(), &TPaintCoreUndo::ImpastoTiles, Context.Impasto(), b);
  // Only the dab's rectangle changed in the loaded window.
  remapper.VectorMap().FlushVectors(b);
  // The next drag delta is measured from this position.
  FLastPos[size_t(A)] = Context.Position();
}

void TPaintCoreBrushMethodWarp::StartAxis(int A, const TPaintCoreBuffer& Mask,
                                          const TPaintCoreRendererContext& Context) {
  // Sized from the first dab, as the scratch of every dab of the stroke; a dab never
  // reaches beyond the layer, so neither does the map.
  const TTesselBitmap* pixel = FPaintData->Layer()->Pixel();
  const int32_t w = pixel->Width(), h = pixel->Height();
  // For example, a 40 × 30 mask with brush size 25 gives side 80, then limited to the layer's
  // width and height.
  const int32_t side = 2 * std::max({Mask.Width, Mask.Height, int32_t(FPaintData->OriginalBrushSettings().Size_Size)});
  FChangedMap[size_t(A)] = std::make_unique<TPaintCoreVectorMap>();
  FChangedMap[size_t(A)]->SetSize(std::min(side, w), std::min(side, h));
  auto remapper = std::make_unique<TPaintCoreWarpTransformation>();
  remapper->VectorMap().SetSize(w, h);
  // Inclusive rectangles: w cells over 0..w-1 give one cell per pixel in each direction, so a
  // field vector is measured in layer pixels.
  const TFloatRect whole{0, 0, float(w - 1), float(h - 1)};
  remapper->SetSrcRect(whole);
  remapper->SetMappingRect(whole);
  remapper->SetOffset(TFloatPoint{0, 0});
  if (!remapper->TransformValid()) remapper->PrepareTransform();
  FRemapper[size_t(A)] = std::move(remapper);
  // With the current position as the last one and no previous delta, the first drag dab gets a
  // delta of 0 and moves nothing.
  FLastPos[size_t(A)] = Context.Position();
  FLastDelta[size_t(A)] = TPoint{};
}

namespace {

// Where the radial categories move the sampling point of mask cell (J, I), in mask
// pixels, at full weight. W1, H1: the mask's last column and row.
TPaintCoreFloatPoint RadialOffset(int32_t J, int32_t I, int32_t W1, int32_t H1, TPaintCoreWarpAdjustProc Adjust,
                                  float Strength) {
  // The mask mapped onto -1..1; a mask one pixel across is all centre.
  const float x = W1 > 0 ? static_cast<float>(double(J) * 2 / W1 - 1) : 0.0f;
  // For example, with W1 = 10, J = 0 maps to -1, J = 5 to 0 and J = 10 to 1.
  const float y = H1 > 0 ? static_cast<float>(double(I) * 2 / H1 - 1) : 0.0f;
  float r = static_cast<float>(std::hypot(double(x), double(y)));
  float theta = static_cast<float>(std::atan2(double(y), double(x)));
  // Adjust changes the polar radius and angle in place.
  Adjust(r, theta, Strength);
  const float x2 = static_cast<float>(std::cos(double(theta)) * r);
  const float y2 = static_cast<float>(std::sin(double(theta)) * r);
  // Back to mask pixels, less the cell's own position. With W1 = H1 = 10, cell (10, 5) and zoom in
  // at Strength 1, r goes from 1 to 0.9, so x2 = 0.9 and the offset is (1.9 × 5 - 10, 0) = (-0.5,
  // 0).
  return TPaintCoreFloatPoint{static_cast<float>((double(x2) + 1) * W1 * 0.5 - J),
                              static_cast<float>((double(y2) + 1) * H1 * 0.5 - I)};
}

}  // namespace

void TPaintCoreBrushMethodWarp::UpdateGeometry(int32_t Width, int32_t Height, TPaintCoreWarpAdjustProc Adjust,
                                               float Strength) {
  TGeometry& g = FGeometry;
  // The table is cached on size, procedure and strength; an empty table, as after ResetMaps, is
  // always recomputed.
  if (g.Width == Width && g.Height == Height && g.Adjust == Adjust && g.Strength == Strength && !g.Offsets.empty())
    return;
  g.Width = Width;
  g.Height = Height;
  g.Adjust = Adjust;
  g.Strength = Strength;
  // Row-major, one offset per mask cell.
  g.Offsets.resize(size_t(Width) * size_t(Height));
  for (int32_t i = 0; i < Height; ++i)
    for (int32_t j = 0; j < Width; ++j)
      g.Offsets[size_t(j) + size_t(i) * size_t(Width)] = RadialOffset(j, i, Width - 1, Height - 1, Adjust, Strength);
}

void TPaintCoreBrushMethodWarp::BuildBrushMap(const TPaintCoreBuffer& Mask, const TRect& Window,
                                              TPaintCoreWarpAdjustProc Adjust, float Strength) {
  // Resized for each dab; every cell is then rewritten below.
  FBrushMap->SetSize(Window.Width(), Window.Height());
  // A dab wholly inside the layer keeps its geometry for the dabs of the same size; a
  // clipped one computes only the cells it uses.
  const bool whole = Window == TRect{0, 0, Mask.Width, Mask.Height};
  if (Adjust && whole) UpdateGeometry(Mask.Width, Mask.Height, Adjust, Strength);
  // A mask weight to 16.16, rounded half to even and saturated.
  const auto fixed = [](double V) { return Saturated(RoundHalfEven64(V * 65536.0)); };
  for (int32_t i = Window.Top; i < Window.Bottom; ++i) {
    const uint16_t* m = Mask.Row<uint16_t>(i);
    for (int32_t j = Window.Left; j < Window.Right; ++j) {
      // 32768 is full weight, so a mask value of 16384 weighs 0.5.
      const float w = static_cast<float>(double(m[j]) / 32768.0);
      TPaintCoreFixedPoint cell;
      if (!Adjust) {
        // In drag mode both components equal the weight, so 0.5 becomes 32768; the motion delta
        // scales them later.
        cell.X = cell.Y = fixed(w);
      } else if (w != 0) {
        const TPaintCoreFloatPoint d = whole ? FGeometry.Offsets[size_t(j) + size_t(i) * size_t(Mask.Width)]
                                             : RadialOffset(j, i, Mask.Width - 1, Mask.Height - 1, Adjust, Strength);
        // The products are rounded to single precision before the final rounding.
        cell = TPaintCoreFixedPoint{fixed(static_cast<float>(double(d.X) * w)),
                                    fixed(static_cast<float>(double(d.Y) * w))};
      }
      // Brush cells are indexed from the window's corner, which is the corner of the dab's bounds.
      FBrushMap->SetFixedVector(j - Window.Left, i - Window.Top, cell);
    }
  }
}

void TPaintCoreBrushMethodWarp::UpdateDelta(int A, const TPoint& Position, bool Drag) {
  if (Drag) {
    // From the new position back toward the old one, averaged with the previous delta.
    const TPoint& last = FLastPos[size_t(A)];
    const TPoint& lastDelta = FLastDelta[size_t(A)];
    // For example, last (100, 50), now (110, 50) and previous delta (-4, 0) give ((100 - 110 - 4)
    // / 2, 0) = (-7, 0).
    FDelta = TPoint{static_cast<int32_t>(RoundHalfEven64((double(last.X) - Position.X + lastDelta.X) / 2)),
                    static_cast<int32_t>(RoundHalfEven64((double(last.Y) - Position.Y + lastDelta.Y) / 2))};
    FLastDelta[size_t(A)] = FDelta;
  } else {
    // A unit delta leaves the brush vectors at their full size.
    FDelta = TPoint{1, 1};
  }
  // The delta as whole pixels in 16.16.
  FDeltaFixed = TPaintCoreFixedPoint{Saturated(int64_t(FDelta.X) * 65536), Saturated(int64_t(FDelta.Y) * 65536)};
}

void TPaintCoreBrushMethodWarp::ComputeDisplacements(int A, const TPaintCoreBuffer& Mask,
                                                     TPaintCoreRendererContext& Context) {
  TPaintCoreVectorMap& changed = *FChangedMap[size_t(A)];
  const TPaintCoreTiledVectorMap& field = FRemapper[size_t(A)]->VectorMap();
  const TRect& b = Context.Bounds();
  // Pixels the mask leaves alone keep their displacement (the field read at a whole
  // position is the cell itself).
  for (int32_t y = b.Top; y < b.Bottom; ++y)
    for (int32_t x = b.Left; x < b.Right; ++x)
      changed.SetFixedVector(x - b.Left, y - b.Top, field.GetFixedVectorS(x, y));
  const uint32_t o = FPaintData->Opacity();
  const TPaintCoreFixedPoint delta = FDeltaFixed;
  const TPaintCoreVectorMap& brush = *FBrushMap;
  ForEachDabPixel(Mask, Context, Context.Pixel(), FBrushMaskValue.Kind,
                  [&](uint8_t*, uint32_t V, int32_t Column, int32_t Row) {
                    // Coverage on the 32768 scale from the mask value and the opacity; pixels with
                    // none keep the displacement copied above.
                    const uint32_t a = (V * o) >> 15;
                    if (a == 0) return;
                    const TPaintCoreFixedPoint cell = brush.GetFixedVector(Column - b.Left, Row - b.Top);
                    // The coverage as a 16.16 factor, passed through single precision: full
                    // coverage, 32768, gives 65536.
                    const double m = std::nearbyint(double(static_cast<float>(double(a) / 32768.0)) * 65536.0);
                    int64_t vx = RoundHalfEven64(double(cell.X) * (1.0 / 65536.0) * m);
                    int64_t vy = RoundHalfEven64(double(cell.Y) * (1.0 / 65536.0) * m);
                    // For example, a drag cell of 65536 at full coverage gives vx = 65536, and
                    // delta -7 (-458752) then makes it -458752, seven pixels to the left.
                    vx = RoundHalfEven64(double(vx) * (1.0 / 65536.0) * delta.X);
                    vy = RoundHalfEven64(double(vy) * (1.0 / 65536.0) * delta.Y);
                    // The new displacement composes the old field at the displaced point
                    // with the increment.
                    const TPaintCoreFixedPoint old =
                        field.GetFixedVectorXS(int64_t(Column) * 65536 + vx, int64_t(Row) * 65536 + vy);
                    // The sum is saturated to the fixed range.
                    changed.SetFixedVector(Column - b.Left, Row - b.Top,
                                           TPaintCoreFixedPoint{Saturated(old.X + vx), Saturated(old.Y + vy)});
                  });
}

void TPaintCoreBrushMethodWarp::CommitDisplacements(int A, const TRect& Bounds) {
  // Copies the scratch map into the loaded field; the checked write drops any cell outside the
  // loaded window.
  const TPaintCoreVectorMap& changed = *FChangedMap[size_t(A)];
  TPaintCoreTiledVectorMap& field = FRemapper[size_t(A)]->VectorMap();
  for (int32_t y = Bounds.Top; y < Bounds.Bottom; ++y)
    for (int32_t x = Bounds.Left; x < Bounds.Right; ++x)
      field.SetFixedVectorS(x, y, changed.GetFixedVector(x - Bounds.Left, y - Bounds.Top));
}

// ---- resampling -------------------------------------------------------------------------

namespace {

// A pixel layout the warp can interpolate: its channel type, channel count, which
// channel weighs the others (-1: none, corners outside the read area are clamped into
// it) and the value a corner outside the read area takes otherwise.
template <class TChannel, int Count, int Weight>
struct TWarpLayout {
  using T = TChannel;
  static constexpr int Channels = Count;
  static constexpr int WeightChannel = Weight;
};

template <class TLayout>
void Interpolate(const uint8_t* Source, const TRect& Read, const typename TLayout::T (&Outside)[TLayout::Channels],
                 int32_t SX256, int32_t SY256, typename TLayout::T* Target) {
  using T = typename TLayout::T;
  constexpr int N = TLayout::Channels;
  constexpr int K = TLayout::WeightChannel;
  // The integer part comes from an arithmetic shift, so negative positions floor.
  const int32_t x0 = SX256 >> 8, y0 = SY256 >> 8;
  const double fx = static_cast<float>(double(SX256 & 255) / 255.0);
  const double fy = static_cast<float>(double(SY256 & 255) / 255.0);
  const T* corner[4];
  const int32_t cx[4] = {x0, x0 + 1, x0, x0 + 1}, cy[4] = {y0, y0, y0 + 1, y0 + 1};
  for (int c = 0; c < 4; ++c) {
    int32_t x = cx[c], y = cy[c];
    if constexpr (K < 0) {
      // Layouts without a weight channel clamp every corner into the read area, so edge pixels
      // repeat.
      x = std::clamp(x, Read.Left, Read.Right - 1);
      y = std::clamp(y, Read.Top, Read.Bottom - 1);
    } else if (x < Read.Left || x >= Read.Right || y < Read.Top || y >= Read.Bottom) {
      // Layouts with a weight channel use the Outside value for such a corner.
      corner[c] = Outside;
      continue;
    }
    // Channel offset into the copy of the read area, with a row stride of Read.Width() pixels.
    corner[c] = reinterpret_cast<const T*>(Source) + (int64_t(y - Read.Top) * Read.Width() + (x - Read.Left)) * N;
  }
  const auto mix = [&](double P00, double P10, double P01, double P11) {
    return (1 - fy) * ((1 - fx) * P00 + fx * P10) + fy * ((1 - fx) * P01 + fx * P11);
  };
  const auto store = [](double V) {
    // Rounds half to even and clamps into the channel's range.
    return static_cast<T>(std::clamp(std::nearbyint(V), 0.0, double(std::numeric_limits<T>::max())));
  };
  if constexpr (K < 0) {
    for (int ch = 0; ch < N; ++ch) Target[ch] = store(mix(corner[0][ch], corner[1][ch], corner[2][ch], corner[3][ch]));
  } else {
    // The weight channel is interpolated on its own first.
    const float a = static_cast<float>(mix(corner[0][K], corner[1][K], corner[2][K], corner[3][K]));
    const T alpha = store(a);
    // With zero weight, the other channels of Target are left as they were.
    if (alpha != 0) {
      // Transparent corners lend no colour.
      for (int ch = 0; ch < N; ++ch) {
        if (ch == K) continue;
        const auto w = [&](int C) { return double(corner[C][ch]) * double(corner[C][K]); };
        // A weighted average divided by the weight. Corners of 200 (weight 255) and any colour
        // (weight 0) at fx = 0.5 give a weight of 127.5, stored as 128, and a colour of 0.5 × 200
        // × 255 / 127.5 = 200.
        Target[ch] = store(mix(w(0), w(1), w(2), w(3)) / double(a));
      }
    }
    Target[K] = alpha;
  }
}

using TRGB8 = TWarpLayout<uint8_t, 3, -1>;
using TRGBA8 = TWarpLayout<uint8_t, 4, 3>;
using TImp8 = TWarpLayout<uint8_t, 3, 2>;
using TRGB16 = TWarpLayout<uint16_t, 3, -1>;
using TRGBA16 = TWarpLayout<uint16_t, 4, 3>;
using TImp16 = TWarpLayout<uint16_t, 3, 2>;

// The formats Interpolate has a layout for; the switch in Resample names the same six.
bool IsWarpFormat(TTesselColorFormat Format) {
  switch (Format) {
    case TTesselColorFormat::RGB8:
    case TTesselColorFormat::RGBA8:
    case TTesselColorFormat::Impasto8:
    case TTesselColorFormat::RGB16:
    case TTesselColorFormat::RGBA16:
    case TTesselColorFormat::Impasto16:
      return true;
    default:
      return false;
  }
}

[[noreturn]] void RaiseUnsupportedWarp(TTesselColorFormat Format) {
  // The message carries the format's numeric value.
  throw std::invalid_argument("Unsupported warp transformation (" + std::to_string(int(Format)) + ")");
}

}  // namespace

void TPaintCoreBrushMethodWarp::Resample(TPaintCoreWarpTransformation& Remapper, const TTesselBitmap* Layer,
                                         TTesselTileManager* (TPaintCoreUndo::*Captured)() const,
                                         TPaintCoreBuffer& Target, const TRect& Bounds) {
  // A layer without tiles, or an empty target buffer, is not resampled.
  if (!Layer->TileManager() || IsPaintCoreBufferEmpty(Target)) return;
  const int32_t W = Layer->Width(), H = Layer->Height();
  const TRect& s = Remapper.SrcRectI();
  // The valid source pixels, both ends inclusive.
  const int32_t left = std::max(s.Left, 0), top = std::max(s.Top, 0);
  const int32_t right = std::min(s.Right, W - 1), bottom = std::min(s.Bottom, H - 1);
  FSamples.clear();
  // An inverted box that the first sample replaces.
  TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t y = Bounds.Top; y < Bounds.Bottom; ++y) {
    for (int32_t x = Bounds.Left; x < Bounds.Right; ++x) {
      int32_t sx, sy;
      // Pixels without a displacement keep the target's content.
      if (!Remapper.TransformEx256(x, y, sx, sy)) continue;
      const int32_t ix = sx >> 8, iy = sy >> 8;
      // So do pixels whose displaced integer position lies outside the valid source.
      if (ix < left || ix > right || iy < top || iy > bottom) continue;
      FSamples.push_back(TSample{x, y, sx, sy});
      box = TRect{std::min(box.Left, ix), std::min(box.Top, iy), std::max(box.Right, ix), std::max(box.Bottom, iy)};
    }
  }
  if (FSamples.empty()) return;
  // Checked only once there is something to resample, so a dab that moves nothing never raises;
  // the layer and the target must share one format.
  if (!IsWarpFormat(Target.Format) || Layer->ColorFormat() != Target.Format) RaiseUnsupportedWarp(Target.Format);
  // box is inclusive and read is half-open. read grows by up to two pixels on each side to hold
  // the +1 corners of Interpolate, less near the layer's edges.
  TRect read{box.Left, box.Top, box.Right + 1, box.Bottom + 1};
  for (int grow = 0; grow < 2; ++grow) {
    if (read.Left > 1) --read.Left;
    if (read.Top > 1) --read.Top;
    if (read.Right < W - 1) ++read.Right;
    if (read.Bottom < H - 1) ++read.Bottom;
  }
  // The capture must hold the pixels before they are read from it.
  FUndo->Update(read);
  // The capture's tile manager for this plane, reached through the member pointer; without one
  // nothing is resampled.
  TTesselTileManager* Source = (FUndo->*Captured)();
  if (!Source) return;
  const int32_t bpp = Source->Bpp();
  const size_t bytes = size_t(read.Width()) * size_t(read.Height()) * size_t(bpp);
  // The store only grows during a stroke; ResetMaps frees it.
  if (FSourceStore.size() < bytes) FSourceStore.resize(bytes);
  // ReadTileData again takes inclusive corners; the stride is the read width in bytes.
  Source->ReadTileData(read.Left, read.Top, read.Right - 1, read.Bottom - 1, FSourceStore.data(),
                       int64_t(read.Width()) * bpp);
  const uint8_t* source = FSourceStore.data();
  const auto run = [&]<class TLayout>(const typename TLayout::T(&Outside)[TLayout::Channels]) {
    using T = typename TLayout::T;
    for (const TSample& p : FSamples) {
      // The target buffer's origin is the dab's top-left corner.
      T* target = Target.Row<T>(p.Row - Bounds.Top) + int64_t(p.Column - Bounds.Left) * TLayout::Channels;
      Interpolate<TLayout>(source, read, Outside, p.SX256, p.SY256, target);
    }
  };
  // Corners outside the read area: transparent black, flat relief; the RGB layouts
  // clamp instead and never read theirs.
  static const uint8_t none8[4] = {0, 0, 0, 0};
  static const uint16_t none16[4] = {0, 0, 0, 0};
  static const uint8_t flat8[3] = {128, 128, 0};
  static const uint16_t flat16[3] = {16448, 16448, 0};
  // Each format is paired with its Outside table.
  switch (Target.Format) {
    case TTesselColorFormat::RGB8:
      return run.template operator()<TRGB8>(flat8);
    case TTesselColorFormat::RGBA8:
      return run.template operator()<TRGBA8>(none8);
    case TTesselColorFormat::Impasto8:
      return run.template operator()<TImp8>(flat8);
    case TTesselColorFormat::RGB16:
      return run.template operator()<TRGB16>(flat16);
    case TTesselColorFormat::RGBA16:
      return run.template operator()<TRGBA16>(none16);
    case TTesselColorFormat::Impasto16:
      return run.template operator()<TImp16>(flat16);
    default:
      RaiseUnsupportedWarp(Target.Format);
  }
}

}  // namespace velvorin
