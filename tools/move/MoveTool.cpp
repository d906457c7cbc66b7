/*
 * Implements the move tool: it sends mouse and keyboard input to one of three gesture handlers
 * (layers, guides, selected pixels) and keeps a fourth handler that shows a transform frame over
 * the active layer. A mouse press picks a mode (guide, then selection, else layer), and that same
 * handler gets the moves and the release. FInput records whether the mouse or the keyboard owns
 * the current gesture, so the other kind of input is ignored until it ends. Finish clears the
 * in-use flag, turns the marching ants back on and updates the frames from the handler's result.
 * Shift drags are held to one axis by the constraint object.
 */
#include "tools/move/MoveTool.h"

#include <cstdlib>
#include <cstring>

#include "document/LayerAccess.h"
#include "tessel/BitmapHelper.h"
#include "platform/Thread.h"
#include "services/Preferences.h"
#include "tools/BaseHelper.h"
#include "tools/SessionValues.h"
#include "tools/selection/Helper.h"

namespace velvorin {

namespace {

// How far (document pixels, on one axis) a Shift drag goes before it picks its axis.
constexpr int32_t ConstraintDistance = 3;

// Layers without an alpha channel count as opaque.
bool IsPaintedAt(TPixelLayer& Layer, const TPoint& Pos) {
  // Pos is in document coordinates. The layer bounds convert it to bitmap coordinates, and a point
  // outside them counts as unpainted, so auto-select skips layers that do not cover it.
  const TRect bounds = Layer.Bounds();
  if (Pos.X < bounds.Left || Pos.Y < bounds.Top || Pos.X >= bounds.Right || Pos.Y >= bounds.Bottom) return false;
  TTesselBitmap& pixel = *Layer.Pixel();
  // Eight zeroed bytes hold the widest pixel read here: RGBA16 is four channels of two bytes.
  uint8_t raw[8] = {};
  // A failed read also counts as unpainted.
  if (!TTesselBitmapHelper::GetPixel(pixel, Pos.X - bounds.Left, Pos.Y - bounds.Top, raw)) return false;
  switch (pixel.ColorFormat()) {
    case TTesselColorFormat::RGBA8:
      // In RGBA8 the alpha is the fourth byte.
      return raw[3] != 0;
    case TTesselColorFormat::RGBA16: {
      uint16_t alpha;
      // In RGBA16 the alpha is the fourth 16-bit channel, at byte offset 6. memcpy avoids an
      // unaligned read, and because the value is only tested against zero its byte order does not
      // matter.
      std::memcpy(&alpha, raw + 6, 2);
      return alpha != 0;
    }
    default:
      // Every other format returns true, so a layer in such a format is hit anywhere inside its
      // bounds.
      return true;
  }
}

}  // namespace

// --- Settings ---

void TMoveToolSettings::LoadFromSession(const TSessionValues& Values) {
  // These keys must match the ones SaveToSession writes, or a saved session will not restore the
  // settings.
  ReadSessionEnum(Values, "Move.AutoSelect", FAutoSelect);
  ReadSessionBoolean(Values, "Move.ShowTransform", FShowTransform);
}

void TMoveToolSettings::SaveToSession(TSessionValues& Values) const {
  Values["Move.AutoSelect"] = EnumName(FAutoSelect);
  Values["Move.ShowTransform"] = SessionBoolean(FShowTransform);
}

// --- The axis constraint ---

TPoint TMoveToolEventHandlerConstraints::Apply(const TPoint& Pos, bool Adjust) {
  // Without Shift the constraint switches off and passes the point through. Pressing Shift again
  // mid-drag anchors a new start point.
  if (!Adjust) {
    FEnabled = false;
    return Pos;
  }
  // On the first constrained call, the anchor is the current point and no axis is chosen yet.
  if (!FEnabled) {
    FEnabled = true;
    FDirection = TDirection::Unknown;
    FStartPos = Pos;
    return Pos;
  }
  if (FDirection == TDirection::Unknown) {
    const int32_t dx = std::abs(FStartPos.X - Pos.X);
    const int32_t dy = std::abs(FStartPos.Y - Pos.Y);
    // The point stays pinned at the anchor until it is 3 or more pixels away on one axis. Example:
    // anchor (10,10) and pos (12,11) give dx=2, dy=1, so (10,10) is returned; pos (15,11) gives
    // dx=5 and picks Horizontal.
    if (dx < ConstraintDistance && dy < ConstraintDistance) return FStartPos;
    // A tie (dx equal to dy) picks Vertical.
    FDirection = dx > dy ? TDirection::Horizontal : TDirection::Vertical;
  }
  // Horizontal keeps the anchor's Y, so (15,11) becomes (15,10). Vertical keeps the anchor's X.
  return FDirection == TDirection::Vertical ? TPoint{FStartPos.X, Pos.Y} : TPoint{Pos.X, FStartPos.Y};
}

// --- Layers ---

TMoveToolEventHandlerLayer::TMoveToolEventHandlerLayer(TMoveTool& Tool)
    : TMoveToolEventHandlerBase(Tool),
      FMover(Tool.DocumentsService(), Tool.PreferencesService(), Tool.LocalizationService(), Tool.MessengerService(),
             Tool.UserInteractionService(), Tool.QuickInfoService()) {}

// Only nudge keys are claimed. TMoveTool::KeyboardDown uses this result to decide whether a
// keyboard gesture starts at all.
bool TMoveToolEventHandlerLayer::CanHandleKeyboard(int32_t, const TToolKeyboardEventData& Data) {
  return IsNudgeKey(Data);
}

TPixelLayer* TMoveToolEventHandlerLayer::GetMouseLayer(int32_t DocumentID, const TToolMouseEventData& Data) {
  TDocumentData* data = GetDocumentData(FMoveTool.Documents(), DocumentID);
  if (!data) return nullptr;
  const TMoveToolAutoSelect autoSelect = FMoveTool.GetAutoSelect();
  // With auto-select off and no Ctrl, the active layer moves even if the pointer is not over its
  // pixels. Ctrl turns on the hit test, but without the group lookup.
  if (autoSelect == TMoveToolAutoSelect::None && !Data.Shift.Contains(TShiftStateItem::ssCtrl))
    return data->Layer()->Active();
  // The scan runs from the last index to the first. The first layer that is not a group, is
  // visible and is painted under the pointer wins.
  for (int32_t i = data->Layer()->Count() - 1; i >= 0; --i) {
    TPixelLayer* layer = data->Layer()->GetLayer(i);
    if (!layer || layer->Style() == TLayerStyle::Group || !layer->Visible() || !IsPaintedAt(*layer, Data.DocumentPos))
      continue;
    // In Group mode, a grouped layer that has a master yields the master, so the whole group
    // moves.
    if (autoSelect == TMoveToolAutoSelect::Group && layer->Options().Contains(TLayerOption::Grouped) &&
        layer->Master())
      return layer->Master();
    return layer;
  }
  // With no hit, StartMoving receives null.
  return nullptr;
}

void TMoveToolEventHandlerLayer::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // The axis constraint is reset at the start of every drag.
  FConstraints.Start();
  FMover.StartMoving(DocumentID, GetMouseLayer(DocumentID, Data), Data.DocumentPos,
                     {TMoveToolMoveLayerOption::QuickInfo, TMoveToolMoveLayerOption::LimitFps});
}

