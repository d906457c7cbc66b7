/*
 * Resizes every part of a document by one horizontal and one vertical factor inside a single
 * document update. Scale derives the factors from the new and old sizes, sizes the progress, drops
 * the active selection and resizes the canvas, then walks layers, saved selections and guides in
 * that order. ScaleBitmap resamples one bitmap from a temporary copy of itself and advances the
 * shared progress by 100 units from wherever it stood.
 */
#include "document/operations/Scaler.h"

#include <algorithm>
#include <cmath>

#include "document/bitmap/Scale.h"
#include "document/operations/GeometryHelper.h"

namespace velvorin {

namespace {

int32_t RoundProduct(double Value, float Factor) { return int32_t(std::nearbyint(Value * double(Factor))); }

TFloatRect ScaledRect(const TFloatRect& R, float Sx, float Sy) {
  return TFloatRect{float(double(R.Left) * Sx), float(double(R.Top) * Sy), float(double(R.Right) * Sx),
                    float(double(R.Bottom) * Sy)};
}

}  // namespace

void TDocumentDataScaler::ScaleBitmap(TTesselBitmap& Bitmap, float Sx, float Sy, TBitmapScaleQuality Quality) {
  if (Bitmap.Empty()) return;
  // The copy is taken before SetSize reallocates Bitmap, because the resampler reads the old
  // pixels while writing the new ones.
  const std::unique_ptr<TTesselBitmap> source = TemporaryCopy(Bitmap);
  // Each side is clamped to at least 1, so a 3-pixel-wide bitmap scaled by 0.1 (0.3 rounds to 0)
  // still keeps one column.
  const int32_t width = std::max(1, RoundProduct(Bitmap.Width(), Sx));
  const int32_t height = std::max(1, RoundProduct(Bitmap.Height(), Sy));
  Bitmap.SetSize(width, height, Bitmap.ColorFormat());
  FProgressStep = FProgress.Current();
  // Every resampled bitmap owns 100 progress units from its start; the final SetPosition reaches
  // the end even if the callback never reports 100.
  const int32_t start = FProgressStep;
  TBitmapScale::Scale(*source, Bitmap, Quality, [this, start](uint8_t Percent) { FProgress.SetPosition(start + Percent); });
  FProgress.SetPosition(start + 100);
}

bool TDocumentDataScaler::Scale(int32_t NewWidth, int32_t NewHeight, TBitmapScaleQuality Quality) {
  return InsideDocumentUpdate(*FDocument, [&] {
    // The present size returns false before any progress, selection or canvas change is made.
    if (NewWidth == FDocument->Width() && NewHeight == FDocument->Height()) return false;
    if (NewWidth < 1 || NewHeight < 1 || FDocument->Width() < 1 || FDocument->Height() < 1) return false;
    // Example: 800 to 1200 pixels wide gives sx = 1.5, applied to positions and sizes alike.
    const float sx = float(double(NewWidth) / FDocument->Width());
    const float sy = float(double(NewHeight) / FDocument->Height());
    TLayerAccess& layers = *FDocument->Layer();
    TSelections& selections = *FDocument->Selections();
    TGridAccess& grid = *FDocument->Grid();
    // The total is 100 units per bitmap that will be resampled plus one per guide, matching the
    // steps taken below.
    FProgress.Init(ScaledBitmapCount(*FDocument) * 100 + grid.GuidesCount());
    FDocument->Selection()->ReleaseMask();
    AdjustDocumentSize(*FDocument, NewWidth, NewHeight);
    for (int32_t i = 0; i < layers.Count(); ++i) {
      TPixelLayer* layer = layers.GetLayer(i);
      // Pixel layers move and resample both pixels and impasto; text layers only scale their
      // location and font size (by sx alone) and re-render; other styles stay as they are.
      if (layer->Style() == TLayerStyle::Pixel) {
        layer->SetLocation(ScaledRect(layer->Location(), sx, sy));
        ScaleBitmap(*layer->Pixel(), sx, sy, Quality);
        ScaleBitmap(*layer->Impasto(), sx, sy, Quality);
      } else if (auto* text = dynamic_cast<TTextLayer*>(layer); text && layer->Style() == TLayerStyle::Text) {
        text->SetLocation(ScaledRect(text->Location(), sx, sy));
        text->SetFontSize(RoundProduct(text->FontSize(), sx));
        text->UpdateText();
      }
    }
    for (int32_t i = 0; i < selections.Count(); ++i) {
      TSelectionItem& item = *selections.Get(i);
      const TRect& l = item.Location();
      const TFloatRect scaled = ScaledRect(TFloatRect{float(l.Left), float(l.Top), float(l.Right), float(l.Bottom)}, sx, sy);
      // Rectangle corners are rounded one by one while the mask size is rounded from its width and
      // height, so the two may differ by one pixel.
      item.SetLocation(TRect{int32_t(std::nearbyint(scaled.Left)), int32_t(std::nearbyint(scaled.Top)),
                             int32_t(std::nearbyint(scaled.Right)), int32_t(std::nearbyint(scaled.Bottom))});
      ScaleBitmap(*item.Mask(), sx, sy, Quality);
    }
    for (int32_t i = 0; i < grid.GuidesCount(); ++i) {
      TTesselGuideItem guide = grid.GetGuide(i);
      // Vertical guides scale by sx, horizontal ones by sy; each guide adds one progress unit.
      guide.Position = RoundProduct(guide.Position, guide.Orientation == TTesselGuideOrientation::Vertical ? sx : sy);
      grid.SetGuide(i, guide);
      FProgress.Step();
    }
    return true;
  });
}

}  // namespace velvorin
