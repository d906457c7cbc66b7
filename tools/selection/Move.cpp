/*
 * Moves an existing selection's location while the pixels stay put. StartMoving opens one undo
 * step and blocks the interface. Each UpdateMoving passes the offset from the press point to
 * TSelectionToolSelectionMover, which places the selection relative to where it stood at Start and
 * returns the old-plus-new area to repaint. StopMoving applies the last offset, records it in a
 * TSelectionToolMoveEventsItem and unblocks the interface. TSelectionToolMoveEventsExecutor
 * replays such an item by running the same three calls on the active document.
 */
#include "tools/selection/Move.h"

#include <algorithm>

#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "files/events/Events.h"
#include "files/events/Factory.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "tools/EventsItem.h"
#include "services/Preferences.h"
#include "tessel/ThreadPersistent.h"
#include "tools/BaseHelper.h"
#include "tools/QuickInfoText.h"
#include "tools/selection/Snap.h"

namespace velvorin {

namespace {

TRect Union(const TRect& A, const TRect& B) {
  return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom)};
}

// Repaint uses this to grow its area by a fixed 4 pixels on every side.
TRect Inflated(const TRect& R, int32_t By) { return TRect{R.Left - By, R.Top - By, R.Right + By, R.Bottom + By}; }

// Zero-width, zero-height or inverted rectangles count as empty, such as the empty result of an
// unstarted MoveTo, and Repaint skips them.
bool IsEmptyRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

}  // namespace

// --- The mover ---

void TSelectionToolSelectionMover::Start(std::shared_ptr<IDocument> Document) {
  FDocument = std::move(Document);
  FIsStarted = true;
  TDocumentData* data = FDocument ? FDocument->Data() : nullptr;
  // The start location is captured once here. Every MoveTo offsets from it, so repeated updates
  // never add up. With no document or no data it is an empty rectangle.
  FSelectionToMove = data ? RoundRect(data->Selection()->Location()) : TRect{};
  FAdjustedOffset = TPoint{0, 0};
}

TPoint TSelectionToolSelectionMover::AdjustOffset(const TPoint& Offset, bool SnapToBounds) {
  // Snapping works on the absolute top-left and then converts back to an offset. Example: start
  // Left 10 and offset 7 give X 17; if SnapPosition moves that to 20, the returned X offset is 10.
  if (!SnapToBounds) return Offset;
  TPoint p{FSelectionToMove.Left + Offset.X, FSelectionToMove.Top + Offset.Y};
  // X is snapped with false and Y with true as the last argument, each against the selection's
  // start rectangle.
  SnapPosition(FDocument.get(), FSelectionToMove, p.X, false);
  SnapPosition(FDocument.get(), FSelectionToMove, p.Y, true);
  return TPoint{p.X - FSelectionToMove.Left, p.Y - FSelectionToMove.Top};
}

TRect TSelectionToolSelectionMover::MoveTo(const TPoint& Offset, bool SnapToBounds) {
  TDocumentData* data = FDocument ? FDocument->Data() : nullptr;
  // When not started or without document data the result is an empty rectangle, which Repaint
  // ignores.
  if (!FIsStarted || !data) return TRect{};
  TRect result;
  // The change is made inside an update of the document data that wraps an update of its
  // selection.
  InsideUpdate(*data->Data(), [&] {
    InsideUpdate(*data->Data()->Selection(), [&] {
      FAdjustedOffset = AdjustOffset(Offset, SnapToBounds);
      const TRect old = RoundRect(data->Selection()->Location());
      const TTesselBitmap* mask = data->Selection()->Mask();
      const float left = float(FSelectionToMove.Left + FAdjustedOffset.X);
      const float top = float(FSelectionToMove.Top + FAdjustedOffset.Y);
      // The new size comes from the mask, not from the old location. Without a mask the location
      // shrinks to its top-left point.
      const float width = mask ? float(mask->Width()) : 0.0f;
      const float height = mask ? float(mask->Height()) : 0.0f;
      data->Selection()->SetLocation(TFloatRect{left, top, left + width, top + height});
      // The union of the old and new bounds covers both where the selection was and where it now
      // is.
      result = Union(old, RoundRect(data->Selection()->Location()));
    });
  });
  return result;
}

