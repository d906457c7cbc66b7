/*
 * Turns Qt key events and viewer coordinates into tool event data, and forwards mouse, keyboard,
 * document, viewer and layer events to a tool. Each call runs through Guarded, so a std::exception
 * is logged and reported through the error handler instead of escaping into Qt. Two fields carry
 * state between calls. FLastKeyboardEventData is set on key down, merged into every mouse event
 * with WithKeyboard, and cleared on key up. FGestureErrorShown is cleared at mouse down and after
 * mouse up, so mouse failures show at most one error per gesture. Before a press reaches a tool
 * that cannot rotate the view, the view angle is reset to zero and the press positions are
 * recomputed.
 */
#include "tools/EventHelper.h"

#include "platform/ui/Keys.h"

#include <QCursor>

#include "services/Log.h"
#include "tessel/display/Image.h"

namespace velvorin {

TToolKeyboardEventData CreateToolKeyboardEventData(const QKeyEvent& Event) {
  TToolKeyboardEventData data;
  const Qt::KeyboardModifiers m = Event.modifiers();
  if (m & Qt::ShiftModifier) data.Shift.Include(TShiftStateItem::ssShift);
  if (m & Qt::ControlModifier) data.Shift.Include(TShiftStateItem::ssCtrl);
  if (m & Qt::AltModifier) data.Shift.Include(TShiftStateItem::ssAlt);
  const int key = Event.key();
  data.Key = VirtualKeyFromQtKey(key, m & Qt::KeypadModifier);
  // Where the virtual-key table has no entry, letters and digits fall back to Qt's key code, which
  // for Key_A..Key_Z and Key_0..Key_9 equals the ASCII code of the uppercase letter or digit.
  if (data.Key == 0 && ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)))
    data.Key = uint16_t(key);
  // A dead key starts a composed character, so it gets a key code but no KeyChar.
  const bool dead = key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
  const QString text = Event.text();
  // Empty text, a null character and control characters (such as those Ctrl plus a letter
  // produces) give no KeyChar; otherwise only the first UTF-16 unit of the text is kept.
  if (!dead && !text.isEmpty() && !text.at(0).isNull() && text.at(0).category() != QChar::Other_Control)
    data.KeyChar = text.at(0).unicode();
  return data;
}

namespace {
using Log = TLog<TToolsEventHelper>;
}

// The viewport point passes through unchanged; the document point comes from the viewer's
// ControlToBitmap with Inside rounding.
TToolMouseEventData CreateToolMouseEventFromViewer(TTesselCustomImage& Viewer, TToolMouseEventSource Source,
                                                   TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  const TPoint viewport{X, Y};
  return TToolMouseEventData::Create(Source, Button, Shift, viewport,
                                     Viewer.ControlToBitmap(viewport, TRectRounding::Inside));
}

TToolMouseEventData CreateToolMouseMoveEventFromViewer(TTesselCustomImage& Viewer, TToolMouseEventSource Source,
                                                       TShiftState Shift, int32_t X, int32_t Y) {
  // Moves carry no button of their own, so they are built as left-button events.
  return CreateToolMouseEventFromViewer(Viewer, Source, TMouseButton::mbLeft, Shift, X, Y);
}

TToolsEventHelper::TToolsEventHelper(std::shared_ptr<TToolsHelper> ToolsHelper,
                                     std::shared_ptr<IErrorHandler> ErrorHandler,
                                     std::shared_ptr<ICustomCursor> CustomCursor, std::shared_ptr<IDocuments> Documents)
    : FToolsHelper(std::move(ToolsHelper)),
      FErrorHandler(std::move(ErrorHandler)),
      FCustomCursor(std::move(CustomCursor)),
      FDocuments(std::move(Documents)),
      FPointerPosition([] {
        // Reads the pointer in global screen coordinates when called; ResetViewAngle converts the
        // result with ScreenToDocument.
        const QPoint p = QCursor::pos();
        return TPoint{p.x(), p.y()};
      }) {}

// Only std::exception is caught. With OncePerGesture, the first failure logs, shows ExecuteCommand
// and sets FGestureErrorShown, while later failures in the same gesture are only logged, so a drag
// whose every MouseMove throws shows one error. With Always, every failure is shown.
void TToolsEventHelper::Guarded(const char* Operation, TReport Report, const std::function<void()>& Call) {
  try {
    Call();
  } catch (const std::exception& e) {
    if (Report == TReport::OncePerGesture && FGestureErrorShown) {
      Log::Error(e, Format("%s failed again in the same gesture", Operation));
      return;
    }
    if (Report == TReport::OncePerGesture) FGestureErrorShown = true;
    Log::Error(e, Format("%s failed", Operation));
    FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
  }
}

