/*
 * Holds what both transform tools share: the interactions they block, the quick-info text, and the
 * routing of input to the frame. TTransformToolBase keeps one input owner in FInput, so a pointer
 * gesture and a key gesture never overlap, and it forwards events to whatever handler the tool
 * returns. The handler base passes presses to the frame overlay, shows and updates the quick info
 * during drags and announces value changes. It remembers an Enter or Escape press so the transform
 * ends only when the key is released.
 */
#include "tools/transform/ToolBase.h"

#include "platform/Format.h"
#include "platform/ui/Keys.h"
#include "tools/QuickInfoText.h"

namespace velvorin {

namespace {

using KeyMode = TTransformToolKeyboardMode;
using Input = TTransformToolInput;

}  // namespace

const TInteractions TransformToolBlockedInteractions{TInteraction::MainMenu, TInteraction::Palettes,
                                                     TInteraction::DocumentSwitching};
const TBlockExceptions TransformToolBlockExceptions{"Palette.Options"};

// Builds seven CRLF-joined lines from the values. Position is shown as is; scale and skew are
// multiplied by 100 as percent, so Scaling.X of 1.5 gives 150 for W. The angle is negated before
// display, so a stored 30 is shown as -30 with the degrees unit.
std::string TransformQuickInfoText(ILocalization& Localization, const TTransformValues& Values) {
  const std::string pixels = Localization.TranslateText("pixels");
  const std::string percent = Localization.TranslateText("%");
  const std::string degrees = Localization.TranslateText("\xC2\xB0");
  const auto line = [&](const char* Source, double Value, const std::string& Unit) {
    return FormatTranslated(Localization.TranslateText(Source), Source, RoundTransform(Value), Unit);
  };
  return line("X: %d %s", Values.Position.X, pixels) + "\r\n" + line("Y: %d %s", Values.Position.Y, pixels) +
         "\r\n" + line("W: %d %s", double(Values.Scaling.X) * 100, percent) + "\r\n" +
         line("H: %d %s", double(Values.Scaling.Y) * 100, percent) + "\r\n" +
         line("A: %d %s", -double(Values.Angle), degrees) + "\r\n" +
         line("SX: %d %s", double(Values.Skew.X) * 100, percent) + "\r\n" +
         line("SY: %d %s", double(Values.Skew.Y) * 100, percent);
}

bool IsTransformEndKey(const TToolKeyboardEventData& Data) {
  return Data.Shift.Empty() && (Data.Key == VK::Escape || Data.Key == VK::Enter);
}

// --- the frame's input ---

bool TTransformToolEventHandlerBase::CanHandleMouse(int32_t) const {
  return FBaseTool.GetInUse() && FrameOverlay();
}

// Refuses while a drag is running, so Enter or Escape pressed mid-drag never starts a key gesture.
bool TTransformToolEventHandlerBase::CanHandleKeyboard(int32_t, const TToolKeyboardEventData& Data) const {
  const TTransformFrameOverlay* overlay = FrameOverlay();
  return FBaseTool.GetInUse() && overlay && !overlay->Dragging() && IsTransformEndKey(Data);
}

void TTransformToolEventHandlerBase::MouseDown(int32_t, const TToolMouseEventData& Data) {
  TTransformFrameOverlay* overlay = FrameOverlay();
  if (!overlay) return;
  overlay->MouseDown(Data.Button, Data.Shift, Data.ViewportPos.X, Data.ViewportPos.Y);
  // The quick info appears only when the press actually started a drag, not on a click that hit
  // nothing.
  if (!overlay->Dragging()) return;
  if (IQuickInfo* info = QuickInfo())
    info->Show(TQuickInfoStyle::StayOnTop, MakeQuickInfoText([this] { return QuickInfoText(); }));
}

void TTransformToolEventHandlerBase::MouseMove(int32_t, const TToolMouseEventData& Data) {
  TTransformFrameOverlay* overlay = FrameOverlay();
  if (!overlay) return;
  overlay->MouseMove(Data.Shift, Data.ViewportPos.X, Data.ViewportPos.Y);
  if (!overlay->Dragging()) return;
  if (IQuickInfo* info = QuickInfo()) info->Update();
  // The settings message is sent only when a handle is grabbed, so listeners re-read the values
  // during the drag.
  if (overlay->DragState() != TTransformOverlayDragState::None) SendSettingsChanged();
}

void TTransformToolEventHandlerBase::MouseUp(int32_t, const TToolMouseEventData& Data) {
  TTransformFrameOverlay* overlay = FrameOverlay();
  if (!overlay) return;
  // Read before the release is passed on, so the hide and the last settings message follow the
  // state the drag had before this release.
  const bool dragged = overlay->Dragging();
  if (dragged)
    if (IQuickInfo* info = QuickInfo()) info->Hide();
  overlay->MouseUp(Data.Button, Data.Shift, Data.ViewportPos.X, Data.ViewportPos.Y);
  if (dragged && overlay->DragState() != TTransformOverlayDragState::None) SendSettingsChanged();
}

void TTransformToolEventHandlerBase::MouseCursor(int32_t, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  TTransformFrameOverlay* overlay = FrameOverlay();
  Cursor = FBaseTool.GetInUse() && overlay ? FCursor.Get(Data, *overlay) : TCustomCursor::No;
}

// The mode is cleared on every press, so a key the frame refuses, such as Shift+Enter after Enter,
// cancels an earlier pending end. Enter selects Apply, and any other key accepted here (only
// Escape passes the check) selects Cancel.
void TTransformToolEventHandlerBase::KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  FKeyboardMode = KeyMode::None;
  if (!CanHandleKeyboard(DocumentID, Data)) return;
  FKeyboardMode = Data.Key == VK::Enter ? KeyMode::Apply : KeyMode::Cancel;
}

