/*
 * Routes a modal tool's pointer and key input to its create or edit handler and runs its editing
 * lifecycle. The tool admits one input sequence at a time through FInput and forwards only while
 * FToolInUse is set. The dispatcher picks a handler on the press or the first key and keeps it in
 * FActiveMouseMode or FActiveKeyboardMode until the release. Start, Apply and Cancel set or clear
 * the edited document, area and editing flag, and tell both handlers.
 */
#include "tools/ModalTool.h"

#include "services/Log.h"
#include "tools/BaseHelper.h"

namespace velvorin {

namespace {

using Mode = TModalToolHandlerMode;
using Log = TLog<TModalTool>;

}  // namespace

// --- dispatcher ---

TModalToolEventHandlerBase* TModalToolEventHandler::Handler(Mode M) {
  switch (M) {
    case Mode::Create: return &FCreate;
    case Mode::Edit: return &FEdit;
    case Mode::None: break;
  }
  return nullptr;
}

TModalToolHandlerMode TModalToolEventHandler::FindMouseMode(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Create is asked first, so a press that both handlers accept goes to Create.
  for (Mode m : {Mode::Create, Mode::Edit})
    if (Handler(m)->CanHandleMouse(DocumentID, Data)) return m;
  return Mode::None;
}

void TModalToolEventHandler::EditingStarted(int32_t DocumentID) {
  FCreate.EditingStarted(DocumentID);
  FEdit.EditingStarted(DocumentID);
}

void TModalToolEventHandler::EditingUpdated(int32_t DocumentID) {
  FCreate.EditingUpdated(DocumentID);
  FEdit.EditingUpdated(DocumentID);
}

void TModalToolEventHandler::EditingStopped(int32_t DocumentID, bool Apply) {
  FCreate.EditingStopped(DocumentID, Apply);
  FEdit.EditingStopped(DocumentID, Apply);
}

bool TModalToolEventHandler::CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) {
  return FindMouseMode(DocumentID, Data) != Mode::None;
}

bool TModalToolEventHandler::CanHandleKeyboard(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  return FEdit.CanHandleKeyboard(DocumentID, Data);
}

void TModalToolEventHandler::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // The mode is chosen once per press and stored, so a drag stays with one handler; when neither
  // accepts, None turns the moves and the release into no-ops.
  FActiveMouseMode = FindMouseMode(DocumentID, Data);
  if (auto* handler = Handler(FActiveMouseMode)) handler->MouseDown(DocumentID, Data);
}

void TModalToolEventHandler::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (auto* handler = Handler(FActiveMouseMode)) handler->MouseMove(DocumentID, Data);
}

void TModalToolEventHandler::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (auto* handler = Handler(FActiveMouseMode)) handler->MouseUp(DocumentID, Data);
  FActiveMouseMode = Mode::None;
}

void TModalToolEventHandler::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  if (auto* handler = Handler(FActiveMouseMode)) {
    handler->MouseCursor(DocumentID, Data, Cursor);
    return;
  }
  // With no sequence held, the cursor is No unless some handler can take the pointer here; Edit is
  // then asked only when Create leaves No.
  Cursor = TCustomCursor::No;
  if (!CanHandleMouse(DocumentID, Data)) return;
  for (Mode m : {Mode::Create, Mode::Edit}) {
    Handler(m)->MouseCursor(DocumentID, Data, Cursor);
    if (Cursor != TCustomCursor::No) return;
  }
}

void TModalToolEventHandler::KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  // Only Edit can take keys, and only when no key sequence is held; any key-up then ends the
  // sequence.
  if (FActiveKeyboardMode == Mode::None && FEdit.CanHandleKeyboard(DocumentID, Data)) FActiveKeyboardMode = Mode::Edit;
  if (auto* handler = Handler(FActiveKeyboardMode)) handler->KeyboardDown(DocumentID, Data);
}

void TModalToolEventHandler::KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  if (auto* handler = Handler(FActiveKeyboardMode)) handler->KeyboardUp(DocumentID, Data);
  FActiveKeyboardMode = Mode::None;
}

// --- tool ---

void TModalTool::Start(int32_t DocumentID, const TRect& Area) {
  // The document and area are stored before the handlers and the state message are told, so
  // EditedDocumentID and EditArea already hold the new values.
  FDocumentID = DocumentID;
  FEditArea = Area;
  FIsEditing = true;
  Dispatcher().EditingStarted(DocumentID);
  StateChanged(true);
}

