#pragma once
// The open document windows, as the services below the main window use them: the
// main window implements them; tests use testing/DocumentWindows.h.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/EnumNames.h"
#include "services/interfaces/Messenger.h"
#include "tessel/Types.h"

namespace velvorin {

class TDocumentData;

// No document (document identifiers are positive and never reused in a run).
inline constexpr int32_t NoDocumentID = -1;
// Passed to IDocument::Update: the whole document.
inline constexpr TRect WholeDocumentArea{-1, -1, -1, -1};

enum class TDocumentUpdateOption : uint8_t { Repaint, Invalidate, Rebuild, Resize, Viewport, Cursor, StatusBar };
VELVORIN_ENUM_NAMES(TDocumentUpdateOption, "Repaint", "Invalidate", "Rebuild", "Resize", "Viewport", "Cursor",
                    "StatusBar");
enum class TDocumentScrollOption : uint8_t { ToPosition, ToCenter, ToCursor };
VELVORIN_ENUM_NAMES(TDocumentScrollOption, "ToPosition", "ToCenter", "ToCursor");
// Show/Hide count hides of the selection outline, Enable/Disable pauses of its drawing.
enum class TDocumentSelectOption : uint8_t { Show, Hide, Enable, Disable, Rebuild };
VELVORIN_ENUM_NAMES(TDocumentSelectOption, "Show", "Hide", "Enable", "Disable", "Rebuild");
enum class TDocumentGridOption : uint8_t { Rebuild, Update };
VELVORIN_ENUM_NAMES(TDocumentGridOption, "Rebuild", "Update");
enum class TDocumentConvertOption : uint8_t {
  DocumentToViewport,
  ViewportToDocument,
  RotateViewport,
  ViewportToScreen,
  ScreenToDocument
};
VELVORIN_ENUM_NAMES(TDocumentConvertOption, "DocumentToViewport", "ViewportToDocument", "RotateViewport",
                    "ViewportToScreen", "ScreenToDocument");
enum class TDocumentOverlayOption : uint8_t { Add };
VELVORIN_ENUM_NAMES(TDocumentOverlayOption, "Add");
// Makes an overlay of one class in a viewer's overlay collection.
class TTesselCustomOverlay;
class TTesselOverlayCollection;
class TTesselImageProjection;
// The overlay constructor of tessel/Overlays.h (TTesselOverlayClass).
using TDocumentOverlayClass = TTesselCustomOverlay* (*)(TTesselOverlayCollection* Collection);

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

// One document window. Main thread only, except ID and Data.
class IDocument {
 public:
  virtual ~IDocument() = default;
  // The window's identifier, unique while the program runs.
  virtual int32_t ID() = 0;
  // The document the window shows.
  virtual TDocumentData* Data() = 0;

  // 1.0 = 100 %.
  virtual float GetScale() = 0;
  // Clamped to 0.0625 .. 32.
  virtual void SetScale(float Value) = 0;
  // Degrees.
  virtual int32_t GetAngle() = 0;
  // A negative value gets 360 added once.
  virtual void SetAngle(int32_t Value) = 0;
  virtual void Fit(bool ZoomIn) = 0;
  // Area in document pixels (viewport pixels for Viewport); WholeDocumentArea for all.
  virtual void Update(const TRect& Area, TDocumentUpdateOption Option) = 0;
  virtual void Scroll(int32_t Dx, int32_t Dy, TDocumentScrollOption Option) = 0;
  virtual void Select(TDocumentSelectOption Option) = 0;
  virtual void Grid(TDocumentGridOption Option) = 0;
  virtual void Center() = 0;
  // A new overlay of that class in the viewer's collection, which owns it (the caller
  // may free it); null for a null class or a window without viewer.
  virtual TTesselCustomOverlay* Overlay(TDocumentOverlayOption Option, TDocumentOverlayClass OverlayClass) = 0;
  virtual TPoint Convert(const TPoint& P, TDocumentConvertOption Option) = 0;
  // The viewer's viewport rectangle.
  virtual TRect Viewport() = 0;
  // The rendering the window shows the document through (its pyramid's levels, as far
  // as rendered); null without a viewer. Main thread; valid until the window changes.
  virtual TTesselImageProjection* Projection() { return nullptr; }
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
  virtual std::shared_ptr<IDocument> New(std::unique_ptr<TDocumentData>& Data) = 0;
  // Closes the window through its own close handling; False for an unknown ID or
  // when the window stays open. Main thread only.
  virtual bool Close(int32_t ID) = 0;
  // Brings the window with that identifier to the front; main thread only.
  virtual void SetActive(int32_t ID) = 0;
};

}  // namespace velvorin
