#pragma once
// The open document windows, as the services below the main window use them.
#include <memory>

namespace velvorin {

class TDocumentData;

// One document window.
class IDocument {
 public:
  virtual ~IDocument() = default;
  // The document the window shows.
  virtual TDocumentData* Data() = 0;
};

class IDocuments {
 public:
  virtual ~IDocuments() = default;
  // Closes every document as the user would (unsaved ones ask first); main thread only.
  // False when one stays open.
  virtual bool CloseAll() = 0;
  // The active document window; null when none is open.
  virtual std::shared_ptr<IDocument> GetActive() { return nullptr; }
};

}  // namespace velvorin
