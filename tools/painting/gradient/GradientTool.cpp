/*
 * Runs the gradient tool: a press on a pixel layer starts a line that follows the mouse, and the
 * release either cancels it, starts interactive editing or applies it at once. While editing, an
 * overlay shows the line with a handle at each end, and each handle release redraws a preview
 * through one fill object owned by the edit handler. That fill keeps the layer from before
 * editing, so previews, a cancel and the final apply all start from the same state. Enter or
 * Escape, acted on at key release, ends editing; EditingStopped then runs CheckAndApply, and
 * PostAction re-enables marching ants and lifts the block set at the press. Playback draws a
 * recorded gradient with a fresh fill, and the registration adds the tool, its executor and its
 * events item.
 */
#include "tools/painting/gradient/GradientTool.h"

#include <cstdlib>

#include "files/events/Factory.h"
#include "platform/ui/Keys.h"
#include "services/TypesRegistry.h"
#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/Image.h"
#include "tessel/display/ImageBox.h"
#include "tools/BaseHelper.h"
#include "tools/EventsItem.h"
#include "tools/QuickInfoText.h"
#include "tools/SessionValues.h"
#include "tools/ToolOperation.h"
#include "tools/ToolReplay.h"
#include "tools/selection/Ratio.h"

namespace velvorin {

namespace {

using KeyMode = TEditGradientToolKeyboardMode;
using Drag = TGradientOverlayDragState;

// What a gradient blocks from the press until its work is done; the tool options stay
// usable, they hold Apply, Cancel and the settings the preview follows.
const TInteractions GradientBlockedInteractions{TInteraction::MainMenu, TInteraction::Palettes,
                                                TInteraction::DocumentSwitching};
const TBlockExceptions GradientBlockExceptions{"Palette.Options"};
// Previews, applies and cancels run one after the other on the document: the factory
// serialises actions on one document, and these start although the running preview
// holds the application.
const TCommandOptions GradientActionOptions{TCommandOption::IgnoreBlockedUserInteraction};

// Used only in Paint, always with the invert draw mode.
constexpr uint32_t LineColor = 0xFFFFFFFF;

}  // namespace

// --- edit overlay ---

TPoint TGradientToolEditOverlay::ToViewport(const TPoint& P) {
  // Without an image the point is returned unchanged, so coordinates pass through as they are.
  TTesselCustomImage* image = Image();
  return image ? image->BitmapToControl(P, TRectRounding::Inside) : P;
}

TPoint TGradientToolEditOverlay::ToBitmap(int32_t X, int32_t Y) {
  TTesselCustomImage* image = Image();
  // The inverse of ToViewport, with the same fallback when no image is attached.
  return image ? image->ControlToBitmap(TPoint{X, Y}, TRectRounding::Inside) : TPoint{X, Y};
}

// The line's bounding box in viewport pixels, widened by one pixel on each side along an axis
// where it has no extent. A vertical line at X = 10 gives Left 9 and Right 11, so repainting a
// horizontal or vertical line never uses an empty area.
TRect TGradientToolEditOverlay::ToViewportRect() {
  TRect r = NormalizedToolRect(ToViewport({FLocation.Left, FLocation.Top}), ToViewport({FLocation.Right, FLocation.Bottom}));
  if (r.Width() == 0) r.Left -= 1, r.Right += 1;
  if (r.Height() == 0) r.Top -= 1, r.Bottom += 1;
  return r;
}

TGradientOverlayDragState TGradientToolEditOverlay::GetDragState(int32_t X, int32_t Y) {
  // A handle is hit within HandleSize + 1 pixels of its viewport point, with a half-open range:
  // for HandleSize 3 and a handle at X = 20, X from 16 to 23 counts.
  const int32_t h = HandleSize + 1;
  const auto over = [&](const TPoint& P) { return P.X - h <= X && X < P.X + h && P.Y - h <= Y && Y < P.Y + h; };
  // The start handle wins where the two overlap.
  if (over(ToViewport({FLocation.Left, FLocation.Top}))) return Drag::Start;
  if (over(ToViewport({FLocation.Right, FLocation.Bottom}))) return Drag::Stop;
  return Drag::None;
}

void TGradientToolEditOverlay::MouseDown(TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  // A second press during a drag is ignored, so the handle being dragged cannot change.
  if (FIsDragging) return;
  // The drag state is refreshed for any button, but only a left press on a handle starts a drag.
  FDragState = GetDragState(X, Y);
  if (Button != TMouseButton::mbLeft || FDragState == Drag::None) return;
  FIsDragging = true;
  // The press point and the handle's position are kept so that moves shift the handle by the mouse
  // offset instead of jumping it to the mouse.
  FOriginalMousePos = ToBitmap(X, Y);
  FOriginalStartPos = FDragState == Drag::Start ? TPoint{FLocation.Left, FLocation.Top}
                                                : TPoint{FLocation.Right, FLocation.Bottom};
  // Cleared so the first move repaints only the old and new line.
  FLastALoc = TRect{};
}

void TGradientToolEditOverlay::MouseMove(TShiftState, int32_t X, int32_t Y) {
  if (!FIsDragging) {
    // Without a drag only the hover state is updated; MouseCursor reads it through GetDragState.
    FDragState = GetDragState(X, Y);
    return;
  }
  const TPoint p = ToBitmap(X, Y);
  // The handle's position at the press plus the mouse offset since then: a handle at (100, 50),
  // pressed at (103, 52) with the mouse now at (110, 60), moves to (107, 58).
  const TPoint moved{FOriginalStartPos.X + p.X - FOriginalMousePos.X, FOriginalStartPos.Y + p.Y - FOriginalMousePos.Y};
  const TPoint current = FDragState == Drag::Start ? TPoint{FLocation.Left, FLocation.Top}
                                                   : TPoint{FLocation.Right, FLocation.Bottom};
  // No change in document pixels means nothing to repaint.
  if (moved == current) return;
  // The old line and the new one, with their handles.
  const TRect before = ToViewportRect();
  if (FDragState == Drag::Start)
    FLocation.Left = moved.X, FLocation.Top = moved.Y;
  else
    FLocation.Right = moved.X, FLocation.Bottom = moved.Y;
  // The repaint covers the old line, the new line and the area repainted by the previous move,
  // grown by twice the handle size so the handle squares around the endpoints are included;
  // keeping the area in FLastALoc lets the next move clear what this one drew.
  const TRect area = InflateToolRect(UnionToolRect(UnionToolRect(before, ToViewportRect()), FLastALoc), 2 * HandleSize);
  RepaintViewport(area);
  FLastALoc = area;
}

// Ends a drag for any button; the drag state is left for the next press or move to replace.
void TGradientToolEditOverlay::MouseUp(TMouseButton) { FIsDragging = false; }

void TGradientToolEditOverlay::Repaint() {
  // The whole viewport is repainted only when the image is an image box; other images are not
  // repainted here.
  auto* box = dynamic_cast<TTesselImageBox*>(Image());
  if (box) RepaintViewport(box->GetViewportRect());
}

void TGradientToolEditOverlay::Paint(TTesselCustomImage*, const TRect&) {
  if (!Visible()) return;
  TTesselBackBuffer* buffer = PaintBuffer();
  if (!buffer) return;
  const TPoint a = ToViewport({FLocation.Left, FLocation.Top});
  const TPoint b = ToViewport({FLocation.Right, FLocation.Bottom});
  const TRect r = NormalizedToolRect(a, b);
  // Nothing is drawn when both ends fall on the same viewport point.
  if (r.Width() == 0 && r.Height() == 0) return;
  // Each handle is drawn as 2 * HandleSize + 1 horizontal lines, one per row around the endpoint;
  // handles and line use the invert mode.
  for (const TPoint& h : {a, b})
    for (int32_t y = h.Y - HandleSize; y <= h.Y + HandleSize; ++y)
      TTesselBackBufferHelper::Line(*buffer, h.X - HandleSize, y, h.X + HandleSize + 1, y, LineColor,
                                    TTesselDrawMode::Invert, false);
  TTesselBackBufferHelper::Line(*buffer, a.X, a.Y, b.X - 1, b.Y - 1, LineColor, TTesselDrawMode::Invert, false);
}

// --- handlers ---

TPixelLayer* TGradientToolEventHandlerBase::GetActiveLayer(int32_t DocumentID) {
  TDocumentData* data = GetDocumentData(FGradientTool.Documents(), DocumentID);
  // Null when the document has no data.
  return data ? data->Layer()->Active() : nullptr;
}

int32_t TGradientToolEventHandlerBase::GetActiveLayerIndex(int32_t DocumentID) {
  TDocumentData* data = GetDocumentData(FGradientTool.Documents(), DocumentID);
  TPixelLayer* layer = data ? data->Layer()->Active() : nullptr;
  // The index is looked up by the active layer's ID; -1 when there is no data or no active layer.
  return layer ? data->Layer()->IndexOf(layer->ID()) : -1;
}

std::string TGradientToolEventHandlerBase::LineText(const TRect& Line) const {
  // Shows the start point and the signed extent, so a line drawn up or left gives a negative width
  // or height.
  return ToolFrameQuickInfoText(FGradientTool.Localization(), TPoint{Line.Left, Line.Top},
                                TSize{Line.Right - Line.Left, Line.Bottom - Line.Top});
}

bool TGradientToolEventHandlerCreate::CanHandleMouse(int32_t DocumentID, const TToolMouseEventData&) {
  TPixelLayer* layer = GetActiveLayer(DocumentID);
  // An overlay already added means a line is being drawn, so a second press is not taken by this
  // handler.
  return layer && layer->Style() == TLayerStyle::Pixel && !FGradientTool.IsEditing() && !FOverlay;
}

void TGradientToolEventHandlerCreate::UpdateSize(const TToolMouseEventData& Data) {
  // The size is the signed offset from the press point to the mouse.
  FSize = TSize{Data.DocumentPos.X - FStartPos.X, Data.DocumentPos.Y - FStartPos.Y};
  if (!Data.Shift.Contains(TShiftStateItem::ssShift)) return;
  // With Shift held the size is replaced by the extent of GetSquareRect applied to the current
  // line.
  const TRect r = GetSquareRect(Line());
  FSize = TSize{r.Right - r.Left, r.Bottom - r.Top};
}

void TGradientToolEventHandlerCreate::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  FStartPos = Data.DocumentPos;
  UpdateSize(Data);
  // The block lasts until PostAction lifts it.
  FGradientTool.UserInteraction().Block(GradientBlockedInteractions, GradientBlockExceptions);
  // Turned back on in PostAction.
  FGradientTool.SetDocumentMarchingAntsEnabled(DocumentID, false);
  FOverlay.Add(GetDocument(FGradientTool.Documents(), DocumentID).get());
  if (IQuickInfo* info = FGradientTool.QuickInfo())
    info->Show(TQuickInfoStyle::StayOnTop, MakeQuickInfoText([this] { return LineText(Line()); }));
}

