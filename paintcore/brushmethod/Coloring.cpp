/*
 * Colours, per dab, only the pixels that a flood fill from the mask centre reaches through the
 * pre-stroke pixels, where the fill stops at pixels close to the border colour. PaintStart fixes
 * the maximum opacity, the tolerance and the border colour once per stroke, so it must run before
 * any dab. Each category entry point passes its number to PaintColoring. PaintColoring reads the
 * pre-stroke pixels from the undo store and builds the fill mask with BuildFillMask. It then hands
 * PaintPreStrokeMix a per-pixel test that admits only reached pixels and leaves the amount to the
 * category's mild rule.
 */
#include "paintcore/brushmethod/Coloring.h"

#include <algorithm>
#include <vector>

#include "paintcore/Colors.h"
#include "paintcore/Undo.h"
#include "paintcore/brushmethod/PreStrokeMix.h"
#include "tessel/EngineNames.h"

namespace velvorin {

using F = TPaintCoreFeature;

// The category numbers here must match those that GetFeatures (2 and 3 are grainy) and
// PaintColoring (0 and 2 harden the mask) test.
void TPaintCoreBrushMethodColoring::RegisterCategories() {
  using T = TPaintCoreBrushMethodColoring;
  AddCategory(0, Bind(&T::PaintFlat));
  AddCategory(1, Bind(&T::PaintSoft));
  AddCategory(2, Bind(&T::PaintGrainyFlat));
  AddCategory(3, Bind(&T::PaintGrainySoft));
}

TPaintCoreFeatures TPaintCoreBrushMethodColoring::GetFeatures(TPaintCoreFeatures Default,
                                                               TPaintCoreCategory Category) const {
  TPaintCoreFeatures f = Default;
  f.Include(F::Coloring).Include(F::StrokeAttribute).Include(F::StrokeAttributeExpression);
  // Grain is removed first and added back only for categories 2 and 3, so any grain that Default
  // carries never reaches categories 0 and 1.
  f.Exclude(F::Grain).Exclude(F::GrainExpression);
  if (IsCategoryIn(Category, {2, 3})) f.Include(F::Grain).Include(F::GrainExpression);
  return f;
}

TColorRGB8 TPaintCoreBrushMethodColoring::GetBorderColor(TPaintCoreColoringBorderColor Value,
                                                        const TColorRGB16& Background) {
  switch (Value) {
    case TPaintCoreColoringBorderColor::Gray: return TColorRGB8{127, 127, 127};
    case TPaintCoreColoringBorderColor::Background:
      return TColorRGB8{Channel16To8(Background.B), Channel16To8(Background.G), Channel16To8(Background.R)};
    // Any other setting, Black included, gives black.
    default: return TColorRGB8{0, 0, 0};
  }
}

void TPaintCoreBrushMethodColoring::PaintStart(TPaintCorePaintData* PaintData) {
  TPaintCoreBrushMethodBase::PaintStart(PaintData);
  // The opacity cap comes from the original brush settings, while the tolerance and border setting
  // below come from the current ones.
  FMaxOpacity = PercentTo16(PaintData->OriginalBrushSettings().Opacity_Opacity);
  PaintData->DivisionTable().Update(FMaxOpacity);
  const TPaintCoreBrushSettings& s = PaintData->BrushSettings();
  FBorderTolerance = s.Coloring_Tolerance;
  // The stroke's own background colour: the colour component takes it up only after
  // the methods have started.
  const TColorRGB8& b = PaintData->BackgroundColor();
  const auto& to16 = Channel8To16Table;
  // The 8-bit background is widened through the table because GetBorderColor takes a 16-bit
  // colour, which it narrows back to 8 bits.
  FBorderColor = GetBorderColor(s.Coloring_BorderColor, TColorRGB16{to16[b.B], to16[b.G], to16[b.R]});
}

namespace {

// The pre-stroke colour of one pixel as B, G, R and A bytes, and whether its alpha
// counts in the distance to the border colour.
struct TFillColor {
  int32_t B, G, R, A;
  bool HasAlpha;
};

// 16-bit channels are narrowed to 8 bits, so the distance test works on one 0–255 scale whatever
// the layer format. Formats without alpha read as opaque, and unknown formats read as opaque
// black.
TFillColor ReadFillColor(const uint8_t* P, TTesselColorFormat Format) {
  switch (Format) {
    case TTesselColorFormat::RGB8: return {P[0], P[1], P[2], 255, false};
    case TTesselColorFormat::RGBA8: return {P[0], P[1], P[2], P[3], true};
    case TTesselColorFormat::RGB16: {
      const auto* c = reinterpret_cast<const uint16_t*>(P);
      return {Channel16To8(c[0]), Channel16To8(c[1]), Channel16To8(c[2]), 255, false};
    }
    case TTesselColorFormat::RGBA16: {
      const auto* c = reinterpret_cast<const uint16_t*>(P);
      return {Channel16To8(c[0]), Channel16To8(c[1]), Channel16To8(c[2]), Channel16To8(c[3]), true};
    }
    default: return {0, 0, 0, 255, false};
  }
}

// The flood fill of one dab: the fill mask, the pre-stroke pixels, the border and a
// first-in first-out queue that grows with the frontier, however large the dab.
struct TFillState {
  uint8_t* Fill;
  int32_t Width;
  int32_t Height;
  const TPaintCoreBuffer& Pixels;
  int32_t Tolerance;
  TColorRGB8 Border;
  std::vector<TPoint> Queue;
  size_t Head = 0;

