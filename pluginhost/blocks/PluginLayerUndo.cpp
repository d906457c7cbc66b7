/*
 * Helpers the blocks call to record a layer's state in the running undo step; all of them reach
 * the step's pixel-layer data through Undo.GetItem. Without a step they do nothing or return null,
 * though ValidateLayerUndo and PushLayerContentUndo still tell Undo it changed.
 */
#include "pluginhost/blocks/PluginLayerUndo.h"

#include "document/Layer.h"
#include "document/history/Item.h"
#include "document/history/LayerProperties.h"
#include "tessel/Bitmap.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

THistoryItemPixelLayerDataData* PixelData(IPluginHostUndo& Undo) {
  THistoryItem* item = Undo.GetItem();
  return item ? &item->Data<THistoryItemPixelLayerDataData>(THistoryItemData::PixelLayerData) : nullptr;
}

}  // namespace

void ValidateLayerUndo(IPluginHostUndo& Undo, IPluginHostSession& Session, TPixelLayer* Layer) {
  // Called before the checks, so the undo is marked changed even when there is no step or no
  // layer.
  Undo.Changed();
  THistoryItem* item = Undo.GetItem();
  if (item == nullptr || Layer == nullptr) return;
  item->Data<THistoryItemLayerPropertiesData>(THistoryItemData::LayerProperties).Push(Layer);
  item->Data<THistoryItemPixelLayerDataData>(THistoryItemData::PixelLayerData).Push(Layer);
  Session.AddDetail(TPluginHostApplyDetail::LayerChanged);
}

void PushLayerContentUndo(IPluginHostUndo& Undo, IPluginHostSession& Session, TPixelLayer* Layer,
                          TPixelDataItemContent Content) {
  if (THistoryItemPixelLayerDataData* data = PixelData(Undo); data && Layer) {
    data->Push(Layer, Content);
    Session.AddDetail(TPluginHostApplyDetail::LayerChanged);
  }
  Undo.Changed();
}

TTesselTileManager* LayerUndoData(IPluginHostUndo& Undo, IPluginHostSession& Session, TPixelLayer* Layer,
                                  TPixelDataItemContent Content, bool Capture) {
  THistoryItemPixelLayerDataData* data = PixelData(Undo);
  if (data == nullptr || Layer == nullptr) return nullptr;
  // Without Capture, a content not yet stored gives null and the step is left alone. With Capture,
  // the current content is stored once, and later calls find it there.
  if (!data->Contains(Layer->ID(), Content)) {
    if (!Capture) return nullptr;
    data->Push(Layer, Content);
    Undo.Changed();
  }
  return data->GetData(Layer, Content);
}

std::unique_ptr<TTesselBitmap> LayerUndoPixels(IPluginHostUndo& Undo, TPixelLayer* Layer) {
  THistoryItemPixelLayerDataData* data = PixelData(Undo);
  // Nothing is captured here: only pixels the step already holds give a bitmap.
  if (data == nullptr || Layer == nullptr || !data->Contains(Layer->ID(), TPixelDataItemContent::Pixel)) return nullptr;
  TTesselTileManager* tiles = data->GetData(Layer, TPixelDataItemContent::Pixel);
  // The bitmap is built over the step's stored tiles, and the caller owns the bitmap.
  return tiles ? std::make_unique<TTesselBitmap>(tiles) : nullptr;
}

}  // namespace velvorin
