/*
 * Strips a pixel layer's impasto relief inside one layer update. With Merge it first bakes the
 * relief into the pixels through TBitmapApply, using the document's impasto settings and
 * forwarding percent progress, and only then deletes the relief bitmap.
 */
#include "document/operations/ImpastoRemover.h"

#include "document/bitmap/Apply.h"

namespace velvorin {

TLayerImpastoRemover::TLayerImpastoRemover(TDocumentData* Document, int32_t LayerIndex)
    : FDocument(Document), FLayer(Document->Layer()->GetLayer(LayerIndex)) {}

bool TLayerImpastoRemover::RemoveImpasto(bool Merge) {
  if (!FLayer) return false;
  bool result = false;
  InsideUpdate(*FLayer, [&] {
    // Other layer styles, layers without relief and layers with empty pixels leave result false
    // and change nothing.
    if (FLayer->Style() != TLayerStyle::Pixel || !FLayer->HasImpasto() || FLayer->Pixel()->Empty()) return;
    if (Merge) {
      if (FOnInitProgress) FOnInitProgress(100);
      TBitmapApply::ApplyImpasto(*FLayer->Pixel(), *FLayer->Impasto(), FDocument->Data()->Impasto(),
                                 [this](uint8_t Percent) {
                                   if (FOnUpdateProgress) FOnUpdateProgress(Percent);
                                 });
    }
    FLayer->Impasto()->Delete();
    result = true;
  });
  return result;
}

}  // namespace velvorin
