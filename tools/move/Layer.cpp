/*
 * Moves a layer, or the linked layers of a group, together with the selection, and records the
 * move. TMoveToolLayerMover stores each layer's index and rounded start location, plus the
 * selection's, and sets new locations from those starts plus one offset, snapped for a single
 * plain layer. TMoveToolMoveLayerRepainter collects changed areas under a lock and paints them
 * from a Qt timer at a set rate. TMoveToolMoveLayer runs the gesture in three calls: StartMoving
 * blocks the interface, opens the undo step and activates the layer, UpdateMoving moves and
 * repaints, and StopMoving records the final snapped offset. The executor replays that offset on
 * the active document.
 */
#include "tools/move/Layer.h"

#include <algorithm>
#include <cmath>

#include "document/LayerAccess.h"
#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "files/events/Events.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "services/Preferences.h"
#include "tessel/ThreadPersistent.h"
#include "tools/BaseHelper.h"
#include "tools/EventsItem.h"
#include "tools/QuickInfoText.h"
#include "tools/selection/Move.h"
#include "tools/selection/Snap.h"

namespace velvorin {

namespace {

bool IsEmptyRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// Unites B into A; an empty A takes B.
TRect Unite(const TRect& A, const TRect& B) {
  // An empty A returns B even if B is empty too, so unions can start from a default rect.
  if (IsEmptyRect(A)) return B;
  if (IsEmptyRect(B)) return A;
  return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom)};
}

// Grows each side by By; a negative By shrinks.
TRect Inflated(const TRect& R, int32_t By) { return TRect{R.Left - By, R.Top - By, R.Right + By, R.Bottom + By}; }

// Null is not a group.
bool IsGroup(const TPixelLayer* Layer) { return Layer && Layer->Style() == TLayerStyle::Group; }

// A full lock also locks the position. The layer must not be null.
bool IsPositionLocked(const TPixelLayer* Layer) {
  return Layer->Locking().Contains(TLayerLock::Position) || Layer->Locking().Contains(TLayerLock::All);
}

// The layer's index and rounded location at the start, from which every later move is computed.
TLayerInfo LayerInfoOf(TDocumentData& Data, TPixelLayer* Layer) {
  return TLayerInfo{Data.Layer()->IndexOf(Layer->ID()), RoundRect(Layer->Location())};
}

// Both areas repainted: the layers' invalidated, then everything at once.
void RepaintChanged(IDocument& Document, const std::vector<TChangedArea>& Areas) {
  // Each layer area is invalidated on its own with a 1-pixel margin, then the union of all layer
  // and selection areas is repainted once with a 4-pixel margin.
  TRect layers, selection;
  for (const TChangedArea& a : Areas) {
    Document.Update(Inflated(a.Layer, 1), TDocumentUpdateOption::Invalidate);
    layers = Unite(layers, a.Layer);
    selection = Unite(selection, a.Selection);
  }
  if (!IsEmptyRect(selection)) layers = Unite(layers, selection);
  Document.Update(Inflated(layers, 4), TDocumentUpdateOption::Repaint);
}

}  // namespace

// --- The mover ---

void TMoveToolLayerMover::Start(std::shared_ptr<IDocument> Document, TPixelLayer* Layer) {
  // Cleared first, so a start without data or layer leaves no layers from an earlier drag.
  FLayerToMove.clear();
  FDocument = std::move(Document);
  FDocumentData = FDocument ? FDocument->Data() : nullptr;
  FMasterLayer = Layer;
  FAdjustedOffset = TPoint{0, 0};
  if (!FDocumentData || !Layer) return;
  // A group stores its linked layers, not itself; a group without links stores nothing.
  if (IsGroup(Layer)) {
    for (TPixelLayer* member : static_cast<TGroupLayer*>(Layer)->LinkedLayers())
      FLayerToMove.push_back(LayerInfoOf(*FDocumentData, member));
  } else {
    FLayerToMove.push_back(LayerInfoOf(*FDocumentData, Layer));
  }
  // The selection's start location is stored only if a selection exists now.
  FSelectionToMove =
      FDocumentData->Selection()->IsPresent() ? RoundRect(FDocumentData->Selection()->Location()) : TRect{};
}

