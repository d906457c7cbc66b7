#pragma once
// Stores the active selection as a saved selection of a document (this one or
// another): a new one, or combined into an existing one. Records nothing in the undo
// history.
#include <cstdint>
#include <string>

#include "document/DocumentData.h"

namespace velvorin {

class TSelectionSaver {
 public:
  explicit TSelectionSaver(TDocumentData* Document) : FDocument(Document) {}

  // Into DstDocument's saved selection at SelectionsIndex, or as a new one named Name
  // when there is none at that index (-1). False without a selection or document.
  bool SaveTo(TDocumentData* DstDocument, int32_t SelectionsIndex, const std::string& Name,
              TTesselSelectionAddMode Mode);
  // Combined into Item; with Extend its mask grows to hold both rectangles.
  bool SaveTo(TSelectionItem* Item, TTesselSelectionAddMode Mode);
  // As a new saved selection of DstDocument, made active, in DstDocument's depth.
  bool SaveTo(TDocumentData* DstDocument, const std::string& Name);

 private:
  TDocumentData* FDocument;
};

// Brings a grey mask to the depth of a colour mode (Gray8 and Gray16 into each other).
void ConvertMaskToMode(TTesselBitmap& Mask, TTesselColorMode Mode);

}  // namespace velvorin
