#pragma once
// Makes new layers with the next layer ID, in the right place of the stack, and
// counts them in the document's statistics.
#include <cstdint>
#include <string>

#include "document/Layer.h"
#include "document/Statistics.h"
#include "tessel/Bitmap.h"
#include "tessel/Document.h"

namespace velvorin {

class TDocumentData;

class TLayerCreator {
 public:
  explicit TLayerCreator(TDocumentData* Document);
  TLayerCreator(TTesselDocument* Document, TDocumentDataStatistics* Statistics)
      : FDocument(Document), FStatistics(Statistics) {}

  // The stack index of the new layer; -1 for an unknown style. Index < 0 means the
  // top. Width, Height, Format and Content serve pixel layers; Group links a new
  // pixel or text layer into that group.
  int32_t NewLayer(const std::string& Name, int32_t Width, int32_t Height, TTesselColorFormat Format, uint8_t Opacity,
                   bool Visible, const TColorRGBA8& Content, TTesselBlendMode BlendMode, const TLayerColor& Color,
                   TGroupLayer* Group, TLayerLocking Locking, TLayerStyle Style, int32_t Index);

 private:
  TTesselDocument* FDocument;
  TDocumentDataStatistics* FStatistics;
};

}  // namespace velvorin
