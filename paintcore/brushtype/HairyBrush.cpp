/*
 * Paints the hairy brush: between two dabs, every bristle walks a line from the previous point to
 * the current one in one-pixel steps. At each step it updates its paint well from resaturation and
 * bleed, and stamps its small mask into a copy of the affected layer area. The area buffer reads
 * that rectangle of the pixel or impasto bitmap (and of the selection) when built and writes it
 * back when destroyed, so one renderer lives per segment and source. The renderer walks bristles
 * one after another through a shifted-mask cache or, when nothing reads the canvas, in runs on
 * pool threads into row bands laid afterwards.
 */
#include "paintcore/brushtype/HairyBrush.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/DocumentData.h"
#include "paintcore/BrushMask.h"
#include "paintcore/BufferTransformation.h"
#include "paintcore/Colors.h"
#include "paintcore/Impasto.h"
#include "paintcore/Mirror.h"
#include "paintcore/PaintData.h"
#include "paintcore/Registry.h"
#include "paintcore/Renderer.h"
#include "paintcore/Undo.h"
#include "paintcore/brushmethod/StrokeMerge.h"
#include "tessel/ChannelConversation.h"
#include "tessel/LineClipping.h"
#include "tessel/ThreadPool.h"
#include "tessel/TileManager.h"

