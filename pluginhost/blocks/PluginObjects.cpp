/*
 * Resolves plug-in document and layer records through the handle registry and checks that a layer
 * is still in its document's stack.
 */
#include "pluginhost/blocks/PluginObjects.h"

#include "document/DocumentData.h"

namespace velvorin {

TDocumentData* PluginDocument(const void* Document) {
  return ResolvePluginHandle<TDocumentData>(Document, TPluginHandleKind::Document);
}

int32_t LayerIndexIn(const TDocumentData& Document, const TPixelLayer* Layer) {
  if (Layer == nullptr) return -1;
  // A linear search that compares layer pointers across the current stack.
  const TLayerAccess& layers = *Document.Layer();
  for (int32_t i = 0, n = layers.Count(); i < n; ++i)
    if (layers.GetLayer(i) == Layer) return i;
  return -1;
}

TPixelLayer* PluginLayer(const void* Layer) {
  auto& handles = TPluginHandles::Instance();
  auto* layer = static_cast<TPixelLayer*>(handles.Resolve(Layer, TPluginHandleKind::Layer));
  TDocumentData* document = handles.DocumentOf(Layer, TPluginHandleKind::Layer);
  // A layer deleted since the object was made is no longer in its document's list.
  if (layer == nullptr || document == nullptr || LayerIndexIn(*document, layer) < 0) return nullptr;
  return layer;
}

TDocumentData* PluginLayerDocument(const void* Layer) {
  // The layer is checked first, so a layer removed from its document yields no document.
  return PluginLayer(Layer) ? TPluginHandles::Instance().DocumentOf(Layer, TPluginHandleKind::Layer) : nullptr;
}

}  // namespace velvorin
