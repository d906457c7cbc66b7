#pragma once
// The control set's process-wide settings as start-up and shut-down assign them: the
// style, label scrubbing and its cursor, and the message boxes' icons.
#include "ui/controls/interfaces/ControlSet.h"

namespace velvorin {

class TControlSet : public IControlSet {
 public:
  TQDLFMXStyleType GetStyleTypeForColorScheme(TColorScheme Scheme) override;
  void SetStyleType(TQDLFMXStyleType StyleType) override;
  void SetScrubbingEnabled(bool Enabled) override;
  void SetScrubCursor(TCursor Cursor) override;
  void SetMessageDialogImages(TSvgImageList* Images) override;
};

}  // namespace velvorin
