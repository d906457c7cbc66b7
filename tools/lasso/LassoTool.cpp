/*
 * Runs the lasso's mouse and keyboard input. TLassoTool records which input began a gesture
 * (FInput), whether the tool is in use, and which handler owns the current mouse or keyboard
 * gesture. It routes each event to the move handler, the polygon handler, or the freehand handler
 * passed to CreateHandlers. The two shape handlers collect document points in FPoints and draw
 * them on an overlay in viewport pixels. At the end they give a copy of the points to the
 * TLassoToolCreate worker through EndGesture. They call ResetToolInUse when their gesture ends,
 * and only then can a new press start another one.
 */
#include "tools/lasso/LassoTool.h"

#include "platform/ui/Keys.h"
#include "tools/BaseHelper.h"
#include "tools/SessionValues.h"
#include "tools/selection/Helper.h"

namespace velvorin {

namespace {

// How near (document pixels, on both axes) a release closes a polygon.
constexpr int32_t PolygonCloseDistance = 10;

}  // namespace

// --- Settings ---

void TLassoToolSettings::LoadFromSession(const TSessionValues& Values) {
  ReadSessionEnum(Values, "Lasso.Mode", FMode);
  ReadSessionEnum(Values, "Lasso.Shape", FShape);
  // The range 0 to 255 matches the uint8_t field it fills.
  ReadSessionInteger(Values, "Lasso.Feather", FFeather, 0, 255);
  ReadSessionBoolean(Values, "Lasso.AntiAlias", FAntiAlias);
}

void TLassoToolSettings::SaveToSession(TSessionValues& Values) const {
  // Values are written as enum names and decimal text, the same forms LoadFromSession reads back.
  Values["Lasso.Mode"] = EnumName(FMode);
  Values["Lasso.Shape"] = EnumName(FShape);
  Values["Lasso.Feather"] = std::to_string(FFeather);
  Values["Lasso.AntiAlias"] = SessionBoolean(FAntiAlias);
}

// --- Shared by both shapes ---

TLassoToolEventHandlerShapeBase::TLassoToolEventHandlerShapeBase(TLassoTool& Tool)
    : TSelectionToolCreateHandlerBase(Tool),
      FLassoTool(Tool),
      FCreator(Tool.DocumentsService(), Tool.Services().Check, Tool.Services().Progress, Tool.Services().Localization,
               Tool.Services().Frames) {}

// The document window frees an overlay it still holds.
TLassoToolEventHandlerShapeBase::~TLassoToolEventHandlerShapeBase() { FOverlay.Forget(); }

void TLassoToolEventHandlerShapeBase::CreateOverlay(int32_t DocumentID) {
  FOverlay.Add(GetDocument(FTool.Documents(), DocumentID).get());
}

void TLassoToolEventHandlerShapeBase::RemoveOverlay() {
  // The lines are cleared and repainted before removal so they vanish from the view. Without an
  // overlay this does nothing.
  if (!FOverlay) return;
  FOverlay->Clear();
  FOverlay->Repaint();
  FOverlay.Remove();
}

void TLassoToolEventHandlerShapeBase::Redraw(int32_t DocumentID, const TPoint* Rubber) {
  std::shared_ptr<IDocument> document = GetDocument(FTool.Documents(), DocumentID);
  if (!FOverlay || !document) return;
  FOverlay->Clear();
  TPoint last{};
  for (size_t i = 0; i < FPoints.size(); ++i) {
    // Points are converted at each redraw, so the outline follows any zoom or scroll made during
    // the gesture.
    const TPoint p = document->Convert(FPoints[i], TDocumentConvertOption::DocumentToViewport);
    if (i > 0) FOverlay->AddLine(last.X, last.Y, p.X, p.Y);
    last = p;
  }
  // Rubber is already in viewport pixels and is drawn only once at least one vertex exists.
  if (Rubber && !FPoints.empty()) FOverlay->AddLine(last.X, last.Y, Rubber->X, Rubber->Y);
  FOverlay->Repaint();
}

TTesselSelectionAddMode TLassoToolEventHandlerShapeBase::GestureMode(int32_t DocumentID,
                                                                     const TToolMouseEventData& Data) {
  return GetSelectionDragMode(GetDocumentData(FTool.Documents(), DocumentID), Data.Shift,
                              FLassoTool.Settings().FMode);
}

void TLassoToolEventHandlerShapeBase::CheckAndSelect(int32_t DocumentID, const TToolMouseEventData& Data) {
  const TRect bounds = RectFromPoints(FPoints);
  const TLassoToolSettings s = FLassoTool.Settings();
  // The work captures copies of the points and the mode. The completion callback clears FPoints on
  // this thread, and the copies keep the worker unaffected by that.
  TToolWork work = [this, DocumentID, points = FPoints, mode = FMode, s] {
    return FCreator.Select(DocumentID, points, RectFromPoints(points), mode, s.FFeather, s.FAntiAlias);
  };
  // Bounds validity is decided here from the live points; the worker recomputes identical bounds
  // from its copy.
  EndGesture(DocumentID, Data, TLassoToolCreate::IsValid(bounds), std::move(work), [this] { FPoints.clear(); });
}

// --- Freehand ---

bool TLassoToolEventHandlerLasso::CanHandleMouse(int32_t, const TToolMouseEventData&) {
  // While an overlay exists, a freehand gesture is already under way, so a new press is not taken.
  return !FOverlay && FLassoTool.Settings().FShape == TLassoToolShape::Lasso;
}

void TLassoToolEventHandlerLasso::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // The press adds no point; the first move does. A click without movement therefore leaves empty
  // bounds.
  FPoints.clear();
  BeginGesture(DocumentID, GestureMode(DocumentID, Data));
  CreateOverlay(DocumentID);
}

