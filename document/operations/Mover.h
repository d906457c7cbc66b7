#pragma once
// Moves a layer, or a group with its members, to another place in the stack and
// decides on the way whether the layer joins, stays in or leaves a group; converts
// the background to an ordinary layer and the bottom layer back to a background.
#include <cstdint>
#include <string>

#include "document/Layer.h"

namespace velvorin {

class TDocumentData;

class TLayerMover {
 public:
  explicit TLayerMover(TDocumentData* Document) : FDocument(Document) {}
  // The stack index of the moved layer (of the group) afterwards; Index when nothing
  // moved; -1 when there is no layer at Index or it is the background. NewIndex names
  // the target layer, whose place and group decide the move.
  int32_t Move(int32_t Index, int32_t NewIndex, bool DoNotLink);

 private:
  int32_t MoveGroup(TGroupLayer& Group, int32_t Index, int32_t NewIndex);
  int32_t MoveLayerUp(TPixelLayer& Layer, TPixelLayer& Target, int32_t Index, int32_t NewIndex, bool DoNotLink);
  int32_t MoveLayerDown(TPixelLayer& Layer, TPixelLayer& Target, int32_t Index, int32_t NewIndex, bool DoNotLink);

  TDocumentData* FDocument;
};

class TLayerConverter {
 public:
  TLayerConverter(TDocumentData* Document, int32_t LayerIndex);
  // The background becomes a transparent layer with these properties.
  bool BackgroundToNormal(const std::string& Name, uint8_t Opacity, TTesselBlendMode BlendMode,
                          const TLayerColor& Color);
  // The bottom pixel layer becomes an opaque, locked background over BackgroundColor.
  bool NormalToBackground(const std::string& Name, const TColorRGB8& BackgroundColor);

 private:
  TDocumentData* FDocument;
  TPixelLayer* FLayer;
};

}  // namespace velvorin
