#pragma once
// The active selection: its mask (tiles shared, never copied) and its location.
#include "document/history/Item.h"
#include "tessel/Types.h"

namespace velvorin {

enum class THistoryItemSelectionDataContent : uint8_t { Mask, Location };
using THistoryItemSelectionDataContents = TEnumSet<THistoryItemSelectionDataContent>;

class THistoryItemSelectionDataData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TDocumentData* Document) {
    Push(Document, {THistoryItemSelectionDataContent::Mask, THistoryItemSelectionDataContent::Location});
  }
  // Without a present selection the object stays empty.
  void Push(TDocumentData* Document, THistoryItemSelectionDataContents Contents);
  void PushDocument(TDocumentData* Document) override { Push(Document); }

  bool GetHasData() const override { return FValid; }
  void Clear() override;
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  THistoryTileManagerRef FData;
  TFloatRect FLocation;
  bool FValid = false;
  THistoryItemSelectionDataContents FContents;
};

// The area of the active selection's outline: its location rounded to whole pixels
// and grown by one on every side.
TRect SelectionOutlineArea(TDocumentData& Document);

}  // namespace velvorin