// IDs are looked up by stored index; indices with no layer are skipped.
std::vector<int32_t> TMoveToolLayerMover::AllLayerID() const {
  std::vector<int32_t> ids;
  for (const TLayerInfo& info : FLayerToMove)
    if (TPixelLayer* layer = FDocumentData ? FDocumentData->Layer()->GetLayer(info.Index) : nullptr)
      ids.push_back(layer->ID());
  return ids;
}

// The first stored layer not position-locked; the quick info shows its position.
TPixelLayer* TMoveToolLayerMover::FirstMovableLayer() const {
  for (const TLayerInfo& info : FLayerToMove) {
    TPixelLayer* layer = FDocumentData ? FDocumentData->Layer()->GetLayer(info.Index) : nullptr;
    if (layer && !IsPositionLocked(layer)) return layer;
  }
  return nullptr;
}

TPoint TMoveToolLayerMover::AdjustOffset(const TPoint& Offset, bool SnapToBounds) const {
  // Snapping is done only for a single layer that is not a group; otherwise the offset passes
  // through.
  if (FLayerToMove.size() != 1 || !SnapToBounds || IsGroup(FMasterLayer)) return Offset;
  TPixelLayer* layer = FDocumentData->Layer()->GetLayer(FLayerToMove.front().Index);
  if (!layer) return Offset;
  const TRect& start = FLayerToMove.front().Location;
  // The layer's pixel size placed at the origin, given to the snapping with the position.
  const TRect size{0, 0, layer->Pixel()->Width(), layer->Pixel()->Height()};
  // Start (10, 20) with offset (5, 5) gives (15, 25); each axis is snapped on its own, and the
  // result is turned back into an offset from the start.
  TPoint pos{start.Left + Offset.X, start.Top + Offset.Y};
  SnapPosition(FDocument.get(), size, pos.X, false);
  SnapPosition(FDocument.get(), size, pos.Y, true);
  return TPoint{pos.X - start.Left, pos.Y - start.Top};
}

TRect TMoveToolLayerMover::MoveLayers(const TPoint& Offset) {
  TRect result;
  for (const TLayerInfo& info : FLayerToMove) {
    TPixelLayer* layer = FDocumentData->Layer()->GetLayer(info.Index);
    // Locked members and groups are skipped, so the free members of a partly locked group still
    // move.
    if (!layer || IsGroup(layer) || IsPositionLocked(layer)) continue;
    // From the stored start: left 40 and offset 12 give 52; the right edge is 52 plus the pixel
    // width.
    const float left = float(info.Location.Left + Offset.X);
    const float top = float(info.Location.Top + Offset.Y);
    layer->SetLocation(
        TFloatRect{left, top, left + float(layer->Pixel()->Width()), top + float(layer->Pixel()->Height())});
    // The union of the new bounds of all layers moved.
    result = Unite(result, layer->Bounds());
  }
  return result;
}

TRect TMoveToolLayerMover::MoveSelection(const TPoint& Offset) {
  // Nothing to do if there was no selection at start or it is gone now.
  if (IsEmptyRect(FSelectionToMove) || !FDocumentData->Selection()->IsPresent()) return TRect{};
  const TTesselBitmap* mask = FDocumentData->Selection()->Mask();
  const float left = float(FSelectionToMove.Left + Offset.X);
  const float top = float(FSelectionToMove.Top + Offset.Y);
  // The width and height come from the mask; only the top-left moves.
  FDocumentData->Selection()->SetLocation(
      TFloatRect{left, top, left + float(mask->Width()), top + float(mask->Height())});
  return RoundRect(FDocumentData->Selection()->Location());
}

