/*
 * Implements the zoom tool. TZoomTool receives the mouse events and the menu commands, and
 * TZoomToolEventHandler runs one left-button gesture from press to release. The press blocks
 * interactions and pauses the marching ants. When zooming in, moves past the click distance draw a
 * rectangle overlay and show a size quick info. The release either fits that rectangle or zooms
 * one step, then scrolls and lifts the block. FToolInUse, set by the tool around the handler's
 * calls, keeps the commands from acting during a gesture, and Initialize must run before any mouse
 * event reaches the handler.
 */
#include "tools/zoom/ZoomTool.h"

#include <cstdlib>

#include "document/DocumentData.h"
#include "platform/Format.h"
#include "services/Common.h"
#include "services/TypesRegistry.h"
#include "tools/BaseHelper.h"
#include "tools/QuickInfoText.h"

namespace velvorin {

namespace {

// MouseDown blocks this set and MouseUp unblocks the same set, so the two calls pair up.
const TInteractions ZoomGestureInteractions{TInteraction::MainMenu, TInteraction::Palettes,
                                            TInteraction::DocumentSwitching};
// A press and release at most this far apart (viewport pixels) is a click.
constexpr int32_t ZoomClickDistance = 10;

}  // namespace

TZoomToolEventHandler::TZoomToolEventHandler(TZoomTool& Tool, TZoomToolHelper& Helper,
                                             std::shared_ptr<IUserInteraction> UserInteraction)
    : FZoomTool(Tool), FHelper(Helper), FUserInteraction(std::move(UserInteraction)) {}

// The document window frees the overlay.
TZoomToolEventHandler::~TZoomToolEventHandler() { FOverlay.Forget(); }

// Resets the gesture state. The direction is fixed here from the tool's setting and this event's
// modifiers, so changing modifiers during the drag has no effect. FScrollPos starts as the pressed
// document point, which a click later scrolls to.
void TZoomToolEventHandler::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  FStartPos = Data.ViewportPos;
  FSize = {};
  FAreaZooming = false;
  FDirection = GetZoomDirection(FZoomTool.GetDirection(), Data);
  FScrollPos = Data.DocumentPos;
  FUserInteraction->Block(ZoomGestureInteractions);
  FZoomTool.SetDocumentMarchingAntsEnabled(DocumentID, false);
}

// Clears and repaints before removing, so the rectangle also vanishes from the view; does nothing
// when there is no overlay.
void TZoomToolEventHandler::RemoveOverlay() {
  if (!FOverlay) return;
  FOverlay->Clear();
  FOverlay->Repaint();
  FOverlay.Remove();
}

std::string TZoomToolEventHandler::GetQuickInfoText() const {
  return ToolSizeQuickInfoText(FHelper.Localization(), FSize);
}

void TZoomToolEventHandler::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Zooming out never draws a rectangle, so FAreaZooming stays false and MouseUp zooms one step.
  if (FDirection == TZoomToolDirection::ZoomOut) return;
  const int32_t distance = TPointHelper::Distance(FStartPos, Data.ViewportPos);
  // Recomputed on every move: dragging back within 10 pixels of the press turns the gesture into a
  // click again and takes the rectangle and the quick info away.
  FAreaZooming = distance > ZoomClickDistance;
  if (!FAreaZooming) {
    RemoveOverlay();
    FHelper.QuickInfo().Hide();
    return;
  }
  // The overlay and the quick info are created on the first move past the threshold. The quick
  // info reads FSize through the lambda on each Update.
  if (!FOverlay) {
    FOverlay.Add(GetDocument(FHelper.Documents(), DocumentID).get());
    FHelper.QuickInfo().Show(TQuickInfoStyle::StayOnTop, MakeQuickInfoText([this] { return GetQuickInfoText(); }));
  }
  // Signed extent: a drag up or to the left gives negative width or height, which CanAreaZoom
  // judges at the release.
  FSize = TSize{Data.ViewportPos.X - FStartPos.X, Data.ViewportPos.Y - FStartPos.Y};
  // Drawn only when adding the overlay left one in place; FSize and the quick info update either
  // way.
  if (FOverlay) {
    FOverlay->Clear();
    FOverlay->AddRectangle(FStartPos.X, FStartPos.Y, FStartPos.X + FSize.Width, FStartPos.Y + FSize.Height);
    FOverlay->Repaint();
  }
  FHelper.QuickInfo().Update();
}