void TGradientToolEventHandlerCreate::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Without an overlay the press was not taken, so moves do nothing.
  if (!FOverlay) return;
  UpdateSize(Data);
  std::shared_ptr<IDocument> document = GetDocument(FGradientTool.Documents(), DocumentID);
  TRect v{};
  if (document) {
    const TPoint a = document->Convert(FStartPos, TDocumentConvertOption::DocumentToViewport);
    const TPoint b = document->Convert(TPoint{FStartPos.X + FSize.Width, FStartPos.Y + FSize.Height},
                                       TDocumentConvertOption::DocumentToViewport);
    // Without a document the line stays an empty rectangle at the origin.
    v = TRect{a.X, a.Y, b.X, b.Y};
  }
  // The line is rebuilt on each move instead of being moved.
  FOverlay->Clear();
  FOverlay->AddLine(v.Left, v.Top, v.Right, v.Bottom);
  FOverlay->Repaint();
  if (IQuickInfo* info = FGradientTool.QuickInfo()) info->Update();
}

void TGradientToolEventHandlerCreate::MouseUp(int32_t DocumentID, const TToolMouseEventData&) {
  if (FOverlay) {
    FOverlay->Clear();
    FOverlay->Repaint();
    FOverlay.Remove();
  }
  if (IQuickInfo* info = FGradientTool.QuickInfo()) info->Hide();
  // The line is read before the start point and size are reset, since it is built from them.
  const TRect area = Line();
  FStartPos = TPoint{0, 0};
  FSize = TSize{0, 0};
  // An invalid line cancels; otherwise interactive settings start editing with this line and the
  // rest apply it directly.
  if (!TGradientToolFill::IsValid(GetDocumentData(FGradientTool.Documents(), DocumentID),
                                  GetActiveLayerIndex(DocumentID), area))
    FGradientTool.Cancel(DocumentID);
  else if (FGradientTool.Settings().FInteractive)
    FGradientTool.Start(DocumentID, area);
  else
    FGradientTool.ApplyArea(DocumentID, area);
}