void TLassoToolEventHandlerLasso::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (!FOverlay) return;
  // A repeated position adds no vertex.
  if (!FPoints.empty() && FPoints.back() == Data.DocumentPos) return;
  FPoints.push_back(Data.DocumentPos);
  Redraw(DocumentID, nullptr);
}

void TLassoToolEventHandlerLasso::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  RemoveOverlay();
  CheckAndSelect(DocumentID, Data);
  FLassoTool.ResetToolInUse();
}

void TLassoToolEventHandlerLasso::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data,
                                              TCustomCursor& Cursor) {
  // In polygon shape this handler gives no cursor, leaving it to the polygon handler.
  if (FLassoTool.Settings().FShape == TLassoToolShape::Polygon) {
    Cursor = TCustomCursor::No;
    return;
  }
  Cursor = GetSelectionModeCursor(GestureMode(DocumentID, Data), TCustomCursor::LassoToolNormal,
                                  FTool.GetDefaultCursor());
}

// --- Polygon ---

bool TLassoToolEventHandlerPolygon::CanHandleMouse(int32_t, const TToolMouseEventData&) {
  return FLassoTool.Settings().FShape == TLassoToolShape::Polygon;
}

bool TLassoToolEventHandlerPolygon::CanHandleKeyboard(int32_t, const TToolKeyboardEventData& Data) {
  // Only a bare Escape or Enter is accepted, and only while a polygon is open.
  return FIsSelecting && Data.Shift.Empty() && (Data.Key == VK::Escape || Data.Key == VK::Enter);
}

void TLassoToolEventHandlerPolygon::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Later clicks of an open polygon end here. Their vertex is added on release, in MouseUp.
  if (FIsSelecting) return;
  FIsSelecting = true;
  FPoints.clear();
  BeginGesture(DocumentID, GestureMode(DocumentID, Data));
  // The press position becomes the polygon's first vertex.
  FPoints.push_back(Data.DocumentPos);
  CreateOverlay(DocumentID);
}

void TLassoToolEventHandlerPolygon::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (FOverlay) Redraw(DocumentID, &Data.ViewportPos);
}

bool TLassoToolEventHandlerPolygon::IsNearStart(const TToolMouseEventData& Data) const {
  // At least three vertices are needed, counting the release point just added. With the first
  // vertex at (100,100), a release at (108,95) closes the polygon, while one at (111,100) does
  // not.
  if (FPoints.size() <= 2) return false;
  const TPoint& first = FPoints.front();
  return std::abs(Data.DocumentPos.X - first.X) <= PolygonCloseDistance &&
         std::abs(Data.DocumentPos.Y - first.Y) <= PolygonCloseDistance;
}

void TLassoToolEventHandlerPolygon::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (!FOverlay) return;
  // The first click's release lands on its press position, so no second vertex is added for it.
  if (FPoints.empty() || FPoints.back() != Data.DocumentPos) FPoints.push_back(Data.DocumentPos);
  Redraw(DocumentID, nullptr);
  if (IsNearStart(Data)) FinishSelecting(DocumentID, Data);
}

void TLassoToolEventHandlerPolygon::FinishSelecting(int32_t DocumentID, const TToolMouseEventData& Data) {
  RemoveOverlay();
  FIsSelecting = false;
  CheckAndSelect(DocumentID, Data);
  FLassoTool.ResetToolInUse();
}

void TLassoToolEventHandlerPolygon::KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  // Any key clears a pending mode; the action itself waits for the key's release.
  FKeyboardMode = TKeyboardMode::None;
  if (CanHandleKeyboard(DocumentID, Data))
    FKeyboardMode = Data.Key == VK::Enter ? TKeyboardMode::Apply : TKeyboardMode::Cancel;
}

