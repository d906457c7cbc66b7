/*
 * Keeps the undo entries oldest first, with FEntryIndex as the current state. A step opened by
 * BeginAdd stays open, refusing other steps, until its THistoryAdd ends. Any new entry clears the
 * snapshot and drops the entries after the current one. Undo captures the newest document and
 * selection into the snapshot, then restores entries downward. Redo restores the snapshot to get
 * the newest state, then undoes from the newest entry down to the target.
 */
#include "document/history/History.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistory>;

THistoryAdd::THistoryAdd(THistoryAdd&& Other) noexcept
    : FHistory(std::exchange(Other.FHistory, nullptr)), FItem(std::exchange(Other.FItem, nullptr)) {}

THistoryAdd& THistoryAdd::operator=(THistoryAdd&& Other) noexcept {
  if (this != &Other) {
    // Ends the step this object held before it takes over the other one.
    End();
    FHistory = std::exchange(Other.FHistory, nullptr);
    FItem = std::exchange(Other.FItem, nullptr);
  }
  return *this;
}

void THistoryAdd::End() {
  // FHistory is nulled before EndAdd runs, so a second End, or the destructor after End, does
  // nothing.
  if (FHistory) std::exchange(FHistory, nullptr)->EndAdd();
  FItem = nullptr;
}

THistory::THistory(TDocumentData* Document, int32_t ItemsCount, const THistoryItemClassTable* Classes)
    : FDocument(Document),
      FClasses(Classes ? Classes : &StandardHistoryItemClasses()),
      FSlots(std::max(ItemsCount, 0)),
      FSnapshot(std::make_unique<THistoryItem>(FClasses)) {}

THistory::~THistory() = default;

THistoryEntry* THistory::Entries(int32_t Index) const {
  // Out-of-range indices, including the -1 of a history with no current entry, give null.
  if (Index < 0 || static_cast<size_t>(Index) >= FEntries.size()) return nullptr;
  return FEntries[static_cast<size_t>(Index)].get();
}

void THistory::ClearEntries() {
  FEntryIndex = -1;
  FEntryCount = 0;
  FEntries.clear();
}

bool THistory::Start(const std::string& Caption) {
  Log::Info("Creating new history (%s)", Caption);
  if (Adding()) {
    Log::Warning("Cannot restart the history while an item is being added");
    return false;
  }
  ClearEntries();
  // With no slots, nothing is recorded and FEntryIndex stays -1.
  if (FSlots > 0) AddEntry(Caption, THistoryEntryKind::Default, false, nullptr);
  return true;
}

THistoryItem* THistory::AddEntry(const std::string& Caption, THistoryEntryKind Kind, bool CreateItem,
                                 std::unique_ptr<THistoryItem>* HistoryItem) {
  if (Adding() || FSlots == 0) return nullptr;
  // A new entry makes the recorded newest state stale, and redo beyond this point is no longer
  // possible.
  FSnapshot->Clear();
  // When the position is behind the newest entry, the later entries are discarded. With count 5
  // and index 2, three entries remain.
  if (FEntryIndex < FEntryCount - 1) {
    FEntries.resize(static_cast<size_t>(FEntryIndex + 1));
    FEntryCount = FEntryIndex + 1;
    Log::Warning("Fixing invalid entries count");
  }
  // With 3 slots and 3 entries, entry 0 goes and the new entry becomes slot 2.
  if (FEntryCount == FSlots) {
    // Window full: the oldest entry goes, the others move down one slot.
    FEntries.erase(FEntries.begin());
    --FEntryCount;
  }
  ++FEntryCount;
  FEntryIndex = FEntryCount - 1;
  auto entry = std::make_unique<THistoryEntry>(Caption, Kind);
  // The caller's item is moved only on this path. With neither CreateItem nor an item, the entry
  // has no item.
  if (CreateItem)
    entry->SetHistoryItem(std::make_unique<THistoryItem>(FClasses));
  else if (HistoryItem && *HistoryItem)
    entry->SetHistoryItem(std::move(*HistoryItem));
  THistoryItem* item = entry->HistoryItem();
  FEntries.push_back(std::move(entry));
  return item;
}

THistoryAdd THistory::BeginAdd(const std::string& Caption, THistoryEntryKind Kind) {
  Log::Verbose("Adding new default item: %s", Caption);
  if (Adding() || FSlots == 0) return {};
  THistoryItem* item = AddEntry(Caption, Kind, true, nullptr);
  // The counter rises only after AddEntry, which would refuse while Adding is true.
  ++FUpdateCount;
  return THistoryAdd(this, item);
}

THistoryAdd THistory::BeginAdd(const std::string& Caption, THistoryEntryKind Kind,
                               std::unique_ptr<THistoryItem>& HistoryItem) {
  Log::Verbose("Adding new custom item: %s", Caption);
  // A refusal must not leave a step open: the caller, seeing it refused, would
  // never close it and the history would refuse every later step.
  if (!HistoryItem || Adding() || FSlots == 0) return {};
  THistoryItem* item = AddEntry(Caption, Kind, false, &HistoryItem);
  ++FUpdateCount;
  return THistoryAdd(this, item);
}

void THistory::EndAdd() {
  Log::Verbose("Finished adding item");
  // An unpaired EndAdd is logged, and the counter is held at zero.
  if (FUpdateCount <= 0) {
    Log::Error("Unparied EndUpdate");
    FUpdateCount = 0;
    return;
  }
  --FUpdateCount;
}

