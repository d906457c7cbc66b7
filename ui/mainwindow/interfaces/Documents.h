#pragma once
// The open document windows, as the services below the main window use them.
//
// The operations after the first few answer neutral values here, so that services
// and test fakes that need only part of a window implement only that part; the main
// window overrides them all.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/EnumNames.h"
#include "services/interfaces/Messenger.h"
#include "tessel/Types.h"

namespace velvorin {

class TDocumentData;

// No document, wherever an ID is passed or printed.
inline constexpr int32_t NoDocumentID = -1;
// Passed to IDocument::Update for the whole document.
inline constexpr TRect WholeDocumentArea{-1, -1, -1, -1};

enum class TDocumentUpdateOption : uint8_t { Repaint, Invalidate, Rebuild, Resize, Viewport, Cursor, StatusBar };
VELVORIN_ENUM_NAMES(TDocumentUpdateOption, "Repaint", "Invalidate", "Rebuild", "Resize", "Viewport", "Cursor",
                    "StatusBar");
enum class TDocumentSelectOption : uint8_t { Show, Hide, Enable, Disable, Rebuild };
VELVORIN_ENUM_NAMES(TDocumentSelectOption, "Show", "Hide", "Enable", "Disable", "Rebuild");
enum class TDocumentGridOption : uint8_t { Rebuild, Update };
VELVORIN_ENUM_NAMES(TDocumentGridOption, "Rebuild", "Update");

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
  // The view's zoom factor (1.0 = 100 %).
  virtual float GetScale() { return 1.0f; }
  // Refreshes the view over Area (document pixels; WholeDocumentArea for all of it).
  virtual void Update(const TRect& Area, TDocumentUpdateOption Option) {}
  // The marching ants: Show/Hide and Enable/Disable are counted; Rebuild recomputes
  // the outline from the mask.
  virtual void Select(TDocumentSelectOption Option) {}
  virtual void Grid(TDocumentGridOption Option) {}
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
  // A new window that owns Data from now on and becomes the active one; null (Data
  // left with the caller) without a main window. Main thread only.
  virtual std::shared_ptr<IDocument> New(std::unique_ptr<TDocumentData>& Data) { return nullptr; }
  // Closes the window through its own close handling; False for an unknown ID or
  // when the window stays open. Main thread only.
  virtual bool Close(int32_t ID) { return false; }
  // Brings the window with that identifier to the front; main thread only.
  virtual void SetActive(int32_t ID) {}
};

}  // namespace velvorin
