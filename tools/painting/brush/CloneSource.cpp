/*
 * Resolves the stored clone-source id to a document, falling back to the active one, and caches
 * that id's document data for other threads to read.
 */
#include "tools/painting/brush/CloneSource.h"

#include "tools/BaseHelper.h"

namespace velvorin {

int32_t TBrushToolCloneSource::GetDocument() {
  std::shared_ptr<IDocument> document = velvorin::GetDocument(*FDocuments, FDocumentID);
  if (!document) document = FDocuments->GetActive();
  if (document) FDocumentID = document->ID();
  FDocumentData = velvorin::GetDocumentData(*FDocuments, FDocumentID);
  return FDocumentID;
}

}  // namespace velvorin