// Overlay and quick info go first, whatever the release decides.
void TZoomToolEventHandler::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  RemoveOverlay();
  FHelper.QuickInfo().Hide();
  // A rectangle without extent along the side that sets the factor is a click.
  if (FAreaZooming && !FHelper.CanAreaZoom(DocumentID, FSize)) FAreaZooming = false;
  if (FAreaZooming) {
    FHelper.ZoomDocument(DocumentID, FHelper.GetAreaZoomValue(DocumentID, FSize));
    // A rectangle scrolls to the middle of press and release in document coordinates. For example,
    // press 50,50 and release 150,100 give 100,75. A click keeps the pressed point.
    FScrollPos.X += (Data.DocumentPos.X - FScrollPos.X) / 2;
    FScrollPos.Y += (Data.DocumentPos.Y - FScrollPos.Y) / 2;
  } else {
    FHelper.ZoomDocument(DocumentID, FDirection);
  }
  FHelper.ScrollDocument(DocumentID, FScrollPos, FAreaZooming);
  // Undoes MouseDown's pause and block, in reverse order.
  FZoomTool.SetDocumentMarchingAntsEnabled(DocumentID, true);
  FUserInteraction->Unblock(ZoomGestureInteractions);
}

// Computed from the live event, so the cursor follows the modifiers even while no gesture runs.
void TZoomToolEventHandler::MouseCursor(int32_t, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  Cursor = GetZoomDirection(FZoomTool.GetDirection(), Data) == TZoomToolDirection::ZoomIn ? TCustomCursor::ZoomToolIn
                                                                                          : TCustomCursor::ZoomToolOut;
}

TZoomTool::TZoomTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                     std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IQuickInfo> QuickInfo,
                     std::shared_ptr<ILocalization> Localization, std::shared_ptr<IUserInteraction> UserInteraction)
    : TBaseTool(Documents, std::move(Messenger), std::move(Preferences)),
      FUserInteraction(std::move(UserInteraction)),
      FHelper(std::move(Documents), std::move(QuickInfo), std::move(Localization)) {}

TZoomTool::~TZoomTool() = default;

// Settings start at ZoomIn. Until this runs FEventHandler is null and the mouse methods do
// nothing.
void TZoomTool::Initialize() {
  FSettings = TZoomToolSettings{};
  FEventHandler = std::make_unique<TZoomToolEventHandler>(*this, FHelper, FUserInteraction);
}

// A missing key leaves the direction as is and still returns true. A name EnumFromNameDef cannot
// match falls back to the current direction. Null values or any exception give false.
bool TZoomTool::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  try {
    const auto it = Values->find("Zoom.Direction");
    if (it != Values->end()) FSettings.FDirection = EnumFromNameDef(it->second, FSettings.FDirection);
    return true;
  } catch (...) {
    return false;
  }
}

// Stores the direction's enum name, overwriting any earlier value; null or any exception gives
// false.
bool TZoomTool::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  try {
    (*Values)["Zoom.Direction"] = EnumName(FSettings.FDirection);
    return true;
  } catch (...) {
    return false;
  }
}

// The direction is restored before the base reset runs.
void TZoomTool::Reset() {
  SetDirection(TZoomToolDirection::ZoomIn);
  TBaseTool::Reset();
}

// Null during a gesture, so every command below is ignored until the release.
std::shared_ptr<IDocument> TZoomTool::IdleActiveDocument() {
  if (FToolInUse) return nullptr;
  return FDocuments->GetActive();
}

