/*
 * Flips every pixel layer, saved selection and guide of a document inside one document update,
 * after text layers are converted to pixel layers and the active selection mask is released.
 * Mirror walks the layers, the selection items and the guides in that order. MirroredPlace
 * computes each item's new rectangle from its integer top-left and its bitmap size, and
 * MirrorBitmap flips the pixels while feeding a shared progress counter sized from
 * ScaledBitmapCount times 100 plus the guide count.
 */
#include "document/operations/Mirror.h"

#include "document/operations/GeometryHelper.h"
#include "tessel/SelectionMask.h"

namespace velvorin {

TRect MirroredPlace(TPoint TopLeft, int32_t W, int32_t H, TSize Canvas, TBitmapMirrorKind Kind) {
  const int32_t l = TopLeft.X, t = TopLeft.Y;
  // Only the top edge changes for a vertical flip, and any other kind flips left to right: on a
  // 100 wide canvas, a 30 wide item at left 10 ends at left 60, right 90.
  if (Kind == TBitmapMirrorKind::Vertical) return TRect{l, Canvas.Height - t - H, l + W, Canvas.Height - t};
  return TRect{Canvas.Width - l - W, t, Canvas.Width - l, t + H};
}

void TDocumentDataMirror::MirrorBitmap(TTesselBitmap& Bitmap, TBitmapMirrorKind Kind) {
  if (Bitmap.Empty()) return;
  // Each non-empty bitmap advances the shared progress by exactly 100 units. The callback adds its
  // percent to the starting position, and the final SetPosition completes the span even if fewer
  // callbacks arrived.
  FProgressStep = FProgress.Current();
  const int32_t start = FProgressStep;
  TBitmapMirror::Mirror(Bitmap, Kind, [this, start](uint8_t Percent) { FProgress.SetPosition(start + Percent); });
  FProgress.SetPosition(start + 100);
}

bool TDocumentDataMirror::Mirror(TBitmapMirrorKind Kind) {
  return InsideDocumentUpdate(*FDocument, [&] {
    const TSize canvas{FDocument->Width(), FDocument->Height()};
    TLayerAccess& layers = *FDocument->Layer();
    TSelections& selections = *FDocument->Selections();
    TGridAccess& grid = *FDocument->Grid();
    FProgress.Init(ScaledBitmapCount(*FDocument) * 100 + grid.GuidesCount());
    FDocument->Selection()->ReleaseMask();
    for (int32_t i = 0; i < layers.Count(); ++i) {
      TPixelLayer* layer = layers.GetLayer(i);
      if (auto* text = dynamic_cast<TTextLayer*>(layer); text && text->Style() == TLayerStyle::Text)
        text->ConvertTo(TLayerStyle::Pixel);
      if (layer->Style() != TLayerStyle::Pixel) continue;
      TTesselBitmap& pixel = *layer->Pixel();
      // Background layers keep their location; the others are repositioned from their location
      // rounded to whole pixels.
      if (!layer->IsBackground()) {
        const TRect l = RoundedRect(layer->Location());
        const TRect r = MirroredPlace(TPoint{l.Left, l.Top}, pixel.Width(), pixel.Height(), canvas, Kind);
        layer->SetLocation(TFloatRect{float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)});
      }
      MirrorBitmap(pixel, Kind);
      MirrorBitmap(*layer->Impasto(), Kind);
    }
    for (int32_t i = 0; i < selections.Count(); ++i) {
      TSelectionItem& item = *selections.Get(i);
      TTesselBitmap& mask = *item.Mask();
      const TRect& l = item.Location();
      item.SetLocation(MirroredPlace(TPoint{l.Left, l.Top}, mask.Width(), mask.Height(), canvas, Kind));
      MirrorBitmap(mask, Kind);
    }
    for (int32_t i = 0; i < grid.GuidesCount(); ++i) {
      TTesselGuideItem guide = grid.GetGuide(i);
      // Only guides that cross the flip axis move: a left-right flip of an 800 wide canvas takes a
      // vertical guide at 200 to 600. All other guides are written back unchanged.
      if (Kind == TBitmapMirrorKind::Horizontal && guide.Orientation == TTesselGuideOrientation::Vertical)
        guide.Position = canvas.Width - guide.Position;
      else if (Kind == TBitmapMirrorKind::Vertical && guide.Orientation == TTesselGuideOrientation::Horizontal)
        guide.Position = canvas.Height - guide.Position;
      grid.SetGuide(i, guide);
      FProgress.Step();
    }
    return true;
  });
}

}  // namespace velvorin
