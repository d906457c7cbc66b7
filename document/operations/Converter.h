#pragma once
// Converts a whole document between 8 and 16 bits per channel: the pixels and relief
// of pixel and text layers and the saved selection masks. The document-mode command
// records the undo entry first.
#include <cstdint>

#include "document/DocumentData.h"
#include "services/ProcessProgress.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class TDocumentDataConverter {
 public:
  explicit TDocumentDataConverter(TDocumentData* Document) : FDocument(Document) {}

  const TProcessProgressEvent& OnProgress() const { return FProgress.OnPercentChanged; }
  void SetOnProgress(TProcessProgressEvent Value) { FProgress.OnPercentChanged = std::move(Value); }

  // False, nothing changed, for the present mode. Removes the active selection.
  bool Convert(TTesselColorMode NewMode);

 private:
  void ConvertBitmap(TTesselBitmap& Bitmap);

  TDocumentData* FDocument;
  TProcessProgress FProgress;
};

}  // namespace velvorin
