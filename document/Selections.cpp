/*
 * Keeps a document's saved selections as an owned list of items with a current active index. The
 * three appending Add overloads all go through AddNew, which draws the ID, makes the new item
 * active and counts it. Add(ID, Index) reinserts an item under a given ID without doing either.
 * Every change to the list passes through SetActiveIndex to keep the active index in range.
 */
#include "document/Selections.h"

#include <algorithm>
#include <atomic>

namespace velvorin {

namespace {

// Shared by every TSelections, so IDs never repeat within a process; fetch_add returns the old
// value, so the first ID drawn is 0.
std::atomic<int32_t> SelectionIDCounter{0};

}  // namespace

TSelectionItem::TSelectionItem(int32_t ID) : FID(ID), FMask(std::make_unique<TTesselBitmap>()) {
  // 32768 is the full 16-bit channel value, as FullAlpha in the converter also uses, so black at
  // full alpha makes never-written mask pixels read 0.
  FMask->SetFillColor(TColorRGBA16{0, 0, 0, 32768});
}

TSelectionItem* TSelections::AddNew() {
  FItems.push_back(std::make_unique<TSelectionItem>(SelectionIDCounter.fetch_add(1)));
  SetActiveIndex(Count() - 1);
  // FNewCount is local to this list, while the statistics counter is shared by the document and is
  // skipped when none was given.
  ++FNewCount;
  if (FStatistics) FStatistics->Increment(TStatisticsEntry::SelectionCount);
  return FItems.back().get();
}

TSelectionItem* TSelections::Add(const std::string& Name, TTesselBitmap* Mask, const TRect& Location) {
  TSelectionItem* item = AddNew();
  item->SetName(Name);
  item->Mask()->Assign(Mask);
  item->SetLocation(Location);
  return item;
}

TSelectionItem* TSelections::Add(const std::string& Name, const TRect& Location) {
  if (Location.Width() <= 0 || Location.Height() <= 0) return Add();
  TSelectionItem* item = AddNew();
  item->SetName(Name);
  // Without a document, the mask takes the grey format an RGB8 document would give.
  const TTesselColorMode mode = FDocument ? FDocument->ColorMode() : TTesselColorMode::RGB8;
  item->Mask()->SetSize(Location.Width(), Location.Height(),
                        TTesselDocument::AdjustColorFormat(mode, TTesselColorFormat::Gray8));
  item->SetLocation(Location);
  return item;
}

TSelectionItem* TSelections::Add() { return AddNew(); }

TSelectionItem* TSelections::Add(int32_t ID, int32_t Index) {
  // An Index equal to Count appends; for example, 7 with 3 items clamps to 3 and goes last.
  Index = std::clamp(Index, 0, Count());
  auto it = FItems.insert(FItems.begin() + Index, std::make_unique<TSelectionItem>(ID));
  return it->get();
}

TSelectionItem* TSelections::Get(int32_t Index) const {
  return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

int32_t TSelections::IndexOf(const TSelectionItem* Item) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FItems[size_t(i)].get() == Item) return i;
  return -1;
}

int32_t TSelections::IndexOf(int32_t SelectionID) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FItems[size_t(i)]->ID() == SelectionID) return i;
  return -1;
}

bool TSelections::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) return false;
  const int32_t active = FActive;
  FItems.erase(FItems.begin() + Index);
  // SetActiveIndex clamps the result, so deleting while item 0 is active leaves index 0.
  SetActiveIndex(active - 1);
  return true;
}

void TSelections::Clear() {
  FItems.clear();
  SetActiveIndex(-1);
}

void TSelections::SetActive(const TSelectionItem* Item) {
  const int32_t index = IndexOf(Item);
  if (index >= 0) SetActiveIndex(index);
}

// Values below 0 become 0 and values past the last index become the last; with 3 items, 5 gives 2
// and -1 gives 0. On an empty list ActiveIndex still reports -1.
void TSelections::SetActiveIndex(int32_t Value) {
  const int32_t top = Count() - 1;
  if (Value >= 0 && Value <= top)
    FActive = Value;
  else if (Value > top)
    FActive = top;
  else
    FActive = 0;
}

}  // namespace velvorin
