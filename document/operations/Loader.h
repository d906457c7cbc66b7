#pragma once
// Brings a saved selection (of this document or another) back into the active
// selection with a combine mode, optionally inverted against this document's area.
// Records nothing in the undo history.
#include <cstdint>

#include "document/DocumentData.h"

namespace velvorin {

class TSelectionLoader {
 public:
  explicit TSelectionLoader(TDocumentData* Document) : FDocument(Document) {}

  // False for a missing document or item, or an item without mask.
  bool LoadFrom(TDocumentData* SrcDocument, int32_t SelectionsIndex, TTesselSelectionAddMode Mode, bool Invert);
  bool LoadFrom(TSelectionItem* Item, TTesselSelectionAddMode Mode, bool Invert);

 private:
  TDocumentData* FDocument;
};

}  // namespace velvorin
