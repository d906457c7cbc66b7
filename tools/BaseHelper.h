#pragma once
// Turning a document id into its window and its data, as every tool does first.
#include <cstdint>
#include <memory>

#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

// The active window's id; InvalidDocumentID when none is open.
int32_t GetActiveDocumentID(IDocuments& Documents);
// Null for InvalidDocumentID or a closed window.
std::shared_ptr<IDocument> GetDocument(IDocuments& Documents, int32_t DocumentID);
TDocumentData* GetDocumentData(IDocuments& Documents, int32_t DocumentID);
TDocumentData* GetDocumentAndData(IDocuments& Documents, int32_t DocumentID, std::shared_ptr<IDocument>& Document);

}  // namespace velvorin
