#pragma once
// A copy of the guide list. Undo rewrites the existing guides with it (GuideClear
// and GuideCreation of the same step add and remove guides); it captures into the
// snapshot's GuideSnapshot, which alone puts the guides back on redo.
#include <vector>

#include "document/history/Item.h"
#include "tessel/Guides.h"

namespace velvorin {

class THistoryItemGuideDataData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TDocumentData* Document);
  void PushDocument(TDocumentData* Document) override { Push(Document); }
  const std::vector<TTesselGuideItem>& Items() const { return FItems; }

  // A document without guides captures nothing.
  bool GetHasData() const override { return !FItems.empty(); }
  void Clear() override { FItems.clear(); }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  std::vector<TTesselGuideItem> FItems;
};

// The document's guides in list order.
std::vector<TTesselGuideItem> CopyGuides(TDocumentData& Document);
// Captures the guides into the snapshot's GuideSnapshot when it holds nothing yet.
void PushGuideSnapshot(TDocumentData* Document, THistoryItem* Snapshot);

}  // namespace velvorin
