/*
 * Shared machinery of the selection-making tools. The tool takes each mouse or key event and sends
 * it to one of two sub-handlers: the move handler, which drags or nudges an existing selection, or
 * the tool's create handler. FInput keeps a pointer gesture and a key gesture apart, and
 * FToolInUse marks that a gesture is running. The create handlers begin a gesture with
 * BeginGesture at the press and finish it with EndGesture at the release. Every path from
 * EndGesture, or a CancelGesture, ends in Complete, which undoes what BeginGesture set up.
 */
#include "tools/selection/MakingTool.h"

#include "files/events/Factory.h"
#include "tools/BaseHelper.h"
#include "tools/ToolOperation.h"
#include "tools/selection/Helper.h"

namespace velvorin {

namespace {

// The recorded parameter class of a command, made through the events item registry,
// where every command parameter is registered under its command's item id.
std::unique_ptr<TCommandParameter> CreateCommandParameter(TCommandName Name) {
  // The item id is the command's enum value offset by 1000.
  std::unique_ptr<TEventsItem> item = CreateEventsItem(1000 + static_cast<int32_t>(Name));
  // The pointer is released only after the cast succeeds. If the item is not a TCommandParameter,
  // the unique_ptr still owns it and deletes it on return.
  auto* parameter = dynamic_cast<TCommandParameter*>(item.get());
  if (!parameter) return nullptr;
  item.release();
  return std::unique_ptr<TCommandParameter>(parameter);
}

}  // namespace

// Shift+Ctrl is tested before Shift alone, otherwise it would add. Ctrl alone, or no modifier,
// leaves the tool's setting.
TTesselSelectionAddMode GetSelectionDragMode(const TDocumentData* Data, const TShiftState& Shift,
                                             TTesselSelectionAddMode Setting) {
  if (!HasSelection(Data)) return TTesselSelectionAddMode::Normal;
  if (Shift.Contains(TShiftStateItem::ssShift) && Shift.Contains(TShiftStateItem::ssCtrl))
    return TTesselSelectionAddMode::Subtract;
  if (Shift.Contains(TShiftStateItem::ssShift)) return TTesselSelectionAddMode::Add;
  return Setting;
}

TCustomCursor GetSelectionModeCursor(TTesselSelectionAddMode Mode, TCustomCursor Normal, bool DefaultCursor) {
  if (!DefaultCursor) return TCustomCursor::ToolPixel;
  // The cursor is Normal shifted by the mode's underlying value, so the cursor enum must list the
  // tool's cursors consecutively in the mode enum's order.
  return static_cast<TCustomCursor>(static_cast<int>(Normal) + static_cast<int>(Mode));
}

// --- The move sub-handler ---

TSelectionToolEventHandlerMove::TSelectionToolEventHandlerMove(TSelectionMakingTool& Tool)
    : TSelectionToolEventHandlerBase(Tool),
      FMover(Tool.DocumentsService(), Tool.Services().UserInteraction, Tool.Services().QuickInfo,
             Tool.Services().Localization, Tool.PreferencesService(), Tool.Services().Frames) {}

// Only with the Normal setting, so with Add or Subtract set a press inside the selection starts a
// new create gesture instead of a move.
bool TSelectionToolEventHandlerMove::IsInside(int32_t DocumentID, const TToolMouseEventData& Data) {
  TDocumentData* data = GetDocumentData(FTool.Documents(), DocumentID);
  return data && FTool.GetSettingMode() == TTesselSelectionAddMode::Normal &&
         IsPointInSelection(data, Data.DocumentPos);
}

bool TSelectionToolEventHandlerMove::CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) {
  // A move already running, such as a keyboard nudge, keeps a press from starting a second one.
  return IsInside(DocumentID, Data) && !FMover.IsMoving();
}

bool TSelectionToolEventHandlerMove::CanHandleKeyboard(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  return HasSelection(GetDocumentData(FTool.Documents(), DocumentID)) && IsNudgeKey(Data);
}

