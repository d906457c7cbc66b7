#pragma once
// Undo entries recorded the way the document and layer commands record them before
// they run an operation, so tests can check that undo brings everything back.
#include "document/DocumentData.h"
#include "document/history/History.h"
#include "document/history/ItemHelper.h"

namespace velvorin {

// The content-aware scale command's data.
inline void RecordLayerCarve(THistoryItem& Item, TDocumentData& Doc, TPixelLayer& Layer) {
  LayerArrangement(Item).Push(&Doc);
  ActiveLayer(Item).Push(&Doc);
  SelectionDeletion(Item).Push(&Doc);
  SelectionData(Item).SetPopDirections(TRestoreDirections{TRestoreDirection::Back});
  SelectionData(Item).Push(&Doc);
  LayerProperties(Item).Push(&Layer);
  PixelLayerData(Item).Push(&Layer);
}

// The data of the document-wide commands (crop, canvas size, scale, rotations,
// deskew); WithMode adds the colour mode and leaves the guides out, as the mode
// conversion does.
inline void RecordDocumentWide(THistoryItem& Item, TDocumentData& Doc, bool WithMode = false) {
  DocumentSnapshot(Item).SetPopDirections(TRestoreDirections{TRestoreDirection::Back});
  DocumentSnapshot(Item).Push(&Doc);
  if (WithMode) ColorMode(Item).Push(&Doc);
  ActiveLayer(Item).Push(&Doc);
  ActiveSelection(Item).Push(&Doc);
  SelectionDeletion(Item).Push(&Doc);
  SelectionData(Item).SetPopDirections(TRestoreDirections{TRestoreDirection::Back});
  SelectionData(Item).Push(&Doc);
  LayerArrangement(Item).Push(&Doc);
  for (int32_t i = 0; i < Doc.Layer()->Count(); ++i) {
    TPixelLayer* layer = Doc.Layer()->GetLayer(i);
    if (layer->Style() == TLayerStyle::Group) continue;
    LayerProperties(Item).Push(layer);
    PixelLayerData(Item).Push(layer);
    if (layer->Style() == TLayerStyle::Text) TextLayerData(Item).Push(layer);
  }
  for (int32_t i = 0; i < Doc.Selections()->Count(); ++i) {
    SelectionsProperties(Item).Push(Doc.Selections()->Get(i));
    SelectionsData(Item).Push(Doc.Selections()->Get(i));
  }
  if (!WithMode) GuideData(Item).Push(&Doc);
}

}  // namespace velvorin
