/*
 * Moves one guide of a document along its axis and records the move for replay. GetGuideAt finds
 * the guide under a point; TMoveToolMoveGuide runs the drag: StartMoving checks the guide, blocks
 * the interface and opens an undo step, UpdateMoving turns the pointer into an offset from the
 * press, and StopMoving applies the last offset, records it and gives everything back.
 * TMoveToolGuideMover keeps the guide's position from Start, so every MoveTo sets an absolute
 * position and repeats do not add up. The executor replays a recorded offset on the active
 * document through the same three calls.
 */
#include "tools/move/Guide.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "document/GridAccess.h"
#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "files/events/Events.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "tessel/ThreadPersistent.h"
#include "tools/BaseHelper.h"
#include "tools/EventsItem.h"
#include "tools/QuickInfoText.h"
#include "tools/selection/Move.h"

namespace velvorin {

namespace {

// Right or bottom not past left or top counts as empty; used to skip repaints and SetModified.
bool IsEmptyRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// Hidden or locked guides can be neither hit nor dragged.
bool CanDragGuides(const TDocumentData& Data) { return Data.Grid()->GuidesVisible() && !Data.Grid()->GuidesLocked(); }

// Checked before every GetGuide, since an index from a hit test or a recording may no longer
// exist.
bool IsGuideIndex(const TDocumentData& Data, int32_t Index) {
  return Index >= 0 && Index < Data.Grid()->GuidesCount();
}

}  // namespace

int32_t GetGuideAt(IDocument* Document, const TPoint& Pos) {
  TDocumentData* data = Document ? Document->Data() : nullptr;
  if (!data || !CanDragGuides(*data)) return -1;
  const float scale = Document->GetScale();
  // Two screen pixels in document pixels. Scale 0.5 gives 4, scale 2 gives 1, and scale 4 gives
  // 0.5, which nearbyint rounds to 0 in the default rounding mode, so only an exact hit counts. A
  // scale of 0 or less is taken as 1, giving 2.
  const int32_t tolerance = static_cast<int32_t>(std::nearbyint(2.0 / (scale > 0 ? scale : 1.0f)));
  // The first guide in index order within the tolerance wins, so of two close guides the lower
  // index is taken.
  for (int32_t i = 0; i < data->Grid()->GuidesCount(); ++i) {
    const TTesselGuideItem guide = data->Grid()->GetGuide(i);
    // A vertical guide lies at an x position, so only X is compared; a horizontal one compares Y.
    const int32_t at = guide.Orientation == TTesselGuideOrientation::Vertical ? Pos.X : Pos.Y;
    if (std::abs(at - guide.Position) <= tolerance) return i;
  }
  return -1;
}

// --- The mover ---

void TMoveToolGuideMover::Start(std::shared_ptr<IDocument> Document, int32_t GuideIndex) {
  FDocument = std::move(Document);
  FDocumentData = FDocument ? FDocument->Data() : nullptr;
  FGuideIndex = GuideIndex;
  // INT_MAX marks a bad index; MoveTo checks the index again and does nothing in that case.
  FGuidePosition = FDocumentData && IsGuideIndex(*FDocumentData, GuideIndex)
                       ? FDocumentData->Grid()->GetGuide(GuideIndex).Position
                       : INT_MAX;
  FAdjustedOffset = TPoint{0, 0};
}

TRect TMoveToolGuideMover::GuideRect(int32_t Index) const {
  if (!FDocumentData || !IsGuideIndex(*FDocumentData, Index)) return TRect{};
  const TTesselGuideItem guide = FDocumentData->Grid()->GetGuide(Index);
  // Only one coordinate of the converted point is used; the line is one viewport pixel thick and
  // 100000 long so it spans any viewport.
  const TPoint p = FDocument->Convert(TPoint{guide.Position, guide.Position}, TDocumentConvertOption::DocumentToViewport);
  return guide.Orientation == TTesselGuideOrientation::Vertical ? TRect{p.X, 0, p.X + 1, 100000}
                                                                : TRect{0, p.Y, 100000, p.Y + 1};
}

TRect TMoveToolGuideMover::MoveTo(const TPoint& Offset) {
  // Started() only tests the index; the data and index checks stop a move once the document or
  // guide is gone.
  if (!Started() || !FDocumentData || !IsGuideIndex(*FDocumentData, FGuideIndex)) return TRect{};
  TRect result;
  InsideUpdate(*FDocumentData->Data(), [&] {
    FAdjustedOffset = Offset;
    const TRect before = GuideRect(FGuideIndex);
    TTesselGuideItem guide = FDocumentData->Grid()->GetGuide(FGuideIndex);
    // Absolute from the start position: a vertical guide at 100 with offset (15, -3) goes to 115,
    // whatever earlier calls did.
    guide.Position =
        FGuidePosition + (guide.Orientation == TTesselGuideOrientation::Vertical ? Offset.X : Offset.Y);
    FDocumentData->Grid()->SetGuide(FGuideIndex, guide);
    const TRect after = GuideRect(FGuideIndex);
    // The union of old and new line, so one repaint both erases the old line and draws the new
    // one.
    result = TRect{std::min(before.Left, after.Left), std::min(before.Top, after.Top),
                   std::max(before.Right, after.Right), std::max(before.Bottom, after.Bottom)};
  });
  if (!IsEmptyRect(result)) FDocumentData->SetModified(true);
  return result;
}

// Clears the index to -1, so Started() is false until the next Start.
void TMoveToolGuideMover::Stop() {
  FDocument = nullptr;
  FDocumentData = nullptr;
  FGuideIndex = -1;
  FGuidePosition = 0;
  FAdjustedOffset = TPoint{0, 0};
}

// --- The drag ---

TMoveToolMoveGuide::TMoveToolMoveGuide(std::shared_ptr<IDocuments> Documents,
                                       std::shared_ptr<IUserInteraction> UserInteraction,
                                       std::shared_ptr<IQuickInfo> QuickInfo,
                                       std::shared_ptr<ILocalization> Localization)
    : FDocuments(std::move(Documents)),
      FUserInteraction(std::move(UserInteraction)),
      FQuickInfo(std::move(QuickInfo)),
      FLocalization(std::move(Localization)) {}

TMoveToolMoveGuide::~TMoveToolMoveGuide() {
  // A drag never stopped still gives the blocked interface back.
  if (FIsMoving) FUserInteraction->Unblock(SelectionToolBlockedInteractions);
}

std::string TMoveToolMoveGuide::QuickInfoText() const {
  TDocumentData* data = GetDocumentData(*FDocuments, FDocumentID);
  // Empty when the document is gone or the guide index is no longer valid.
  if (!data || !IsGuideIndex(*data, FGuideToMove)) return {};
  const TTesselGuideItem guide = data->Grid()->GetGuide(FGuideToMove);
  const char* format = guide.Orientation == TTesselGuideOrientation::Vertical ? "X: %d %s" : "Y: %d %s";
  // The format and the unit are both translated before the position is filled in.
  return Format(FLocalization->TranslateText(format).c_str(), guide.Position, FLocalization->TranslateText("pixels"));
}

void TMoveToolMoveGuide::StartMoving(int32_t DocumentID, int32_t GuideToMove, const TPoint& StartPos,
                                     bool ShowQuickInfo) {
  std::shared_ptr<IDocument> document;
  FDocumentData = GetDocumentAndData(*FDocuments, DocumentID, document);
  // A missing document or a negative index leaves without blocking or any undo step.
  if (!FDocumentData || GuideToMove < 0) {
    FDocumentData = nullptr;
    return;
  }
  FGuideToMove = GuideToMove;
  // Index, visibility and lock are checked once here; after that only the mover rechecks the
  // index.
  FIsMoving = IsGuideIndex(*FDocumentData, GuideToMove) && CanDragGuides(*FDocumentData);
  if (!FIsMoving) return;
  FMover.Start(document, GuideToMove);
  FStartPos = StartPos;
  // FLastPos holds an offset from FStartPos, not a position.
  FLastPos = TPoint{0, 0};
  FDocumentID = DocumentID;
  // Paired with the Unblock in StopMoving, or in the destructor if the drag is never stopped.
  FUserInteraction->Block(SelectionToolBlockedInteractions);
  if (THistory* history = FDocumentData->History()) {
    // The step stores the active layer and the guide data before any change, so undo restores the
    // old position. Without a step the drag still runs, but without undo.
    THistoryAdd step = history->BeginAdd(FLocalization->TranslateText("Drag guide"), THistoryEntryKind::MoveTool);
    if (step) {
      ActiveLayer(*step.Item()).Push(FDocumentData);
      GuideData(*step.Item()).Push(FDocumentData);
    }
  }
  FDocumentData->SetModified(true);
  FQuickInfoShown = ShowQuickInfo;
  // The text is a callback, so each Update rereads the guide's current position.
  if (ShowQuickInfo) FQuickInfo->Show(TQuickInfoStyle::StayOnTop, MakeQuickInfoText([this] { return QuickInfoText(); }));
}

void TMoveToolMoveGuide::Repaint(int32_t DocumentID, const TRect& Area) {
  // Empty areas are skipped; others are inflated by 4 viewport pixels before the update.
  if (IsEmptyRect(Area)) return;
  if (std::shared_ptr<IDocument> document = FDocuments->Get(DocumentID))
    document->Update(TRect{Area.Left - 4, Area.Top - 4, Area.Right + 4, Area.Bottom + 4},
                     TDocumentUpdateOption::Viewport);
}

void TMoveToolMoveGuide::UpdateMoving(int32_t DocumentID, const TPoint& UpdatePos) {
  if (!FIsMoving) return;
  // Press at (50, 50) and pointer at (62, 47) give the offset (12, -3).
  FLastPos = TPoint{UpdatePos.X - FStartPos.X, UpdatePos.Y - FStartPos.Y};
  const TRect area = FMover.MoveTo(FLastPos);
  if (FQuickInfoShown) FQuickInfo->Update();
  Repaint(DocumentID, area);
}

TMoveToolEventHandlerUpdateInfo TMoveToolMoveGuide::StopMoving(int32_t DocumentID) {
  if (!FIsMoving) return {};
  if (FQuickInfoShown) FQuickInfo->Hide();
  FQuickInfoShown = false;
  // The last offset is applied once more, and AdjustedOffset is read before Stop clears it.
  const TRect area = FMover.MoveTo(FLastPos);
  const TPoint offset = FMover.AdjustedOffset();
  FMover.Stop();
  // Recorded only if the document ID still maps to the data the drag began on.
  if (FDocumentData && GetDocumentData(*FDocuments, DocumentID) == FDocumentData)
    FDocumentData->Events()->Add(std::make_unique<TMoveToolGuideEventsItem>(FGuideToMove, offset));
  FUserInteraction->Unblock(SelectionToolBlockedInteractions);
  Repaint(DocumentID, area);
  FDocuments->Update(DocumentID);
  FIsMoving = false;
  FStartPos = FLastPos = TPoint{0, 0};
  FGuideToMove = -1;
  FDocumentData = nullptr;
  FDocumentID = InvalidDocumentID;
  // Asks the frames to update all items; no layer IDs, since no layer moved.
  return TMoveToolEventHandlerUpdateInfo{{}, {}, {TFrameUpdateOption::AllItems}, {}};
}

// --- Recording and replay ---

TMoveToolGuideEventsItem::TMoveToolGuideEventsItem(int32_t GuideIndex, const TPoint& MoveOffset)
    : FGuideIndex(GuideIndex), FMoveOffset(TEventsPointHelper::Create(MoveOffset)) {}

// Back to no guide and a zero offset.
void TMoveToolGuideEventsItem::Reset() {
  FGuideIndex = -1;
  FMoveOffset = TEventsPointHelper::Create(TPoint{0, 0});
}

const TEventsPropertyTable& TMoveToolGuideEventsItem::PublishedProperties() {
  using K = TEventsPropertyKind;
  using T = TMoveToolGuideEventsItem;
  // Built once on first use: the base item's properties plus the index and the offset, under the
  // names they are stored with.
  static const TEventsPropertyTable table(
      TEventsItem::PublishedProperties(),
      {Published<K::Integer>("GuideIndex", &T::FGuideIndex), Published<K::DynArray>("MoveOffset", &T::FMoveOffset)});
  return table;
}

TMoveToolGuideEventsExecutor::TMoveToolGuideEventsExecutor(std::shared_ptr<IDocuments> Documents,
                                                           std::shared_ptr<ILocalization> Localization,
                                                           std::shared_ptr<IUserInteraction> UserInteraction,
                                                           std::shared_ptr<IQuickInfo> QuickInfo,
                                                           std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FLocalization(std::move(Localization)),
      FUserInteraction(std::move(UserInteraction)),
      FQuickInfo(std::move(QuickInfo)),
      FFrames(std::move(Frames)) {}

bool TMoveToolGuideEventsExecutor::CanExecute(TEventsItem* Item) {
  // Takes guide items only.
  return dynamic_cast<TMoveToolGuideEventsItem*>(Item) != nullptr;
}

bool TMoveToolGuideEventsExecutor::Execute(TEventsItem* Item) {
  auto* item = AcceptToolEventsItem<TMoveToolGuideEventsItem, TMoveToolGuideEventsExecutor>(Item);
  if (!item) return false;
  // Replays on whatever document is active, not the one recorded; the guide index must exist
  // there.
  const int32_t id = GetActiveDocumentID(*FDocuments);
  TDocumentData* data = GetDocumentData(*FDocuments, id);
  if (!data || !IsGuideIndex(*data, item->FGuideIndex)) return false;
  const TPoint offset = TEventsPointHelper::ToPoint(item->FMoveOffset);
  // The drag runs inside Synchronize, handed over to the main thread.
  Synchronize([&] {
    TMoveToolMoveGuide mover(FDocuments, FUserInteraction, FQuickInfo, FLocalization);
    // With the press at (0, 0) the position given to UpdateMoving is the offset itself; the quick
    // info stays hidden.
    mover.StartMoving(id, item->FGuideIndex, TPoint{0, 0}, false);
    mover.UpdateMoving(id, offset);
    UpdateMoveToolFrames(*FFrames, mover.StopMoving(id));
  });
  return true;
}

}  // namespace velvorin