void TSelectionToolEventHandlerMove::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // The ants stay paused until MouseUp turns them back on.
  FTool.SetDocumentMarchingAntsEnabled(DocumentID, false);
  FMover.StartMoving(DocumentID, Data.DocumentPos, true);
}

void TSelectionToolEventHandlerMove::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  FMover.UpdateMoving(DocumentID, Data.DocumentPos, true);
}

void TSelectionToolEventHandlerMove::MouseUp(int32_t DocumentID, const TToolMouseEventData&) {
  FMover.StopMoving(DocumentID, true);
  FTool.SetDocumentMarchingAntsEnabled(DocumentID, true);
}

void TSelectionToolEventHandlerMove::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data,
                                                 TCustomCursor& Cursor) {
  Cursor = IsInside(DocumentID, Data) ? TCustomCursor::SelectionToolMove : TCustomCursor::No;
}

void TSelectionToolEventHandlerMove::KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  // The first key starts a move from the origin, and FKeyboardPos accumulates the offset. Example:
  // Right, then Right with Shift, gives (11, 0).
  if (!FMover.IsMoving()) {
    FTool.SetDocumentMarchingAntsEnabled(DocumentID, false);
    FKeyboardPos = TPoint{0, 0};
    FMover.StartMoving(DocumentID, TPoint{0, 0}, false);
  }
  NudgePoint(FKeyboardPos, Data);
  FMover.UpdateMoving(DocumentID, FKeyboardPos, false);
}

void TSelectionToolEventHandlerMove::KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData&) {
  // Any key release ends the nudge, whichever key it is.
  FMover.StopMoving(DocumentID, false);
  FTool.SetDocumentMarchingAntsEnabled(DocumentID, true);
}

// --- The create sub-handlers' shared end ---

TSelectionToolCreateHandlerBase::TSelectionToolCreateHandlerBase(TSelectionMakingTool& Tool)
    : TSelectionToolEventHandlerBase(Tool), FWarning(Tool.MessengerService()) {}

// Each step here is undone in Complete: the mode, the busy document, the interaction block, the
// ants and the hidden outline.
void TSelectionToolCreateHandlerBase::BeginGesture(int32_t DocumentID, TTesselSelectionAddMode Mode) {
  FMode = Mode;
  FBusyDocumentID = DocumentID;
  FTool.Services().UserInteraction->Block(SelectionToolBlockedInteractions);
  FTool.SetDocumentMarchingAntsEnabled(DocumentID, false);
  SetSelectionVisible(GetDocument(FTool.Documents(), DocumentID).get(), false, FMode);
}

void TSelectionToolCreateHandlerBase::EndGesture(int32_t DocumentID, const TToolMouseEventData& Data,
                                                 bool CanSelect, TToolWork Work, std::function<void()> Reset) {
  const TMouseButton button = Data.Button;
  ICommandFactory& factory = *FTool.Services().CommandFactory;
  // When the gesture produced a shape, the worker runs and its completion always calls Complete.
  // An error already shown suppresses the warning.
  if (CanSelect) {
    RunToolOperation(factory, true, {}, std::move(Work),
                     [this, DocumentID, button, Reset](TToolResult Result, bool) {
                       const bool errorSent = FTool.ShowError(Result);
                       Complete(DocumentID, button, true, !errorSent);
                       // Reset runs only after the worker has finished, so state the worker uses
                       // lives until then.
                       if (Reset) Reset();
                     });
    return;
  }
  TDocumentData* data = GetDocumentData(FTool.Documents(), DocumentID);
  // A release that makes no shape in Normal mode clears the existing selection.
  // IgnoreBlockedUserInteraction is needed because the block from BeginGesture is still on.
  if (HasSelection(data) && FMode == TTesselSelectionAddMode::Normal) {
    std::shared_ptr<ICommandFactory> factoryService = FTool.Services().CommandFactory;
    RunToolOperation(
        factory, true, {},
        [factoryService] {
          factoryService->Execute(CommandNameText(TCommandName::Deselect),
                                  CreateCommandParameter(TCommandName::Deselect),
                                  {TCommandOption::IgnoreBlockedUserInteraction, TCommandOption::ExecuteSynchronous});
          return TToolResult::Ok;
        },
        [this, DocumentID, button, Reset](TToolResult, bool) {
          Complete(DocumentID, button, false, true);
          if (Reset) Reset();
        });
    return;
  }
  // Nothing to make or clear, so the gesture ends at once.
  Complete(DocumentID, button, false, true);
  if (Reset) Reset();
}