void TLassoToolEventHandlerPolygon::KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData&) {
  const TKeyboardMode mode = FKeyboardMode;
  FKeyboardMode = TKeyboardMode::None;
  if (mode == TKeyboardMode::Cancel) {
    RemoveOverlay();
    FIsSelecting = false;
    FPoints.clear();
    // The points are cleared before CancelGesture, so no path remains for a later release.
    CancelGesture(DocumentID);
    FLassoTool.ResetToolInUse();
  } else if (mode == TKeyboardMode::Apply) {
    // Enter closes the polygon wherever the pointer is, so a default event is passed instead of
    // real pointer data.
    FinishSelecting(DocumentID, TToolMouseEventData{});
  }
}

void TLassoToolEventHandlerPolygon::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data,
                                                TCustomCursor& Cursor) {
  if (FLassoTool.Settings().FShape != TLassoToolShape::Polygon) {
    Cursor = TCustomCursor::No;
    return;
  }
  if (FIsSelecting && IsNearStart(Data)) {
    Cursor = TCustomCursor::PolygonLassoToolClose;
    return;
  }
  // An open polygon keeps the mode fixed when it began. Otherwise the mode follows the current
  // Shift state.
  const TTesselSelectionAddMode mode = FIsSelecting ? FMode : GestureMode(DocumentID, Data);
  Cursor = GetSelectionModeCursor(mode, TCustomCursor::PolygonLassoToolNormal, FTool.GetDefaultCursor());
}

// --- The tool ---

TLassoTool::TLassoTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                       std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IQuickInfo> QuickInfo,
                       std::shared_ptr<ILocalization> Localization, std::shared_ptr<IPreferences> Preferences,
                       std::shared_ptr<IFrames> Frames, std::shared_ptr<ICommandFactory> CommandFactory,
                       std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress)
    : TSelectionMakingTool(std::move(Documents), std::move(Messenger), std::move(Preferences),
                           TSelectionToolServices{std::move(Frames), std::move(QuickInfo), std::move(UserInteraction),
                                                  std::move(Check), std::move(Localization), std::move(Progress),
                                                  std::move(CommandFactory)}) {}

TLassoTool::~TLassoTool() = default;

void TLassoTool::Initialize() {
  // The polygon handler is created only here. Until then FPolygon is null, which the event methods
  // check for.
  FSettings = TLassoToolSettings{};
  CreateHandlers(std::make_unique<TLassoToolEventHandlerLasso>(*this));
  FPolygon = std::make_unique<TLassoToolEventHandlerPolygon>(*this);
  ResetToolInUse();
}

void TLassoTool::Reset() {
  SetMode(TTesselSelectionAddMode::Normal);
  SetShape(TLassoToolShape::Lasso);
  SetFeather(0);
  SetAntiAlias(false);
  // Options go back to their defaults through the setters before the base reset runs.
  TSelectionMakingTool::Reset();
}

void TLassoTool::ResetToolInUse() {
  FToolInUse = false;
  FActiveMouseMode = TMode::None;
  FActiveKeyboardMode = TMode::None;
  FInput = TInput::None;
}

TSelectionToolEventHandlerBase* TLassoTool::Handler(TMode Mode) const {
  switch (Mode) {
    case TMode::Lasso:
      return CreateHandler();
    case TMode::Polygon:
      return FPolygon.get();
    case TMode::Move:
      return MoveHandler();
    case TMode::None:
      break;
  }
  // Returns null for None, so callers check the result except right after a mode has been chosen.
  return nullptr;
}

TLassoTool::TMode TLassoTool::FindMouseMode(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Move is tried first, so a press inside the selection drags it rather than starting a new
  // outline.
  if (MoveHandler()->CanHandleMouse(DocumentID, Data)) return TMode::Move;
  if (FPolygon->CanHandleMouse(DocumentID, Data)) return TMode::Polygon;
  return TMode::Lasso;
}

void TLassoTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (!FPolygon) return;
  const bool valid = DocumentID != InvalidDocumentID;
  // An open polygon keeps the tool in use with mouse input, so each further left click goes to the
  // active handler.
  if (valid && FToolInUse && Data.Button == TMouseButton::mbLeft && FInput == TInput::Mouse) {
    // A further click of a polygon.
    if (TSelectionToolEventHandlerBase* handler = Handler(FActiveMouseMode)) handler->MouseDown(DocumentID, Data);
    return;
  }
  // Any press while another input is active is ignored; a right press only marks the popup menu,
  // which is shown on release.
  if (FInput != TInput::None) return;
  FToolPopupMenu = false;
  if (!valid || FToolInUse) return;
  FInput = TInput::Mouse;
  if (Data.Button == TMouseButton::mbLeft) {
    FToolInUse = true;
    FActiveMouseMode = FindMouseMode(DocumentID, Data);
    Handler(FActiveMouseMode)->MouseDown(DocumentID, Data);
  } else if (Data.Button == TMouseButton::mbRight) {
    FToolPopupMenu = true;
  }
}