// The cursor starts as No and stays so if the tool is null or throws; without a custom-cursor
// service the result is TCursor{0}.
TCursor TToolsEventHelper::GetMouseCursor(IToolMouseEvents* Tool, int32_t DocumentID, const TToolMouseEventData& Data) {
  Log::Verbose("GetMouseCursor: %d", DocumentID);
  TCustomCursor cursor = TCustomCursor::No;
  if (Tool)
    Guarded("GetMouseCursor", TReport::OncePerGesture,
            [&] { Tool->MouseCursor(DocumentID, Data.WithKeyboard(FLastKeyboardEventData), cursor); });
  return FCustomCursor ? FCustomCursor->Get(cursor) : TCursor{0};
}

void TToolsEventHelper::SendMouseEnterToActive(int32_t DocumentID) {
  Log::Verbose("SendMouseEnterToActive: %d", DocumentID);
  ToActive<IToolMouseEvents>("SendMouseEnterToActive", TReport::OncePerGesture,
                             [&](IToolMouseEvents& Tool) { Tool.MouseEnter(DocumentID); });
}

void TToolsEventHelper::SendMouseLeaveToActive(int32_t DocumentID) {
  Log::Verbose("SendMouseLeaveToActive: %d", DocumentID);
  ToActive<IToolMouseEvents>("SendMouseLeaveToActive", TReport::OncePerGesture,
                             [&](IToolMouseEvents& Tool) { Tool.MouseLeave(DocumentID); });
}

void TToolsEventHelper::ResetViewAngle(ITool* Tool, int32_t DocumentID, TToolMouseEventData& Event) {
  // Only tools without SupportsRotateView get the view unrotated; a null tool, a missing document
  // or an angle already at 0 returns without changing the event.
  if (!Tool || Tool->GetOptions().Contains(TToolOption::SupportsRotateView)) return;
  const std::shared_ptr<IDocument> document = FDocuments->Get(DocumentID);
  if (!document || document->GetAngle() == 0) return;
  // The angle is set and the view updated before the conversions below, so they map the pointer
  // through the unrotated view; the positions in the event were computed for the rotated one.
  document->SetAngle(0);
  FDocuments->Update(document->ID());
  document->Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
  // The press lands on the document pixel under the pointer in the unrotated view.
  Event.DocumentPos = document->Convert(FPointerPosition(), TDocumentConvertOption::ScreenToDocument);
  Event.ViewportPos = document->Convert(Event.DocumentPos, TDocumentConvertOption::DocumentToViewport);
}

void TToolsEventHelper::SendMouseDown(IToolMouseEvents* Tool, int32_t DocumentID, const TToolMouseEventData& Data) {
  Log::Verbose("SendMouseDown: %d", DocumentID);
  // Cleared before the null check, so every press starts a new gesture that may show one error,
  // even when no tool takes it.
  FGestureErrorShown = false;
  if (!Tool) return;
  Guarded("SendMouseDown", TReport::OncePerGesture, [&] {
    // Copied because ResetViewAngle may rewrite both positions.
    TToolMouseEventData event = Data;
    // dynamic_cast gives null when the mouse-event object is not an ITool, and ResetViewAngle then
    // does nothing.
    ResetViewAngle(dynamic_cast<ITool*>(Tool), DocumentID, event);
    Tool->MouseDown(DocumentID, event.WithKeyboard(FLastKeyboardEventData));
  });
}

void TToolsEventHelper::SendMouseMove(IToolMouseEvents* Tool, int32_t DocumentID, const TToolMouseEventData& Data) {
  Log::Verbose("SendMouseMove: %d", DocumentID);
  if (!Tool) return;
  Guarded("SendMouseMove", TReport::OncePerGesture,
          [&] { Tool->MouseMove(DocumentID, Data.WithKeyboard(FLastKeyboardEventData)); });
}

void TToolsEventHelper::SendMouseUp(IToolMouseEvents* Tool, int32_t DocumentID, const TToolMouseEventData& Data) {
  Log::Verbose("SendMouseUp: %d", DocumentID);
  if (Tool)
    Guarded("SendMouseUp", TReport::OncePerGesture,
            [&] { Tool->MouseUp(DocumentID, Data.WithKeyboard(FLastKeyboardEventData)); });
  // Cleared after MouseUp, so a failure in MouseUp still counts within the gesture it ends.
  FGestureErrorShown = false;
}

