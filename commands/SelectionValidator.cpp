/*
 * Validate resolves the document, using the active one when none is given, and skips an absent
 * selection unless forced. It releases the mask and refreshes the info palette only when the
 * warning reports no content.
 */
#include "commands/SelectionValidator.h"

namespace velvorin {

void TSelectionValidator::Validate(const std::shared_ptr<IDocument>& Document, bool ForceValidation) {
  std::shared_ptr<IDocument> document = Document ? Document : FDocuments->GetActive();
  TDocumentData* data = document ? document->Data() : nullptr;
  if (!data) return;
  if (!data->Selection()->IsPresent() && !ForceValidation) return;
  if (FWarning.Show(*data, false, false) != TSelectionContent::None) return;
  data->Selection()->ReleaseMask();
  FFrames->UpdateInfo({TFrameInfoUpdateOption::Selection}, 0, 0);
}

}  // namespace velvorin
