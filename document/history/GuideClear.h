#pragma once
// All guides were removed by the step: undo makes as many placeholder guides as
// there were, which the GuideData of the same step then rewrites.
#include "document/history/GuideCreation.h"

namespace velvorin {

class THistoryItemGuideClearData : public THistoryItemGuideCountData {
 public:
  using THistoryItemGuideCountData::THistoryItemGuideCountData;
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;
};

}  // namespace velvorin