void TZoomTool::ActualPixels() {
  const std::shared_ptr<IDocument> document = IdleActiveDocument();
  if (!document) return;
  document->SetScale(1.0f);
  document->Center();
  FHelper.Refresh(*document);
}

void TZoomTool::FitOnScreen() {
  const std::shared_ptr<IDocument> document = IdleActiveDocument();
  if (!document) return;
  document->Fit(true);
  document->Center();
  FHelper.Refresh(*document);
}

void TZoomTool::PrintSize() {
  const std::shared_ptr<IDocument> document = IdleActiveDocument();
  TDocumentData* data = document ? document->Data() : nullptr;
  if (!data) return;
  // Stays 1 when dpi is below 1 or the height is 0. Otherwise the expression comes to 72 / dpi, so
  // 300 dpi gives 0.24.
  float scale = 1.0f;
  // Height x (72 / dpi) / height, as the print preview computes it.
  if (data->Dpi() >= 1 && data->Height() > 0)
    scale = float(data->Height() * (72.0 / data->Dpi()) / data->Height());
  document->SetScale(scale);
  document->Center();
  FHelper.Refresh(*document);
}

void TZoomTool::ZoomTo(float Value) {
  if (const std::shared_ptr<IDocument> document = IdleActiveDocument()) FHelper.ZoomDocument(document->ID(), Value);
}

// One step about the current view; the scroll happens only when a position is given, and it is
// passed false as the area flag.
void TZoomTool::Zoom(TZoomToolDirection Direction, const TPoint* ScrollPos) {
  const std::shared_ptr<IDocument> document = IdleActiveDocument();
  if (!document) return;
  FHelper.ZoomDocument(document->ID(), Direction);
  if (ScrollPos) FHelper.ScrollDocument(document->ID(), *ScrollPos, false);
}

void TZoomTool::ZoomIn() { Zoom(TZoomToolDirection::ZoomIn, nullptr); }
void TZoomTool::ZoomIn(const TPoint& ScrollPos) { Zoom(TZoomToolDirection::ZoomIn, &ScrollPos); }
void TZoomTool::ZoomOut() { Zoom(TZoomToolDirection::ZoomOut, nullptr); }
void TZoomTool::ZoomOut(const TPoint& ScrollPos) { Zoom(TZoomToolDirection::ZoomOut, &ScrollPos); }

// Every press clears FToolPopupMenu and a right press sets it for the release. Presses on no
// document, during a gesture or before Initialize are ignored, and only the left button starts a
// gesture.
void TZoomTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  FToolPopupMenu = false;
  if (DocumentID == InvalidDocumentID || FToolInUse || !FEventHandler) return;
  if (Data.Button == TMouseButton::mbLeft) {
    FToolInUse = true;
    FEventHandler->MouseDown(DocumentID, Data);
  } else if (Data.Button == TMouseButton::mbRight) {
    FToolPopupMenu = true;
  }
}

// Only a left-button move during a gesture reaches the handler. FEventHandler is non-null then,
// because MouseDown checked it.
void TZoomTool::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (DocumentID != InvalidDocumentID && Data.Button == TMouseButton::mbLeft && FToolInUse)
    FEventHandler->MouseMove(DocumentID, Data);
}

void TZoomTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (DocumentID != InvalidDocumentID && Data.Button == TMouseButton::mbLeft && FToolInUse) {
    FEventHandler->MouseUp(DocumentID, Data);
    // Cleared after the handler, so the commands stay blocked until the release is fully handled.
    FToolInUse = false;
  }
  // Runs on every release, whatever the button or document.
  ShowPopupMenu(Data);
}

void TZoomTool::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  if (FEventHandler) FEventHandler->MouseCursor(DocumentID, Data, Cursor);
}

// One shared instance serves every request for ITool under this name.
void RegisterZoomToolTypes() { TTypesRegistry::Add<ITool, TZoomTool>("TZoomTool").AsSingleton(); }

}  // namespace velvorin
