#include "files/vld/Flatten.h"

#include "document/operations/Renderer.h"

namespace velvorin {

std::unique_ptr<TTesselBitmap> FlattenDocument(TDocumentData& Document) {
  auto target = std::make_unique<TTesselBitmap>();
  target->SetFillColor(TColorRGBA16{32768, 32768, 32768, 32768});
  target->SetSize(Document.Width(), Document.Height(), TTesselColorFormat::RGB8);
  // Composed exactly as the display composes it: blend modes, groups and impasto.
  TDocumentDataRenderer(&Document).RenderTo(*target, TRenderOptions::AutoImpasto, 255);
  return target;
}

}  // namespace velvorin
