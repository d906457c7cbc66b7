/*
 * Converts each non-group layer's pixel and relief bitmaps and each saved selection mask to the
 * formats of a new colour mode. All of it happens inside one document update, with one progress
 * step per layer or selection.
 */
#include "document/operations/Converter.h"

#include "document/bitmap/ColorFormatConverter.h"
#include "document/operations/GeometryHelper.h"

namespace velvorin {

void TDocumentDataConverter::ConvertBitmap(TTesselBitmap& Bitmap) {
  const TTesselColorFormat format = FDocument->ToColorFormat(Bitmap.ColorFormat());
  // An empty bitmap has no pixels to convert, but unless it has no format at all it is reset to
  // zero size in the new format.
  if (Bitmap.Empty()) {
    if (Bitmap.ColorFormat() != TTesselColorFormat::None) Bitmap.SetSize(0, 0, format);
    return;
  }
  TColorFormatConverter(&Bitmap).ChangeFormat(format);
}

bool TDocumentDataConverter::Convert(TTesselColorMode NewMode) {
  return InsideDocumentUpdate(*FDocument, [&] {
    if (NewMode == FDocument->Mode()) return false;
    TLayerAccess& layers = *FDocument->Layer();
    TSelections& selections = *FDocument->Selections();
    FProgress.Init(layers.Count() + selections.Count());
    FDocument->Selection()->ReleaseMask();
    AdjustDocumentMode(*FDocument, NewMode);
    for (int32_t i = 0; i < layers.Count(); ++i) {
      TPixelLayer* layer = layers.GetLayer(i);
      // Groups hold no bitmaps of their own but still take a progress step.
      if (layer->Style() != TLayerStyle::Group) {
        ConvertBitmap(*layer->Pixel());
        ConvertBitmap(*layer->Impasto());
      }
      FProgress.Step();
    }
    for (int32_t i = 0; i < selections.Count(); ++i) {
      ConvertBitmap(*selections.Get(i)->Mask());
      FProgress.Step();
    }
    return true;
  });
}

}  // namespace velvorin