  // A pixel joins the fill only when its squared distance from the border colour exceeds the
  // tolerance. For example, with a black border, the opaque pixel (10, 10, 10) gives d = 300: it
  // is a border pixel at tolerance 300 and fillable at 299. A fully transparent RGBA pixel adds
  // 255² = 65025.
  bool IsFillable(int32_t X, int32_t Y) const {
    const TFillColor c =
        ReadFillColor(Pixels.Row(Y) + int64_t(X) * Pixels.Bpp, Pixels.Data ? Pixels.Format : TTesselColorFormat::None);
    const auto sq = [](int32_t V) { return V * V; };
    int32_t d = sq(c.R - Border.R) + sq(c.G - Border.G) + sq(c.B - Border.B);
    if (c.HasAlpha) d += sq(c.A - 255);
    return d > Tolerance;
  }
  void Push(const TPoint& P) {
    // The processed front is dropped now and then, so the queue holds the frontier.
    if (Head > 4096 && Head * 2 > Queue.size()) {
      Queue.erase(Queue.begin(), Queue.begin() + std::ptrdiff_t(Head));
      Head = 0;
    }
    Queue.push_back(P);
  }
};

// Marks and queues the four neighbours of (X, Y) that are inside, unmarked and not
// border pixels, in the order right, left, below, above.
void QueueFillableNeighbours(int32_t X, int32_t Y, TFillState& State) {
  const TPoint neighbours[4] = {{X + 1, Y}, {X - 1, Y}, {X, Y + 1}, {X, Y - 1}};
  for (const TPoint& n : neighbours) {
    if (n.X < 0 || n.Y < 0 || n.X >= State.Width || n.Y >= State.Height) continue;
    // The fill mask is row-major with one byte per pixel; the index is widened before multiplying.
    uint8_t& mark = State.Fill[int64_t(n.Y) * State.Width + n.X];
    // Checking the mark before the colour test means each pixel is tested and queued at most once.
    // This bounds the queue's total pushes by the pixel count, and the reached set does not depend
    // on the neighbour order.
    if (mark != 0 || !State.IsFillable(n.X, n.Y)) continue;
    mark = 255;
    State.Push(n);
  }
}

}  // namespace

TPaintCoreBuffer TPaintCoreBrushMethodColoring::BuildFillMask(const TRect& Bounds, const TPoint& Offset,
                                                              const TPaintCoreBuffer& Mask,
                                                              const TPaintCoreBuffer& Pixels, uint16_t Tolerance,
                                                              const TColorRGB8& BorderColor) {
  const int32_t w = Bounds.Width(), h = Bounds.Height();
  // Empty bounds, empty pixels, or pixels smaller than the bounds give an empty buffer, which
  // PaintColoring treats as nothing to paint.
  if (w <= 0 || h <= 0 || IsPaintCoreBufferEmpty(Pixels) || Pixels.Width < w || Pixels.Height < h)
    return TPaintCoreBuffer{};
  TPaintCoreBuffer fill = CreateZeroPaintCoreBuffer(w, h, TTesselColorFormat::Gray8);
  TFillState state{static_cast<uint8_t*>(fill.Data), w, h, Pixels, Tolerance, BorderColor, {}, 0};
  // The seed itself is not marked: it joins the fill only when a neighbour reaches it.
  state.Queue.push_back(TPoint{std::clamp(Mask.Width / 2 - Offset.X, 0, w - 1),
                               std::clamp(Mask.Height / 2 - Offset.Y, 0, h - 1)});
  while (state.Head < state.Queue.size()) {
    const TPoint p = state.Queue[state.Head++];
    QueueFillableNeighbours(p.X, p.Y, state);
  }
  return fill;
}

void TPaintCoreBrushMethodColoring::PaintColoring(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                                                  TPaintCoreCategory Category) {
  // Filling against the pixels as they were before the stroke keeps paint laid by earlier dabs of
  // the same stroke from acting as border. The holder frees the buffer on every return path.
  TPaintCoreBuffer pre = FUndo->ReadPixelData(Context.Bounds());
  const TPaintCoreBufferHolder preHolder(pre);
  if (IsPaintCoreBufferEmpty(pre)) return;
  TPaintCoreBuffer fill =
      BuildFillMask(Context.Bounds(), Context.Offset(), Mask, pre, FBorderTolerance, FBorderColor);
  const TPaintCoreBufferHolder fillHolder(fill);
  if (IsPaintCoreBufferEmpty(fill)) return;
  // Only the flat categories, 0 and 2, harden the mask.
  if (Category == 0 || Category == 2) HardenMaskBounds(Mask, Context);
  const uint8_t* reached = static_cast<const uint8_t*>(fill.Data);
  WithMildAmount(Category, *FPaintData, [&](auto Amount) {
    PaintPreStrokeMix(Mask, Context, FBrushMaskValue.Kind, pre, FColors->Color(), FMaxOpacity,
                      [&](uint32_t V, int32_t C, int32_t R, size_t Index, uint32_t& A) {
                        // The reached test comes first, so Amount, which may write A, runs only
                        // for pixels that the fill marked.
                        return reached[Index] != 0 && Amount(V, C, R, A);
                      });
  });
}

// The four entry points differ only in the category number they pass.
void TPaintCoreBrushMethodColoring::PaintFlat(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintColoring(Mask, Context, 0);
}

void TPaintCoreBrushMethodColoring::PaintSoft(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintColoring(Mask, Context, 1);
}

void TPaintCoreBrushMethodColoring::PaintGrainyFlat(const TPaintCoreBuffer& Mask,
                                                    TPaintCoreRendererContext& Context) {
  PaintColoring(Mask, Context, 2);
}

void TPaintCoreBrushMethodColoring::PaintGrainySoft(const TPaintCoreBuffer& Mask,
                                                    TPaintCoreRendererContext& Context) {
  PaintColoring(Mask, Context, 3);
}

}  // namespace velvorin