void TGradientToolEventHandlerCreate::MouseCursor(int32_t DocumentID, const TToolMouseEventData&, TCustomCursor& Cursor) {
  TPixelLayer* layer = GetActiveLayer(DocumentID);
  // The cursor forbids a press wherever CanHandleMouse would refuse it on layer grounds or because
  // editing is under way.
  if (!layer || layer->Style() != TLayerStyle::Pixel || FGradientTool.IsEditing())
    Cursor = TCustomCursor::No;
  else
    Cursor = FGradientTool.GetDefaultCursor() ? TCustomCursor::GradientTool : TCustomCursor::ToolPixel;
}

// The handler owns one fill for all of its previews and the final apply, so the state kept at the
// start of editing is shared by them.
TGradientToolEventHandlerEdit::TGradientToolEventHandlerEdit(TGradientTool& Tool)
    : TGradientToolEventHandlerBase(Tool), FFill(Tool.NewFill()) {}

void TGradientToolEventHandlerEdit::EditingStarted(int32_t DocumentID) {
  if (DocumentID == InvalidDocumentID || !FGradientTool.IsEditing()) return;
  // An overlay left from earlier is repainted before removal so its drawing is cleared.
  if (FOverlay) {
    FOverlay->Repaint();
    FOverlay.Remove();
  }
  if (FOverlay.Add(GetDocument(FGradientTool.Documents(), DocumentID).get())) {
    FOverlay->SetLocation(FGradientTool.EditArea());
    FOverlay->Repaint();
  }
  // The layer as it was before editing: every preview and a cancel start from it.
  FFill->CreateHistoryItem(DocumentID, GetActiveLayerIndex(DocumentID));
  UpdatePreview(DocumentID);
}