void TSelectionToolCreateHandlerBase::Complete(int32_t DocumentID, TMouseButton Button, bool Selected, bool Warn) {
  std::shared_ptr<IDocument> document = GetDocument(FTool.Documents(), DocumentID);
  TDocumentData* data = document ? document->Data() : nullptr;
  // The gesture counts as a success if the worker ran or any selection is present afterwards; the
  // warning gets the opposite flag.
  Selected = Selected || HasSelection(data);
  // Runs before FMode is reset, since SetSelectionVisible shows the outline again only for Normal.
  SetSelectionVisible(document.get(), true, FMode);
  FTool.SetDocumentMarchingAntsEnabled(DocumentID, true);
  FTool.Services().UserInteraction->Unblock(SelectionToolBlockedInteractions);
  FMode = TTesselSelectionAddMode::Normal;
  FBusyDocumentID = InvalidDocumentID;
  // Warnings come only from left-button gestures, and only when the document still has data.
  if (Warn && Button == TMouseButton::mbLeft && data) FWarning.Show(*data, !Selected, false);
}

// --- The tool ---

TSelectionMakingTool::TSelectionMakingTool(std::shared_ptr<IDocuments> Documents,
                                           std::shared_ptr<IMessenger> Messenger,
                                           std::shared_ptr<IPreferences> Preferences, TSelectionToolServices Services)
    : TBaseTool(std::move(Documents), std::move(Messenger), std::move(Preferences)), FServices(std::move(Services)) {}

TSelectionMakingTool::~TSelectionMakingTool() = default;

// Also clears the dispatcher state, so no gesture from before carries over to the new handlers.
void TSelectionMakingTool::CreateHandlers(std::unique_ptr<TSelectionToolCreateHandlerBase> Create) {
  FMove = std::make_unique<TSelectionToolEventHandlerMove>(*this);
  FCreate = std::move(Create);
  FInput = TInput::None;
  FActiveMouseMode = THandlerMode::None;
  FActiveKeyboardMode = THandlerMode::None;
}

// None yields nullptr, which the callers treat as "no gesture".
TSelectionToolEventHandlerBase* TSelectionMakingTool::Handler(THandlerMode Mode) const {
  switch (Mode) {
    case THandlerMode::Create:
      return FCreate.get();
    case THandlerMode::Move:
      return FMove.get();
    case THandlerMode::None:
      break;
  }
  return nullptr;
}

TSelectionMakingTool::THandlerMode TSelectionMakingTool::MouseChoice(int32_t DocumentID,
                                                                     const TToolMouseEventData& Data) {
  // The move handler is preferred whenever it accepts the press; every other press goes to the
  // create handler.
  return FMove->CanHandleMouse(DocumentID, Data) ? THandlerMode::Move : THandlerMode::Create;
}

void TSelectionMakingTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // A press during a key gesture, or before CreateHandlers has run, is ignored.
  if (FInput != TInput::None || !FCreate) return;
  FToolPopupMenu = false;
  if (DocumentID == InvalidDocumentID || FToolInUse) return;
  // Set for every button, so the matching MouseUp clears FInput for right and middle presses too.
  FInput = TInput::Mouse;
  switch (Data.Button) {
    case TMouseButton::mbLeft: {
      FActiveMouseMode = MouseChoice(DocumentID, Data);
      TSelectionToolEventHandlerBase* handler = Handler(FActiveMouseMode);
      // The dispatcher takes every press; a create handler may still refuse it and
      // then simply ignores the gesture.
      FToolInUse = true;
      handler->MouseDown(DocumentID, Data);
      break;
    }
    case TMouseButton::mbRight:
      // Only recorded here; ShowPopupMenu in MouseUp acts on it.
      FToolPopupMenu = true;
      break;
    case TMouseButton::mbMiddle:
      break;
  }
}

