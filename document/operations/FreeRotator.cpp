/*
 * Turns a document by whole degrees. FreeRotate first sets FCanvas to a turn about the canvas
 * centre and takes its bounds as the new size. For each non-empty layer bitmap and saved selection
 * mask, PrepareItemTransformation loads FTransformation with a turn of that item about its own
 * origin. TransformBitmap then resamples the item through FTransformation, and PlaceOnCanvas
 * positions the result with FCanvas and the item's bounds. Because FTransformation is shared, each
 * item's preparation has to come right before its own transforms.
 */
#include "document/operations/FreeRotator.h"

#include <cmath>

#include "document/fonts/VectorBuffer.h"
#include "document/operations/GeometryHelper.h"
#include "platform/Format.h"
#include "tessel/ChannelConversation.h"

namespace velvorin {

// Only RGB formats use the given colour; 16-bit RGB widens it through Channel8To16Table.
TBitmapTransformColor RotationFillColor(TTesselColorFormat Format, const TColorRGB8& Color) {
  switch (Format) {
    case TTesselColorFormat::Gray8: return TBitmapTransformColor(TColorGray8{0});
    case TTesselColorFormat::RGB8: return TBitmapTransformColor(Color);
    case TTesselColorFormat::RGBA8: return TBitmapTransformColor(TColorRGBA8{0, 0, 0, 0});
    case TTesselColorFormat::Impasto8: return TBitmapTransformColor(TColorImp8{128, 128, 0});
    case TTesselColorFormat::Gray16: return TBitmapTransformColor(TColorGray16{0});
    case TTesselColorFormat::RGB16:
      return TBitmapTransformColor(
          TColorRGB16{Channel8To16Table[Color.B], Channel8To16Table[Color.G], Channel8To16Table[Color.R]});
    case TTesselColorFormat::RGBA16: return TBitmapTransformColor(TColorRGBA16{0, 0, 0, 0});
    case TTesselColorFormat::Impasto16: return TBitmapTransformColor(TColorImp16{16448, 16448, 0});
    default: throw ENotSupportedException(velvorin::Format("Unsupported clear format %s", ColorFormatName(Format)));
  }
}

void TDocumentDataFreeRotator::PrepareItemTransformation(int32_t W, int32_t H, float A, TRect& B) {
  FTransformation.Clear();
  // The source rectangle spans pixel centres 0 to W - 1.
  FTransformation.SetSrcRect(TFloatRect{0, 0, float(W - 1), float(H - 1)});
  FTransformation.Rotate(0, 0, A);
  FTransformation.PrepareTransform();
  B = FTransformation.GetTransformedBounds();
  // The shift moves the turned picture so its bounds start at (0, 0), and the second
  // PrepareTransform makes that shift take effect.
  FTransformation.Translate(float(-B.Left), float(-B.Top));
  FTransformation.PrepareTransform();
}

// The canvas turn maps the item's old top-left onto the new canvas; the item's own
// turn about that corner put the corner at (-B.Left, -B.Top) of its new picture.
TPoint TDocumentDataFreeRotator::PlaceOnCanvas(const TFloatPoint& TopLeft, const TRect& B) const {
  const TFloatPoint p = FCanvas.TransformPoint(TopLeft);
  // Rounded to whole pixels, since layer and mask positions are set on whole coordinates.
  return TPoint{int32_t(std::nearbyint(double(p.X) - FCanvasBounds.Left + B.Left)),
                int32_t(std::nearbyint(double(p.Y) - FCanvasBounds.Top + B.Top))};
}

void TDocumentDataFreeRotator::TransformBitmap(TTesselBitmap& Bitmap, TSize Size, const TBitmapTransformColor& Fill,
                                               TBitmapTransformQuality Quality) {
  if (Bitmap.Empty()) return;
  // The source is copied first, because Bitmap is resized in place and becomes the target.
  const std::unique_ptr<TTesselBitmap> source = TemporaryCopy(Bitmap);
  Bitmap.SetSize(Size.Width, Size.Height, Bitmap.ColorFormat());
  // Each bitmap takes 100 progress positions from the current one, and Transform reports percent
  // within that range.
  FProgressStep = FProgress.Current();
  const int32_t start = FProgressStep;
  TBitmapTransformation::Transform(*source, Bitmap, FTransformation, Quality, Fill,
                                   [this, start](uint8_t Percent) { FProgress.SetPosition(start + Percent); });
  FProgress.SetPosition(start + 100);
}

bool TDocumentDataFreeRotator::FreeRotate(int16_t Angle, TBitmapTransformQuality Quality, const TColorRGB8& Color) {
  return InsideDocumentUpdate(*FDocument, [&] {
    FColor = Color;
    FOriginalSize = TSize{FDocument->Width(), FDocument->Height()};
    // The turn is applied with the angle's sign flipped.
    const float a = -float(Angle);
    FCanvas.Clear();
    FCanvas.SetSrcRect(TFloatRect{0, 0, float(FOriginalSize.Width - 1), float(FOriginalSize.Height - 1)});
    FCanvas.Rotate(float(FOriginalSize.Width / 2.0), float(FOriginalSize.Height / 2.0), a);
    FCanvas.PrepareTransform();
    FCanvasBounds = FCanvas.GetTransformedBounds();
    FNewSize = TSize{FCanvasBounds.Width(), FCanvasBounds.Height()};
    TLayerAccess& layers = *FDocument->Layer();
    TSelections& selections = *FDocument->Selections();
    FProgress.Init(ScaledBitmapCount(*FDocument) * 100);
    // The active selection mask is released before the canvas is resized; saved selections are
    // turned below.
    FDocument->Selection()->ReleaseMask();
    AdjustDocumentSize(*FDocument, FNewSize.Width, FNewSize.Height);
    for (int32_t i = 0; i < layers.Count(); ++i) {
      TPixelLayer* layer = layers.GetLayer(i);
      // Text layers become pixel layers so that their pixels can be turned like any other.
      if (auto* text = dynamic_cast<TTextLayer*>(layer); text && text->Style() == TLayerStyle::Text)
        text->ConvertTo(TLayerStyle::Pixel);
      if (layer->Style() == TLayerStyle::Pixel && !layer->Pixel()->Empty()) {
        TTesselBitmap& pixel = *layer->Pixel();
        TRect b;
        PrepareItemTransformation(pixel.Width(), pixel.Height(), a, b);
        const bool background = layer->IsBackground();
        // The background is drawn to fill the whole new canvas; other layers keep just their own
        // turned bounds.
        const TSize size = background ? FNewSize : TSize{b.Width(), b.Height()};
        // The old top-left is read before the bitmap and location change.
        const TFloatPoint topLeft = layer->Location().TopLeft();
        TransformBitmap(pixel, size, RotationFillColor(pixel.ColorFormat(), FColor), Quality);
        TTesselBitmap& impasto = *layer->Impasto();
        // The impasto uses the same FTransformation and size as the pixel bitmap, so the two stay
        // aligned.
        if (!impasto.Empty()) TransformBitmap(impasto, size, RotationFillColor(impasto.ColorFormat(), FColor), Quality);
        const TPoint at = background ? TPoint{0, 0} : PlaceOnCanvas(topLeft, b);
        layer->SetLocation(TFloatRect{float(at.X), float(at.Y), float(at.X + pixel.Width()), float(at.Y + pixel.Height())});
      }
      FProgress.Step();
    }
    for (int32_t i = 0; i < selections.Count(); ++i) {
      TSelectionItem& item = *selections.Get(i);
      TTesselBitmap& mask = *item.Mask();
      if (mask.Empty()) {
        FProgress.Step();
        continue;
      }
      TRect b;
      PrepareItemTransformation(mask.Width(), mask.Height(), a, b);
      const TRect& l = item.Location();
      TransformBitmap(mask, TSize{b.Width(), b.Height()}, RotationFillColor(mask.ColorFormat(), FColor), Quality);
      // The mask's old top-left is placed through the same canvas turn as the layers.
      const TPoint at = PlaceOnCanvas(TFloatPoint{float(l.Left), float(l.Top)}, b);
      item.SetLocation(TRect{at.X, at.Y, at.X + mask.Width(), at.Y + mask.Height()});
      FProgress.Step();
    }
    return true;
  });
}

}  // namespace velvorin
