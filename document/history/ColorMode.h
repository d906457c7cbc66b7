/*
 * Holds one colour mode captured from a document, with None standing for nothing captured.
 */
#pragma once
// The document's colour mode, restored before any pixels in either direction.
#include "document/history/Item.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class THistoryItemColorModeData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TDocumentData* Document);
  void PushDocument(TDocumentData* Document) override { Push(Document); }
  TTesselColorMode Mode() const { return FColorMode; }

  // None doubles as the empty marker, so a null document, or one whose mode is None, records no
  // data and is never restored.
  bool GetHasData() const override { return FColorMode != TTesselColorMode::None; }
  void Clear() override { FColorMode = TTesselColorMode::None; }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  TTesselColorMode FColorMode = TTesselColorMode::None;
};

}  // namespace velvorin