void TMoveToolEventHandlerLayer::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  // The Shift constraint is applied before the mover sees the point. Mouse drags always ask for
  // snapping.
  const TPoint pos = FConstraints.Apply(Data.DocumentPos, Data.Shift.Contains(TShiftStateItem::ssShift));
  FMover.UpdateMoving(DocumentID, pos, true);
}

TMoveToolEventHandlerUpdateInfo TMoveToolEventHandlerLayer::MouseUp(int32_t DocumentID,
                                                                    const TToolMouseEventData& Data) {
  // The mover is stopped first, so the lock flag it set during the gesture is final. The lock
  // message is sent only for the left button, while the flag is cleared for any button.
  TMoveToolEventHandlerUpdateInfo info = FMover.StopMoving(DocumentID, true);
  FConstraints.Stop();
  if (FMover.IsLocked()) {
    FMover.ClearLocked();
    if (Data.Button == TMouseButton::mbLeft) FMoveTool.Messenger().Send<TMoveToolLayerLockedMessage>(this);
  }
  return info;
}

void TMoveToolEventHandlerLayer::KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  if (!FMover.IsMoving()) {
    // A keyboard gesture starts from (0,0), so FKeyboardPos holds the sum of all nudges as the
    // total offset. It has no quick info.
    FKeyboardPos = TPoint{0, 0};
    TDocumentData* data = GetDocumentData(FMoveTool.Documents(), DocumentID);
    FMover.StartMoving(DocumentID, data ? data->Layer()->Active() : nullptr, FKeyboardPos,
                       {TMoveToolMoveLayerOption::LimitFps});
  }
  NudgePoint(FKeyboardPos, Data);
  // Snapping is off for nudges, so each key press moves the layer by exactly the nudge distance.
  FMover.UpdateMoving(DocumentID, FKeyboardPos, false);
}

