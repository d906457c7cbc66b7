#include "files/vld/Flatten.h"

namespace velvorin {

std::unique_ptr<TTesselBitmap> FlattenDocument(TDocumentData& Document) {
  auto target = std::make_unique<TTesselBitmap>();
  target->SetFillColor(TColorRGBA16{32768, 32768, 32768, 32768});
  target->SetSize(Document.Width(), Document.Height(), TTesselColorFormat::RGB8);
  const TRect bounds = Document.Bounds();
  for (int32_t i = 0; i < Document.Layer()->Count(); ++i) {
    TPixelLayer* layer = Document.Layer()->GetLayer(i);
    if (!layer || !layer->Visible() || layer->Style() == TLayerStyle::Group) continue;
    if (layer->Master() && !layer->Master()->Visible()) continue;
    layer->PrepareForDrawing(TTesselColorFormat::RGB8);
    layer->Draw(target.get(), nullptr, bounds);
  }
  return target;
}

}  // namespace velvorin