void TGradientToolEventHandlerEdit::EditingUpdated(int32_t DocumentID) {
  // Previews are only drawn while the overlay is shown.
  if (DocumentID != InvalidDocumentID && FGradientTool.IsEditing() && FOverlay) UpdatePreview(DocumentID);
}

bool TGradientToolEventHandlerEdit::CanHandleMouse(int32_t, const TToolMouseEventData&) {
  return FGradientTool.IsEditing() && FOverlay;
}

bool TGradientToolEventHandlerEdit::CanHandleKeyboard(int32_t, const TToolKeyboardEventData& Data) {
  // Only Escape or Enter without modifier keys are taken.
  return FGradientTool.IsEditing() && FOverlay && Data.Shift.Empty() &&
         (Data.Key == VK::Escape || Data.Key == VK::Enter);
}

void TGradientToolEventHandlerEdit::MouseDown(int32_t, const TToolMouseEventData& Data) {
  if (!FOverlay) return;
  FOverlay->MouseDown(Data.Button, Data.Shift, Data.ViewportPos.X, Data.ViewportPos.Y);
  // The quick info appears only when the press grabbed a handle.
  if (!FOverlay->IsDragging()) return;
  if (IQuickInfo* info = FGradientTool.QuickInfo())
    info->Show(TQuickInfoStyle::StayOnTop, MakeQuickInfoText([this]() -> std::string {
                 return FOverlay ? LineText(FOverlay->Location()) : std::string();
               }));
}