void TSelectionMakingTool::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (FInput != TInput::Mouse || DocumentID == InvalidDocumentID || !FToolInUse) return;
  if (TSelectionToolEventHandlerBase* handler = Handler(FActiveMouseMode)) handler->MouseMove(DocumentID, Data);
}

void TSelectionMakingTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Any release ends the pointer input, but only a left release ends a handler's gesture.
  if (FInput != TInput::Mouse) return;
  FInput = TInput::None;
  if (DocumentID != InvalidDocumentID && FToolInUse && Data.Button == TMouseButton::mbLeft) {
    TSelectionToolEventHandlerBase* handler = Handler(FActiveMouseMode);
    // The mode is cleared before the handler's MouseUp, so the next cursor query no longer routes
    // to it.
    FActiveMouseMode = THandlerMode::None;
    if (handler) handler->MouseUp(DocumentID, Data);
    FToolInUse = false;
  }
  // Called on every release that passed the first check, whatever the button.
  ShowPopupMenu(Data);
}

void TSelectionMakingTool::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  if (DocumentID == InvalidDocumentID || !FCreate) return;
  // During a gesture only the active handler decides the cursor.
  if (TSelectionToolEventHandlerBase* handler = Handler(FActiveMouseMode)) {
    handler->MouseCursor(DocumentID, Data, Cursor);
    return;
  }
  Cursor = TCustomCursor::No;
  FMove->MouseCursor(DocumentID, Data, Cursor);
  // Idle: the move handler's cursor wins inside the selection, otherwise the create handler picks
  // one.
  if (Cursor == TCustomCursor::No) FCreate->MouseCursor(DocumentID, Data, Cursor);
}

void TSelectionMakingTool::KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  if (DocumentID == InvalidDocumentID || !FMove) return;
  // A key starts a gesture only when no input is active and the move handler accepts it. Key
  // presses during a pointer gesture are ignored.
  if (FInput == TInput::None && !FToolInUse) {
    FToolInUse = FMove->CanHandleKeyboard(DocumentID, Data);
    if (!FToolInUse) return;
    FInput = TInput::Keyboard;
    FActiveKeyboardMode = THandlerMode::Move;
    FMove->KeyboardDown(DocumentID, Data);
  } else if (FInput == TInput::Keyboard && FToolInUse) {
    // Later key downs, such as auto-repeat or a second arrow, go to the active handler.
    if (TSelectionToolEventHandlerBase* handler = Handler(FActiveKeyboardMode)) handler->KeyboardDown(DocumentID, Data);
  }
}

void TSelectionMakingTool::KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  // Any key release ends the key gesture.
  if (FInput != TInput::Keyboard) return;
  FInput = TInput::None;
  if (DocumentID == InvalidDocumentID || !FToolInUse) return;
  TSelectionToolEventHandlerBase* handler = Handler(FActiveKeyboardMode);
  FActiveKeyboardMode = THandlerMode::None;
  if (handler) handler->KeyboardUp(DocumentID, Data);
  FToolInUse = false;
}

void TSelectionMakingTool::DocumentClose(int32_t DocumentID, bool& CanClose) {
  for (const TSelectionToolEventHandlerBase* handler :
       {static_cast<const TSelectionToolEventHandlerBase*>(FMove.get()),
        static_cast<const TSelectionToolEventHandlerBase*>(FCreate.get())})
    if (handler && handler->BusyDocumentID() == DocumentID && DocumentID != InvalidDocumentID) CanClose = false;
}

}  // namespace velvorin
