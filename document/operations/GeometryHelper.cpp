#include "document/operations/GeometryHelper.h"

#include "document/bitmap/Copy.h"

namespace velvorin {

void AdjustDocumentSize(TDocumentData& Document, int32_t Width, int32_t Height) {
  TTesselDocument& data = *Document.Data();
  InsideUpdate(data, [&] { data.Adjust(Width, Height, data.DPI(), data.ColorMode()); });
}

void AdjustDocumentMode(TDocumentData& Document, TTesselColorMode Mode) {
  TTesselDocument& data = *Document.Data();
  InsideUpdate(data, [&] { data.Adjust(data.Width(), data.Height(), data.DPI(), Mode); });
}

std::unique_ptr<TTesselBitmap> TemporaryCopy(TTesselBitmap& Bitmap) {
  auto copy = std::make_unique<TTesselBitmap>();
  copy->Assign(&Bitmap);
  copy->SetFillColor(Bitmap.FillColor());
  return copy;
}

void CutBitmap(TTesselBitmap& Bitmap, const TRect& R) {
  if (Bitmap.Empty()) return;
  const std::unique_ptr<TTesselBitmap> source = TemporaryCopy(Bitmap);
  InsideUpdate(Bitmap, [&] {
    Bitmap.SetSize(R.IsEmpty() ? 0 : R.Width(), R.IsEmpty() ? 0 : R.Height(), Bitmap.ColorFormat());
    if (!R.IsEmpty()) TBitmapCopy::Copy(source.get(), R, &Bitmap, Bitmap.BoundsRect(), TTesselBlendMode::Raw);
  });
}

int32_t ScaledBitmapCount(TDocumentData& Document) {
  return Document.Selections()->Count() + Document.Layer()->Count(TLayerCountType::PixelLayer) +
         Document.Layer()->Count(TLayerCountType::ImpastoLayer);
}

TFloatRect OffsetFloatRect(const TFloatRect& Rect, double DX, double DY) {
  return TFloatRect{float(Rect.Left + DX), float(Rect.Top + DY), float(Rect.Right + DX), float(Rect.Bottom + DY)};
}

}  // namespace velvorin