void TGradientToolEventHandlerEdit::MouseMove(int32_t, const TToolMouseEventData& Data) {
  if (!FOverlay) return;
  FOverlay->MouseMove(Data.Shift, Data.ViewportPos.X, Data.ViewportPos.Y);
  // The quick info follows only while a handle is dragged.
  if (FOverlay->IsDragging())
    if (IQuickInfo* info = FGradientTool.QuickInfo()) info->Update();
}

void TGradientToolEventHandlerEdit::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (!FOverlay) return;
  const bool dragging = FOverlay->IsDragging();
  // Read before the overlay's MouseUp ends the drag, because IsDragging is false afterwards.
  const bool changed = dragging && FOverlay->Location() != FGradientTool.EditArea();
  if (dragging)
    if (IQuickInfo* info = FGradientTool.QuickInfo()) info->Hide();
  FOverlay->MouseUp(Data.Button);
  // The edit area is taken from the overlay on every release, changed or not.
  FGradientTool.EditArea() = FOverlay->Location();
  // The preview follows at the release of a handle, not during the drag.
  if (changed) UpdatePreview(DocumentID);
}

void TGradientToolEventHandlerEdit::MouseCursor(int32_t, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  Cursor = TCustomCursor::No;
  if (!FGradientTool.IsEditing() || !FOverlay) return;
  // The move cursor shows over a handle or during a drag; everywhere else the cursor forbids.
  if (FOverlay->IsDragging() || FOverlay->GetDragState(Data.ViewportPos.X, Data.ViewportPos.Y) != Drag::None)
    Cursor = TCustomCursor::MoveToolCross;
}

void TGradientToolEventHandlerEdit::KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  // Any other key press drops a pending Enter or Escape, so it has no effect at release.
  FKeyboardMode = KeyMode::None;
  if (!CanHandleKeyboard(DocumentID, Data)) return;
  // Applied or cancelled at the key's release.
  FKeyboardMode = Data.Key == VK::Enter ? KeyMode::Apply : KeyMode::Cancel;
}

void TGradientToolEventHandlerEdit::KeyboardUp(int32_t, const TToolKeyboardEventData&) {
  const KeyMode mode = FKeyboardMode;
  // Cleared before acting, so each press applies or cancels at most once.
  FKeyboardMode = KeyMode::None;
  if (mode == KeyMode::Cancel) FGradientTool.Cancel();
  if (mode == KeyMode::Apply) FGradientTool.Apply();
}

void TGradientToolEventHandlerEdit::UpdatePreview(int32_t DocumentID) {
  // The lock is set and its old value tested in one step; it is cleared again only in the
  // completion callback below.
  if (FPreviewLock.exchange(true)) return;  // a preview is being drawn: this request goes
  // Everything the preview reads of the interface is taken here, on the main thread.
  const TRect area = FGradientTool.EditArea();
  const int32_t layerIndex = GetActiveLayerIndex(DocumentID);
  const TGradientToolSettings settings = FGradientTool.Settings();
  const TColorRGB8 start = FGradientTool.Colors().GetForegroundColor();
  const TColorRGB8 stop = FGradientTool.Colors().GetBackgroundColor();
  const TGUID gradient = FGradientTool.GradientLibrary() ? FGradientTool.GradientLibrary()->GetActiveItem() : TGUID{};
  // Raw pointers are captured, so the handler's fill and the tool's documents must outlive the
  // operation.
  TGradientToolFill* fill = FFill.get();
  IDocuments* documents = &FGradientTool.Documents();
  RunToolOperation(
      FGradientTool.CommandFactory(), true, GradientActionOptions,
      [=]() {
        const bool drawn =
            TGradientToolFill::IsValid(GetDocumentData(*documents, DocumentID), layerIndex, area) &&
            fill->Fill(DocumentID, layerIndex, area, settings.FOpacity, settings.FReverse, gradient, start, stop,
                       true) == TToolResult::Ok;
        // A preview that cannot be drawn shows the layer as it was before editing.
        if (!drawn) fill->UndoHistoryItem(true);
        return drawn ? TToolResult::Ok : TToolResult::Invalid;
      },
      [this](TToolResult, bool) { FPreviewLock = false; });
}

