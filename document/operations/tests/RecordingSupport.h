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

// What the document-wide commands record before they run: Canvas for canvas size,
// document size, the rotations and deskew; Crop keeps the active selection (both
// directions); Mirror leaves the document size out; Mode adds the colour mode and
// leaves the guides out.
enum class TRecording : uint8_t { Canvas, Crop, Mirror, Mode };

inline void RecordDocumentWide(THistoryItem& Item, TDocumentData& Doc, TRecording Kind) {
  const TRestoreDirections back{TRestoreDirection::Back};
  if (Kind != TRecording::Mirror) {
    DocumentSnapshot(Item).SetPopDirections(back);
    DocumentSnapshot(Item).Push(&Doc);
  }
  if (Kind == TRecording::Mode) ColorMode(Item).Push(&Doc);
  ActiveLayer(Item).Push(&Doc);
  ActiveSelection(Item).Push(&Doc);
  if (Kind != TRecording::Crop) {
    SelectionDeletion(Item).Push(&Doc);
    SelectionData(Item).SetPopDirections(back);
  }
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
  if (Kind != TRecording::Mode) GuideData(Item).Push(&Doc);
}

}  // namespace velvorin
