/*
 * Rotates a whole document by a quarter or half turn inside one document update. Rotate captures
 * the old size in FOriginalSize before swapping width and height for quarter turns, because
 * TurnedPlace and the guide formulas work in old coordinates. It then places and rotates each
 * pixel layer (text layers are converted first), each saved selection and each guide. RotateBitmap
 * turns each bitmap from a copy and feeds a shared progress counter.
 */
#include "document/operations/Rotator.h"

#include "document/operations/GeometryHelper.h"
#include "tessel/SelectionMask.h"

namespace velvorin {

TRect TDocumentDataRotator::TurnedPlace(const TRect& P, int32_t W, int32_t H, TBitmapRotateAngle Angle) const {
  const int32_t dw = FOriginalSize.Width, dh = FOriginalSize.Height;
  switch (Angle) {
    // On a 200x100 document, a 30x40 item at (10, 20, 40, 60) goes to (40, 10, 80, 40) for CW90,
    // to (160, 40, 190, 80) for CW180 and to (20, 160, 60, 190) for CW270. Quarter turns swap its
    // width and height.
    case TBitmapRotateAngle::CW90: return TRect{dh - P.Top - H, P.Left, dh - P.Top, P.Right};
    case TBitmapRotateAngle::CW180: {
      const int32_t left = dw - P.Left - W, top = dh - P.Top - H;
      return TRect{left, top, left + W, top + H};
    }
    case TBitmapRotateAngle::CW270: return TRect{P.Top, dw - P.Left - W, P.Bottom, dw - P.Left};
  }
  // Unlisted angles leave the place unchanged.
  return P;
}

void TDocumentDataRotator::RotateBitmap(TTesselBitmap& Bitmap, TBitmapRotateAngle Angle) {
  if (Bitmap.Empty()) return;
  // Rotation reads from a copy and writes back into Bitmap.
  const std::unique_ptr<TTesselBitmap> source = TemporaryCopy(Bitmap);
  // Each non-empty bitmap takes 100 progress units from its starting position, completed after the
  // rotation.
  FProgressStep = FProgress.Current();
  const int32_t start = FProgressStep;
  TBitmapRotate::Rotate(*source, Bitmap, TFloatPoint{}, Angle,
                        [this, start](uint8_t Percent) { FProgress.SetPosition(start + Percent); });
  FProgress.SetPosition(start + 100);
}

bool TDocumentDataRotator::Rotate(TBitmapRotateAngle Angle) {
  return InsideDocumentUpdate(*FDocument, [&] {
    FOriginalSize = TSize{FDocument->Width(), FDocument->Height()};
    TLayerAccess& layers = *FDocument->Layer();
    TSelections& selections = *FDocument->Selections();
    TGridAccess& grid = *FDocument->Grid();
    FProgress.Init(ScaledBitmapCount(*FDocument) * 100 + grid.GuidesCount());
    FDocument->Selection()->ReleaseMask();
    if (Angle != TBitmapRotateAngle::CW180) AdjustDocumentSize(*FDocument, FOriginalSize.Height, FOriginalSize.Width);
    for (int32_t i = 0; i < layers.Count(); ++i) {
      TPixelLayer* layer = layers.GetLayer(i);
      if (auto* text = dynamic_cast<TTextLayer*>(layer); text && text->Style() == TLayerStyle::Text)
        text->ConvertTo(TLayerStyle::Pixel);
      // Background pixel layers are turned like any other pixel layer; layers of other styles are
      // skipped.
      if (layer->Style() == TLayerStyle::Pixel) {
        TTesselBitmap& pixel = *layer->Pixel();
        const TRect r = TurnedPlace(RoundedRect(layer->Location()), pixel.Width(), pixel.Height(), Angle);
        layer->SetLocation(TFloatRect{float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)});
        RotateBitmap(pixel, Angle);
        RotateBitmap(*layer->Impasto(), Angle);
      }
    }
    for (int32_t i = 0; i < selections.Count(); ++i) {
      TSelectionItem& item = *selections.Get(i);
      TTesselBitmap& mask = *item.Mask();
      item.SetLocation(TurnedPlace(item.Location(), mask.Width(), mask.Height(), Angle));
      RotateBitmap(mask, Angle);
    }
    const int32_t dw = FOriginalSize.Width, dh = FOriginalSize.Height;
    for (int32_t i = 0; i < grid.GuidesCount(); ++i) {
      TTesselGuideItem guide = grid.GetGuide(i);
      const bool vertical = guide.Orientation == TTesselGuideOrientation::Vertical;
      const int32_t p = guide.Position;
      switch (Angle) {
        // CW90 maps (x, y) to (dh - y, x). A vertical guide at x becomes horizontal at the same
        // value, and a horizontal guide at 30 on a 100 high document becomes vertical at 70.
        case TBitmapRotateAngle::CW90:
          guide = vertical ? TTesselGuideItem{TTesselGuideOrientation::Horizontal, p}
                           : TTesselGuideItem{TTesselGuideOrientation::Vertical, dh - p};
          break;
        case TBitmapRotateAngle::CW180: guide.Position = vertical ? dw - p : dh - p; break;
        // CW270 maps (x, y) to (y, dw - x).
        case TBitmapRotateAngle::CW270:
          guide = vertical ? TTesselGuideItem{TTesselGuideOrientation::Horizontal, dw - p}
                           : TTesselGuideItem{TTesselGuideOrientation::Vertical, p};
          break;
      }
      grid.SetGuide(i, guide);
      FProgress.Step();
    }
    return true;
  });
}

}  // namespace velvorin
