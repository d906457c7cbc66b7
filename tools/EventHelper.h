#pragma once
// The one door through which document windows and the main window hand pointer, key,
// document, viewer and layer events to tools. It adds the held key to pointer events,
// turns a rotated view back for tools that cannot work on one, keeps exceptions of a
// tool from reaching the window's event handler, and turns the tool's cursor answer
// into a system cursor. Main thread.
//
// A failing tool is reported once per pointer gesture (press to release, or the hover
// between two gestures); further failures of the same gesture only go to the log, so a
// tool that fails in every pointer move cannot flood the user with error boxes.
#include <QKeyEvent>
#include <functional>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "services/interfaces/ErrorHandler.h"
#include "tools/ToolsHelper.h"
#include "ui/controls/interfaces/CustomCursor.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TTesselCustomImage;

// The pointer event records of a viewer's events: the document position is the
// viewer's control-to-bitmap mapping of (X, Y), rounded inside.
TToolMouseEventData CreateToolMouseEventFromViewer(TTesselCustomImage& Viewer, TToolMouseEventSource Source,
                                                   TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
// Always the left button, whatever is held.
TToolMouseEventData CreateToolMouseMoveEventFromViewer(TTesselCustomImage& Viewer, TToolMouseEventSource Source,
                                                       TShiftState Shift, int32_t X, int32_t Y);

// A key event as tools take it: the virtual key (letters and digits their own codes,
// so Ctrl+C is 67), the modifiers, and the typed character from the event's text, its
// case and a composed dead key's result kept; a dead key itself types nothing.
TToolKeyboardEventData CreateToolKeyboardEventData(const QKeyEvent& Event);

class TToolsEventHelper {
 public:
  using TInject = velvorin::TInject<TToolsHelper, IErrorHandler, ICustomCursor, IDocuments>;
  TToolsEventHelper(std::shared_ptr<TToolsHelper> ToolsHelper, std::shared_ptr<IErrorHandler> ErrorHandler,
                    std::shared_ptr<ICustomCursor> CustomCursor, std::shared_ptr<IDocuments> Documents);

  // The screen position of the pointer, for the press on a rotated view; tests replace
  // it.
  using TPointerPosition = std::function<TPoint()>;
  void SetPointerPosition(TPointerPosition Value) { FPointerPosition = std::move(Value); }

  TCursor GetMouseCursor(IToolMouseEvents* Tool, int32_t DocumentID, const TToolMouseEventData& Data);
  void SendMouseEnterToActive(int32_t DocumentID);
  void SendMouseLeaveToActive(int32_t DocumentID);
  void SendMouseDown(IToolMouseEvents* Tool, int32_t DocumentID, const TToolMouseEventData& Data);
  void SendMouseMove(IToolMouseEvents* Tool, int32_t DocumentID, const TToolMouseEventData& Data);
  void SendMouseUp(IToolMouseEvents* Tool, int32_t DocumentID, const TToolMouseEventData& Data);
  void SendKeyDownToActive(int32_t DocumentID, const TToolKeyboardEventData& Data);
  void SendKeyUpToActive(int32_t DocumentID, const TToolKeyboardEventData& Data);
  void SendDocumentCloseToActive(int32_t DocumentID, bool& CanClose);
  void SendDocumentChangedToActive(int32_t PrevDocumentID, int32_t NewDocumentID);
  void SendDocumentUpdatedToActive(int32_t DocumentID);
  void SendViewerResizedToActive(int32_t DocumentID);
  void SendViewerScrolledToActive(int32_t DocumentID);
  void SendViewerScaledToActive(int32_t DocumentID);
  void SendViewerRotatedToActive(int32_t DocumentID);
  void SendLayerChangedToActive(int32_t DocumentID, int32_t OldIndex, int32_t NewIndex);

  // The key held since the last key-down, cleared by every key-up; the window clears it
  // when it loses activation.
  const TToolKeyboardEventData& LastKeyboardEventData() const { return FLastKeyboardEventData; }
  void ClearKeyboardState() { FLastKeyboardEventData.Clear(); }
  TToolsHelper& ToolsHelper() const { return *FToolsHelper; }

 private:
  enum class TReport { Always, OncePerGesture };
  // Runs Call; an exception is reported (or only logged, see above) and swallowed.
  void Guarded(const char* Operation, TReport Report, const std::function<void()>& Call);
  // Guarded call of the active tool queried for I; nothing when it lacks I.
  template <class I, class F>
  void ToActive(const char* Operation, TReport Report, F&& Call) {
    Guarded(Operation, Report, [&] {
      if (auto tool = FToolsHelper->GetActiveTool<I>()) Call(*tool);
    });
  }
  void ResetViewAngle(ITool* Tool, int32_t DocumentID, TToolMouseEventData& Event);

  TToolKeyboardEventData FLastKeyboardEventData;
  std::shared_ptr<TToolsHelper> FToolsHelper;
  std::shared_ptr<IErrorHandler> FErrorHandler;
  std::shared_ptr<ICustomCursor> FCustomCursor;
  std::shared_ptr<IDocuments> FDocuments;
  TPointerPosition FPointerPosition;
  bool FGestureErrorShown = false;
};

}  // namespace velvorin
