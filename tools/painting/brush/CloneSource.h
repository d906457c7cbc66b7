#pragma once
// The document cloning brushes take their colours from; a closed source falls back to
// the active document. The source is resolved on the main thread (every press does);
// the processing thread reads the document that was resolved last, never the windows.
#include <atomic>
#include <cstdint>
#include <memory>

#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TBrushToolCloneSource {
 public:
  explicit TBrushToolCloneSource(std::shared_ptr<IDocuments> Documents) : FDocuments(std::move(Documents)) {}

  // Main thread: resolves the source (see above) and answers its id.
  int32_t GetDocument();
  void SetDocument(int32_t Value) { FDocumentID = Value; }
  // A source is usable only for painting on another document.
  bool IsValid(int32_t DocumentID) { return GetDocument() != DocumentID; }
  // Any thread: the data of the document last resolved; null when none.
  TDocumentData* GetDocumentData() const { return FDocumentData; }
  // The id as last resolved, without resolving (any thread).
  int32_t DocumentID() const { return FDocumentID; }

 private:
  std::atomic<int32_t> FDocumentID{-1};
  std::atomic<TDocumentData*> FDocumentData{nullptr};
  std::shared_ptr<IDocuments> FDocuments;
};

}  // namespace velvorin
