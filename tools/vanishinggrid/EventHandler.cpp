/*
 * Hit-tests and drags the perspective grid's handles in document coordinates. GetDragItem works
 * out which handle lies under a point and serves CanHandle, the cursor choice and MouseDown.
 * MouseDown stores the result in FDragItem; MouseMove records one undo step at the first move and
 * then rewrites the grid's points; MouseUp clears FDragItem and refreshes the history frame.
 * FNeedUndo, set on each press and cleared by the first move, ties these three calls together.
 * AddPerspectiveGridUndoStep is a free function, so it can be called without a handler instance.
 */
#include "tools/vanishinggrid/EventHandler.h"

#include <cmath>
#include <cstdlib>

#include "document/DocumentData.h"
#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "tools/BaseHelper.h"
#include "tools/QuickInfoText.h"

namespace velvorin {

namespace {

using I = TPerspectiveGridDragItem;

// Inclusive on both sides: Within(15, 10, 5) holds, Within(16, 10, 5) does not.
bool Within(int32_t Value, int32_t Center, int32_t Tolerance) { return std::abs(Value - Center) <= Tolerance; }

}  // namespace

TPerspectiveGridToolEventHandler::TPerspectiveGridToolEventHandler(std::shared_ptr<IDocuments> Documents,
                                                                   std::shared_ptr<IQuickInfo> QuickInfo,
                                                                   std::shared_ptr<ILocalization> Localization,
                                                                   std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FQuickInfo(std::move(QuickInfo)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)) {}

TPerspectiveGridDragItem TPerspectiveGridToolEventHandler::GetDragItem(int32_t DocumentID, const TPoint& Pos) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  if (!data || !data->Grid()->PerspectiveVisible()) return I::None;
  // Ten screen pixels in document pixels.
  const float scale = document ? document->GetScale() : 1.0f;
  // A zero or negative scale counts as 1. At scale 2 the tolerance is 5 document pixels; at 0.3 it
  // is 33, which is 10 / 0.3 rounded.
  const int32_t t = int32_t(std::nearbyint(10.0 / (scale > 0 ? scale : 1.0f)));
  const TPoint p1 = data->Grid()->PerspectivePoint1(), p2 = data->Grid()->PerspectivePoint2();
  // The tests run in a fixed order. Where regions overlap, point 1 and its horizon beat point 2,
  // and each point beats the lines checked after it.
  if (Within(Pos.X, p1.X, t) && Within(Pos.Y, p1.Y, t)) return I::P1Point;
  // A line hit needs only the matching coordinate: any X counts if Y is within t of point 1's Y.
  if (Within(Pos.Y, p1.Y, t)) return I::P1Line;
  if (Within(Pos.X, p2.X, t) && Within(Pos.Y, p2.Y, t)) return I::P2Point;
  if (Within(Pos.Y, p2.Y, t)) return I::P2Line;
  // The vertical line through point 2, matched on X alone.
  if (Within(Pos.X, p2.X, t)) return I::P3Line;
  return I::None;
}

bool TPerspectiveGridToolEventHandler::CanHandle(int32_t DocumentID, const TToolMouseEventData& Data) {
  return GetDragItem(DocumentID, Data.DocumentPos) != I::None;
}

std::string TPerspectiveGridToolEventHandler::CoordinatesText() {
  TDocumentData* data = GetDocumentData(*FDocuments, GetActiveDocumentID(*FDocuments));
  if (!data || !FLocalization) return {};
  // Only the P1 items show point 1; every other value, including P3Line and None, shows point 2.
  const bool first = FDragItem == I::P1Point || FDragItem == I::P1Line;
  const TPoint p = first ? data->Grid()->PerspectivePoint1() : data->Grid()->PerspectivePoint2();
  return ToolPointQuickInfoText(*FLocalization, p);
}

