/*
 * Moves a layer to its mirrored place in the canvas and then mirrors the content of its pixel and
 * impasto bitmaps, all in one document update, with progress running over 100 steps per bitmap.
 */
#include "document/operations/LayerMirror.h"

#include "document/operations/GeometryHelper.h"
#include "document/operations/Mirror.h"
#include "tessel/SelectionMask.h"

namespace velvorin {

TLayerMirror::TLayerMirror(TDocumentData* Document, int32_t LayerIndex)
    : FDocument(Document), FLayer(Document->Layer()->GetLayer(LayerIndex)) {}

bool TLayerMirror::Mirror(TBitmapMirrorKind Kind) {
  if (!FLayer || FLayer->Style() == TLayerStyle::Group) return false;
  return InsideDocumentUpdate(*FDocument, [&] {
    // The total is 200 with relief: the pixel mirror reports 0 to 100 and the impasto mirror 100
    // to 200.
    FProgress.Init(FLayer->HasImpasto() ? 200 : 100);
    FDocument->Selection()->ReleaseMask();
    // The conversion happens before the pixel bitmap is taken, so the flip works on the converted
    // pixels.
    if (auto* text = dynamic_cast<TTextLayer*>(FLayer); text && text->Style() == TLayerStyle::Text)
      text->ConvertTo(TLayerStyle::Pixel);
    TTesselBitmap& pixel = *FLayer->Pixel();
    const TRect l = RoundedRect(FLayer->Location());
    const TRect r = MirroredPlace(TPoint{l.Left, l.Top}, pixel.Width(), pixel.Height(),
                                  TSize{FDocument->Width(), FDocument->Height()}, Kind);
    FLayer->SetLocation(TFloatRect{float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)});
    for (TTesselBitmap* bitmap : {FLayer->Pixel(), FLayer->Impasto()}) {
      // Bitmaps without content are skipped and add no progress.
      if (bitmap->Empty()) continue;
      FProgressStart = FProgress.Current();
      const int32_t start = FProgressStart;
      TBitmapMirror::Mirror(*bitmap, Kind, [this, start](uint8_t Percent) { FProgress.SetPosition(start + Percent); });
    }
    return true;
  });
}

}  // namespace velvorin