void TModalTool::Update(int32_t DocumentID) {
  if (FToolInUse) Dispatcher().EditingUpdated(DocumentID);
}

void TModalTool::Apply(int32_t DocumentID) { Leave(DocumentID, true); }

void TModalTool::Cancel(int32_t DocumentID) { Leave(DocumentID, false); }

// There is no Start here and so no EditingStarted: Leave sends StateChanged(false) and an applying
// EditingStopped for an area never edited.
void TModalTool::ApplyArea(int32_t DocumentID, const TRect& Area) {
  FDocumentID = DocumentID;
  FEditArea = Area;
  Apply(DocumentID);
}

void TModalTool::Leave(int32_t DocumentID, bool Apply) {
  // The fields are cleared only after EditingStopped, so the handlers still see the edited
  // document and area; FToolInUse is left as it is.
  StateChanged(false);
  Dispatcher().EditingStopped(DocumentID, Apply);
  FDocumentID = InvalidDocumentID;
  FIsEditing = false;
  FEditArea = TRect{};
}

void TModalTool::StartOnActive(const TRect& Area) {
  if (FDocumentID != InvalidDocumentID) {
    Log::Error("Invalid document to start");
    return;
  }
  Start(GetActiveDocumentID(*FDocuments), Area);
}

void TModalTool::UpdateEdited() {
  if (FDocumentID == InvalidDocumentID) {
    Log::Error("Invalid document to update");
    return;
  }
  Update(FDocumentID);
}

void TModalTool::ApplyEdited() {
  if (FDocumentID == InvalidDocumentID) {
    Log::Error("Invalid document to apply");
    return;
  }
  Apply(FDocumentID);
}

void TModalTool::CancelEdited() {
  if (FDocumentID == InvalidDocumentID) {
    Log::Error("Invalid document to cancel");
    return;
  }
  Cancel(FDocumentID);
}

void TModalTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // A press during any sequence, mouse or key, is ignored, so a second button cannot start a new
  // one.
  if (FInput != TModalToolInput::None) return;
  FToolPopupMenu = false;
  if (DocumentID == InvalidDocumentID) return;
  // Every button opens a mouse sequence, so a right press also blocks keys until its release.
  FInput = TModalToolInput::Mouse;
  if (Data.Button == TMouseButton::mbLeft) {
    // FToolInUse latches on the first left press a handler accepts; later presses reach the
    // dispatcher even where neither handler takes them.
    if (!FToolInUse) FToolInUse = Dispatcher().CanHandleMouse(DocumentID, Data);
    if (FToolInUse) Dispatcher().MouseDown(DocumentID, Data);
  } else if (Data.Button == TMouseButton::mbRight) {
    FToolPopupMenu = FToolInUse;
  }
}

void TModalTool::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (FInput == TModalToolInput::Mouse && DocumentID != InvalidDocumentID && FToolInUse)
    Dispatcher().MouseMove(DocumentID, Data);
}

void TModalTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Only the release closing the tool's own mouse sequence counts; FInput is cleared first, so
  // keys are accepted again.
  if (FInput != TModalToolInput::Mouse) return;
  FInput = TModalToolInput::None;
  if (DocumentID != InvalidDocumentID && FToolInUse && Data.Button == TMouseButton::mbLeft)
    Dispatcher().MouseUp(DocumentID, Data);
  ShowPopupMenuWhen(Data, [this](TMouseButton Button) { return Button == TMouseButton::mbRight && FToolInUse; });
}

void TModalTool::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  if (DocumentID != InvalidDocumentID) Dispatcher().MouseCursor(DocumentID, Data, Cursor);
}

void TModalTool::KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  if (DocumentID == InvalidDocumentID || !FToolInUse) return;
  // Keys during a mouse sequence are ignored.
  if (FInput == TModalToolInput::Keyboard) {
    Dispatcher().KeyboardDown(DocumentID, Data);
  } else if (FInput == TModalToolInput::None && Dispatcher().CanHandleKeyboard(DocumentID, Data)) {
    FInput = TModalToolInput::Keyboard;
    Dispatcher().KeyboardDown(DocumentID, Data);
  }
}

void TModalTool::KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  // Any key-up ends the key sequence, so releasing one of two held keys ends it, and the other
  // key's release is then dropped.
  if (FInput != TModalToolInput::Keyboard) return;
  FInput = TModalToolInput::None;
  if (DocumentID != InvalidDocumentID && FToolInUse) Dispatcher().KeyboardUp(DocumentID, Data);
}

}  // namespace velvorin