// The mode is consumed before EndTransform, so a repeated release cannot end the transform twice.
void TTransformToolEventHandlerBase::KeyboardUp(int32_t, const TToolKeyboardEventData&) {
  const KeyMode mode = FKeyboardMode;
  FKeyboardMode = KeyMode::None;
  if (mode != KeyMode::None) EndTransform(mode == KeyMode::Apply);
}

// --- routing ---

void TTransformToolBase::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // A press while any gesture is open, whether an unreleased button or a held key, is ignored
  // entirely.
  if (FInput != Input::None) return;
  FToolPopupMenu = false;
  if (DocumentID == InvalidDocumentID) return;
  // The mouse claims input even for a right press or while idle, so the matching release always
  // clears it. Only a left press reaches the frame.
  FInput = Input::Mouse;
  TTransformToolEventHandlerBase* handler = TransformHandler();
  if (Data.Button == TMouseButton::mbLeft && FToolInUse && handler && handler->CanHandleMouse(DocumentID))
    handler->MouseDown(DocumentID, Data);
  // Remembered here for the release; with no transform running, a right click shows no menu.
  if (Data.Button == TMouseButton::mbRight) FToolPopupMenu = FToolInUse;
}

void TTransformToolBase::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (FInput != Input::Mouse || DocumentID == InvalidDocumentID || !FToolInUse) return;
  if (TTransformToolEventHandlerBase* handler = TransformHandler()) handler->MouseMove(DocumentID, Data);
}

void TTransformToolBase::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (FInput != Input::Mouse) return;
  // Input is freed before anything else, so every release ends the mouse gesture whatever the
  // tool's state.
  FInput = Input::None;
  TTransformToolEventHandlerBase* handler = TransformHandler();
  if (DocumentID != InvalidDocumentID && FToolInUse && Data.Button == TMouseButton::mbLeft && handler)
    handler->MouseUp(DocumentID, Data);
  ShowPopupMenuWhen(Data, [this](TMouseButton Button) { return Button == TMouseButton::mbRight && FToolInUse; });
}

void TTransformToolBase::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  Cursor = TCustomCursor::No;
  TTransformToolEventHandlerBase* handler = TransformHandler();
  if (DocumentID != InvalidDocumentID && handler) handler->MouseCursor(DocumentID, Data, Cursor);
}

void TTransformToolBase::KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  TTransformToolEventHandlerBase* handler = TransformHandler();
  if (DocumentID == InvalidDocumentID || !FToolInUse || !handler) return;
  // A key gesture starts only with a key the handler accepts. While it lasts, later key presses
  // reach the handler so it can revise the mode; while the mouse owns input, keys are ignored.
  if (FInput == Input::None) {
    if (!handler->CanHandleKeyboard(DocumentID, Data)) return;
    FInput = Input::Keyboard;
  } else if (FInput != Input::Keyboard) {
    return;
  }
  handler->KeyboardDown(DocumentID, Data);
}

void TTransformToolBase::KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  // Any key release ends the gesture; the transform ends only if the handler had recorded a mode.
  if (FInput != Input::Keyboard) return;
  FInput = Input::None;
  TTransformToolEventHandlerBase* handler = TransformHandler();
  if (DocumentID != InvalidDocumentID && FToolInUse && handler) handler->KeyboardUp(DocumentID, Data);
}

}  // namespace velvorin