// Returns old and new areas, each as a union, so the caller's repaint covers both.
TChangedArea TMoveToolLayerMover::MoveTo(const TPoint& Offset, bool SnapToBounds) {
  if (!Started() || !FDocumentData) return TChangedArea{};
  TChangedArea area;
  InsideUpdate(*FDocumentData->Data(), [&] {
    InsideUpdate(*FDocumentData->Data()->Selection(), [&] {
      // The snapped offset is kept, and StopMoving records it.
      FAdjustedOffset = AdjustOffset(Offset, SnapToBounds);
      // The master's bounds before the move; for a group these are the group's own bounds.
      const TRect before = FMasterLayer ? FMasterLayer->Bounds() : TRect{};
      area.Layer = Unite(before, MoveLayers(FAdjustedOffset));
      // The selection's location is read before MoveSelection changes it.
      const TRect selectionBefore =
          FDocumentData->Selection()->IsPresent() ? RoundRect(FDocumentData->Selection()->Location()) : TRect{};
      area.Selection = Unite(selectionBefore, MoveSelection(FAdjustedOffset));
    });
  });
  // Marked modified only when some area changed.
  if (!area.IsEmpty()) FDocumentData->SetModified(true);
  return area;
}

// Clears everything, including the stored starts, so a new Start is needed.
void TMoveToolLayerMover::Stop() {
  FLayerToMove.clear();
  FSelectionToMove = TRect{};
  FDocument = nullptr;
  FDocumentData = nullptr;
  FMasterLayer = nullptr;
  FAdjustedOffset = TPoint{0, 0};
}

// --- The repainter ---

TMoveToolMoveLayerRepainter::TMoveToolMoveLayerRepainter(IPreferences* Preferences) {
  // 30 fps when there are no preferences or no value, and for any value of 0 or less.
  int32_t fps = Preferences ? TValueHelper::AsIntegerDef(Preferences->GetValue(TPreferencesEntry::MoveFps), 30) : 30;
  if (fps <= 0) fps = 30;
  FTimer = std::make_unique<QTimer>();
  // 30 fps gives round(33.3) = 33 ms between repaints; 60 fps gives 17 ms.
  FTimer->setInterval(static_cast<int>(std::lround(1000.0 / fps)));
  // The timer calls back into this object, so the destructor stops it first.
  QObject::connect(FTimer.get(), &QTimer::timeout, [this] { OnTimer(); });
}

// Stop flushes what is pending before the object goes.
TMoveToolMoveLayerRepainter::~TMoveToolMoveLayerRepainter() { Stop(); }

void TMoveToolMoveLayerRepainter::Start(std::shared_ptr<IDocument> Document) {
  FDocument = std::move(Document);
  {
    // The same lock guards the areas in InvalidateRepaintDocument and OnTimer.
    std::lock_guard lock(FAreasLock);
    FAreas.clear();
    FAreasChanged = false;
  }
  FTimer->start();
}

void TMoveToolMoveLayerRepainter::InvalidateRepaintDocument(const TChangedArea& Area) {
  // Ignored before Start or after Stop, and for empty areas.
  if (!FDocument || Area.IsEmpty()) return;
  std::lock_guard lock(FAreasLock);
  FAreas.push_back(Area);
  FAreasChanged = true;
}

void TMoveToolMoveLayerRepainter::OnTimer() {
  std::vector<TChangedArea> areas;
  {
    std::lock_guard lock(FAreasLock);
    // Returns at once when nothing was added since the last paint; the swap takes the list under
    // the lock, so painting happens after it is released.
    if (!FDocument || !FAreasChanged) return;
    areas.swap(FAreas);
    FAreasChanged = false;
  }
  // A local copy keeps the document alive for the paint even if Stop clears FDocument.
  std::shared_ptr<IDocument> document = FDocument;
  Synchronize([&] { RepaintChanged(*document, areas); });
}

