/*
 * Draws a layer that holds a colour bitmap and a relief bitmap into the document's maps. Draw
 * takes one of two paths. The plain path places the layer at its rounded location and copies it
 * unscaled. The transformed path maps it through the layer's transformation. Both paths pick
 * compositors from each bitmap's blend mode, which PrepareForDrawing updates. DrawOntoCleared is a
 * narrower path for a buffer that the layer covers completely. Assign copies both bitmaps before
 * the base class takes the rest of the source.
 */
#include "tessel/BitmapLayer.h"

#include <climits>
#include <cstdint>

#include "tessel/Composite.h"
#include "tessel/Document.h"
#include "tessel/Impasto.h"
#include "tessel/ItemList.h"
#include "tessel/SelectionMask.h"
#include "tessel/Transfer.h"

namespace velvorin {

namespace {

// Unscaled draw of Src's rectangle srcRect with its top-left at dstPoint of Dst.
void TransferUnscaled(TTesselCustomMap& Dst, TTesselBitmap& Src, TPoint DstPoint, const TRect& SrcRect) {
  // A buffer gets a block transfer clipped to its whole bounds. A bitmap gets a stretch transfer
  // with equal-size rectangles, so no scaling happens. Other map kinds receive nothing.
  const TLineCombineEvent combine = CompositeLineProcs(Src.ColorFormat(), Dst.ColorFormat(), Src.BlendMode());
  if (auto* buffer = dynamic_cast<TTesselBuffer*>(&Dst)) {
    TTesselBlockTransferParams p{DstPoint, Dst.BoundsRect(), SrcRect, combine};
    TransferBlock(*buffer, Src, p);
  } else if (auto* bitmap = dynamic_cast<TTesselBitmap*>(&Dst)) {
    TTesselStretchTransferParams p;
    // The source rectangle is cut to the source bitmap, and the destination moves by the same
    // amount. For example, SrcRect (10, 10, 50, 50) on a 30x30 source with DstPoint (0, 0) becomes
    // (10, 10, 30, 30) drawn at (0, 0, 20, 20).
    p.SrcRect = IntersectRect(SrcRect, Src.BoundsRect());
    p.DstRect = OffsetRect(p.SrcRect, DstPoint.X - SrcRect.Left, DstPoint.Y - SrcRect.Top);
    p.DstClip = Dst.BoundsRect();
    p.CombineCallBack = combine;
    StretchTransfer(*bitmap, Src, p);
  }
}

}  // namespace

// The base class is told to defer its reset. The reset runs at the end of this constructor, after
// both bitmaps exist, and is called by qualified name so this class's version runs.
TTesselBitmapLayer::TTesselBitmapLayer(TTesselLayerCollection* LayerCollection)
    : TTesselTransformationLayer(LayerCollection, TDeferredReset{}),
      FPixel(std::make_unique<TTesselBitmap>()),
      FImpasto(std::make_unique<TTesselBitmap>()) {
  FPixel->SetFillColor(TColorRGBA16{0, 0, 0, 0});
  // The relief gets its own fill colour, so relief tiles that were never written read as that
  // value rather than as zero.
  FImpasto->SetFillColor(TColorRGBA16{0, 16448, 16448, 32768});
  TTesselBitmapLayer::ResetTransformation();
}

TTesselBitmapLayer::~TTesselBitmapLayer() {
  FImpasto.reset();
  FPixel.reset();
}

TTesselColorFormat TTesselBitmapLayer::GetImpastoFormat() const {
  // The relief depth follows the layer's own colour mode: RGB8 layers get Impasto8, all others
  // Impasto16.
  return FPixel->ColorMode() == TTesselColorMode::RGB8 ? TTesselColorFormat::Impasto8 : TTesselColorFormat::Impasto16;
}

void TTesselBitmapLayer::SetSize(int32_t NewWidth, int32_t NewHeight, TTesselColorFormat NewFormat,
                                 TTesselBitmapLayerOptions Options) {
  // Format None changes nothing, not even the location.
  if (NewFormat == TTesselColorFormat::None) return;
  FPixel->SetSize(NewWidth, NewHeight, NewFormat);
  if (Options & BitmapLayerOptionBit(TTesselBitmapLayerOption::Impasto))
    FImpasto->SetSize(FPixel->Width(), FPixel->Height(), GetImpastoFormat());
  SetLocation(TFloatRect{0, 0, float(FPixel->Width()), float(FPixel->Height())});
}

void TTesselBitmapLayer::AddImpasto() {
  if (!FImpasto->Empty()) return;
  TTesselDocument* document = LayerCollection() ? LayerCollection()->Document() : nullptr;
  // The document's relief setup is initialised only while the document reports no relief yet.
  if (document && !document->HasImpasto() && document->Impasto()) document->Impasto()->Initialize();
  FImpasto->SetSize(FPixel->Width(), FPixel->Height(), GetImpastoFormat());
}

void TTesselBitmapLayer::PrepareForDrawing(TTesselColorFormat ColorFormat) {
  FPixel->UpdateBlendMode(ColorFormat);
  // Here the relief depth follows the target format, not the layer's own mode: an RGB16 target
  // gets Impasto16, and every other target Impasto8.
  const TTesselColorFormat impasto = ColorFormatMode(ColorFormat) == TTesselColorMode::RGB16 ? TTesselColorFormat::Impasto16
                                                                                           : TTesselColorFormat::Impasto8;
  FImpasto->UpdateBlendMode(impasto);
}

void TTesselBitmapLayer::Draw(TTesselCustomMap* Dst, TTesselCustomMap* DstImpasto, const TRect& Clip) {
  if (FApplyTransformation)
    DrawTransformed(Dst, DstImpasto, Clip);
  else
    DrawPlain(Dst, DstImpasto, Clip);
}

// Visible is in map coordinates, and SrcRect is measured from the layer's rounded corner. For
// example, Location (10, 20, 110, 120) and Clip (0, 0, 50, 50) give Visible (10, 20, 50, 50) and
// SrcRect (0, 0, 40, 30).
bool TTesselBitmapLayer::PlainSource(const TRect& Clip, TRect& Visible, TRect& SrcRect) const {
  const TRect r = RoundedRect(Location());
  Visible = IntersectRect(r, Clip);
  if (Visible.IsEmpty()) return false;
  // Distances from the layer's corner in 64 bits: the corner may lie at the int32
  // limits, where negating it overflows.
  const int64_t srcLeft = int64_t(Visible.Left) - r.Left, srcTop = int64_t(Visible.Top) - r.Top;
  const int64_t srcRight = int64_t(Visible.Right) - r.Left, srcBottom = int64_t(Visible.Bottom) - r.Top;
  if (srcRight > INT32_MAX || srcBottom > INT32_MAX) return false;  // beyond any bitmap
  SrcRect = TRect{int32_t(srcLeft), int32_t(srcTop), int32_t(srcRight), int32_t(srcBottom)};
  return true;
}

void TTesselBitmapLayer::DrawPlain(TTesselCustomMap* Dst, TTesselCustomMap* DstImpasto, const TRect& Clip) {
  // A layer with RealAlpha 0 draws nothing, and this includes its relief.
  if (FPixel->RealAlpha() == 0) return;
  TRect v, srcRect;
  if (!PlainSource(Clip, v, srcRect)) return;
  // The maps start at Clip's corner, so the example above lands at (10, 20).
  const TPoint dstPoint{v.Left - Clip.Left, v.Top - Clip.Top};
  if (Dst && !FPixel->Empty()) TransferUnscaled(*Dst, *FPixel, dstPoint, srcRect);
  if (DstImpasto && !FImpasto->Empty()) TransferUnscaled(*DstImpasto, *FImpasto, dstPoint, srcRect);
}

bool TTesselBitmapLayer::DrawOntoCleared(TTesselCustomMap* Dst, const TRect& Clip) {
  auto* buffer = dynamic_cast<TTesselBuffer*>(Dst);
  // Every refusal returns false before anything is written.
  if (!buffer || FApplyTransformation || FPixel->Empty() || FPixel->RealAlpha() == 0) return false;
  if (buffer->Width() != Clip.Width() || buffer->Height() != Clip.Height()) return false;
  const TLineCombineEvent put =
      CompositeLineOntoClearProc(FPixel->ColorFormat(), Dst->ColorFormat(), FPixel->BlendMode());
  TRect v, srcRect;
  // The layer must cover all of Clip, which is why v has to equal it.
  if (!put || !PlainSource(Clip, v, srcRect) || v != Clip) return false;
  // Every pixel of Clip must come from the bitmap: the transfer leaves out what lies
  // beyond it.
  if (IntersectRect(srcRect, FPixel->BoundsRect()) != srcRect) return false;
  // Since v equals Clip, the copy starts at the buffer's origin.
  TTesselBlockTransferParams p{TPoint{0, 0}, Dst->BoundsRect(), srcRect, put};
  TransferBlock(*buffer, *FPixel, p);
  return true;
}

void TTesselBitmapLayer::DrawTransformed(TTesselCustomMap* Dst, TTesselCustomMap* DstImpasto, const TRect& Clip) {
  // Only the part of the transformed bounds inside Clip is drawn. The window is shifted by that
  // part's offset within Clip.
  const TRect t = FTransformation->GetTransformedBounds();
  const TRect v = IntersectRect(t, Clip);
  if (v.IsEmpty()) return;
  auto draw = [&](TTesselCustomMap* Dst, TTesselBitmap& Src) {
    if (!Dst || Src.Empty()) return;
    TTesselTransformParams p;
    p.Transformation = FTransformation.get();
    p.DstRect = t;
    p.DstClip = v;
    p.Area = v;
    p.SrcBounds = Src.BoundsRect();
    p.DstWindow = OffsetRect(Dst->BoundsRect(), v.Left - Clip.Left, v.Top - Clip.Top);
    // The transformed path composites pixel by pixel rather than line by line.
    p.CombineCallBack = CompositePixelProcs(Src.ColorFormat(), Dst->ColorFormat(), Src.BlendMode());
    TransformTransfer(*Dst, Src, p);
  };
  draw(Dst, *FPixel);
  draw(DstImpasto, *FImpasto);
}

// The source rectangle runs to Width - 1 and Height - 1, the last pixel coordinates, and it is set
// only when the transformation applies.
void TTesselBitmapLayer::BuildTransformation() {
  TTesselTransformationLayer::BuildTransformation();
  if (FApplyTransformation)
    FTransformation->SetSrcRect(TFloatRect{0, 0, float(FPixel->Width() - 1), float(FPixel->Height() - 1)});
}

void TTesselBitmapLayer::ResetTransformation() {
  FTransformation->Clear();
  FSkew = TFloatPoint{0, 0};
  FScaling = TFloatPoint{1, 1};
  FAngle = 0;
  // The transformation restarts at the layer's current top-left, with no skew or rotation and unit
  // scaling.
  FPosition = Location().TopLeft();
  PrepareTransformation();
  Changed();
  DoChange();
}

void TTesselBitmapLayer::Assign(const TTesselPersistent* Source) {
  // A source that is not a bitmap layer goes straight to the base class's Assign.
  if (const auto* source = dynamic_cast<const TTesselBitmapLayer*>(Source)) {
    InsideUpdate(*this, [&] {
      // Tiles are shared copy-on-write; an empty source bitmap leaves ours as it is.
      // The copy takes the source's fill colours too, so the tiles never painted stay
      // unpainted on both sides instead of being filled to be shared.
      const auto copy = [](TTesselBitmap& To, TTesselBitmap& From) {
        if (From.Empty()) return;
        To.SetFillColor(From.FillColor());
        InsideUpdate(To, [&] { To.Assign(&From); });
      };
      copy(*FPixel, *source->FPixel);
      copy(*FImpasto, *source->FImpasto);
    });
  }
  // The base class's Assign runs after the bitmaps are copied, for any source.
  TTesselTransformationLayer::Assign(Source);
}

}  // namespace velvorin