void TToolsEventHelper::SendKeyDownToActive(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  Log::Verbose("SendKeyDownToActive: %d", DocumentID);
  // Stored before dispatch, so mouse events that arrive while the key is held carry it through
  // WithKeyboard.
  FLastKeyboardEventData = Data;
  // Keyboard, document, viewer and layer events use Always, so each failure shows an error.
  ToActive<IToolKeyboardEvents>("SendKeyDownToActive", TReport::Always,
                                [&](IToolKeyboardEvents& Tool) { Tool.KeyboardDown(DocumentID, Data); });
}

void TToolsEventHelper::SendKeyUpToActive(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  Log::Verbose("SendKeyUpToActive: %d", DocumentID);
  ToActive<IToolKeyboardEvents>("SendKeyUpToActive", TReport::Always,
                                [&](IToolKeyboardEvents& Tool) { Tool.KeyboardUp(DocumentID, Data); });
  // Cleared on every key up, whichever key was released.
  FLastKeyboardEventData.Clear();
}

// CanClose is passed by reference so the tool can refuse the close; if the tool throws, it keeps
// the value the caller gave.
void TToolsEventHelper::SendDocumentCloseToActive(int32_t DocumentID, bool& CanClose) {
  Log::Verbose("SendDocumentCloseToActive: %d", DocumentID);
  ToActive<IToolDocumentEvents>("SendDocumentCloseToActive", TReport::Always,
                                [&](IToolDocumentEvents& Tool) { Tool.DocumentClose(DocumentID, CanClose); });
}

void TToolsEventHelper::SendDocumentChangedToActive(int32_t PrevDocumentID, int32_t NewDocumentID) {
  Log::Verbose("SendDocumentChangedToActive: %d -> %d", PrevDocumentID, NewDocumentID);
  ToActive<IToolDocumentEvents>("SendDocumentChangedToActive", TReport::Always, [&](IToolDocumentEvents& Tool) {
    Tool.DocumentChanged(PrevDocumentID, NewDocumentID);
  });
}

void TToolsEventHelper::SendDocumentUpdatedToActive(int32_t DocumentID) {
  Log::Verbose("SendDocumentUpdatedToActive: %d", DocumentID);
  ToActive<IToolDocumentEvents>("SendDocumentUpdatedToActive", TReport::Always,
                                [&](IToolDocumentEvents& Tool) { Tool.DocumentUpdated(DocumentID); });
}

void TToolsEventHelper::SendViewerResizedToActive(int32_t DocumentID) {
  Log::Verbose("SendViewerResizedToActive: %d", DocumentID);
  ToActive<IToolViewerEvents>("SendViewerResizedToActive", TReport::Always,
                              [&](IToolViewerEvents& Tool) { Tool.ViewerResized(DocumentID); });
}

void TToolsEventHelper::SendViewerScrolledToActive(int32_t DocumentID) {
  Log::Verbose("SendViewerScrolledToActive: %d", DocumentID);
  ToActive<IToolViewerEvents>("SendViewerScrolledToActive", TReport::Always,
                              [&](IToolViewerEvents& Tool) { Tool.ViewerScrolled(DocumentID); });
}

void TToolsEventHelper::SendViewerScaledToActive(int32_t DocumentID) {
  Log::Verbose("SendViewerScaledToActive: %d", DocumentID);
  ToActive<IToolViewerEvents>("SendViewerScaledToActive", TReport::Always,
                              [&](IToolViewerEvents& Tool) { Tool.ViewerScaled(DocumentID); });
}

void TToolsEventHelper::SendViewerRotatedToActive(int32_t DocumentID) {
  Log::Verbose("SendViewerRotatedToActive: %d", DocumentID);
  ToActive<IToolViewerEvents>("SendViewerRotatedToActive", TReport::Always,
                              [&](IToolViewerEvents& Tool) { Tool.ViewerRotated(DocumentID); });
}

void TToolsEventHelper::SendLayerChangedToActive(int32_t DocumentID, int32_t OldIndex, int32_t NewIndex) {
  Log::Verbose("SendLayerChangedToActive: %d (%d->%d)", DocumentID, OldIndex, NewIndex);
  ToActive<IToolLayerEvents>("SendLayerChangedToActive", TReport::Always,
                             [&](IToolLayerEvents& Tool) { Tool.LayerChanged(DocumentID, OldIndex, NewIndex); });
}

}  // namespace velvorin