TMoveToolEventHandlerUpdateInfo TMoveToolEventHandlerLayer::KeyboardUp(int32_t DocumentID,
                                                                       const TToolKeyboardEventData&) {
  return FMover.StopMoving(DocumentID, false);
}

// --- Guides ---

TMoveToolEventHandlerGuide::TMoveToolEventHandlerGuide(TMoveTool& Tool)
    : TMoveToolEventHandlerBase(Tool),
      FMover(Tool.DocumentsService(), Tool.UserInteractionService(), Tool.QuickInfoService(),
             Tool.LocalizationService()) {}

int32_t TMoveToolEventHandlerGuide::GuideAt(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Returns the index of the guide under the pointer. Callers treat a negative value as no guide.
  return GetGuideAt(GetDocument(FMoveTool.Documents(), DocumentID).get(), Data.DocumentPos);
}

bool TMoveToolEventHandlerGuide::CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) {
  // The guide handler declines while its own mover is still busy.
  return GuideAt(DocumentID, Data) >= 0 && !FMover.IsMoving();
}

void TMoveToolEventHandlerGuide::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // The guide is looked up again at press time rather than reused from CanHandleMouse.
  FMover.StartMoving(DocumentID, GuideAt(DocumentID, Data), Data.DocumentPos, true);
}

void TMoveToolEventHandlerGuide::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  FMover.UpdateMoving(DocumentID, Data.DocumentPos);
}

TMoveToolEventHandlerUpdateInfo TMoveToolEventHandlerGuide::MouseUp(int32_t DocumentID, const TToolMouseEventData&) {
  return FMover.StopMoving(DocumentID);
}

void TMoveToolEventHandlerGuide::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data,
                                             TCustomCursor& Cursor) {
  TDocumentData* data = GetDocumentData(FMoveTool.Documents(), DocumentID);
  const int32_t index = GuideAt(DocumentID, Data);
  if (!data || index < 0) {
    Cursor = TCustomCursor::No;
    return;
  }
  // The cursor shows the axis the guide can move along, taken from its orientation.
  Cursor = data->Grid()->GetGuide(index).Orientation == TTesselGuideOrientation::Vertical
               ? TCustomCursor::MoveToolVertical
               : TCustomCursor::MoveToolHorizontal;
}

// --- Selected pixels ---

TMoveToolEventHandlerSelection::TMoveToolEventHandlerSelection(TMoveTool& Tool)
    : TMoveToolEventHandlerBase(Tool),
      FMover(Tool.DocumentsService(), Tool.PreferencesService(), Tool.LocalizationService(), Tool.MessengerService(),
             Tool.UserInteractionService(), Tool.QuickInfoService()) {}

