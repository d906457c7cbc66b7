#pragma once
// What the modal tools (crop, gradient) share: a gesture creates something that is
// then edited until it is applied or cancelled. Input goes to one of two handlers, the
// one that creates and the one that edits, through a dispatcher; a mouse sequence and
// a key sequence never mix; the tool stays in use from the press that starts a
// gesture until editing stops. Main thread.
#include <cstdint>

#include "tools/BaseTool.h"

namespace velvorin {

enum class TModalToolInput : uint8_t { None, Mouse, Keyboard };
enum class TModalToolHandlerMode : uint8_t { None, Create, Edit };

class TModalToolEventHandlerBase {
 public:
  virtual ~TModalToolEventHandlerBase() = default;
  virtual void EditingStarted(int32_t) {}
  virtual void EditingUpdated(int32_t) {}
  virtual void EditingStopped(int32_t, bool /*Apply*/) {}
  virtual bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual bool CanHandleKeyboard(int32_t, const TToolKeyboardEventData&) { return false; }
  virtual void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) = 0;
  virtual void KeyboardDown(int32_t, const TToolKeyboardEventData&) {}
  virtual void KeyboardUp(int32_t, const TToolKeyboardEventData&) {}
};

// The dispatcher: a press goes to the first of Create and Edit that takes it, keys
// only to Edit; the handler chosen keeps the sequence until its release.
class TModalToolEventHandler {
 public:
  TModalToolEventHandler(TModalToolEventHandlerBase& Create, TModalToolEventHandlerBase& Edit)
      : FCreate(Create), FEdit(Edit) {}

  void EditingStarted(int32_t DocumentID);
  void EditingUpdated(int32_t DocumentID);
  void EditingStopped(int32_t DocumentID, bool Apply);
  bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data);
  bool CanHandleKeyboard(int32_t DocumentID, const TToolKeyboardEventData& Data);
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data);
  // The active handler's cursor; else the first other than No of Create and Edit.
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor);
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data);
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data);

 private:
  TModalToolEventHandlerBase* Handler(TModalToolHandlerMode Mode);
  TModalToolHandlerMode FindMouseMode(int32_t DocumentID, const TToolMouseEventData& Data);

  TModalToolEventHandlerBase& FCreate;
  TModalToolEventHandlerBase& FEdit;
  TModalToolHandlerMode FActiveMouseMode = TModalToolHandlerMode::None;
  TModalToolHandlerMode FActiveKeyboardMode = TModalToolHandlerMode::None;
};

class TModalTool : public TBaseTool,
                   public IToolReset,
                   public IToolDocumentEvents,
                   public IToolKeyboardEvents,
                   public IToolMouseEvents,
                   public IToolSession {
 public:
  using TBaseTool::TBaseTool;

  // Editing: Start enters it (handlers first, then the state message), Apply and
  // Cancel leave it (the message first, then the handlers).
  void Start(int32_t DocumentID, const TRect& Area);
  void Update(int32_t DocumentID);
  void Apply(int32_t DocumentID);
  void Cancel(int32_t DocumentID);
  // Applies Area at once, without editing it first.
  void ApplyArea(int32_t DocumentID, const TRect& Area);

  // A busy tool keeps its document open.
  void DocumentClose(int32_t, bool& CanClose) override { CanClose = !FToolInUse; }
  void DocumentChanged(int32_t, int32_t) override {}
  void DocumentUpdated(int32_t) override {}
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  // The tool's popup opens on a right click only while it is in use.
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;

  bool IsEditing() const { return FIsEditing; }
  int32_t EditedDocumentID() const { return FDocumentID; }
  TRect& EditArea() { return FEditArea; }
  void ResetToolInUse() { FToolInUse = false; }

 protected:
  virtual TModalToolEventHandler& Dispatcher() = 0;
  // Sends the tool's own state message.
  virtual void StateChanged(bool Editing) = 0;

  // The option panel's commands: on the active document (Start) or the edited one;
  // in the wrong state they log "Invalid document to <Action>" and do nothing.
  void StartOnActive(const TRect& Area);
  void UpdateEdited();
  void ApplyEdited();
  void CancelEdited();

 private:
  void Leave(int32_t DocumentID, bool Apply);

  int32_t FDocumentID = InvalidDocumentID;
  bool FIsEditing = false;
  TRect FEditArea{};
  TModalToolInput FInput = TModalToolInput::None;
};

}  // namespace velvorin
