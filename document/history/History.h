#pragma once
// A document's undo history: a window of at most ItemsCount entries (undo steps) and
// a position in it. Entries are made as steps are recorded, never ahead by the count,
// so a huge count costs nothing until that many steps exist. Entry k's item turns the state after k back into the state
// after k - 1. Redo is not stored per entry: while undoing, the data kinds copy the newest state of what they overwrite
// into one snapshot item, and redo restores that snapshot and undoes again down to the target.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/history/Item.h"

namespace velvorin {

enum class THistoryEntryKind : uint8_t {
  Default,
  BrushTool,
  MoveTool,
  SelectionTool,
  GradientTool,
  ShapeTool,
  TextTool,
  LassoTool,
  PaintBucketTool,
  MagicWandTool,
  CropTool,
  EraserTool,
  StampTool,
  TransformTool,
  PersGridTool
};

class THistoryEntry {
 public:
  THistoryEntry(std::string Caption, THistoryEntryKind Kind) : FCaption(std::move(Caption)), FKind(Kind) {}

  const std::string& Caption() const { return FCaption; }
  THistoryEntryKind Kind() const { return FKind; }
  // The step's data; null for an entry that only marks a state.
  THistoryItem* HistoryItem() const { return FHistoryItem.get(); }
  void SetHistoryItem(std::unique_ptr<THistoryItem> Value) { FHistoryItem = std::move(Value); }
  bool Saved() const { return FSaved; }
  void SetSaved(bool Value) { FSaved = Value; }

 private:
  std::string FCaption;
  THistoryEntryKind FKind;
  std::unique_ptr<THistoryItem> FHistoryItem;
  bool FSaved = false;
};

class THistory;

// An open recording step. The step closes when the object goes (or at End), so a
// recorder that fails half-way never leaves the history refusing every later step.
// Empty (false) when the history refused the step.
class THistoryAdd {
 public:
  THistoryAdd() = default;
  THistoryAdd(THistoryAdd&& Other) noexcept;
  THistoryAdd& operator=(THistoryAdd&& Other) noexcept;
  THistoryAdd(const THistoryAdd&) = delete;
  THistoryAdd& operator=(const THistoryAdd&) = delete;
  ~THistoryAdd() { End(); }

  explicit operator bool() const { return FItem != nullptr; }
  // The item to push the state into; null when refused.
  THistoryItem* Item() const { return FItem; }
  THistoryItem* operator->() const { return FItem; }
  // Closes the step now; nothing when already closed or refused.
  void End();

 private:
  friend class THistory;
  THistoryAdd(THistory* History, THistoryItem* Item) : FHistory(History), FItem(Item) {}

  THistory* FHistory = nullptr;
  THistoryItem* FItem = nullptr;
};

class THistory {
 public:
  // ItemsCount slots; Classes: the data-kind classes of every item the history makes.
  THistory(TDocumentData* Document, int32_t ItemsCount,
           const THistoryItemClassTable* Classes = &StandardHistoryItemClasses());
  ~THistory();
  THistory(const THistory&) = delete;
  THistory& operator=(const THistory&) = delete;

  // Empties the history and records the first entry (no item). Refused while a
  // step is open, whose item would otherwise be freed under its recorder.
  bool Start(const std::string& Caption);
  // Opens a step with a fresh item. Refused (empty result, nothing recorded) while
  // a step is open or when the history has no slots.
  THistoryAdd BeginAdd(const std::string& Caption, THistoryEntryKind Kind);
  // The same with an item the caller filled: on success the entry takes it from
  // HistoryItem; when refused (also for a null item) the caller keeps it.
  THistoryAdd BeginAdd(const std::string& Caption, THistoryEntryKind Kind, std::unique_ptr<THistoryItem>& HistoryItem);

  bool StepBack(THistoryItemRestoreOptions& Options);
  bool StepForward(THistoryItemRestoreOptions& Options);
  // Moves the document to the state after entry Index (clamped); True when the
  // position changed. When a restore raises, EntryIndex names the last entry
  // whose restore was completed and the exception is raised again.
  bool Step(int32_t Index, THistoryItemRestoreOptions& Options);
  // Purges all entries; the current state becomes the only entry, with the caption
  // and kind of the entry that was current. Refused while a step is open.
  bool Clear();

  int32_t EntryIndex() const { return FEntryIndex; }
  int32_t EntryCount() const { return FEntryCount; }
  int32_t ItemsCount() const { return FSlots; }
  // Slot Index: the entry, or null.
  THistoryEntry* Entries(int32_t Index) const;
  bool Adding() const { return FUpdateCount > 0; }
  TDocumentData* Document() const { return FDocument; }
  THistoryItem& Snapshot() { return *FSnapshot; }

 private:
  friend class THistoryAdd;

  THistoryItem* AddEntry(const std::string& Caption, THistoryEntryKind Kind, bool CreateItem,
                         std::unique_ptr<THistoryItem>* HistoryItem);
  void PushSnapshot();
  void StartSnapshotKind(THistoryItemData Kind);
  void ClearEntries();
  void EndAdd();
  // Undoes entries From down to To + 1, moving EntryIndex after each one.
  void UndoRange(int32_t From, int32_t To, THistoryItemRestoreOptions& Options);

  TDocumentData* FDocument;
  const THistoryItemClassTable* FClasses;
  int32_t FSlots;
  // The recorded entries, oldest first; always FEntryCount of them.
  std::vector<std::unique_ptr<THistoryEntry>> FEntries;
  int32_t FEntryIndex = -1;
  int32_t FEntryCount = 0;
  int32_t FUpdateCount = 0;
  std::unique_ptr<THistoryItem> FSnapshot;
  TRect FChangedArea;
};

}  // namespace velvorin