bool TMoveToolEventHandlerSelection::IsOverSelection(int32_t DocumentID, const TToolMouseEventData& Data) {
  TDocumentData* data = GetDocumentData(FMoveTool.Documents(), DocumentID);
  const TPixelLayer* active = data ? data->Layer()->Active() : nullptr;
  // The selection is only grabbed when the active layer is a pixel layer and the point lies inside
  // the selection.
  return active && active->Style() == TLayerStyle::Pixel && IsPointInSelection(data, Data.DocumentPos);
}

bool TMoveToolEventHandlerSelection::CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) {
  return IsOverSelection(DocumentID, Data) && !FMover.IsMoving();
}

void TMoveToolEventHandlerSelection::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  FConstraints.Start();
  TDocumentData* data = GetDocumentData(FMoveTool.Documents(), DocumentID);
  // Unlike the layer mover, this mover also receives the background color.
  FMover.StartMoving(DocumentID, data ? data->Layer()->Active() : nullptr, Data.DocumentPos,
                     {TMoveToolMoveLayerOption::QuickInfo, TMoveToolMoveLayerOption::LimitFps},
                     FMoveTool.Colors().GetBackgroundColor());
}

void TMoveToolEventHandlerSelection::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  const TPoint pos = FConstraints.Apply(Data.DocumentPos, Data.Shift.Contains(TShiftStateItem::ssShift));
  FMover.UpdateMoving(DocumentID, pos, true);
}

TMoveToolEventHandlerUpdateInfo TMoveToolEventHandlerSelection::MouseUp(int32_t DocumentID,
                                                                        const TToolMouseEventData& Data) {
  TMoveToolEventHandlerUpdateInfo info = FMover.StopMoving(DocumentID, true);
  FConstraints.Stop();
  // The locked and empty messages are sent only for the left button. Both flags are cleared
  // whatever the button, so the next gesture starts clean.
  if (Data.Button == TMouseButton::mbLeft) {
    if (FMover.IsLocked()) FMoveTool.Messenger().Send<TMoveToolLayerLockedMessage>(this);
    if (FMover.IsEmpty()) FMoveTool.Messenger().Send<TMoveToolLayerEmptyMessage>(this);
  }
  FMover.ClearLocked();
  FMover.ClearEmpty();
  return info;
}

void TMoveToolEventHandlerSelection::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data,
                                                 TCustomCursor& Cursor) {
  Cursor = IsOverSelection(DocumentID, Data) ? TCustomCursor::MoveToolCut : TCustomCursor::No;
}

// --- The transform frame ---

void TMoveToolEventHandlerTransform::Activated() {
  // FActive must be set before UpdateOverlay, because the qualify test reads it.
  FActive = true;
  UpdateOverlay(GetActiveDocumentID(FMoveTool.Documents()));
}

void TMoveToolEventHandlerTransform::Deactivated() {
  // An invalid document id finds no data, so this always hides the overlay. FActive is cleared
  // afterwards.
  UpdateOverlay(InvalidDocumentID);
  FActive = false;
}

void TMoveToolEventHandlerTransform::ToolInUseChanged(bool Value) {
  // The overlay is toggled only when its visibility equals Value. Going in use hides a visible
  // frame, and the end of the gesture shows a hidden one again.
  if (!FOverlay || FOverlay->Visible() != Value) return;
  FOverlay->SetVisible(!Value);
  FOverlay->Repaint();
}

void TMoveToolEventHandlerTransform::UpdateOverlay(int32_t DocumentID) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(FMoveTool.Documents(), DocumentID, document);
  TPixelLayer* layer = data ? data->Layer()->Active() : nullptr;
  Synchronize([&] {
    // The frame appears only when the tool is active and the active layer is a visible pixel layer
    // with a non-empty bitmap, not in RGB8 or RGB16, and the show-transform setting is on.
    const bool qualifies = FActive && layer && layer->Style() == TLayerStyle::Pixel && !layer->Pixel()->Empty() &&
                           layer->Pixel()->ColorFormat() != TTesselColorFormat::RGB8 &&
                           layer->Pixel()->ColorFormat() != TTesselColorFormat::RGB16 && layer->Visible() &&
                           FMoveTool.GetShowTransform();
    if (qualifies)
      ShowOverlay(document.get(), layer);
    else
      HideOverlay();
  });
}

