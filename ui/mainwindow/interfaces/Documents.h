#pragma once
// The open document windows, as the services below the main window use them.
#include <cstdint>
#include <memory>
#include <vector>

#include "services/interfaces/Messenger.h"

namespace velvorin {

class TDocumentData;

// No document (document identifiers are positive and never reused in a run).
constexpr int32_t NoDocumentID = -1;

// The active document window changed: ValueA the old identifier, ValueB the new one.
class TDocumentsActiveChangedMessage : public TPairMessage<int32_t, int32_t> {
 public:
  using TPairMessage::TPairMessage;
};
// The window of that document was refreshed after a change.
class TDocumentsUpdatedMessage : public TValueMessage<int32_t> {
 public:
  using TValueMessage::TValueMessage;
};
// A document window was opened or closed.
class TDocumentsCountChangedMessage : public TNotifyMessage {};

// One document window.
class IDocument {
 public:
  virtual ~IDocument() = default;
  // The window's identifier, unique while the program runs.
  virtual int32_t ID() = 0;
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
  virtual std::shared_ptr<IDocument> GetActive() = 0;
  // Every open window, in order; callable from any thread (a snapshot).
  virtual std::vector<std::shared_ptr<IDocument>> GetAll() = 0;
  // The open window with that identifier; null when it was closed.
  virtual std::shared_ptr<IDocument> Get(int32_t ID) = 0;
  // Refreshes the window of one document (its caption and view).
  virtual void Update(int32_t ID) = 0;
  // Brings the window with that identifier to the front; main thread only.
  virtual void SetActive(int32_t ID) = 0;
};

}  // namespace velvorin