void THistory::StartSnapshotKind(THistoryItemData Kind) {
  // Only the first capture after a clear stays, because that one is the newest state. Kinds
  // without a class are skipped, so GetData cannot throw.
  if (FSnapshot->HasData(Kind) || !FSnapshot->CanMake(Kind)) return;
  THistoryItemCustomData& data = FSnapshot->GetData(Kind);
  // The snapshot is popped only on redo.
  data.SetPopDirections({TRestoreDirection::Forward});
  data.PushDocument(FDocument);
}

void THistory::PushSnapshot() {
  // Starting the DocumentSnapshot marks a new snapshot, so the area collected for redo restarts.
  if (!FSnapshot->HasData(THistoryItemData::DocumentSnapshot)) {
    StartSnapshotKind(THistoryItemData::DocumentSnapshot);
    FChangedArea = TRect{};
  }
  StartSnapshotKind(THistoryItemData::SelectionSnapshot);
}

bool THistory::StepBack(THistoryItemRestoreOptions& Options) {
  // At entry 0 there is nothing to undo, and Options comes back reset.
  if (FEntryIndex - 1 < 0) {
    Options.Reset();
    return false;
  }
  return Step(FEntryIndex - 1, Options);
}

bool THistory::StepForward(THistoryItemRestoreOptions& Options) {
  if (FEntryIndex + 1 >= FEntryCount) {
    Options.Reset();
    return false;
  }
  return Step(FEntryIndex + 1, Options);
}

void THistory::UndoRange(int32_t From, int32_t To, THistoryItemRestoreOptions& Options) {
  std::exception_ptr failure;
  // Undoes From down to To + 1. From 4 and To 1 undo entries 4, 3 and 2.
  for (int32_t i = From; i > To; --i) {
    THistoryEntry* entry = FEntries[static_cast<size_t>(i)].get();
    // An entry without an item still moves the index.
    if (entry && entry->HistoryItem()) {
      THistoryItem* item = entry->HistoryItem();
      try {
        item->Restore(FDocument, FSnapshot.get(), TRestoreDirection::Back);
      } catch (...) {
        failure = std::current_exception();
      }
      Options.Append(item->RestoreOptions());
    }
    // Every kind of the entry has been put back (the item restores all of them even
    // when one fails), so the document is as close to the state after i - 1 as it
    // can be.
    FEntryIndex = i - 1;
    if (failure) break;
  }
  // Collects every area changed since the snapshot began, for the next redo.
  FChangedArea = UnionArea(FChangedArea, Options.Area);
  if (failure) {
    Log::Error("Undo stopped at entry %d by a failed restore", FEntryIndex + 1);
    std::rethrow_exception(failure);
  }
}

bool THistory::Step(int32_t Index, THistoryItemRestoreOptions& Options) {
  Options.Reset();
  if (Index == FEntryIndex) return false;
  if (Adding()) {
    Log::Warning("Cannot step while an item is being added");
    return false;
  }
  const int32_t oldIndex = FEntryIndex;
  int32_t newIndex = Index;
  // Clamps the index. Index 9 with count 5 becomes 4.
  if (newIndex > FEntryCount - 1)
    newIndex = FEntryCount - 1;
  else if (newIndex < 0)
    newIndex = 0;
  if (newIndex == oldIndex) {
    Log::Warning("Invalid index to step to");
    return false;
  }
  if (newIndex < oldIndex) {
    Log::Info("Stepping backwards");
    // The snapshot must be taken before any entry is undone, or it would hold a state that is not
    // the newest.
    PushSnapshot();
    UndoRange(oldIndex, newIndex, Options);
  } else {
    Log::Info("Stepping forward");
    std::exception_ptr failure;
    try {
      // A null snapshot keeps the snapshot from capturing into itself.
      FSnapshot->Restore(FDocument, nullptr, TRestoreDirection::Forward);
    } catch (...) {
      failure = std::current_exception();
    }
    Options.Append(FSnapshot->RestoreOptions());
    // Replaces the area with everything changed since the snapshot began, because the snapshot
    // restore covers all of it.
    Options.Area = FChangedArea;
    FEntryIndex = FEntryCount - 1;
    if (failure) {
      Log::Error("Redo failed while restoring the newest state");
      std::rethrow_exception(failure);
    }
    // With index 1, target 3 and count 5, the snapshot gives the state after 4 and undoing entry 4
    // gives the state after 3.
    UndoRange(FEntryCount - 1, newIndex, Options);
  }
  return true;
}

bool THistory::Clear() {
  Log::Verbose("Clearing items");
  if (Adding()) {
    Log::Warning("Cannot clear the history while an item is being added");
    return false;
  }
  // A history can be without a current entry (no slots, or never started).
  std::string caption;
  THistoryEntryKind kind = THistoryEntryKind::Default;
  // The caption and kind are read before ClearEntries frees the entry.
  if (const THistoryEntry* current = Entries(FEntryIndex)) {
    caption = current->Caption();
    kind = current->Kind();
  }
  ClearEntries();
  // AddEntry clears the snapshot itself. Without slots it is cleared here.
  if (FSlots > 0)
    AddEntry(caption, kind, false, nullptr);
  else FSnapshot->Clear();
  return true;
}

}  // namespace velvorin
