#pragma once
// What the selection-making tools (selection, magic wand, lasso) share: the services,
// the input gating (a key gesture and a pointer gesture exclude each other), the
// dispatcher that prefers the move sub-handler and falls back to the tool's own create
// sub-handler, the move sub-handler, the drag-mode rule of the modifier keys, and the
// one-shot road from a release to the completion that always gives the interface back.
// Main thread.
#include <functional>
#include <memory>

#include "commands/interfaces/Command.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/BaseTool.h"
#include "tools/ToolOperation.h"
#include "tools/selection/Move.h"
#include "tools/selection/Warning.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// The services every selection-making tool is built with.
struct TSelectionToolServices {
  std::shared_ptr<IFrames> Frames;
  std::shared_ptr<IQuickInfo> QuickInfo;
  std::shared_ptr<IUserInteraction> UserInteraction;
  std::shared_ptr<ICheck> Check;
  std::shared_ptr<ILocalization> Localization;
  std::shared_ptr<IProgress> Progress;
  std::shared_ptr<ICommandFactory> CommandFactory;
};

// Without a selection always Normal; with one Shift+Ctrl subtracts, Shift adds,
// otherwise Setting.
TTesselSelectionAddMode GetSelectionDragMode(const TDocumentData* Data, const TShiftState& Shift,
                                             TTesselSelectionAddMode Setting);
// The cursor of a drag mode: the tool's own four cursors in the order Normal, Add,
// Subtract, Cut, or ToolPixel when the preference asks for the pixel cursor.
TCustomCursor GetSelectionModeCursor(TTesselSelectionAddMode Mode, TCustomCursor Normal, bool DefaultCursor);

class TSelectionMakingTool;

class TSelectionToolEventHandlerBase {
 public:
  explicit TSelectionToolEventHandlerBase(TSelectionMakingTool& Tool) : FTool(Tool) {}
  virtual ~TSelectionToolEventHandlerBase() = default;
  virtual bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual bool CanHandleKeyboard(int32_t DocumentID, const TToolKeyboardEventData& Data) = 0;
  virtual void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) = 0;
  virtual void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) = 0;
  virtual void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) = 0;
  // The document this handler's gesture holds; InvalidDocumentID when idle.
  virtual int32_t BusyDocumentID() const { return InvalidDocumentID; }

 protected:
  TSelectionMakingTool& FTool;
};

// Moves the selection by a drag inside it (setting Mode Normal) or by the nudge keys.
class TSelectionToolEventHandlerMove : public TSelectionToolEventHandlerBase {
 public:
  explicit TSelectionToolEventHandlerMove(TSelectionMakingTool& Tool);
  bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) override;
  bool CanHandleKeyboard(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  int32_t BusyDocumentID() const override { return FMover.IsMoving() ? FMover.DocumentID() : InvalidDocumentID; }

 private:
  bool IsInside(int32_t DocumentID, const TToolMouseEventData& Data);

  TSelectionToolMoveSelection FMover;
  TPoint FKeyboardPos;
};

// The create sub-handlers' shared end of a gesture: the worker on a pool thread (or a
// "Deselect", or nothing), then on the main thread the outline and the ants back, the
// block lifted and the warning, whatever became of the worker.
class TSelectionToolCreateHandlerBase : public TSelectionToolEventHandlerBase {
 public:
  explicit TSelectionToolCreateHandlerBase(TSelectionMakingTool& Tool);
  int32_t BusyDocumentID() const override { return FBusyDocumentID; }

 protected:
  // At the press: the block, the ants paused, the outline hidden for Mode Normal.
  void BeginGesture(int32_t DocumentID, TTesselSelectionAddMode Mode);
  // At the release: runs Work when CanSelect, else deselects for Mode Normal with a
  // selection present, else completes at once. Reset runs in the completion.
  void EndGesture(int32_t DocumentID, const TToolMouseEventData& Data, bool CanSelect, TToolWork Work,
                  std::function<void()> Reset);
  // Ends a gesture that makes nothing: the outline, the ants and the interface back,
  // no warning.
  void CancelGesture(int32_t DocumentID) { Complete(DocumentID, TMouseButton::mbLeft, false, false); }
  TTesselSelectionAddMode FMode = TTesselSelectionAddMode::Normal;

 private:
  void Complete(int32_t DocumentID, TMouseButton Button, bool Selected, bool Warn);

  TSelectionToolWarning FWarning;
  int32_t FBusyDocumentID = InvalidDocumentID;
};

class TSelectionMakingTool : public TBaseTool,
                             public IToolMouseEvents,
                             public IToolKeyboardEvents,
                             public IToolDocumentEvents,
                             public IToolReset {
 public:
  TSelectionMakingTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                       std::shared_ptr<IPreferences> Preferences, TSelectionToolServices Services);
  ~TSelectionMakingTool() override;

  // The setting Mode of the tool.
  virtual TTesselSelectionAddMode GetSettingMode() = 0;
  const TSelectionToolServices& Services() const { return FServices; }
  void Reset() override { TBaseTool::Reset(); }

  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) override;

  // A document whose selection a gesture is moving or making cannot close.
  void DocumentClose(int32_t DocumentID, bool& CanClose) override;
  void DocumentChanged(int32_t, int32_t) override {}
  void DocumentUpdated(int32_t) override {}

 protected:
  // Called by Initialize of the tool with its create sub-handler.
  void CreateHandlers(std::unique_ptr<TSelectionToolCreateHandlerBase> Create);
  TSelectionToolCreateHandlerBase* CreateHandler() const { return FCreate.get(); }
  TSelectionToolEventHandlerMove* MoveHandler() const { return FMove.get(); }

 private:
  enum class TInput : uint8_t { None, Mouse, Keyboard };
  enum class THandlerMode : uint8_t { None, Create, Move };
  TSelectionToolEventHandlerBase* Handler(THandlerMode Mode) const;
  THandlerMode MouseChoice(int32_t DocumentID, const TToolMouseEventData& Data);

  TSelectionToolServices FServices;
  TInput FInput = TInput::None;
  THandlerMode FActiveMouseMode = THandlerMode::None;
  THandlerMode FActiveKeyboardMode = THandlerMode::None;
  std::unique_ptr<TSelectionToolEventHandlerMove> FMove;
  std::unique_ptr<TSelectionToolCreateHandlerBase> FCreate;
};

}  // namespace velvorin
