#pragma once
// What feathering, contracting and expanding a selection share: the document's
// active selection changed inside one update bracket, with the mask operation's
// percentages relayed to the operation's own progress.
#include <functional>

#include "document/DocumentData.h"
#include "document/operations/Blur.h"
#include "services/ProcessProgress.h"

namespace velvorin {

class TSelectionEdit {
 public:
  explicit TSelectionEdit(TDocumentData* Document) : FDocument(Document) {}

  const TProcessProgressEvent& OnProgress() const { return FProgress.OnPercentChanged; }
  void SetOnProgress(TProcessProgressEvent Value) { FProgress.OnPercentChanged = std::move(Value); }

 protected:
  // False, nothing done, without a selection; else Change (selection, relay) runs
  // between the selection's BeginUpdate and EndUpdate with the progress set to 100.
  bool Edit(const std::function<void(TTesselSelection& Selection, const TProcessProgressEvent& Relay)>& Change);

  TDocumentData* FDocument;
  TProcessProgress FProgress;
};

// Location grown by Margin pixels on every side.
TFloatRect GrownLocation(const TFloatRect& Location, int32_t Margin);

}  // namespace velvorin