void TMoveToolMoveLayerRepainter::Stop() {
  // The timer stops first, then one last OnTimer paints what is still pending, such as the final
  // area added by StopMoving.
  if (FTimer) FTimer->stop();
  OnTimer();
  std::lock_guard lock(FAreasLock);
  FAreas.clear();
  FAreasChanged = false;
  FDocument = nullptr;
}

// --- The gesture ---

TMoveToolMoveLayer::TMoveToolMoveLayer(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IPreferences> Preferences,
                                       std::shared_ptr<ILocalization> Localization,
                                       std::shared_ptr<IMessenger> Messenger,
                                       std::shared_ptr<IUserInteraction> UserInteraction,
                                       std::shared_ptr<IQuickInfo> QuickInfo)
    : FRepainter(Preferences.get()),
      FDocuments(std::move(Documents)),
      FPreferences(std::move(Preferences)),
      FLocalization(std::move(Localization)),
      FMessenger(std::move(Messenger)),
      FUserInteraction(std::move(UserInteraction)),
      FQuickInfo(std::move(QuickInfo)) {}

TMoveToolMoveLayer::~TMoveToolMoveLayer() {
  // A gesture cut short by the tool's end still gives the interface back.
  if (FIsMoving) FUserInteraction->Unblock(SelectionToolBlockedInteractions);
}

// A position-locked layer never moves, a plain one always can, and a group can unless all its
// members are locked: a group of three locked layers returns false, an empty group true.
bool TMoveToolMoveLayer::CanStart(TPixelLayer* Layer) {
  if (IsPositionLocked(Layer)) return false;
  if (!IsGroup(Layer)) return true;
  const auto& members = static_cast<TGroupLayer*>(Layer)->LinkedLayers();
  return members.empty() || !std::all_of(members.begin(), members.end(), IsPositionLocked);
}

std::string TMoveToolMoveLayer::QuickInfoText() const {
  // Shows the first movable layer's rounded top-left; 0, 0 when none is left.
  const TPixelLayer* layer = FMover.FirstMovableLayer();
  const TRect r = layer ? RoundRect(layer->Location()) : TRect{};
  const std::string pixels = FLocalization->TranslateText("pixels");
  // Two lines, X over Y, joined by CRLF.
  return Format(FLocalization->TranslateText("X: %d %s").c_str(), r.Left, pixels) + "\r\n" +
         Format(FLocalization->TranslateText("Y: %d %s").c_str(), r.Top, pixels);
}

void TMoveToolMoveLayer::StartMoving(int32_t DocumentID, TPixelLayer* LayerToMove, const TPoint& StartPos,
                                     TMoveToolMoveLayerOptions Options) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  if (!data || !LayerToMove) return;
  FLayerToMove = LayerToMove;
  // A locked layer starts no mover and no drag.
  FIsLocked = !CanStart(LayerToMove);
  if (!FIsLocked) FMover.Start(document, LayerToMove);
  FOptions = Options;
  // FIsMoving needs both an unlocked layer and a started mover.
  FIsMoving = !FIsLocked && FMover.Started();
  if (!FIsMoving) return;
  FStartPos = StartPos;
  FLastPos = TPoint{0, 0};
  FDocumentID = DocumentID;
  // Paired with the Unblock in StopMoving, or in the destructor if the gesture is cut short.
  FUserInteraction->Block(SelectionToolBlockedInteractions);
  // The undo step is opened before SetActive, so it stores the layer that was active before the
  // drag.
  AddHistoryItem(*data);
  if (data->Layer()->Active() != LayerToMove) data->Layer()->SetActive(LayerToMove);
  data->SetModified(true);
  FQuickInfoShown = Options.Contains(TMoveToolMoveLayerOption::QuickInfo);
  if (FQuickInfoShown)
    FQuickInfo->Show(TQuickInfoStyle::StayOnTop, MakeQuickInfoText([this] { return QuickInfoText(); }));
  // With LimitFps the repaints go through the timer; without it UpdateMoving paints at once.
  if (Options.Contains(TMoveToolMoveLayerOption::LimitFps)) FRepainter.Start(document);
}

