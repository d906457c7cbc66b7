#pragma once
// What the blocks record in the undo step of the running call before they change a
// layer, and the layer's pixels as that step keeps them (its state before the call).
#include <memory>

#include "document/history/PixelLayerData.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class TPixelLayer;
class TTesselBitmap;
class TTesselTileManager;

// Before a change of a layer's pixels or geometry: its properties and whole content
// go into the step (the first copy stands); the session learns UndoChanged and
// LayerChanged.
void ValidateLayerUndo(IPluginHostUndo& Undo, IPluginHostSession& Session, TPixelLayer* Layer);
// Before the first write to one content of a layer: that content into the step.
void PushLayerContentUndo(IPluginHostUndo& Undo, IPluginHostSession& Session, TPixelLayer* Layer,
                          TPixelDataItemContent Content);
// The tiles the step keeps for that layer and content; with Capture, the current
// content is stored first when there are none yet. Null without a step.
TTesselTileManager* LayerUndoData(IPluginHostUndo& Undo, IPluginHostSession& Session, TPixelLayer* Layer,
                                  TPixelDataItemContent Content, bool Capture);
// A bitmap over the stored pixels of the layer (the caller owns it); null when the
// step keeps none.
std::unique_ptr<TTesselBitmap> LayerUndoPixels(IPluginHostUndo& Undo, TPixelLayer* Layer);

}  // namespace velvorin
