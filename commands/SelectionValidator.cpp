#include "commands/SelectionValidator.h"

#include "services/Log.h"
#include "tessel/SelectionMask.h"

namespace velvorin {

namespace {

using Log = TLog<TSelectionToolWarning>;

// The lowest mask value whose pixels the marching ants trace: half selected.
uint16_t VisibleThreshold(TTesselColorFormat Format) { return Format == TTesselColorFormat::Gray8 ? 128 : 16448; }

}  // namespace

TSelectionContent ClassifySelection(TDocumentData& Data) {
  if (!Data.Selection()->IsPresent()) return TSelectionContent::None;
  TTesselBitmap& mask = *Data.Selection()->Mask();
  const uint16_t highest = MaskMaximum(mask);
  if (highest == 0) return TSelectionContent::None;
  return highest < VisibleThreshold(mask.ColorFormat()) ? TSelectionContent::Hidden : TSelectionContent::Normal;
}

TSelectionContent TSelectionToolWarning::Show(TDocumentData& Data, bool NoneOverride, bool InvisibleOverride) {
  const TSelectionContent content = ClassifySelection(Data);
  if (content == TSelectionContent::None || NoneOverride) {
    Log::Info("Nothing is selected");
    FMessenger->Send<TSelectionToolNoneSelectedMessage>(this);
  } else if (content == TSelectionContent::Hidden || InvisibleOverride) {
    Log::Info("Selection is invisible");
    FMessenger->Send<TSelectionToolInvisibleMessage>(this);
  }
  return content;
}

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
