#pragma once
// The control set's process-wide settings that start-up and shut-down assign: the
// style, label scrubbing and the message boxes' icons.
#include <cstdint>

#include "platform/EnumNames.h"
#include "ui/base/StyleTypes.h"
#include "ui/controls/interfaces/CustomCursor.h"
#include "ui/controls/interfaces/SharedResources.h"

namespace velvorin {


class IControlSet {
 public:
  virtual ~IControlSet() = default;
  // Light and Dark map to those styles, System to the desktop's appearance (TColorScheme and
  // TQDLFMXStyleType are the style switch's own, ui/base/StyleTypes.h).
  virtual TQDLFMXStyleType GetStyleTypeForColorScheme(TColorScheme Scheme) = 0;
  virtual void SetStyleType(TQDLFMXStyleType StyleType) = 0;
  // Labels with a scrub control act as scrub handles showing ScrubCursor.
  virtual void SetScrubbingEnabled(bool Enabled) = 0;
  virtual void SetScrubCursor(TCursor Cursor) = 0;
  // The icons of the message boxes; null unsets them.
  virtual void SetMessageDialogImages(TSvgImageList* Images) = 0;
};

}  // namespace velvorin
