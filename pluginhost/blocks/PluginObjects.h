#pragma once
// Turning the objects plug-ins hold back into host objects, for every block: a
// document, a layer still in its document, and the neutral records of the interface.
#include <cstdint>

#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/blocks/PluginHandles.h"
#include "tessel/Types.h"

namespace velvorin {

class TDocumentData;
class TPixelLayer;

// Null for anything but a live document object.
TDocumentData* PluginDocument(const void* Document);
// Null for anything but a live layer object whose layer is still in its document.
TPixelLayer* PluginLayer(const void* Layer);
// The document of a live layer object; null otherwise.
TDocumentData* PluginLayerDocument(const void* Layer);

// A document object for Document (null for null), valid until the end of the call.
pPluginDocumentObject NewDocumentObject(TDocumentData* Document);
// A layer object for Layer of Document (null for null), valid until the end of the call.
pPluginLayerObject NewLayerObject(TPixelLayer* Layer, TDocumentData* Document);

inline TPluginRect ToPluginRect(const TRect& R) { return TPluginRect{R.Left, R.Top, R.Right, R.Bottom}; }
inline TRect FromPluginRect(const TPluginRect& R) { return TRect{R.X1, R.Y1, R.X2, R.Y2}; }

// The stack index of Layer in Document; -1 when it is not there.
int32_t LayerIndexIn(const TDocumentData& Document, const TPixelLayer* Layer);

}  // namespace velvorin
