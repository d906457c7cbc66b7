/*
 * One history step's copy of the perspective grid settings. FValid says whether a Push got as far
 * as reading them and is what GetHasData reports. PushDocument forwards to Push so the history can
 * fill this record like any other kind.
 */
#pragma once
// The perspective grid's settings (not its edit mode).
#include <cstdint>

#include "document/history/Item.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

class THistoryItemPersGridPropertiesData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TDocumentData* Document);
  void PushDocument(TDocumentData* Document) override { Push(Document); }

  bool GetHasData() const override { return FValid; }
  void Clear() override;
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  bool FValid = false;
  bool FVisible = false;
  bool FHVisible = false;
  bool FVVisible = false;
  TPoint FPoint1;
  TPoint FPoint2;
  int32_t FSpacing = 0;
  TColorRGB8 FHColor{};
  TColorRGB8 FVColor{};
};

}  // namespace velvorin