void TMoveToolEventHandlerTransform::ShowOverlay(IDocument* Document, TPixelLayer* Layer) {
  // Any previous overlay is repainted away and removed first. If Add fails, no frame is shown.
  HideOverlay();
  if (!FOverlay.Add(Document)) return;
  FOverlay->SetLayer(Layer);
  TTransformOverlayOptions options{TTransformOverlayOption::Handles};
  // The Frame option defaults to on when the preference cannot be read as a boolean.
  if (TValueHelper::AsBooleanDef(FMoveTool.Preferences().GetValue(TPreferencesEntry::TransformationFrame), true))
    options.Include(TTransformOverlayOption::Frame);
  FOverlay->SetOptions(options);
  FOverlay->Repaint();
}

void TMoveToolEventHandlerTransform::HideOverlay() {
  if (!FOverlay) return;
  // The overlay repaints before removal so the area it covered is redrawn.
  FOverlay->Repaint();
  FOverlay.Remove();
}

bool TMoveToolEventHandlerTransform::CancelInput(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (!FOverlay) return false;
  // A press on a handle (any drag state except None and Move) hides the frame and asks for a layer
  // transform. Returning true tells TMoveTool::MouseDown to drop the press. Presses inside the
  // frame fall through to a normal move.
  const TTransformOverlayDragState state = FOverlay->GetDragState(Data.DocumentPos.X, Data.DocumentPos.Y, Data.Shift);
  if (state == TTransformOverlayDragState::None || state == TTransformOverlayDragState::Move) return false;
  HideOverlay();
  FMoveTool.Messenger().Send<TMoveToolStartLayerTransformMessage>(this, DocumentID, Data);
  return true;
}

void TMoveToolEventHandlerTransform::MouseCursor(int32_t, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  Cursor = FOverlay ? FCursor.Get(Data, *FOverlay.Get()) : TCustomCursor::No;
}

// --- The tool ---

TMoveTool::TMoveTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                     std::shared_ptr<IFrames> Frames, std::shared_ptr<IUserInteraction> UserInteraction,
                     std::shared_ptr<IQuickInfo> QuickInfo, std::shared_ptr<ILocalization> Localization,
                     std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IColors> Colors)
    : TBaseTool(std::move(Documents), std::move(Messenger), std::move(Preferences)),
      FFrames(std::move(Frames)),
      FUserInteraction(std::move(UserInteraction)),
      FQuickInfo(std::move(QuickInfo)),
      FLocalization(std::move(Localization)),
      FColors(std::move(Colors)) {}

TMoveTool::~TMoveTool() = default;

void TMoveTool::Initialize() {
  // All four handlers are created together. The input methods check only FLayer, then use the
  // others.
  FSettings = TMoveToolSettings{};
  FLayer = std::make_unique<TMoveToolEventHandlerLayer>(*this);
  FGuide = std::make_unique<TMoveToolEventHandlerGuide>(*this);
  FSelection = std::make_unique<TMoveToolEventHandlerSelection>(*this);
  FTransform = std::make_unique<TMoveToolEventHandlerTransform>(*this);
}

void TMoveTool::SetAutoSelect(TMoveToolAutoSelect Value) {
  // The setters call SettingsChanged only on a real change.
  if (FSettings.FAutoSelect == Value) return;
  FSettings.FAutoSelect = Value;
  SettingsChanged();
}

void TMoveTool::SetShowTransform(bool Value) {
  if (FSettings.FShowTransform == Value) return;
  FSettings.FShowTransform = Value;
  SettingsChanged();
}