bool TMoveToolMoveLayer::SnapWanted(bool SnapToBounds) {
  // Needs both the caller's flag and the preference, which counts as on when unset.
  return SnapToBounds && TValueHelper::AsBooleanDef(FPreferences->GetValue(TPreferencesEntry::SnapToBounds), true);
}

void TMoveToolMoveLayer::RepaintArea(int32_t DocumentID, const TChangedArea& Area) {
  if (Area.IsEmpty()) return;
  // Skipped when the document is gone.
  if (std::shared_ptr<IDocument> document = FDocuments->Get(DocumentID)) RepaintChanged(*document, {Area});
}

void TMoveToolMoveLayer::UpdateMoving(int32_t DocumentID, const TPoint& UpdatePos, bool SnapToBounds) {
  if (!FIsMoving) return;
  // Offset from the press, as in the guide drag.
  FLastPos = TPoint{UpdatePos.X - FStartPos.X, UpdatePos.Y - FStartPos.Y};
  const TChangedArea area = FMover.MoveTo(FLastPos, SnapWanted(SnapToBounds));
  if (FQuickInfoShown) FQuickInfo->Update();
  if (FOptions.Contains(TMoveToolMoveLayerOption::LimitFps))
    FRepainter.InvalidateRepaintDocument(area);
  else
    RepaintArea(DocumentID, area);
}

TMoveToolEventHandlerUpdateInfo TMoveToolMoveLayer::StopMoving(int32_t DocumentID, bool SnapToBounds) {
  if (!FIsMoving) return {};
  if (FQuickInfoShown) FQuickInfo->Hide();
  FQuickInfoShown = false;
  // The last position is applied once more; the IDs and the offset are read before Stop clears the
  // mover.
  const TChangedArea area = FMover.MoveTo(FLastPos, SnapWanted(SnapToBounds));
  std::vector<int32_t> ids = FMover.AllLayerID();
  const TPoint offset = FMover.AdjustedOffset();
  FMover.Stop();
  // The snapped offset is recorded, so the replay, which does not snap, lands at the same place.
  AddEventsItem(DocumentID, offset);
  FUserInteraction->Unblock(SelectionToolBlockedInteractions);
  // The final area is queued before Stop, so the flush in Stop still paints it.
  if (FOptions.Contains(TMoveToolMoveLayerOption::LimitFps)) {
    FRepainter.InvalidateRepaintDocument(area);
    FRepainter.Stop();
  } else {
    RepaintArea(DocumentID, area);
  }
  FDocuments->Update(DocumentID);
  FIsMoving = false;
  FStartPos = FLastPos = TPoint{0, 0};
  FLayerToMove = nullptr;
  FDocumentID = InvalidDocumentID;
  // The moved layers' IDs go with the update info, for the selected preview, all items and the
  // navigator preview.
  return TMoveToolEventHandlerUpdateInfo{std::move(ids),
                                         {TFrameUpdateOption::SelectedPreview},
                                         {TFrameUpdateOption::AllItems},
                                         {TFrameNavigatorUpdateOption::Preview}};
}

void TMoveToolMoveLayer::AddHistoryItem(TDocumentData& Data) {
  THistory* history = Data.History();
  if (!history) return;
  THistoryAdd step = history->BeginAdd(FLocalization->TranslateText("Move layer"), THistoryEntryKind::MoveTool);
  if (!step) return;
  ActiveLayer(*step.Item()).Push(&Data);
  // Properties of every layer are saved, not only of the moved ones.
  for (int32_t i = 0; i < Data.Layer()->Count(); ++i)
    if (TPixelLayer* layer = Data.Layer()->GetLayer(i)) LayerProperties(*step.Item()).Push(layer);
  // Only the selection's location is saved, since the move keeps its mask.
  if (Data.Selection()->IsPresent())
    SelectionData(*step.Item()).Push(&Data, {THistoryItemSelectionDataContent::Location});
}

