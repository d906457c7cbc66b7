/*
 * Declares the brush tool's pointer handlers behind one abstract interface, plus the dispatcher
 * that owns one of each in an array indexed by mode. Every handler reaches the tool's state
 * through a shared reference, and per-gesture state lives in the handlers' own fields.
 */
#pragma once
// The brush tool's pointer gestures: at the press one handler is chosen for the whole
// gesture: resizing the brush (Shift), dragging a mirror axis (near an axis), or
// painting a stroke. Main thread.
#include <array>
#include <memory>

#include "tools/interfaces/BrushTool.h"
#include "tools/painting/ResizeGesture.h"
#include "tools/painting/SimpleTool.h"

namespace velvorin {

class TBrushTool;

// None means no gesture is in progress; the other values index the dispatcher's handlers.
enum class TBrushToolEventHandlerMode : uint8_t { None, Paint, Resize, MirrorAxis };

class TBrushToolEventHandlerBase {
 public:
  // The tool must outlive every handler built on it.
  explicit TBrushToolEventHandlerBase(TBrushTool& BrushTool) : FBrushTool(BrushTool) {}
  virtual ~TBrushToolEventHandlerBase() = default;
  // Asked before a press, to decide whether this handler takes the gesture.
  virtual bool CanHandle(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) = 0;

 protected:
  TBrushTool& FBrushTool;
};

class TBrushToolEventHandlerPaint : public TBrushToolEventHandlerBase {
 public:
  explicit TBrushToolEventHandlerPaint(TBrushTool& BrushTool);
  // Always accepts, so painting is the fallback when no other handler claims the press.
  bool CanHandle(int32_t, const TToolMouseEventData&) override { return true; }
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;

 private:
  bool CheckCloneSource(int32_t DocumentID);

  // Set at each press. When false, the rest of the gesture skips painting and reports the source
  // at release.
  bool FIsCloneSourceValid = false;
  // Press position in viewport coordinates, the fixed end of the line preview.
  TPoint FLineStartPos;
  TPaintingToolPreviewOverlay FPreview;
};

class TBrushToolEventHandlerResize : public TBrushToolEventHandlerBase {
 public:
  explicit TBrushToolEventHandlerResize(TBrushTool& BrushTool);
  bool CanHandle(int32_t, const TToolMouseEventData& Data) override {
    // Decided from the event data alone, not from the document.
    return TPaintingToolResizeGesture::CanHandle(Data);
  }
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override { FGesture.MouseDown(DocumentID, Data); }
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override { FGesture.MouseMove(DocumentID, Data); }
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override { FGesture.MouseUp(DocumentID, Data); }
  void MouseCursor(int32_t, const TToolMouseEventData&, TCustomCursor& Cursor) override {
    TPaintingToolResizeGesture::MouseCursor(Cursor);
  }

 private:
  TPaintingToolResizeGesture FGesture;
};

class TBrushToolEventHandlerMirrorAxis : public TBrushToolEventHandlerBase {
 public:
  using TBrushToolEventHandlerBase::TBrushToolEventHandlerBase;
  bool CanHandle(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  // Public so MouseCursor can test the pointer without starting a drag; unlike CanHandle, it
  // stores nothing.
  TBrushToolMirrorMode HitTest(int32_t DocumentID, const TToolMouseEventData& Data);

 private:
  // Which axis the current drag moves; set by CanHandle and cleared at release.
  TBrushToolMirrorMode FDragMode = TBrushToolMirrorMode::Off;
};

class TBrushToolEventHandler {
 public:
  explicit TBrushToolEventHandler(TBrushTool& BrushTool);
  ~TBrushToolEventHandler();
  bool CanHandle(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor);
  // None between gestures.
  TBrushToolEventHandlerMode ActiveMode() const { return FActiveMode; }

 private:
  // Null for None, whose slot is never filled.
  TBrushToolEventHandlerBase* Handler(TBrushToolEventHandlerMode Mode) const { return FHandlers[size_t(Mode)].get(); }
  TBrushToolEventHandlerMode SelectMode(int32_t DocumentID, const TToolMouseEventData& Data);

  TBrushTool& FBrushTool;
  TBrushToolEventHandlerMode FActiveMode = TBrushToolEventHandlerMode::None;
  // One slot per mode value, four in all.
  std::array<std::unique_ptr<TBrushToolEventHandlerBase>, 4> FHandlers;
};


}  // namespace velvorin