void TMoveTool::SettingsChanged() {
  // The overlay is refreshed only while the transform handler is active.
  if (FTransform && FTransform->Active()) FTransform->UpdateOverlay(GetActiveDocumentID(*FDocuments));
}

void TMoveTool::SetToolInUse(bool Value) {
  FToolInUse = Value;
  if (FTransform) FTransform->ToolInUseChanged(Value);
}

void TMoveTool::Activated() {
  if (FTransform) FTransform->Activated();
}

void TMoveTool::Deactivated() {
  if (FTransform) FTransform->Deactivated();
}

void TMoveTool::LayerChanged(int32_t DocumentID, int32_t, int32_t) {
  if (FTransform) FTransform->UpdateOverlay(DocumentID);
}

void TMoveTool::DocumentChanged(int32_t, int32_t NewDocumentID) {
  if (FTransform) FTransform->UpdateOverlay(NewDocumentID);
}

void TMoveTool::DocumentUpdated(int32_t DocumentID) {
  // While a gesture runs, document updates do not bring the frame back.
  if (FTransform && !FToolInUse && GetDocument(*FDocuments, DocumentID)) FTransform->UpdateOverlay(DocumentID);
}

void TMoveTool::Reset() {
  // Reset goes through the setters so the overlay follows the new values.
  SetAutoSelect(TMoveToolAutoSelect::None);
  SetShowTransform(false);
  TBaseTool::Reset();
}

bool TMoveTool::LoadSession(const TSessionValues* Values) { return LoadSettingsSession(Values, FSettings); }

bool TMoveTool::SaveSession(TSessionValues* Values) { return SaveSettingsSession(Values, FSettings); }

// TMode::None yields null, and callers check for it.
TMoveToolEventHandlerBase* TMoveTool::Handler(TMode Mode) const {
  switch (Mode) {
    case TMode::Layer:
      return FLayer.get();
    case TMode::Guide:
      return FGuide.get();
    case TMode::Selection:
      return FSelection.get();
    case TMode::None:
      break;
  }
  return nullptr;
}

TMoveTool::TMode TMoveTool::ChooseMouseMode(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Guides take priority over the selection, and the layer handler is the fallback.
  if (FGuide->CanHandleMouse(DocumentID, Data)) return TMode::Guide;
  if (FSelection->CanHandleMouse(DocumentID, Data)) return TMode::Selection;
  return TMode::Layer;
}

void TMoveTool::Finish(int32_t DocumentID, const TMoveToolEventHandlerUpdateInfo& Info) {
  SetToolInUse(false);
  SetDocumentMarchingAntsEnabled(DocumentID, true);
  UpdateMoveToolFrames(*FFrames, Info);
}

void TMoveTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // A press is ignored while another input owns the tool.
  if (FInput != TInput::None || !FLayer) return;
  FToolPopupMenu = false;
  if (DocumentID == InvalidDocumentID || FToolInUse) return;
  // FInput is set for every button, so the matching MouseUp runs and can show the popup menu after
  // a right click.
  FInput = TInput::Mouse;
  if (Data.Button == TMouseButton::mbLeft) {
    // A press on a transform handle consumes the click, so no gesture starts and FInput is
    // released.
    if (FTransform->CancelInput(DocumentID, Data)) {
      FInput = TInput::None;
      return;
    }
    SetToolInUse(true);
    // The ants stay off for the whole gesture, and Finish turns them back on.
    SetDocumentMarchingAntsEnabled(DocumentID, false);
    FActiveMouseMode = ChooseMouseMode(DocumentID, Data);
    Handler(FActiveMouseMode)->MouseDown(DocumentID, Data);
  } else if (Data.Button == TMouseButton::mbRight) {
    FToolPopupMenu = true;
  }
}

void TMoveTool::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (FInput != TInput::Mouse || DocumentID == InvalidDocumentID || !FToolInUse) return;
  if (TMoveToolEventHandlerBase* handler = Handler(FActiveMouseMode)) handler->MouseMove(DocumentID, Data);
}

void TMoveTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (FInput != TInput::Mouse) return;
  FInput = TInput::None;
  // Only a left-button release ends a drag. The mode is cleared before the handler's MouseUp runs,
  // and the popup check follows every mouse release.
  if (DocumentID != InvalidDocumentID && FToolInUse && Data.Button == TMouseButton::mbLeft) {
    TMoveToolEventHandlerBase* handler = Handler(FActiveMouseMode);
    FActiveMouseMode = TMode::None;
    Finish(DocumentID, handler ? handler->MouseUp(DocumentID, Data) : TMoveToolEventHandlerUpdateInfo{});
  }
  ShowPopupMenu(Data);
}

void TMoveTool::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  if (DocumentID == InvalidDocumentID || !FLayer) return;
  // During a gesture, the active handler alone sets the cursor.
  if (TMoveToolEventHandlerBase* handler = Handler(FActiveMouseMode)) {
    handler->MouseCursor(DocumentID, Data, Cursor);
    return;
  }
  FTransform->MouseCursor(DocumentID, Data, Cursor);
  if (Cursor != TCustomCursor::No) return;
  // Otherwise the handlers are asked in turn: transform, selection, guide, then layer. The cursor
  // is reset to No before each one, so the first that sets a cursor wins.
  for (TMoveToolEventHandlerBase* handler : {static_cast<TMoveToolEventHandlerBase*>(FSelection.get()),
                                             static_cast<TMoveToolEventHandlerBase*>(FGuide.get())}) {
    Cursor = TCustomCursor::No;
    handler->MouseCursor(DocumentID, Data, Cursor);
    if (Cursor != TCustomCursor::No) return;
  }
  FLayer->MouseCursor(DocumentID, Data, Cursor);
}

void TMoveTool::KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  if (DocumentID == InvalidDocumentID || !FLayer) return;
  if (FInput == TInput::None && !FToolInUse) {
    // A keyboard gesture starts only for nudge keys when no input is active, and it always uses
    // the layer mode.
    SetToolInUse(FLayer->CanHandleKeyboard(DocumentID, Data));
    if (!FToolInUse) return;
    FInput = TInput::Keyboard;
    SetDocumentMarchingAntsEnabled(DocumentID, false);
    FActiveKeyboardMode = TMode::Layer;
    FLayer->KeyboardDown(DocumentID, Data);
  } else if (FInput == TInput::Keyboard && FToolInUse) {
    // Repeated key presses go to the handler that started the gesture.
    if (TMoveToolEventHandlerBase* handler = Handler(FActiveKeyboardMode)) handler->KeyboardDown(DocumentID, Data);
  }
}

void TMoveTool::KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  // Any key release ends the keyboard gesture. FInput is cleared before the checks, so input is
  // released even for an invalid document.
  if (FInput != TInput::Keyboard) return;
  FInput = TInput::None;
  if (DocumentID == InvalidDocumentID || !FToolInUse) return;
  TMoveToolEventHandlerBase* handler = Handler(FActiveKeyboardMode);
  FActiveKeyboardMode = TMode::None;
  Finish(DocumentID, handler ? handler->KeyboardUp(DocumentID, Data) : TMoveToolEventHandlerUpdateInfo{});
}

void TMoveTool::DocumentClose(int32_t DocumentID, bool& CanClose) {
  if (DocumentID == InvalidDocumentID) return;
  // Closing is vetoed when the layer, guide or selection handler reports this document as busy.
  for (const TMoveToolEventHandlerBase* handler :
       {static_cast<const TMoveToolEventHandlerBase*>(FLayer.get()),
        static_cast<const TMoveToolEventHandlerBase*>(FGuide.get()),
        static_cast<const TMoveToolEventHandlerBase*>(FSelection.get())})
    if (handler && handler->BusyDocumentID() == DocumentID) CanClose = false;
}

}  // namespace velvorin
