#pragma once
// Turns a whole document by whole degrees: the canvas grows to the turned bounds,
// every layer (text layers become pixel layers) and saved selection is turned, and
// the corners no pixel covers take the fill colour. The rotate-canvas and deskew
// commands record the undo entry first.
#include <cstdint>

#include "document/DocumentData.h"
#include "document/bitmap/Color.h"
#include "document/bitmap/Transformation.h"
#include "services/ProcessProgress.h"
#include "tessel/Transformation.h"

namespace velvorin {

// What a turned bitmap of Format shows where no source pixel lands: Color for RGB,
// transparent, unselected or flat relief otherwise. Raises ENotSupportedException
// "Unsupported clear format %s" for a format without colour.
TBitmapTransformColor RotationFillColor(TTesselColorFormat Format, const TColorRGB8& Color);

class TDocumentDataFreeRotator {
 public:
  explicit TDocumentDataFreeRotator(TDocumentData* Document) : FDocument(Document) {}

  const TProcessProgressEvent& OnProgress() const { return FProgress.OnPercentChanged; }
  void SetOnProgress(TProcessProgressEvent Value) { FProgress.OnPercentChanged = std::move(Value); }

  // Angle in degrees; always True. Removes the active selection; guides stay.
  bool FreeRotate(int16_t Angle, TBitmapTransformQuality Quality, const TColorRGB8& Color);

  TSize NewSize() const { return FNewSize; }

 private:
  // FTransformation turns a W x H picture about its origin into its bounds; B
  // receives those bounds.
  void PrepareItemTransformation(int32_t W, int32_t H, float A, TRect& B);
  // Where an item whose old top-left was TopLeft lies on the new canvas when its
  // turned picture has bounds B.
  TPoint PlaceOnCanvas(const TFloatPoint& TopLeft, const TRect& B) const;
  void TransformBitmap(TTesselBitmap& Bitmap, TSize Size, const TBitmapTransformColor& Fill,
                       TBitmapTransformQuality Quality);

  TDocumentData* FDocument;
  TProcessProgress FProgress;
  TColorRGB8 FColor{0, 0, 0};
  int32_t FProgressStep = 0;
  TTesselAffineTransformation FTransformation;
  TTesselAffineTransformation FCanvas;
  TRect FCanvasBounds;
  TSize FOriginalSize;
  TSize FNewSize;
};

}  // namespace velvorin