namespace velvorin {

// ---- the area copy ------------------------------------------------------------------

TPaintCoreHairyBrushBuffer::TPaintCoreHairyBrushBuffer(TPaintCorePaintData* PaintData, const TRect& Area,
                                                       TPaintCoreHairyBrushBufferSource Source)
    : FPaintData(PaintData), FLayerArea(Area), FSource(Source), FBrushMaskValue(TPaintCoreBrushMaskValue::Create()) {
  const TDocumentData* doc = PaintData->Document();
  const bool selected = doc->Selection()->IsPresent();
  FBrushMaskValue.Initialize(doc->Mode(), selected);
  TTesselBitmap* bitmap = SourceBitmap();
  // With an empty area or no source bitmap, FLayerData stays empty: DrawBristles then returns at
  // once and the destructor writes nothing back.
  if (Area.IsEmpty() || !bitmap || bitmap->Empty()) return;
  FLayerData = CreatePaintCoreBuffer(Area.Width(), Area.Height(), bitmap->ColorFormat());
  // Right and bottom are passed as the last included pixel; the row stride, width times bytes per
  // pixel, is computed in 64 bits.
  bitmap->TileManager()->ReadTileData(Area.Left, Area.Top, Area.Right - 1, Area.Bottom - 1, FLayerData.Data,
                                      int64_t(FLayerData.Width) * FLayerData.Bpp);
  TTesselBitmap* selection = selected ? doc->Selection()->Mask() : nullptr;
  // The selection copy is made only for a non-empty selection mask; otherwise FSelectionData stays
  // empty and ChooseStamp picks the plain reader.
  if (selection && !selection->Empty()) {
    FSelectionData = CreatePaintCoreBuffer(Area.Width(), Area.Height(), selection->ColorFormat());
    ReadSelectionArea(*PaintData, Area, FSelectionData);
  }
}

// Being a destructor, this writes the painted copy back to its bitmap on every path out of the
// renderer's scope, then frees both copies.
TPaintCoreHairyBrushBuffer::~TPaintCoreHairyBrushBuffer() {
  TTesselBitmap* bitmap = SourceBitmap();
  if (bitmap && !IsPaintCoreBufferEmpty(FLayerData))
    bitmap->TileManager()->WriteTileData(FLayerArea.Left, FLayerArea.Top, FLayerArea.Right - 1, FLayerArea.Bottom - 1,
                                         FLayerData.Data, int64_t(FLayerData.Width) * FLayerData.Bpp);
  FreePaintCoreBuffer(FLayerData);
  FreePaintCoreBuffer(FSelectionData);
}

TTesselBitmap* TPaintCoreHairyBrushBuffer::SourceBitmap() const {
  TPixelLayer* layer = FPaintData->Layer();
  if (!layer) return nullptr;
  return FSource == TPaintCoreHairyBrushBufferSource::Pixel ? layer->Pixel() : layer->Impasto();
}

// ---- the bristle renderer -----------------------------------------------------------

TPaintCoreHairyBrushRenderer::TPaintCoreHairyBrushRenderer(TPaintCorePaintData* PaintData, const TRect& Area,
                                                           TPaintCoreHairyBrushBufferSource Source)
    : TPaintCoreHairyBrushBuffer(PaintData, Area, Source),
      FImpastoInvertValue(PaintData->OriginalBrushSettings().Impasto_Invert ? -1 : 1) {}

namespace {

bool IsImpastoFormat(TTesselColorFormat Format) {
  return Format == TTesselColorFormat::Impasto8 || Format == TTesselColorFormat::Impasto16;
}

}  // namespace

// All per-call state is set before any bristle moves. The stamp function depends on FInlineMerge,
// so ChooseStamp must come after the merge choice.
void TPaintCoreHairyBrushRenderer::DrawBristles(TPaintCoreHairyBrushBristles& Bristles, const TPaintCoreColors& Colors,
                                                const TPaintCoreImpasto& Impasto, const TPaintCoreFloatPoint& StartPos,
                                                const TPaintCoreFloatPoint& StopPos, float StartScale,
                                                float StopScale) {
  if (IsPaintCoreBufferEmpty(FLayerData)) return;
  FColors = &Colors;
  FImpasto = &Impasto;
  FSettings = &FPaintData->BrushSettings();
  FBase = &BaseMergeKernels();
  FOpacity = FPaintData->Opacity();
  FDepth = PercentTo16(FSettings->Impasto_Depth);
  FAntiAlias = FSettings->General_AntiAlias;
  // Bleed is scaled by 326.39 and rounded to index the bleed gamma table, capped at entry 32768; a
  // bleed of 10 gives 3263.9, so entry 3264.
  FBleedWeight =
      FColors->BleedGammaTable().Values[size_t(std::min(32768.0, std::nearbyint(FSettings->Well_Bleed * 326.39)))];
  // Impasto layers use the inline normal merge. Colour layers look up the stroke's merge kernel
  // for the format and raise when there is none. If that kernel is one of the four base RGB16
  // kernels, Stamp merges inline; any other kernel is called per pixel through FMerge.
  if (IsImpastoFormat(FLayerData.Format)) {
    FInlineMerge = TInlineMerge::Impasto;
  } else {
    FMerge = StrokeMergeFor(FPaintData->Kernels(), FLayerData.Format);
    if (!FMerge) RaiseUnsupportedFormat("MergeBlendEx", FLayerData.Format);
    const TPaintCoreMergeKernels& base = *FBase;
    FInlineMerge = FMerge == base.MergeRGB16ToRGBA16 ? TInlineMerge::RGBA16
                   : FMerge == base.MergeRGB16ToRGB16 ? TInlineMerge::RGB16
                   : FMerge == base.MergeRGB16ToRGBA8 ? TInlineMerge::RGBA8
                   : FMerge == base.MergeRGB16ToRGB8  ? TInlineMerge::RGB8
                                                      : TInlineMerge::None;
  }
  FStamp = ChooseStamp();
  const TBristleLines lines{StartPos, StopPos, StartScale, StopScale};
  // FWalks is set only through SetWalkStore; without it, or when walks may not run apart, each
  // bristle is walked and stamped in turn through the shared shift cache.
  if (FWalks && WalksMayRunApart()) {
    DrawBristlesInBands(Bristles, lines);
    return;
  }
  for (int32_t i = 0; i < Bristles.GetCount(); ++i) {
    TPaintCoreHairyBrushBristleItem& b = *Bristles.GetBristles(i);
    DrawBristle(b, lines.Of(b));
  }
}

// Each end scales the bristle's offset separately: offset (3, -2), scales 1 and 2, segment (10,
// 10) to (20, 10) give the line (13, 8) to (24, 6).
std::array<float, 4> TPaintCoreHairyBrushRenderer::TBristleLines::Of(
    const TPaintCoreHairyBrushBristleItem& Bristle) const {
  const double x = Bristle.SetData.X, y = Bristle.SetData.Y;
  return {static_cast<float>(StartPos.X + x * StartScale), static_cast<float>(StartPos.Y + y * StartScale),
          static_cast<float>(StopPos.X + x * StopScale), static_cast<float>(StopPos.Y + y * StopScale)};
}

// ---- bristles walked side by side, stamps laid in row bands ----------------------------
//
// Without bleed a bristle's walk reads nothing but its own well, so runs of bristles walk
// on threads of their own, each sorting its stamps into row bands; the bands are then
// laid side by side, each run's stamps after the previous run's, so every pixel sees the
// blends in the order one walk after another gives. The one shared state of the serial
// walk is the shifted-mask cache: a slot keeps the mask of the step that last missed it
// until a step with a mask of another size comes. Each run records the first and the last
// mask it made in each slot; where a run's first step in a slot finds the previous runs
// left a mask of the same size there, the serial walk would have used that mask, so the
// run's first mask is replaced by it.

namespace {

// Stamps below this many are laid on the calling thread: a hand-over costs more.
constexpr double MinStampsApart = 2048;
// Rows per band; a bristle mask is at most a few dozen rows, so most stamps fall in one
// or two bands.
constexpr int32_t BandRows = 16;
// Waiting stamps keep their centre in 16 bits.
constexpr int32_t MaxWaitingSide = 32767;

// std::nearbyint for 0 <= V < 2^52 without a library call (it runs twice at every step
// of every bristle): adding 2^52 leaves no fraction bits, so the addition itself rounds
// in the current rounding mode, as nearbyint does.
inline double NearestOfFraction(double V) {
  constexpr double Shift = 4503599627370496.0;  // 2^52
  return (V + Shift) - Shift;
}

// The shift slot of a position's fraction; -1 where the bristle's own mask is used.
inline int32_t ShiftSlot(float X, float Y, bool AntiAlias) {
  // Each fraction is rounded to one of 26 steps, 0 to 25, and the slot is the x step times 26 plus
  // the y step, so slots run 0 to 675. For example, fractions 0.25 and 0.5 round to 6 and 12 (ties
  // to even), giving slot 168. With anti-aliasing off, a horizontal fraction still enters the slot
  // when there is a vertical one.
  const float fx = PaintCoreFraction(X), fy = PaintCoreFraction(Y);
  // The anti-aliasing setting gates the horizontal fraction only.
  if (!((AntiAlias && fx > 0) || fy > 0)) return -1;
  return static_cast<int32_t>(NearestOfFraction(fx * 25.0)) * 26 + static_cast<int32_t>(NearestOfFraction(fy * 25.0));
}

// Points each run's first mask in a slot at the mask the runs before it left there, where
// the sizes agree.
void JoinShiftSlots(TPaintCoreHairyBrushWalks& Walks, size_t Count) {
  // WalkMask left each mask's Data null while its run's words could still move. The vectors are
  // final now, so the masks are repointed before any of them is copied below.
  for (size_t w = 0; w < Count; ++w) {
    TPaintCoreHairyBrushWalk& walk = Walks[w];
    for (size_t m = 0; m < walk.Masks.size(); ++m) walk.Masks[m].Data = walk.Words.data() + walk.Offsets[m];
  }
  // Per slot, left holds the last mask of the latest run that made one there, with runs taken in
  // bristle order.
  std::array<const TPaintCoreBuffer*, TPaintCoreHairyBrushWalk::Slots> left{};
  for (size_t w = 0; w < Count; ++w) {
    TPaintCoreHairyBrushWalk& walk = Walks[w];
    for (size_t slot = 0; slot < left.size(); ++slot) {
      if (walk.First[slot] < 0) continue;
      TPaintCoreBuffer& first = walk.Masks[size_t(walk.First[slot])];
      // Only the descriptor is copied, so stamps naming this run's first mask read the earlier
      // run's words. The slot then hands on this run's last mask.
      if (left[slot] && left[slot]->Width == first.Width && left[slot]->Height == first.Height) first = *left[slot];
      left[slot] = &walk.Masks[size_t(walk.Last[slot])];
    }
  }
}

}  // namespace

bool TPaintCoreHairyBrushRenderer::WalksMayRunApart() const {
  // Bleed reads the canvas under each step, which earlier stamps must already have reached.
  const bool readsCanvas = FResaturationBleed && FInlineMerge != TInlineMerge::Impasto && FSettings->Well_Bleed != 0;
  // Waiting stamps keep PX and PY as int16, so a copy wider or taller than 32767 pixels also
  // forces the serial walk.
  return !readsCanvas && FLayerData.Width <= MaxWaitingSide && FLayerData.Height <= MaxWaitingSide;
}

void TPaintCoreHairyBrushRenderer::DrawBristlesInBands(TPaintCoreHairyBrushBristles& Bristles,
                                                       const TBristleLines& Lines) {
  TTesselThreadPool& pool = TesselThreadPool();
  const int32_t count = Bristles.GetCount();
  // A step per pixel of the line: about the segment's length for every bristle.
  const double steps = std::hypot(double(Lines.StopPos.X) - Lines.StartPos.X, double(Lines.StopPos.Y) - Lines.StartPos.Y);
  // Work is estimated as segment length times bristle count. For example, 4 workers, 500 bristles
  // and a 10-pixel segment give 5000, enough to split into min(5, 500 / 64 = 7) = 5 runs of 100
  // bristles. Under 128 bristles there is a single run.
  const bool apart = pool.WorkerCount() > 0 && steps * count >= MinStampsApart;
  const auto runs = static_cast<size_t>(apart ? std::min(pool.WorkerCount() + 1, std::max(1, count / 64)) : 1);
  if (FWalks->size() < runs) FWalks->resize(runs);
  const auto walk = [&](int64_t R) {
    // Runs take contiguous ranges, from count*R/runs up to count*(R+1)/runs, so every bristle is
    // walked once and run order follows bristle order.
    const auto from = static_cast<int32_t>(int64_t(count) * R / int64_t(runs));
    const auto to = static_cast<int32_t>(int64_t(count) * (R + 1) / int64_t(runs));
    WalkRun((*FWalks)[size_t(R)], Bristles, Lines, from, to);
  };
  // Each run writes only its own walk entry and the well state of its own bristles.
  if (runs > 1)
    pool.ParallelFor(int64_t(runs), walk);
  else
    walk(0);
  JoinShiftSlots(*FWalks, runs);
  LayBands(Bristles, runs);
}

void TPaintCoreHairyBrushRenderer::WalkRun(TPaintCoreHairyBrushWalk& Walk, TPaintCoreHairyBrushBristles& Bristles,
                                           const TBristleLines& Lines, int32_t From, int32_t To) {
  // Bands are 16 rows, rounded up: a 40-row area has 3. Vectors keep their capacity between calls
  // and are only cleared here.
  const int32_t height = FLayerData.Height;
  const auto bands = static_cast<size_t>((height + BandRows - 1) / BandRows);
  if (Walk.Bands.size() < bands) Walk.Bands.resize(bands);
  for (size_t b = 0; b < bands; ++b) Walk.Bands[b].clear();
  Walk.Words.clear();
  Walk.Offsets.clear();
  Walk.Masks.clear();
  Walk.First.fill(-1);
  Walk.Last.fill(-1);
  // Mask ids below the bristle count name a bristle's own mask; ids from the count up name the
  // walk's shifted mask at id minus the count.
  const auto own = static_cast<uint32_t>(Bristles.GetCount());
  for (int32_t i = From; i < To; ++i) {
    TPaintCoreHairyBrushBristleItem& bristle = *Bristles.GetBristles(i);
    // A shifted mask has the size of the bristle's own.
    const int32_t maskHeight = bristle.SetData.Data.Height;
    WalkBristle(bristle, Lines.Of(bristle), [&](double X, double Y, int32_t PX, int32_t PY) {
      const uint32_t id = WalkMask(Walk, bristle, uint32_t(i), own, static_cast<float>(X), static_cast<float>(Y));
      // The stamp is recorded in every band its clipped rows touch. For example, a 10-row mask at
      // PY 20 spans rows 15 to 24, so bands 0 and 1 each get a copy, and LayBands clips each copy
      // to its band.
      const int32_t top = PY - (maskHeight >> 1);
      const int32_t first = std::max(0, top), last = std::min(height, top + maskHeight) - 1;
      if (first > last) return;
      const TPaintCoreHairyBrushStamp s{static_cast<int16_t>(PX), static_cast<int16_t>(PY), id, bristle.OutputColor,
                                        bristle.OutputAlpha};
      for (int32_t b = first / BandRows; b <= last / BandRows; ++b) Walk.Bands[size_t(b)].push_back(s);
    });
  }
}

uint32_t TPaintCoreHairyBrushRenderer::WalkMask(TPaintCoreHairyBrushWalk& Walk,
                                                const TPaintCoreHairyBrushBristleItem& Bristle, uint32_t Index,
                                                uint32_t Own, float X, float Y) {
  const TPaintCoreBuffer& plain = Bristle.SetData.Data;
  // This mirrors GetBristleMask's cache within the run. With no shift, the bristle's own mask is
  // used; a slot whose last mask has the bristle's size reuses that mask.
  const int32_t slot = ShiftSlot(X, Y, FAntiAlias);
  if (slot < 0) return Index;
  const int32_t last = Walk.Last[size_t(slot)];
  if (last >= 0) {
    const TPaintCoreBuffer& m = Walk.Masks[size_t(last)];
    if (m.Width == plain.Width && m.Height == plain.Height) return Own + uint32_t(last);
  }
  // A miss: the slot takes this bristle's mask shifted to this position.
  const size_t offset = Walk.Words.size(), words = size_t(plain.Width) * size_t(plain.Height);
  // The plain mask's width times height 16-bit words are copied into the run's own storage and
  // shifted there in place.
  Walk.Words.resize(offset + words);
  std::memcpy(Walk.Words.data() + offset, plain.Data, words * sizeof(uint16_t));
  TPaintCoreBuffer shifted{Walk.Words.data() + offset, plain.Width, plain.Height, 2, TTesselColorFormat::Gray16, 0};
  TPaintCoreBufferSubsample::Subsample(shifted, X, Y);
  // The words may still move as the walk goes on; the mask points at them afterwards.
  shifted.Data = nullptr;
  const auto index = static_cast<int32_t>(Walk.Masks.size());
  Walk.Masks.push_back(shifted);
  Walk.Offsets.push_back(offset);
  // First keeps a slot's earliest mask for JoinShiftSlots; Last keeps the one later steps of this
  // run reuse.
  if (Walk.First[size_t(slot)] < 0) Walk.First[size_t(slot)] = index;
  Walk.Last[size_t(slot)] = index;
  return Own + uint32_t(index);
}

// Each band lays run 0's stamps, then run 1's and so on, each in walk order and clipped to the
// band's rows. Within any row, blends therefore come in bristle order, as in the serial walk.
void TPaintCoreHairyBrushRenderer::LayBands(const TPaintCoreHairyBrushBristles& Bristles, size_t Walks) {
  const TStampProc stamp = FStamp;
  const int32_t height = FLayerData.Height;
  const int32_t bands = (height + BandRows - 1) / BandRows;
  const auto own = static_cast<uint32_t>(Bristles.GetCount());
  const auto layBand = [&](int64_t B) {
    const auto from = static_cast<int32_t>(B) * BandRows, to = std::min(height, from + BandRows);
    for (size_t w = 0; w < Walks; ++w) {
      const TPaintCoreHairyBrushWalk& walk = (*FWalks)[w];
      for (const TPaintCoreHairyBrushStamp& s : walk.Bands[size_t(B)]) {
        const TPaintCoreBuffer& mask =
            s.Mask < own ? Bristles.GetBristles(int32_t(s.Mask))->SetData.Data : walk.Masks[s.Mask - own];
        (this->*stamp)(mask, s.PX, s.PY, s.Color, s.Alpha, from, to);
      }
    }
  };
  TTesselThreadPool& pool = TesselThreadPool();
  // Bands write disjoint rows. With at least two runs and two bands, they go to pool threads;
  // otherwise they are laid on the calling thread in band order.
  if (Walks < 2 || bands < 2) {
    for (int32_t b = 0; b < bands; ++b) layBand(b);
    return;
  }
  pool.ParallelFor(bands, layBand);
}

TPaintCoreHairyBrushRenderer::TStampProc TPaintCoreHairyBrushRenderer::ChooseStamp() const {
  // Without a selection buffer there is nothing for a selection reader to read.
  if (IsPaintCoreBufferEmpty(FSelectionData)) return ChooseStampFor<TPaintCoreMaskValueKind::Plain>();
  switch (FBrushMaskValue.Kind) {
    case TPaintCoreMaskValueKind::Plain: return ChooseStampFor<TPaintCoreMaskValueKind::Plain>();
    case TPaintCoreMaskValueKind::Selection8: return ChooseStampFor<TPaintCoreMaskValueKind::Selection8>();
    case TPaintCoreMaskValueKind::Selection16: return ChooseStampFor<TPaintCoreMaskValueKind::Selection16>();
    default: break;
  }
  return ChooseStampFor<TPaintCoreMaskValueKind::Plain>();
}

template <TPaintCoreMaskValueKind Kind>
TPaintCoreHairyBrushRenderer::TStampProc TPaintCoreHairyBrushRenderer::ChooseStampFor() const {
  switch (FInlineMerge) {
    case TInlineMerge::RGBA16: return &TPaintCoreHairyBrushRenderer::Stamp<Kind, TInlineMerge::RGBA16>;
    case TInlineMerge::RGB16: return &TPaintCoreHairyBrushRenderer::Stamp<Kind, TInlineMerge::RGB16>;
    case TInlineMerge::RGBA8: return &TPaintCoreHairyBrushRenderer::Stamp<Kind, TInlineMerge::RGBA8>;
    case TInlineMerge::RGB8: return &TPaintCoreHairyBrushRenderer::Stamp<Kind, TInlineMerge::RGB8>;
    case TInlineMerge::Impasto: return &TPaintCoreHairyBrushRenderer::Stamp<Kind, TInlineMerge::Impasto>;
    case TInlineMerge::None: break;
  }
  return &TPaintCoreHairyBrushRenderer::Stamp<Kind, TInlineMerge::None>;
}

template <class TStep>
void TPaintCoreHairyBrushRenderer::WalkBristle(TPaintCoreHairyBrushBristleItem& Bristle, std::array<float, 4> Line,
                                               TStep&& Step) {
  auto [X0, Y0, X1, Y1] = Line;
  if (!ClipLineFloat(X0, Y0, X1, Y1, 0, 0, FLayerData.Width - 1, FLayerData.Height - 1)) return;
  const double dx = double(X1) - X0, dy = double(Y1) - Y0;
  const double length = std::hypot(dx, dy);
  if (!(length > 0)) return;
  const double ux = dx / length, uy = dy / length;
  const bool well = FResaturationBleed && FInlineMerge != TInlineMerge::Impasto;
  // The bristle's resaturation step is the same at every pixel of its line.
  const int32_t resaturationStep =
      std::max(1, static_cast<int32_t>(std::nearbyint(FSettings->Well_Resat * double(Bristle.ResaturationDecFactor))) >> 1);
  // A bristle without a mask still draws from its well, it only leaves no paint.
  const bool paints = !IsPaintCoreBufferEmpty(Bristle.SetData.Data);
  double x = X0, y = Y0;
  // Steps are one pixel long and start one step past the clipped start, so the start point itself
  // is not stamped. The loop runs while t is below length minus 0.5: a length of 3.2 gives 3
  // steps, a length under 0.5 none.
  for (int64_t t = 0; double(t) < length - 0.5; ++t) {
    x += ux;
    y += uy;
    const auto px = static_cast<int32_t>(std::floor(x)), py = static_cast<int32_t>(std::floor(y));
    // The well is updated before the stamp, so each stamp uses the colour and alpha for its own
    // pixel.
    if (well) UpdateWell(Bristle, px, py, resaturationStep);
    if (paints) Step(x, y, px, py);
  }
}

void TPaintCoreHairyBrushRenderer::DrawBristle(TPaintCoreHairyBrushBristleItem& Bristle, std::array<float, 4> Line) {
  const TStampProc stamp = FStamp;
  WalkBristle(Bristle, Line, [&](double X, double Y, int32_t PX, int32_t PY) {
    const TPaintCoreBuffer& mask = GetBristleMask(Bristle, static_cast<float>(X), static_cast<float>(Y));
    (this->*stamp)(mask, PX, PY, Bristle.OutputColor, Bristle.OutputAlpha, 0, FLayerData.Height);
  });
}

TColorRGBA16 TPaintCoreHairyBrushRenderer::CanvasAt(int32_t X, int32_t Y) const {
  // Clamping makes reads past an edge repeat the edge pixel. 8-bit channels are widened through
  // the table, formats without alpha read as alpha 32768, and other formats give transparent
  // black.
  X = std::clamp(X, 0, FLayerData.Width - 1);
  Y = std::clamp(Y, 0, FLayerData.Height - 1);
  const uint8_t* p = FLayerData.Row(Y) + X * FLayerData.Bpp;
  const uint16_t* to16 = Channel8To16Table.data();
  switch (FLayerData.Format) {
    case TTesselColorFormat::RGB8: return TColorRGBA16{to16[p[0]], to16[p[1]], to16[p[2]], 32768};
    case TTesselColorFormat::RGBA8: return TColorRGBA16{to16[p[0]], to16[p[1]], to16[p[2]], to16[p[3]]};
    case TTesselColorFormat::RGB16: {
      const auto* c = reinterpret_cast<const TColorRGB16*>(p);
      return TColorRGBA16{c->B, c->G, c->R, 32768};
    }
    case TTesselColorFormat::RGBA16: return *reinterpret_cast<const TColorRGBA16*>(p);
    default: return TColorRGBA16{0, 0, 0, 0};
  }
}

void TPaintCoreHairyBrushRenderer::UpdateWell(TPaintCoreHairyBrushBristleItem& B, int32_t PX, int32_t PY,
                                              int32_t ResaturationStep) {
  const TPaintCoreBrushSettings& s = *FSettings;
  const TPaintCoreMergeKernels& base = *FBase;
  // The output colour is rebuilt from the bristle or clone colour at every step, so resaturation
  // and bleed act on a fresh colour. OutputAlpha is not rebuilt and keeps its last value.
  B.OutputColor = s.Color_Clone ? FColors->Color() : B.Color;
  if (B.ResaturationCounter > 0) {
    // While the counter is positive, its value (capped at 32768) picks a gamma weight. On a
    // transparent start colour, alpha becomes the bristle alpha times one minus that weight over
    // the start value; otherwise the start colour is merged in with that weight. The counter then
    // drops by the table value of the step, capped at 255.
    const uint32_t g = FColors->ResaturationGammaTable().Values[size_t(std::min(B.ResaturationCounter, 32768))];
    if (B.StartColor.A == 0)
      // On a transparent canvas the bristle loses weight instead of tinting.
      B.OutputAlpha = static_cast<TColorGray16>(
          std::nearbyint(B.SetData.Alpha * (1.0 - double(g) / B.ResaturationStartValue)));
    else
      base.MergeRGBA16ToRGB16(&B.StartColor, &B.OutputColor, static_cast<uint16_t>(g), nullptr);
    B.ResaturationCounter -= Channel8To16Table[size_t(std::min(ResaturationStep, 255))];
  }
  if (s.Well_Bleed == 0) return;
  const TColorRGBA16 canvas = CanvasAt(PX, PY);
  const uint16_t a = FBleedWeight;
  // The first bleed step merges the canvas in with the bleed weight and keeps the result as the
  // bleed colour.
  if (!B.BleedColorValid) {
    base.MergeRGBA16ToRGB16(&canvas, &B.OutputColor, a, nullptr);
    B.BleedColor = B.OutputColor;
    B.BleedColorValid = true;
  } else if (canvas.A == 0) {
    base.MergeRGBA16ToRGB16(&canvas, &B.BleedColor, 16448, nullptr);
    std::swap(B.OutputColor, B.BleedColor);
    base.MergeRGBA16ToRGB16(&canvas, &B.BleedColor, a, nullptr);
  } else {
    // Over painted canvas, the kept colour is pulled toward the canvas with the fixed weight and
    // merged into the output with the bleed weight. This pixel's colour is then kept for the next
    // step, so colour is dragged along the line.
    TColorRGB16 t = B.BleedColor;
    base.MergeRGBA16ToRGB16(&canvas, &t, 16448, nullptr);
    base.MergeRGB16ToRGB16(&t, &B.OutputColor, a, nullptr);
    B.BleedColor = TColorRGB16{canvas.B, canvas.G, canvas.R};
  }
}

const TPaintCoreBuffer& TPaintCoreHairyBrushRenderer::GetBristleMask(const TPaintCoreHairyBrushBristleItem& Bristle,
                                                                    float X, float Y) {
  const TPaintCoreBuffer& plain = Bristle.SetData.Data;
  const int32_t slot = ShiftSlot(X, Y, FAntiAlias);
  if (slot < 0) return plain;
  // The slot splits back into its x and y steps as the cache key; a hit also needs the plain
  // mask's size.
  const auto kx = static_cast<uint8_t>(slot / 26), ky = static_cast<uint8_t>(slot % 26);
  const TPaintCoreBuffer* cached = nullptr;
  if (FCache.TryGetData(kx, ky, plain.Width, plain.Height, cached)) return *cached;
  // Shifted in the cache entry itself: no copy of its own per miss.
  TPaintCoreBuffer& shifted = FCache.SetData(kx, ky, plain.Width, plain.Height, plain);
  TPaintCoreBufferSubsample::Subsample(shifted, X, Y);
  return shifted;
}

// The mask is centred on PX, PY with half its size rounded down, then clipped to the layer's
// columns and to rows RowFrom to RowTo. Each word, passed through the selection reader (which may
// skip the pixel), is scaled by opacity and alpha with 15-bit shifts. For example, word 16384 at
// opacity 32768 and alpha 32768 gives 16384.
template <TPaintCoreMaskValueKind Kind, TPaintCoreHairyBrushRenderer::TInlineMerge Merge>
void TPaintCoreHairyBrushRenderer::Stamp(const TPaintCoreBuffer& Mask, int32_t PX, int32_t PY, TColorRGB16 Color,
                                         uint32_t Alpha, int32_t RowFrom, int32_t RowTo) {
  // The mask is the bristle's own (checked once per line) or a shifted copy of it.
  const int32_t left = PX - (Mask.Width >> 1), top = PY - (Mask.Height >> 1);
  const int32_t x0 = std::max(0, left), y0 = std::max(RowFrom, top);
  const int32_t x1 = std::min(FLayerData.Width, left + Mask.Width), y1 = std::min(RowTo, top + Mask.Height);
  if (x0 >= x1) return;
  const uint32_t alpha = Alpha, opacity = FOpacity;
  const TColorRGB16 color = Color;
  const int32_t bpp = FLayerData.Bpp;
  for (int32_t y = y0; y < y1; ++y) {
    const uint16_t* m = Mask.Row<uint16_t>(y - top) + (x0 - left);
    uint8_t* pixel = FLayerData.Row(y) + x0 * bpp;
    const uint8_t* selection = FSelectionData.Data ? FSelectionData.Row(y) + x0 * FSelectionData.Bpp : nullptr;
    for (int32_t x = x0; x < x1; ++x, ++m, pixel += bpp) {
      uint16_t word = *m, v;
      if (!GetMaskValue<Kind>(selection, &word, v)) continue;
      const uint32_t value = (alpha * ((uint32_t(v) * opacity) >> 15)) >> 15;
      if (value == 0) continue;
      if constexpr (Merge == TInlineMerge::RGBA16)
        OverRGB16ToRGBA16(color, *reinterpret_cast<TColorRGBA16*>(pixel), value);
      else if constexpr (Merge == TInlineMerge::RGB16)
        LerpRGB16ToRGB16(color, *reinterpret_cast<TColorRGB16*>(pixel), value);
      else if constexpr (Merge == TInlineMerge::RGBA8)
        OverRGB16ToRGBA8(color, *reinterpret_cast<TColorRGBA8*>(pixel), value);
      else if constexpr (Merge == TInlineMerge::RGB8)
        LerpRGB16ToRGB8(color, *reinterpret_cast<TColorRGB8*>(pixel), value);
      else if constexpr (Merge == TInlineMerge::Impasto)
        DrawImpastoNormal(x - left, y - top, pixel, Mask, value);
      else
        FMerge(&color, pixel, static_cast<uint16_t>(value), nullptr);
    }
  }
}

// The mask's slope comes from the impasto kernels, sampled with clamping to the mask's edge, with
// 32768 counting as 1. The normal (-gx, -gy, 1) is flipped by the invert setting and normalised,
// and its x and y are mapped from -1..1 to 0..255 or 0..32768; a flat spot gives 128 or 16384. The
// weight is value times depth over 32768, and the kernel set's impasto merge is preferred.
void TPaintCoreHairyBrushRenderer::DrawImpastoNormal(int32_t MX, int32_t MY, uint8_t* Pixel,
                                                     const TPaintCoreBuffer& Mask, uint32_t V) {
  const auto at = [&](int32_t X, int32_t Y) {
    return double(Mask.Row<uint16_t>(std::clamp(Y, 0, Mask.Height - 1))[std::clamp(X, 0, Mask.Width - 1)]) / 32768;
  };
  double gx = 0, gy = 0;
  for (const TPaintCoreImpastoKernelItem& k : FImpasto->KernelX()) gx += at(MX + k.X, MY + k.Y) * k.W;
  for (const TPaintCoreImpastoKernelItem& k : FImpasto->KernelY()) gy += at(MX + k.X, MY + k.Y) * k.W;
  double nx = -gx * FImpastoInvertValue, ny = -gy * FImpastoInvertValue;
  const double len = std::sqrt(nx * nx + ny * ny + 1);
  nx /= len;
  ny /= len;
  const uint32_t o = V * FDepth;
  const TPaintCoreMergeKernels& k = FPaintData->Kernels();
  const TPaintCoreMergeKernels& base = BaseMergeKernels();
  if (FLayerData.Format == TTesselColorFormat::Impasto8) {
    const TColorImp8 sample{static_cast<uint8_t>(std::nearbyint((nx + 1) * 127.5)),
                            static_cast<uint8_t>(std::nearbyint((ny + 1) * 127.5)), 255};
    (k.MergeImpasto8 ? k.MergeImpasto8 : base.MergeImpasto8)(&sample, Pixel, Channel16To8Table[o >> 15], nullptr);
  } else {
    const TColorImp16 sample{static_cast<uint16_t>(std::nearbyint((nx + 1) * 16384)),
                             static_cast<uint16_t>(std::nearbyint((ny + 1) * 16384)), 32768};
    (k.MergeImpasto16 ? k.MergeImpasto16 : base.MergeImpasto16)(&sample, Pixel, static_cast<uint16_t>(o / 32768),
                                                                 nullptr);
  }
}

// ---- the brush type -----------------------------------------------------------------

TPaintCoreBrushTypeHairyBrush::TPaintCoreBrushTypeHairyBrush(TPaintCoreRegistry* Registry)
    : TPaintCoreBrushTypeStroke(Registry), FBristles(Registry) {}

TPaintCoreFeatures TPaintCoreBrushTypeHairyBrush::GetFeatures() const {
  using F = TPaintCoreFeature;
  return TPaintCoreFeatures{F::Size,          F::MinSize,          F::Opacity,         F::Resat,
                            F::Bleed,         F::Profile,          F::Shape,           F::Angle,
                            F::Feature,       F::Spacing,          F::Impasto,         F::ColorVariation,
                            F::AntiAlias,     F::Bristles,         F::Dryout,          F::PickupUnderlaying,
                            F::SizeExpression, F::OpacityExpression, F::ImpastoExpression, F::FeatureExpression,
                            F::BleedExpression, F::ResatExpression, F::CloneColor,      F::ImpastoDepth};
}

TPaintcoreImpastoMaskSetup TPaintCoreBrushTypeHairyBrush::GetImpastoMaskSetup() {
  // The bristles emboss the impasto themselves; the engine prepares no mask.
  return TPaintcoreImpastoMaskSetup{
      [](const TPaintCoreBuffer&, TPaintCoreBuffer&, TPaintCoreRendererContext&) { return false; }};
}

std::unique_ptr<TPaintCoreBrushData> TPaintCoreBrushTypeHairyBrush::BuildBrushData(
    const TPaintCorePaintSettings& Settings, bool) {
  const TPaintCoreBrushSettings& s = Settings.BrushSettings;
  return std::make_unique<TPaintCoreBrushData>(
      CreateBrushMask(s.Shape_Shape, s.Size_Size, 0, s.Shape_Ratio, s.Angle_Angle, s.General_Profile));
}

void TPaintCoreBrushTypeHairyBrush::BuildBristles(const TPaintCorePaintData& PaintData) {
  const TPaintCoreBrushSettings& s = PaintData.OriginalBrushSettings();
  // The bristle size setting is capped at a tenth of the brush size, rounded, but that cap is
  // never under 2: size 50 caps it at 5, size 10 at 2.
  const auto bristleSize = static_cast<uint16_t>(
      std::min<int32_t>(s.HairyBrush_BristleSize, std::max(2, static_cast<int32_t>(std::nearbyint(s.Size_Size * 0.1)))));
  // All inputs come from the settings the stroke started with; the feature setting is passed as
  // feature times 20 plus 100.
  FBristles.Build(s.Size_Size, s.General_Profile, s.Shape_Ratio, s.Angle_Angle,
                  static_cast<uint16_t>(s.General_Feature * 20 + 100), bristleSize, s.HairyBrush_Clumpiness,
                  s.HairyBrush_BristleProfile);
}

void TPaintCoreBrushTypeHairyBrush::PaintStart(TPaintCorePaintData* PaintData, const TPaintCorePaintInput& StartPoint) {
  TPaintCoreBrushTypeStroke::PaintStart(PaintData, StartPoint);
  // Bristles are rebuilt each stroke and both scales reset, so the first dab only places the
  // bristles.
  FFirstPoint = true;
  FCurrentScale = FPreviousScale = 1.0f;
  BuildBristles(*PaintData);
}

void TPaintCoreBrushTypeHairyBrush::PaintReady() {
  TPaintCoreBrushTypeStroke::PaintReady();
  FUndo = FRegistry->Get<TPaintCoreUndo>();
}

void TPaintCoreBrushTypeHairyBrush::PaintStop() {
  // The walks' storage grows with the widest step; between strokes it holds nothing.
  FWalks = TPaintCoreHairyBrushWalks();
  TPaintCoreBrushTypeStroke::PaintStop();
}

// The area pads both segment ends by half the bristle size plus half the stroke mask, in layer
// coordinates, and is clamped to the pixel bitmap's size. For example, bristle size 6 with a
// 40-pixel mask pads by 23. Positions are widened to 64 bits before the layer offset is removed.
TRect TPaintCoreBrushTypeHairyBrush::GetDabArea(int Axis) const {
  const int32_t b = FPaintData->OriginalBrushSettings().HairyBrush_BristleSize;
  const TPaintCoreBuffer& mask = FPaintData->BrushData()->Mask();
  const int32_t hx = b / 2 + mask.Width / 2, hy = b / 2 + mask.Height / 2;
  const TRect L = FPaintData->LayerLocation();
  const TPaintCorePaintPoint& p = FPreviousPoints[size_t(Axis - 1)];
  const int64_t px = int64_t(p.XPos) - L.Left, py = int64_t(p.YPos) - L.Top;
  const int64_t cx = int64_t(FCurrentPaintPoint.XPos) - L.Left, cy = int64_t(FCurrentPaintPoint.YPos) - L.Top;
  TTesselBitmap* pixel = FPaintData->Layer()->Pixel();
  const auto clampTo = [](int64_t V, int64_t Hi) { return static_cast<int32_t>(std::clamp<int64_t>(V, 0, Hi)); };
  return TRect{clampTo(std::min(px - hx, cx - hx), pixel->Width()), clampTo(std::min(py - hy, cy - hy), pixel->Height()),
               clampTo(std::max(px + hx + 1, cx + hx), pixel->Width()),
               clampTo(std::max(py + hy + 1, cy + hy), pixel->Height())};
}

void TPaintCoreBrushTypeHairyBrush::DrawSegment(const TRect& Area, int Axis) {
  if (Area.IsEmpty()) return;
  const TRect L = FPaintData->LayerLocation();
  const TPaintCorePaintPoint& p = FPreviousPoints[size_t(Axis - 1)];
  // Ends are made relative to the area's top-left, since the renderer works on a copy of just that
  // area.
  const TPaintCoreFloatPoint start{static_cast<float>(int64_t(p.XPos) - L.Left - Area.Left),
                                   static_cast<float>(int64_t(p.YPos) - L.Top - Area.Top)};
  const TPaintCoreFloatPoint stop{static_cast<float>(int64_t(FCurrentPaintPoint.XPos) - L.Left - Area.Left),
                                  static_cast<float>(int64_t(FCurrentPaintPoint.YPos) - L.Top - Area.Top)};
  const TPaintCoreImpastoDrawTo drawTo = FPaintData->BrushSettings().Impasto_DrawTo;
  const auto draw = [&](TPaintCoreHairyBrushBufferSource Source) {
    // The renderer writes its area back when it goes, also after a raise.
    TPaintCoreHairyBrushRenderer renderer(FPaintData, Area, Source);
    // Only the first mirror pass updates the wells; the mirrored passes stamp the colours it left.
    renderer.SetResaturationBleed(Axis == 1);
    renderer.SetWalkStore(&FWalks);
    renderer.DrawBristles(FBristles, *FColors, *FImpasto, start, stop, FPreviousScale, FCurrentScale);
  };
  // The colour pass runs unless drawing to depth. The impasto pass runs after it unless drawing to
  // colour, and only when the stroke has the impasto feature; both share the bristles and walk
  // store.
  if (drawTo != TPaintCoreImpastoDrawTo::Depth) draw(TPaintCoreHairyBrushBufferSource::Pixel);
  if (drawTo != TPaintCoreImpastoDrawTo::Color && FPaintData->Features().Contains(TPaintCoreFeature::Impasto))
    draw(TPaintCoreHairyBrushBufferSource::Impasto);
}

void TPaintCoreBrushTypeHairyBrush::RenderPoint() {
  // The stroke's spacing keeps the stroke's size: the base's size record is not called.
  const uint16_t stroke = FPaintData->OriginalBrushSettings().Size_Size;
  // The scale is this dab's size over the stroke's starting size, with the divisor at least 1. For
  // example, 30 over 40 gives 0.75, the segment's end scale now and its start scale next time.
  FCurrentScale = static_cast<float>(double(FPaintData->BrushSettings().Size_Size) / std::max<uint16_t>(1, stroke));
  if (FFirstPoint) FBristles.Initialize(*FPaintData, FCurrentPaintPoint);
  for (int axis = 1; axis <= FMirror->Axes(); ++axis) {
    const auto a = static_cast<TPaintCorePaintSettingsRepaintAxis>(axis);
    // The pass moves the current point for this axis and restores it at the end of the iteration,
    // so the previous point stored below is this axis's mirrored one.
    const TPaintCoreMirrorPass pass(FMirror, axis, FCurrentPaintPoint);
    if (!FFirstPoint) {
      const TRect area = GetDabArea(axis);
      // The undo area is recorded before the pixels under it are painted; the repaint then shifts
      // it back by the layer offset.
      if (FUndo) FUndo->Update(area);
      DrawSegment(area, axis);
      const TRect L = FPaintData->LayerLocation();
      if (!area.IsEmpty())
        FPaintData->RepaintDocument(a, TRect{area.Left + L.Left, area.Top + L.Top, area.Right + L.Left,
                                             area.Bottom + L.Top});
    }
    FPreviousPoints[size_t(axis - 1)] = FCurrentPaintPoint;
  }
  FFirstPoint = false;
  FPreviousScale = FCurrentScale;
}

}  // namespace velvorin
