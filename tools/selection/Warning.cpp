/*
 * Sorts the active selection by its mask's highest value and sends the matching warning through
 * the messenger. The class holds only the messenger it was built with.
 */
#include "tools/selection/Warning.h"

#include "services/Log.h"
#include "tessel/SelectionMask.h"
#include "tools/selection/Helper.h"

namespace velvorin {

namespace {

using Log = TLog<TSelectionToolWarning>;

}  // namespace

TSelectionContent ClassifySelection(TDocumentData& Data) {
  if (!Data.Selection()->IsPresent()) return TSelectionContent::None;
  TTesselBitmap& mask = *Data.Selection()->Mask();
  const uint16_t highest = MaskMaximum(mask);
  // A present selection whose mask is 0 everywhere counts as no selection.
  if (highest == 0) return TSelectionContent::None;
  return highest < SelectionVisibleThreshold(mask.ColorFormat()) ? TSelectionContent::Hidden
                                                                  : TSelectionContent::Normal;
}

TSelectionContent TSelectionToolWarning::Show(TDocumentData& Data, bool NoneOverride, bool InvisibleOverride) {
  const TSelectionContent content = ClassifySelection(Data);
  // NoneOverride is checked first, so when both overrides are set only the none message goes out,
  // and a None content never also sends the invisible one.
  if (content == TSelectionContent::None || NoneOverride) {
    Log::Info("Nothing is selected");
    FMessenger->Send<TSelectionToolNoneSelectedMessage>(this);
  } else if (content == TSelectionContent::Hidden || InvisibleOverride) {
    Log::Info("Selection is invisible");
    FMessenger->Send<TSelectionToolInvisibleMessage>(this);
  }
  return content;
}

}  // namespace velvorin
