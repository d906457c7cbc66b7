#pragma once
// The saved selections of a document: named grey masks the user stores, loads,
// duplicates and deletes, kept in palette order with one of them active.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/Statistics.h"
#include "tessel/Bitmap.h"
#include "tessel/Document.h"
#include "tessel/Types.h"

namespace velvorin {

class TSelectionItem {
 public:
  explicit TSelectionItem(int32_t ID);

  int32_t ID() const { return FID; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  // Gray8 or Gray16 by the document's depth; untouched pixels read 0, unselected.
  TTesselBitmap* Mask() const { return FMask.get(); }
  const TRect& Location() const { return FLocation; }
  void SetLocation(const TRect& Value) { FLocation = Value; }

 private:
  int32_t FID;
  std::string FName;
  std::unique_ptr<TTesselBitmap> FMask;
  TRect FLocation;
};

class TSelections {
 public:
  TSelections(TTesselDocument* Document, TDocumentDataStatistics* Statistics)
      : FDocument(Document), FStatistics(Statistics) {}
  ~TSelections() { Clear(); }
  TSelections(const TSelections&) = delete;
  TSelections& operator=(const TSelections&) = delete;

  // The three below draw a new ID, append the item, make it active and count it.
  // With a mask: a copy sharing Mask's tiles.
  TSelectionItem* Add(const std::string& Name, TTesselBitmap* Mask, const TRect& Location);
  // A mask sized to Location (none for an empty Location, and then no name either).
  TSelectionItem* Add(const std::string& Name, const TRect& Location);
  TSelectionItem* Add();
  // Under an old ID at Index (limited to 0..Count); not made active, not counted.
  TSelectionItem* Add(int32_t ID, int32_t Index);

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TSelectionItem* Get(int32_t Index) const;
  TSelectionItem* GetByID(int32_t SelectionID) const { return Get(IndexOf(SelectionID)); }
  int32_t IndexOf(const TSelectionItem* Item) const;
  int32_t IndexOf(int32_t SelectionID) const;
  bool Delete(int32_t Index);
  void Clear();

  TSelectionItem* Active() const { return Get(ActiveIndex()); }
  void SetActive(const TSelectionItem* Item);
  int32_t ActiveIndex() const { return FItems.empty() ? -1 : FActive; }
  void SetActiveIndex(int32_t Value);
  int32_t NewCount() const { return FNewCount; }

 private:
  TSelectionItem* AddNew();

  TTesselDocument* FDocument;
  TDocumentDataStatistics* FStatistics;
  std::vector<std::unique_ptr<TSelectionItem>> FItems;
  int32_t FActive = -1;
  int32_t FNewCount = 0;
};

}  // namespace velvorin