void TGradientToolEventHandlerEdit::EditingStopped(int32_t DocumentID, bool Apply) {
  if (DocumentID == InvalidDocumentID) return;
  // The overlay's latest location is taken before it is removed, so the check and the apply use
  // the line as last shown.
  if (FOverlay) FGradientTool.EditArea() = FOverlay->Location();
  // Computed before the overlay is removed, to decide whether the overlay must repaint its own
  // area.
  const bool valid = TGradientToolFill::IsValid(GetDocumentData(FGradientTool.Documents(), DocumentID),
                                                GetActiveLayerIndex(DocumentID), FGradientTool.EditArea());
  if (FOverlay) {
    // The applied fill refreshes the view itself.
    if (!(Apply && valid)) FOverlay->Repaint();
    FOverlay.Remove();
  }
  // The tool is marked as no longer in use right after the apply or cancel is queued, not when it
  // finishes.
  CheckAndApply(DocumentID, Apply);
  FGradientTool.ResetToolInUse();
}

void TGradientToolEventHandlerEdit::PostAction(int32_t DocumentID) {
  // After a cancel or a failed apply the layer goes back to its state before editing.
  FFill->ReleaseHistoryItem();
  FGradientTool.SetDocumentMarchingAntsEnabled(DocumentID, true);
  FGradientTool.UserInteraction().Unblock(GradientBlockedInteractions);
}

void TGradientToolEventHandlerEdit::CheckAndApply(int32_t DocumentID, bool Apply) {
  const TRect area = FGradientTool.EditArea();
  const int32_t layerIndex = GetActiveLayerIndex(DocumentID);
  const bool valid = TGradientToolFill::IsValid(GetDocumentData(FGradientTool.Documents(), DocumentID), layerIndex, area);
  // An error is shown only when the operation ran; PostAction follows in every case.
  const auto done = [this, DocumentID](TToolResult Result, bool Ran) {
    if (Ran) FGradientTool.ShowError(Result);
    PostAction(DocumentID);
  };
  // Only a valid line is applied, with the settings, colours and gradient read now on the main
  // thread, as for previews.
  if (Apply && valid) {
    const TGradientToolSettings settings = FGradientTool.Settings();
    const TColorRGB8 start = FGradientTool.Colors().GetForegroundColor();
    const TColorRGB8 stop = FGradientTool.Colors().GetBackgroundColor();
    const TGUID gradient =
        FGradientTool.GradientLibrary() ? FGradientTool.GradientLibrary()->GetActiveItem() : TGUID{};
    TGradientToolFill* fill = FFill.get();
    // Waits for a preview still being drawn, then draws for good.
    RunToolOperation(
        FGradientTool.CommandFactory(), true, GradientActionOptions,
        [=] {
          return fill->Fill(DocumentID, layerIndex, area, settings.FOpacity, settings.FReverse, gradient, start, stop,
                            false);
        },
        done);
  } else if (PreviewRunning()) {
    // The layer is restored only once the preview being drawn has finished.
    RunToolOperation(FGradientTool.CommandFactory(), true, GradientActionOptions, [] { return TToolResult::Invalid; },
                     [this, DocumentID](TToolResult, bool) { PostAction(DocumentID); });
  } else {
    // Without a running preview the layer is restored at once.
    PostAction(DocumentID);
  }
}

// --- tool ---

TGradientTool::TGradientTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                             std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ILocalization> Localization,
                             std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IQuickInfo> QuickInfo,
                             std::shared_ptr<IColors> Colors, std::shared_ptr<ICommandFactory> CommandFactory,
                             std::shared_ptr<ICheck> Check, std::shared_ptr<IGradientLibrary> GradientLibrary,
                             std::shared_ptr<IProgress> Progress, std::shared_ptr<IFrames> Frames)
    : TModalTool(std::move(Documents), std::move(Messenger), std::move(Preferences)),
      FLocalization(std::move(Localization)),
      FUserInteraction(std::move(UserInteraction)),
      FQuickInfo(std::move(QuickInfo)),
      FColors(std::move(Colors)),
      FCommandFactory(std::move(CommandFactory)),
      FCheck(std::move(Check)),
      FGradientLibrary(std::move(GradientLibrary)),
      FProgress(std::move(Progress)),
      FFrames(std::move(Frames)) {}

