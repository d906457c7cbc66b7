/*
 * Each override forwards one process-wide setting to the free function that holds it.
 */
#include "ui/controls/ControlSet.h"

#include "ui/base/Styles.h"
#include "ui/controls/Dialogs.h"
#include "ui/controls/Labl.h"

namespace velvorin {

TQDLFMXStyleType TControlSet::GetStyleTypeForColorScheme(TColorScheme Scheme) {
  // The velvorin:: qualifier is needed: unqualified, the name would find this member and call
  // itself.
  return velvorin::GetStyleTypeForColorScheme(Scheme);
}

void TControlSet::SetStyleType(TQDLFMXStyleType StyleType) { velvorin::SetStyleType(StyleType); }

void TControlSet::SetScrubbingEnabled(bool Enabled) { SetLabelScrubbingEnabled(Enabled); }

void TControlSet::SetScrubCursor(TCursor Cursor) { SetLabelScrubCursor(Cursor); }

void TControlSet::SetMessageDialogImages(TSvgImageList* Images) { SetMessageImageList(Images); }

}  // namespace velvorin
