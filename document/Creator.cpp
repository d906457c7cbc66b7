/*
 * Creates a pixel, text or group layer with a fresh layer ID and returns its stack index. The
 * constructor takes the tessel document and statistics from a TDocumentData, or both null. With no
 * document, or a style other than these three, NewLayer returns -1 before changing anything.
 * Properties are set inside nested InsideUpdate blocks on the document, the layer and its pixel
 * data. Each created style increments its own statistics counter.
 */
#include "document/Creator.h"

#include "document/DocumentData.h"
#include "tessel/EngineNames.h"
#include "tessel/ItemList.h"

namespace velvorin {

namespace {

// Each 8-bit channel is mapped through Color8To16Table. The channels are passed in B, G, R, A
// order, which must match the member order of TColorRGBA16.
TColorRGBA16 Widen(const TColorRGBA8& C) {
  return TColorRGBA16{Color8To16Table[C.B], Color8To16Table[C.G], Color8To16Table[C.R], Color8To16Table[C.A]};
}

}  // namespace

TLayerCreator::TLayerCreator(TDocumentData* Document)
    : FDocument(Document ? Document->Data() : nullptr), FStatistics(Document ? Document->Statistics() : nullptr) {}

int32_t TLayerCreator::NewLayer(const std::string& Name, int32_t Width, int32_t Height, TTesselColorFormat Format,
                                uint8_t Opacity, bool Visible, const TColorRGBA8& Content, TTesselBlendMode BlendMode,
                                const TLayerColor& Color, TGroupLayer* Group, TLayerLocking Locking,
                                TLayerStyle Style, int32_t Index) {
  if (!FDocument) return -1;
  // Rejected before an ID is taken, so the switch below always assigns layer.
  if (Style != TLayerStyle::Pixel && Style != TLayerStyle::Text && Style != TLayerStyle::Group) return -1;
  TPixelLayer* layer = nullptr;
  InsideUpdate(*FDocument, [&] {
    const int32_t id = NewLayerID();
    TTesselLayerCollection* layers = FDocument->Layers();
    switch (Style) {
      case TLayerStyle::Pixel:
        layer = new TPixelLayer(id, layers);
        if (FStatistics) FStatistics->Increment(TStatisticsEntry::PixelLayerCount);
        break;
      case TLayerStyle::Text:
        layer = new TTextLayer(id, layers);
        if (FStatistics) FStatistics->Increment(TStatisticsEntry::TextLayerCount);
        break;
      case TLayerStyle::Group:
        layer = new TGroupLayer(id, layers);
        if (FStatistics) FStatistics->Increment(TStatisticsEntry::GroupLayerCount);
        break;
    }
    InsideUpdate(*layer, [&] {
      // A negative Index leaves the layer where the collection placed it.
      if (Index >= 0) layer->SetIndex(Index);
      layer->SetName(Name);
      layer->SetVisible(Visible);
      // A group gets only its name, visibility, color, scaling and expanded state. Locking,
      // location, pixel size, opacity, blend mode and linking into Group are not applied to it.
      if (Style == TLayerStyle::Group) {
        layer->SetColor(Color);
        layer->SetScaled(true);
        static_cast<TGroupLayer*>(layer)->SetExpanded(true);
        return;
      }
      const bool text = Style == TLayerStyle::Text;
      layer->SetLocking(Locking);
      layer->SetColor(Color);
      layer->SetScaled(true);
      // A text layer gets an empty location, zero size and a transparent fill. A pixel layer spans
      // Width by Height from the origin, filled with Content widened to 16 bits.
      layer->SetLocation(text ? TFloatRect{} : TFloatRect{0, 0, float(Width), float(Height)});
      layer->Pixel()->SetFillColor(text ? TColorRGBA16{0, 0, 0, 0} : Widen(Content));
      // The layer is linked into the group before its pixel size and format are set.
      if (Group) Group->LinkLayer(layer, true);
      layer->Pixel()->SetSize(text ? 0 : Width, text ? 0 : Height, Format);
      InsideUpdate(*layer->Pixel(), [&] {
        layer->SetOpacity(Opacity);
        layer->SetBlendMode(BlendMode);
      });
    });
  });
  // The index is read after every update scope has closed.
  return layer->Index();
}

}  // namespace velvorin