// Clears every field, so AdjustedOffset reads zero afterwards; StopMoving therefore reads it
// before calling this.
void TSelectionToolSelectionMover::Stop() {
  FIsStarted = false;
  FSelectionToMove = TRect{};
  FDocument = nullptr;
  FAdjustedOffset = TPoint{0, 0};
}

// --- The gesture ---

TSelectionToolMoveSelection::TSelectionToolMoveSelection(std::shared_ptr<IDocuments> Documents,
                                                         std::shared_ptr<IUserInteraction> UserInteraction,
                                                         std::shared_ptr<IQuickInfo> QuickInfo,
                                                         std::shared_ptr<ILocalization> Localization,
                                                         std::shared_ptr<IPreferences> Preferences,
                                                         std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FUserInteraction(std::move(UserInteraction)),
      FQuickInfo(std::move(QuickInfo)),
      FLocalization(std::move(Localization)),
      FPreferences(std::move(Preferences)),
      FFrames(std::move(Frames)) {}

TSelectionToolMoveSelection::~TSelectionToolMoveSelection() {
  // A gesture cut short by the tool's end still gives the interface back.
  if (FIsMoving) FUserInteraction->Unblock(SelectionToolBlockedInteractions);
}

std::string TSelectionToolMoveSelection::QuickInfoText() {
  TDocumentData* data = GetDocumentData(*FDocuments, FDocumentID);
  if (!data) return {};
  const TRect r = RoundRect(data->Selection()->Location());
  const std::string pixels = FLocalization->TranslateText("pixels");
  // Only the top-left corner is shown, as translated X and Y lines.
  return Format(FLocalization->TranslateText("X: %d %s").c_str(), r.Left, pixels) + "\r\n" +
         Format(FLocalization->TranslateText("Y: %d %s").c_str(), r.Top, pixels);
}

void TSelectionToolMoveSelection::StartMoving(int32_t DocumentID, const TPoint& StartPos, bool ShowQuickInfo) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  if (!data) return;
  // FIsMoving also guards UpdateMoving and StopMoving. Without a selection it stays false, both
  // return at once, and no block or undo step is made.
  FIsMoving = data->Selection()->IsPresent();
  if (!FIsMoving) return;
  FMover.Start(document);
  FStartPos = StartPos;
  // Zeroed so that a StopMoving with no UpdateMoving before it leaves the selection at its start.
  FLastPos = TPoint{0, 0};
  FDocumentID = DocumentID;
  FUserInteraction->Block(SelectionToolBlockedInteractions);
  // The undo step is pushed before anything moves and holds the active layer and the selection's
  // location as they were. Without a history, or when no step is granted, the move still goes
  // ahead without one.
  if (THistory* history = data->History()) {
    THistoryAdd step = history->BeginAdd(FLocalization->TranslateText("Move selection"), THistoryEntryKind::Default);
    if (step) {
      ActiveLayer(*step.Item()).Push(data);
      SelectionData(*step.Item()).Push(data, {THistoryItemSelectionDataContent::Location});
    }
  }
  FQuickInfoShown = ShowQuickInfo;
  if (ShowQuickInfo) FQuickInfo->Show(TQuickInfoStyle::StayOnTop, MakeQuickInfoText([this] { return QuickInfoText(); }));
}

bool TSelectionToolMoveSelection::SnapWanted(bool SnapToBounds) {
  // An absent or unreadable preference counts as on; the caller's flag can only turn snapping off.
  return SnapToBounds && TValueHelper::AsBooleanDef(FPreferences->GetValue(TPreferencesEntry::SnapToBounds), true);
}

void TSelectionToolMoveSelection::Repaint(int32_t DocumentID, const TRect& Area) {
  if (IsEmptyRect(Area)) return;
  if (std::shared_ptr<IDocument> document = GetDocument(*FDocuments, DocumentID))
    document->Update(Inflated(Area, 4), TDocumentUpdateOption::Repaint);
}

void TSelectionToolMoveSelection::UpdateMoving(int32_t DocumentID, const TPoint& UpdatePos, bool SnapToBounds) {
  if (!FIsMoving) return;
  // The offset is measured from the press point, not from the previous update.
  FLastPos = TPoint{UpdatePos.X - FStartPos.X, UpdatePos.Y - FStartPos.Y};
  const TRect area = FMover.MoveTo(FLastPos, SnapWanted(SnapToBounds));
  if (FQuickInfoShown) FQuickInfo->Update();
  Repaint(DocumentID, area);
}

