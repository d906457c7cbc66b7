/*
 * Holds a history item's data kinds and restores them in fixed passes, so objects exist before the
 * kinds that look them up run. Restore options collect the repaint area and flags across kinds and
 * entries. A reference wrapper counts references to tile managers.
 */
#include "document/history/Item.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "services/Log.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

using D = THistoryItemData;
using Dir = TRestoreDirection;

// A group of kinds run in order, only in the listed directions.
struct TRestorePass {
  TRestoreDirections Directions;
  std::initializer_list<D> Kinds;
};

// Objects are re-created before the kinds that look them up by ID run (pass 2 on
// redo, 3 on undo) and removed only after their state went into the snapshot (5
// and 6); the colour mode comes back before any pixels; the active layer and
// selection are met first, on the unchanged document, and again last.
const TRestorePass RestorePasses[] = {
    {RestoreBothDirections, {D::ActiveLayer, D::ActiveSelection}},
    {{Dir::Forward}, {D::ColorMode, D::LayerCreation, D::SelectionsCreation, D::SelectionCreation, D::GuideCreation}},
    {{Dir::Back}, {D::ColorMode, D::LayerDeletion, D::SelectionsDeletion, D::SelectionDeletion, D::GuideClear}},
    {RestoreBothDirections,
     {D::LayerArrangement, D::LayerProperties, D::PixelLayerData, D::TextLayerData, D::GroupLayerData,
      D::SelectionsProperties, D::SelectionsData, D::SelectionData, D::ImpastoProperties, D::GuideData,
      D::DocumentSnapshot, D::SelectionSnapshot, D::GuideSnapshot, D::PersGridProperties}},
    {{Dir::Back}, {D::LayerCreation, D::SelectionsCreation, D::SelectionCreation, D::GuideCreation}},
    {{Dir::Forward}, {D::LayerDeletion, D::SelectionsDeletion, D::SelectionDeletion, D::GuideClear}},
    {RestoreBothDirections, {D::ActiveLayer, D::ActiveSelection}},
};

}  // namespace

THistoryTileManagerRef THistoryTileManagerRef::Adopt(TTesselTileManager* Manager) {
  THistoryTileManagerRef ref;
  // Adopt takes over an existing reference without adding one, while Share adds one with Ref.
  // Reset drops either kind.
  ref.FManager = Manager;
  return ref;
}

THistoryTileManagerRef THistoryTileManagerRef::Share(TTesselTileManager* Manager) {
  THistoryTileManagerRef ref;
  ref.FManager = Manager ? TTesselTileManager::Ref(Manager) : nullptr;
  return ref;
}

THistoryTileManagerRef& THistoryTileManagerRef::operator=(THistoryTileManagerRef&& Other) noexcept {
  if (this != &Other) {
    // The reference this object holds is released before it takes the other one.
    Reset();
    FManager = Other.FManager;
    Other.FManager = nullptr;
  }
  return *this;
}

void THistoryTileManagerRef::Reset() {
  if (FManager) TTesselTileManager::Unref(FManager);
  FManager = nullptr;
}

TRect UnionArea(const TRect& A, const TRect& B) {
  // Empty rects are ignored. (0,0,10,10) joined with (5,5,20,8) gives (0,0,20,10).
  if (B.IsEmpty()) return A;
  if (A.IsEmpty()) return B;
  return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom)};
}

void THistoryItemRestoreOptions::Reset() {
  Area = TRect{};
  RepaintMode = TRestoreRepaintMode::Repaint;
  UpdateViewport = false;
  UpdateSize = false;
}

void THistoryItemRestoreOptions::Update(const TRect& NewArea, TRestoreOptionsFlags Flags) {
  Area = UnionArea(Area, NewArea);
  // Flags only switch options on. Only Reset turns them off.
  if (Flags.Contains(TRestoreOptionsFlag::Invalidate)) RepaintMode = TRestoreRepaintMode::Invalidate;
  if (Flags.Contains(TRestoreOptionsFlag::UpdateViewport)) UpdateViewport = true;
  if (Flags.Contains(TRestoreOptionsFlag::Resize)) UpdateSize = true;
}

void THistoryItemRestoreOptions::Append(const THistoryItemRestoreOptions& Options) {
  // Converts the other options' fields back into flags, so Update merges them.
  TRestoreOptionsFlags flags;
  if (Options.RepaintMode == TRestoreRepaintMode::Invalidate) flags.Include(TRestoreOptionsFlag::Invalidate);
  if (Options.UpdateViewport) flags.Include(TRestoreOptionsFlag::UpdateViewport);
  if (Options.UpdateSize) flags.Include(TRestoreOptionsFlag::Resize);
  Update(Options.Area, flags);
}

void THistoryItemCustomData::UpdateRestoreOptions(const TRect& Area, TRestoreOptionsFlags Flags) {
  // Data not attached to an item has nowhere to report, so nothing happens.
  if (FHistoryItem) FHistoryItem->RestoreOptions().Update(Area, Flags);
}

THistoryItem::THistoryItem(const THistoryItemClassTable* Classes)
    : FClasses(Classes ? Classes : &StandardHistoryItemClasses()) {}

THistoryItem::~THistoryItem() {
  // Kinds release their tile references in Clear; do it while they are whole.
  for (auto& data : FData)
    if (data) data->Clear();
}

void THistoryItem::Clear() {
  for (auto& data : FData)
    if (data) data->Clear();
}

bool THistoryItem::HasData(THistoryItemData Data) const {
  const auto& data = FData[static_cast<size_t>(Data)];
  // A kind never made counts as empty.
  return data && data->GetHasData();
}

bool THistoryItem::CanMake(THistoryItemData Data) const {
  return (*FClasses)[static_cast<size_t>(Data)] != nullptr;
}

THistoryItemCustomData& THistoryItem::GetData(THistoryItemData Data) {
  // Made on first use from the class table. A kind with no class throws instead of returning.
  auto& data = FData[static_cast<size_t>(Data)];
  if (!data) {
    THistoryItemDataFactory make = (*FClasses)[static_cast<size_t>(Data)];
    if (!make) throw std::logic_error("No history data class for kind " + std::to_string(static_cast<int>(Data)));
    data = make(this);
  }
  return *data;
}

void THistoryItem::Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) {
  FRestoreOptions.Reset();
  std::exception_ptr failure;
  // Kinds listed in two passes, such as ActiveLayer, run in both.
  for (const TRestorePass& pass : RestorePasses) {
    if (!pass.Directions.Contains(Direction)) continue;
    for (D kind : pass.Kinds) {
      auto& data = FData[static_cast<size_t>(kind)];
      // Kinds that were never made or hold nothing are skipped.
      if (!data || !data->GetHasData()) continue;
      try {
        data->Restore(Document, Snapshot, Direction);
      } catch (const std::exception& e) {
        TLog<THistoryItem>::Error(e, "Restoring history data failed");
        // Only the first failure is kept. Later ones are logged, and the remaining kinds still
        // run, so the document is restored as far as it can be.
        if (!failure) failure = std::current_exception();
      } catch (...) {
        TLog<THistoryItem>::Error("Restoring history data failed");
        if (!failure) failure = std::current_exception();
      }
    }
  }
  // The first failure is raised again after every pass has run.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace velvorin
