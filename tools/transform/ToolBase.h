#pragma once
// What the layer and the selection transform tools share: the blocks they set, the
// quick-info lines, and the routing of pointer and keys to the frame. A press and a
// key gesture never mix; Enter or Escape end the transform at their release, never
// during a drag; a right click during a transform opens the tool's menu. Main thread.
#include <cstdint>
#include <string>

#include "services/interfaces/Localization.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/BaseTool.h"
#include "tools/transform/Frame.h"
#include "workspace/interfaces/QuickInfo.h"

namespace velvorin {

enum class TTransformToolInput : uint8_t { None, Mouse, Keyboard };
enum class TTransformToolKeyboardMode : uint8_t { None, Cancel, Apply };

// What both transform tools block while they work; the tool options stay usable.
extern const TInteractions TransformToolBlockedInteractions;
extern const TBlockExceptions TransformToolBlockExceptions;

// The seven quick-info lines of a transform: place, size, angle and shear.
std::string TransformQuickInfoText(ILocalization& Localization, const TTransformValues& Values);
// Enter or Escape without modifiers.
bool IsTransformEndKey(const TToolKeyboardEventData& Data);

// The frame's share of a transform tool's input; the tool says what its frame is, how
// a change is announced and how the transform ends.
class TTransformToolEventHandlerBase {
 public:
  explicit TTransformToolEventHandlerBase(TBaseTool& Tool) : FBaseTool(Tool) {}
  virtual ~TTransformToolEventHandlerBase() = default;

  virtual TTransformFrameOverlay* FrameOverlay() const = 0;
  virtual IQuickInfo* QuickInfo() const = 0;
  virtual std::string QuickInfoText() const = 0;
  virtual void SendSettingsChanged() = 0;
  virtual void EndTransform(bool Apply) = 0;

  bool CanHandleMouse(int32_t DocumentID) const;
  bool CanHandleKeyboard(int32_t DocumentID, const TToolKeyboardEventData& Data) const;
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor);
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data);
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data);

 private:
  TBaseTool& FBaseTool;
  TTransformToolKeyboardMode FKeyboardMode = TTransformToolKeyboardMode::None;
  TLayerTransformToolCursor FCursor;
};

class TTransformToolBase : public TBaseTool,
                           public IToolMouseEvents,
                           public IToolKeyboardEvents,
                           public IToolDocumentEvents {
 public:
  using TBaseTool::TBaseTool;

  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  // A document cannot close during a transform.
  void DocumentClose(int32_t, bool& CanClose) override { CanClose = !FToolInUse; }
  void DocumentChanged(int32_t, int32_t) override {}
  void DocumentUpdated(int32_t) override {}

 protected:
  virtual TTransformToolEventHandlerBase* TransformHandler() const = 0;

 private:
  TTransformToolInput FInput = TTransformToolInput::None;
};

}  // namespace velvorin