void TLassoTool::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (FInput != TInput::Mouse || DocumentID == InvalidDocumentID || !FToolInUse) return;
  if (TSelectionToolEventHandlerBase* handler = Handler(FActiveMouseMode)) handler->MouseMove(DocumentID, Data);
}

void TLassoTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (FInput != TInput::Mouse) return;
  if (DocumentID != InvalidDocumentID && FToolInUse && Data.Button == TMouseButton::mbLeft) {
    const TMode mode = FActiveMouseMode;
    if (TSelectionToolEventHandlerBase* handler = Handler(mode)) handler->MouseUp(DocumentID, Data);
    // Only the move gesture is ended here; the freehand and polygon handlers end their own.
    if (mode == TMode::Move) ResetToolInUse();
  }
  // An open polygon leaves the tool in use, so FInput stays Mouse until the polygon closes. After
  // a right click the menu is shown.
  if (!FToolInUse) {
    const bool popup = FToolPopupMenu;
    ResetToolInUse();
    if (popup) ShowPopupMenu(Data);
  }
}

void TLassoTool::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  if (DocumentID == InvalidDocumentID || !FPolygon) return;
  // The handler of the active gesture decides alone. Otherwise move, then polygon, are asked in
  // turn, each starting from No, and the freehand cursor is the fallback.
  if (TSelectionToolEventHandlerBase* handler = Handler(FActiveMouseMode)) {
    handler->MouseCursor(DocumentID, Data, Cursor);
    return;
  }
  for (TSelectionToolEventHandlerBase* handler :
       {static_cast<TSelectionToolEventHandlerBase*>(MoveHandler()),
        static_cast<TSelectionToolEventHandlerBase*>(FPolygon.get())}) {
    Cursor = TCustomCursor::No;
    handler->MouseCursor(DocumentID, Data, Cursor);
    if (Cursor != TCustomCursor::No) return;
  }
  CreateHandler()->MouseCursor(DocumentID, Data, Cursor);
}

void TLassoTool::KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  if (DocumentID == InvalidDocumentID || !FPolygon) return;
  // A keyboard gesture starts only when idle and only when the move handler accepts the key.
  if (FInput == TInput::None && !FToolInUse) {
    FToolInUse = MoveHandler()->CanHandleKeyboard(DocumentID, Data);
    if (!FToolInUse) return;
    FInput = TInput::Keyboard;
    FActiveKeyboardMode = TMode::Move;
    MoveHandler()->KeyboardDown(DocumentID, Data);
  } else if (FInput == TInput::Mouse && FToolInUse) {
    TSelectionToolEventHandlerBase* handler = Handler(FActiveMouseMode);
    // The handler's acceptance is remembered so the matching key release goes to the same handler.
    FMouseInputHandleKeyboard = handler && handler->CanHandleKeyboard(DocumentID, Data);
    if (FMouseInputHandleKeyboard) handler->KeyboardDown(DocumentID, Data);
  } else if (FInput == TInput::Keyboard && FToolInUse) {
    if (TSelectionToolEventHandlerBase* handler = Handler(FActiveKeyboardMode)) handler->KeyboardDown(DocumentID, Data);
  }
}

void TLassoTool::KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  if (FInput == TInput::Mouse) {
    const bool handles = FMouseInputHandleKeyboard;
    FMouseInputHandleKeyboard = false;
    if (DocumentID != InvalidDocumentID && FToolInUse && handles)
      if (TSelectionToolEventHandlerBase* handler = Handler(FActiveMouseMode)) handler->KeyboardUp(DocumentID, Data);
  } else if (FInput == TInput::Keyboard && DocumentID != InvalidDocumentID && FToolInUse) {
    if (TSelectionToolEventHandlerBase* handler = Handler(FActiveKeyboardMode)) handler->KeyboardUp(DocumentID, Data);
    // A keyboard gesture lasts for a single key press and release.
    ResetToolInUse();
  }
}

void TLassoTool::DocumentClose(int32_t DocumentID, bool& CanClose) {
  if (FToolInUse) CanClose = false;
  TSelectionMakingTool::DocumentClose(DocumentID, CanClose);
  // Checked after the base call, so a refusal for the polygon's busy document stands whatever the
  // base set.
  if (FPolygon && FPolygon->BusyDocumentID() == DocumentID && DocumentID != InvalidDocumentID) CanClose = false;
}

bool TLassoTool::LoadSession(const TSessionValues* Values) { return LoadSettingsSession(Values, FSettings); }

bool TLassoTool::SaveSession(TSessionValues* Values) { return SaveSettingsSession(Values, FSettings); }

}  // namespace velvorin
