/*
 * Holds one copy of the document's impasto settings, visibility and lighting, for a history item
 * or for the snapshot.
 */
#pragma once
// The document's impasto lighting.
#include "document/history/Item.h"

namespace velvorin {

class THistoryItemImpastoPropertiesData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TDocumentData* Document);
  void PushDocument(TDocumentData* Document) override { Push(Document); }

  bool GetHasData() const override { return FValid; }
  void Clear() override;
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  // False until a push with a document succeeds. GetHasData returns it.
  bool FValid = false;
  bool FVisible = false;
  float FLightPosX = 0;
  float FLightPosY = 0;
  float FDiffuse = 0;
  float FSpecular = 0;
  float FHighlight = 0;
};

}  // namespace velvorin