void TMoveToolMoveLayer::AddEventsItem(int32_t DocumentID, const TPoint& MoveOffset) {
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  if (!data || !FLayerToMove) return;
  // Records the index of the dragged layer; for a group this is the group itself.
  data->Events()->Add(
      std::make_unique<TMoveToolLayerEventsItem>(data->Layer()->IndexOf(FLayerToMove->ID()), MoveOffset));
}

// --- Recording and replay ---

TMoveToolLayerEventsItem::TMoveToolLayerEventsItem(int32_t LayerIndex, const TPoint& MoveOffset)
    : FLayerIndex(LayerIndex), FMoveOffset(TEventsPointHelper::Create(MoveOffset)) {}

// Back to no layer and a zero offset.
void TMoveToolLayerEventsItem::Reset() {
  FLayerIndex = -1;
  FMoveOffset = TEventsPointHelper::Create(TPoint{0, 0});
}

const TEventsPropertyTable& TMoveToolLayerEventsItem::PublishedProperties() {
  using K = TEventsPropertyKind;
  using T = TMoveToolLayerEventsItem;
  // Built once on first use: the base item's properties plus the layer index and the offset.
  static const TEventsPropertyTable table(
      TEventsItem::PublishedProperties(),
      {Published<K::Integer>("LayerIndex", &T::FLayerIndex), Published<K::DynArray>("MoveOffset", &T::FMoveOffset)});
  return table;
}

TMoveToolLayerEventsExecutor::TMoveToolLayerEventsExecutor(std::shared_ptr<IDocuments> Documents,
                                                           std::shared_ptr<IPreferences> Preferences,
                                                           std::shared_ptr<ILocalization> Localization,
                                                           std::shared_ptr<IMessenger> Messenger,
                                                           std::shared_ptr<IUserInteraction> UserInteraction,
                                                           std::shared_ptr<IQuickInfo> QuickInfo,
                                                           std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FPreferences(std::move(Preferences)),
      FLocalization(std::move(Localization)),
      FMessenger(std::move(Messenger)),
      FUserInteraction(std::move(UserInteraction)),
      FQuickInfo(std::move(QuickInfo)),
      FFrames(std::move(Frames)) {}

bool TMoveToolLayerEventsExecutor::CanExecute(TEventsItem* Item) {
  return dynamic_cast<TMoveToolLayerEventsItem*>(Item) != nullptr;
}

bool TMoveToolLayerEventsExecutor::Execute(TEventsItem* Item) {
  auto* item = AcceptToolEventsItem<TMoveToolLayerEventsItem, TMoveToolLayerEventsExecutor>(Item);
  if (!item) return false;
  // Replays on the active document, whatever document was recorded; the layer index must exist
  // there.
  const int32_t id = GetActiveDocumentID(*FDocuments);
  TDocumentData* data = GetDocumentData(*FDocuments, id);
  TPixelLayer* layer = data ? data->Layer()->GetLayer(item->FLayerIndex) : nullptr;
  if (!layer) return false;
  const TPoint offset = TEventsPointHelper::ToPoint(item->FMoveOffset);
  Synchronize([&] {
    TMoveToolMoveLayer mover(FDocuments, FPreferences, FLocalization, FMessenger, FUserInteraction, FQuickInfo);
    // No options: no quick info and no timer, so each step is painted at once.
    mover.StartMoving(id, layer, TPoint{0, 0}, {});
    // No snapping, because the recorded offset is already snapped.
    mover.UpdateMoving(id, offset, false);
    UpdateMoveToolFrames(*FFrames, mover.StopMoving(id, false));
  });
  return true;
}

}  // namespace velvorin
