#pragma once
// Inverts the active selection within the document. Records nothing in the undo history.
#include "document/DocumentData.h"

namespace velvorin {

class TSelectionInverter {
 public:
  explicit TSelectionInverter(TDocumentData* Document) : FDocument(Document) {}

  // False, nothing changed, without a selection. A selection of everything leaves none.
  bool Invert();

 private:
  TDocumentData* FDocument;
};

}  // namespace velvorin
