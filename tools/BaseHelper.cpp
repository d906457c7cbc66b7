/*
 * Resolves document ids through IDocuments: InvalidDocumentID returns null without a lookup, and a
 * null document gives null data.
 */
#include "tools/BaseHelper.h"

namespace velvorin {

int32_t GetActiveDocumentID(IDocuments& Documents) {
  const std::shared_ptr<IDocument> document = Documents.GetActive();
  return document ? document->ID() : InvalidDocumentID;
}

std::shared_ptr<IDocument> GetDocument(IDocuments& Documents, int32_t DocumentID) {
  if (DocumentID == InvalidDocumentID) return nullptr;
  return Documents.Get(DocumentID);
}

TDocumentData* GetDocumentData(IDocuments& Documents, int32_t DocumentID) {
  std::shared_ptr<IDocument> document;
  // The shared_ptr is local and dropped on return, so this call does not keep the document behind
  // the returned pointer alive.
  return GetDocumentAndData(Documents, DocumentID, document);
}

TDocumentData* GetDocumentAndData(IDocuments& Documents, int32_t DocumentID, std::shared_ptr<IDocument>& Document) {
  Document = GetDocument(Documents, DocumentID);
  return Document ? Document->Data() : nullptr;
}

}  // namespace velvorin
