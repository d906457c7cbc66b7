/*
 * Grows a pixel layer's bitmap by margins so that it reaches an area or the document's edges. The
 * public calls round the layer's float location to whole pixels and work out left, top, right and
 * bottom margins. ExtendByMargins then widens the bitmap and the impasto and sets the new
 * location. Each change runs inside an update bracket on the engine document and, within it, one
 * on the layer.
 */
#include "document/Extender.h"

#include <algorithm>
#include <cmath>

#include "document/DocumentData.h"
#include "document/bitmap/Extender.h"

namespace velvorin {

namespace {

template <class TProc>
bool InsideUpdateResult(TTesselPersistent& Object, TProc&& Proc) {
  TUpdateScope update(Object);
  return Proc();
}

// nearbyint follows the current rounding mode, which halves to even by default: 2.5 gives 2 and
// 3.5 gives 4.
int32_t RoundEdge(float V) { return int32_t(std::nearbyint(double(V))); }

TRect Rounded(const TFloatRect& R) {
  return TRect{RoundEdge(R.Left), RoundEdge(R.Top), RoundEdge(R.Right), RoundEdge(R.Bottom)};
}

}  // namespace

TLayerExtender::TLayerExtender(TDocumentData* Document, int32_t LayerIndex) : FDocument(Document) {
  if (Document) FLayer = Document->Layer()->GetLayer(LayerIndex);
}

bool TLayerExtender::IsExtensionNeeded(const TDocumentData* Document, const TPoint& Pos, const TSize& Size) {
  // 64-bit sums keep Pos plus Size from overflowing. For a 100x80 document, a layer at (-10, 0) of
  // 120x80 covers it: -10+120 >= 100 and 0+80 >= 80.
  return !(Pos.X <= 0 && Pos.Y <= 0 && int64_t(Pos.X) + Size.Width >= Document->Width() &&
           int64_t(Pos.Y) + Size.Height >= Document->Height());
}

TRect TLayerExtender::GetExpansion(const TDocumentData* Document, const TRect& Location) {
  // For a 100x80 document and a layer at (10, 5, 60, 45), the margins are (10, 5, 40, 35). A side
  // already past the edge gets 0.
  const int64_t right = int64_t(Document->Width()) - Location.Left - Location.Width();
  const int64_t bottom = int64_t(Document->Height()) - Location.Top - Location.Height();
  return TRect{std::max(Location.Left, 0), std::max(Location.Top, 0), int32_t(std::max<int64_t>(right, 0)),
               int32_t(std::max<int64_t>(bottom, 0))};
}

TRect TLayerExtender::GetLocation(const TPoint& Offset, const TPoint& Pos, const TSize& Size) {
  const int32_t left = Pos.X - Offset.X, top = Pos.Y - Offset.Y;
  return TRect{left, top, left + Size.Width, top + Size.Height};
}

bool TLayerExtender::ExtendToDocument() {
  if (!FDocument || !FLayer) return false;
  return InsideUpdateResult(*FDocument->Data(), [&] {
    const TRect loc = Rounded(FLayer->Location());
    const TSize size{FLayer->Pixel()->Width(), FLayer->Pixel()->Height()};
    if (!IsExtensionNeeded(FDocument, TPoint{loc.Left, loc.Top}, size)) return false;
    return ExtendByMargins(loc, GetExpansion(FDocument, loc));
  });
}

bool TLayerExtender::Extend(const TRect& AddArea) {
  if (!FDocument || !FLayer) return false;
  return InsideUpdateResult(*FDocument->Data(), [&] {
    if (AddArea.IsEmpty()) return false;
    const TRect loc = Rounded(FLayer->Location());
    const TRect united{std::min(loc.Left, AddArea.Left), std::min(loc.Top, AddArea.Top),
                       std::max(loc.Right, AddArea.Right), std::max(loc.Bottom, AddArea.Bottom)};
    if (united == loc) return false;
    // A layer at (10, 10, 50, 50) and an AddArea of (0, 20, 60, 30) unite to (0, 10, 60, 50),
    // giving margins (10, 0, 10, 0).
    return ExtendByMargins(loc, TRect{loc.Left - united.Left, loc.Top - united.Top, united.Right - loc.Right,
                                      united.Bottom - loc.Bottom});
  });
}

bool TLayerExtender::ExtendByMargins(const TRect& Loc, const TRect& Margins) {
  return InsideUpdateResult(*FLayer, [&] {
    // Background layers (pixel style without alpha), as well as text and group layers, are left
    // unchanged and report false.
    if (FLayer->Style() != TLayerStyle::Pixel || FLayer->IsBackground()) return false;
    TTesselBitmap* pixel = FLayer->Pixel();
    if (!pixel->Empty()) {
      const TPoint moved = TTesselBitmapExtender::Extend(*pixel, Margins);
      // The new location is the old top-left minus the offset the extender returns, sized to the
      // grown bitmap.
      const TRect l = GetLocation(moved, TPoint{Loc.Left, Loc.Top}, TSize{pixel->Width(), pixel->Height()});
      FLayer->SetLocation(TFloatRect{float(l.Left), float(l.Top), float(l.Right), float(l.Bottom)});
    } else if (!pixel->TileManager()) {
      // Nothing to move: the bitmap becomes the grown rectangle itself, wherever the
      // empty layer sat (at the origin this is the margins' own rectangle).
      const TRect grown{Loc.Left - Margins.Left, Loc.Top - Margins.Top, Loc.Right + Margins.Right,
                        Loc.Bottom + Margins.Bottom};
      if (grown.IsEmpty()) return false;
      pixel->SetSize(grown.Width(), grown.Height(), FDocument->ToColorFormat(TTesselColorFormat::RGBA8));
      FLayer->SetLocation(TFloatRect{float(grown.Left), float(grown.Top), float(grown.Right), float(grown.Bottom)});
    }
    // An empty bitmap that has a tile manager skips both branches; its impasto still grows, and
    // the result is true.
    if (!FLayer->Impasto()->Empty()) TTesselBitmapExtender::Extend(*FLayer->Impasto(), Margins);
    return true;
  });
}

}  // namespace velvorin