TGradientTool::~TGradientTool() = default;

// Each call gives a new fill that shares the tool's services.
std::unique_ptr<TGradientToolFill> TGradientTool::NewFill() const {
  return std::make_unique<TGradientToolFill>(FDocuments, FCheck, FProgress, FLocalization, FFrames, FGradientLibrary);
}

void TGradientTool::Initialize() {
  // The settings return to their defaults each time the tool is set up.
  FSettings = TGradientToolSettings{};
  FCreate = std::make_unique<TGradientToolEventHandlerCreate>(*this);
  FEdit = std::make_unique<TGradientToolEventHandlerEdit>(*this);
  // Built after both handlers, since it is handed references to them.
  FDispatcher = std::make_unique<TModalToolEventHandler>(*FCreate, *FEdit);
}

void TGradientTool::Reset() {
  FSettings = TGradientToolSettings{};
  TBaseTool::Reset();
}

void TGradientTool::StateChanged(bool Editing) {
  // Tells listeners whether editing has started or stopped.
  FMessenger->Send<TGradientToolStateChangedMessage>(this, Editing);
}

bool TGradientTool::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  try {
    // The opacity is read with bounds 0 .. 255.
    ReadSessionInteger(*Values, "Gradient.Opacity", FSettings.FOpacity, 0, 255);
    ReadSessionBoolean(*Values, "Gradient.Reverse", FSettings.FReverse);
    ReadSessionBoolean(*Values, "Gradient.Interactive", FSettings.FInteractive);
    return true;
  } catch (...) {
    // Any exception makes the load fail; values read before it stay set.
    return false;
  }
}

bool TGradientTool::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  try {
    (*Values)["Gradient.Opacity"] = std::to_string(FSettings.FOpacity);
    (*Values)["Gradient.Reverse"] = SessionBoolean(FSettings.FReverse);
    (*Values)["Gradient.Interactive"] = SessionBoolean(FSettings.FInteractive);
    return true;
  } catch (...) {
    // Any exception makes the save fail; keys written before it stay in Values.
    return false;
  }
}

// --- playback ---

TGradientToolEventsExecutor::TGradientToolEventsExecutor(std::shared_ptr<IDocuments> Documents,
                                                         std::shared_ptr<ICheck> Check,
                                                         std::shared_ptr<IProgress> Progress,
                                                         std::shared_ptr<ILocalization> Localization,
                                                         std::shared_ptr<IFrames> Frames,
                                                         std::shared_ptr<IGradientLibrary> GradientLibrary)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)),
      FGradientLibrary(std::move(GradientLibrary)) {}

bool TGradientToolEventsExecutor::Execute(TEventsItem* Item) {
  // Nothing is played when the item has no target document.
  std::shared_ptr<IDocument> window = ToolReplayTarget<TGradientToolEventsExecutor>(FDocuments.get(), Item);
  if (!window) return false;
  // The item is taken as a gradient item without a check, relying on its registration under the
  // gradient events ID.
  auto& item = static_cast<TGradientToolEventsItem&>(*Item);
  // A fill is made for each played item, so no state kept by one playback reaches the next.
  TGradientToolFill fill(FDocuments, FCheck, FProgress, FLocalization, FFrames, FGradientLibrary);
  fill.Fill(window->ID(), item.FLayerIndex, TEventsRectHelper::ToRect(item.FArea), item.FOpacity, item.FReverse,
            TEventsGUIDHelper::ToGUID(item.FGradient), TEventsColorRGB8Helper::ToColor(item.FStartColor),
            TEventsColorRGB8Helper::ToColor(item.FStopColor), false);
  // Success is reported once a target was found, whatever Fill returned.
  return true;
}

void RegisterGradientToolTypes() {
  // The tool is registered as a single shared instance; the executor is not registered that way.
  TTypesRegistry::Add<ITool, TGradientTool>("TGradientTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TGradientToolEventsExecutor>("TGradientToolEventsExecutor");
  // Registers the item under the gradient events ID that Execute relies on.
  RegisterEventsItem<TGradientToolEventsItem>(GetToolEventsItemType(TToolEventsID::Gradient));
}

}  // namespace velvorin