void TPerspectiveGridToolEventHandler::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Set on every press, on a handle or not, so each new drag can record its own step.
  FNeedUndo = true;
  FDragItem = GetDragItem(DocumentID, Data.DocumentPos);
  // The popup stays up until MouseUp hides it; MouseMove only asks it to update.
  if (FDragItem != I::None && FQuickInfo)
    FQuickInfo->Show(TQuickInfoStyle::StayOnTop, MakeQuickInfoText([this] { return CoordinatesText(); }));
}

void TPerspectiveGridToolEventHandler::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (FDragItem == I::None) return;
  // One undo step per drag, at its first move: a click records nothing.
  if (FNeedUndo) {
    RecordUndo(DocumentID);
    FNeedUndo = false;
  }
  MoveDragItem(DocumentID, Data.DocumentPos);
  if (FQuickInfo) FQuickInfo->Update();
}

// Ends the drag wherever the mouse is; a press that missed every handle leaves nothing to do.
void TPerspectiveGridToolEventHandler::MouseUp(int32_t, const TToolMouseEventData&) {
  if (FDragItem == I::None) return;
  if (FQuickInfo) FQuickInfo->Hide();
  FDragItem = I::None;
  // FNeedUndo is false only after a move happened, so a plain click leaves the history frame
  // alone.
  if (!FNeedUndo && FFrames) FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

void TPerspectiveGridToolEventHandler::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data,
                                                   TCustomCursor& Cursor) {
  // Uses a fresh hit test rather than FDragItem, so the cursor follows what lies under the mouse.
  switch (GetDragItem(DocumentID, Data.DocumentPos)) {
    case I::P1Point:
    case I::P2Point:
      Cursor = TCustomCursor::PerspectiveGridTool;
      break;
    case I::P1Line:
    case I::P2Line:
      Cursor = TCustomCursor::MoveToolHorizontal;
      break;
    case I::P3Line:
      Cursor = TCustomCursor::MoveToolVertical;
      break;
    case I::None:
      Cursor = TCustomCursor::No;
      break;
  }
}

// Both points are read, one coordinate or one whole point is replaced, and both are written back.
// Example: dragging P1Line to (300, 50) with point 1 at (120, 80) gives point 1 = (120, 50).
void TPerspectiveGridToolEventHandler::MoveDragItem(int32_t DocumentID, const TPoint& Pos) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  if (!data || FDragItem == I::None) return;
  TGridAccess& grid = *data->Grid();
  TPoint p1 = grid.PerspectivePoint1(), p2 = grid.PerspectivePoint2();
  switch (FDragItem) {
    case I::P1Point:
      p1 = Pos;
      break;
    case I::P1Line:
      p1.Y = Pos.Y;
      break;
    case I::P2Point:
      p2 = Pos;
      break;
    case I::P2Line:
      p2.Y = Pos.Y;
      break;
    case I::P3Line:
      p2.X = Pos.X;
      break;
    case I::None:
      break;
  }
  grid.SetPerspectivePoint1(p1);
  grid.SetPerspectivePoint2(p2);
  // The all -1 rect is the whole-document form the tool also uses; nothing repaints while the grid
  // is hidden.
  if (grid.PerspectiveVisible() && document) document->Update(TRect{-1, -1, -1, -1}, TDocumentUpdateOption::Repaint);
}

void TPerspectiveGridToolEventHandler::RecordUndo(int32_t DocumentID) {
  AddPerspectiveGridUndoStep(GetDocumentData(*FDocuments, DocumentID), FLocalization.get());
}

void AddPerspectiveGridUndoStep(TDocumentData* Data, ILocalization* Localization) {
  THistory* history = Data ? Data->History() : nullptr;
  if (!history) return;
  // A refused step (another still open): the change goes on without one.
  const std::string caption =
      Localization ? Localization->TranslateText("Perspective Grid tool") : "Perspective Grid tool";
  // When BeginAdd is refused it yields an empty step, and then nothing is pushed.
  THistoryAdd step = history->BeginAdd(caption, THistoryEntryKind::PersGridTool);
  if (step) PersGridProperties(*step.Item()).Push(Data);
}

}  // namespace velvorin