void TSelectionToolMoveSelection::StopMoving(int32_t DocumentID, bool SnapToBounds) {
  if (!FIsMoving) return;
  if (FQuickInfoShown) FQuickInfo->Hide();
  FQuickInfoShown = false;
  // The final placement is snapped again using the flag given here. The offset is read before Stop
  // zeroes it.
  const TRect area = FMover.MoveTo(FLastPos, SnapWanted(SnapToBounds));
  const TPoint offset = FMover.AdjustedOffset();
  FMover.Stop();
  // The recorded offset is the snapped one. If the document's data is gone no item is added, but
  // the rest of the teardown still runs.
  if (TDocumentData* data = GetDocumentData(*FDocuments, DocumentID))
    data->Events()->Add(std::make_unique<TSelectionToolMoveEventsItem>(offset));
  FUserInteraction->Unblock(SelectionToolBlockedInteractions);
  Repaint(DocumentID, area);
  // Refreshes the history frame so it shows the step opened in StartMoving.
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  FIsMoving = false;
  FStartPos = TPoint{0, 0};
  FLastPos = TPoint{0, 0};
  // After this reset, IsMoving and DocumentID report that no gesture is in progress.
  FDocumentID = InvalidDocumentID;
}

// --- Recording and replay ---

TSelectionToolMoveEventsItem::TSelectionToolMoveEventsItem(const TPoint& MoveOffset)
    : FMoveOffset(TEventsPointHelper::Create(MoveOffset)) {}

// A reset item replays as a move by (0, 0).
void TSelectionToolMoveEventsItem::Reset() { FMoveOffset = TEventsPointHelper::Create(TPoint{0, 0}); }

const TEventsPropertyTable& TSelectionToolMoveEventsItem::PublishedProperties() {
  // Built once on the first call: the base item's properties plus MoveOffset as a dynamic array.
  static const TEventsPropertyTable table(
      TEventsItem::PublishedProperties(),
      {Published<TEventsPropertyKind::DynArray>("MoveOffset", &TSelectionToolMoveEventsItem::FMoveOffset)});
  return table;
}

TSelectionToolMoveEventsExecutor::TSelectionToolMoveEventsExecutor(std::shared_ptr<IDocuments> Documents,
                                                                   std::shared_ptr<IUserInteraction> UserInteraction,
                                                                   std::shared_ptr<IQuickInfo> QuickInfo,
                                                                   std::shared_ptr<ILocalization> Localization,
                                                                   std::shared_ptr<IPreferences> Preferences,
                                                                   std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FUserInteraction(std::move(UserInteraction)),
      FQuickInfo(std::move(QuickInfo)),
      FLocalization(std::move(Localization)),
      FPreferences(std::move(Preferences)),
      FFrames(std::move(Frames)) {}

bool TSelectionToolMoveEventsExecutor::CanExecute(TEventsItem* Item) {
  return dynamic_cast<TSelectionToolMoveEventsItem*>(Item) != nullptr;
}

bool TSelectionToolMoveEventsExecutor::Execute(TEventsItem* Item) {
  auto* item = AcceptToolEventsItem<TSelectionToolMoveEventsItem, TSelectionToolMoveEventsExecutor>(Item);
  if (!item) return false;
  // Replay targets whichever document is active now, not a recorded one; without that document's
  // data the item is refused.
  const int32_t id = GetActiveDocumentID(*FDocuments);
  if (!GetDocumentData(*FDocuments, id)) return false;
  const TPoint offset = TEventsPointHelper::ToPoint(item->FMoveOffset);
  Synchronize([&] {
    TSelectionToolMoveSelection mover(FDocuments, FUserInteraction, FQuickInfo, FLocalization, FPreferences, FFrames);
    // Starting at (0, 0) makes the update position equal to the recorded offset, with no snapping
    // and no quick info. On a document without a selection all three calls do nothing, and true is
    // still returned.
    mover.StartMoving(id, TPoint{0, 0}, false);
    mover.UpdateMoving(id, offset, false);
    mover.StopMoving(id, false);
  });
  return true;
}

}  // namespace velvorin
