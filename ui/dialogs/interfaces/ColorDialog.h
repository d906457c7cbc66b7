#pragma once
// Asking the user for a colour: the one service every swatch, option panel, palette,
// preferences page and plug-in request goes through, and the picker window behind it.
// Both may be called from any thread; the window runs modally on the main thread and
// the call returns once it is closed.
#include <string>

#include "platform/EnumSet.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

enum class TColorDialogOption : uint8_t { ShowAddColorSet };
using TColorDialogOptions = TEnumSet<TColorDialogOption>;

class IColorPickerForm {
 public:
  virtual ~IColorPickerForm() = default;
  // True when the user confirmed; Color then holds the chosen colour, else it is
  // unchanged. An empty caption keeps the window's own description.
  virtual bool Show(const std::string& Caption, TColorRGB8& Color) = 0;
};

class IColorDialog {
 public:
  virtual ~IColorDialog() = default;
  virtual bool Show(const std::string& Caption, TColorRGB8& Color) { return Show(Caption, Color, {}); }
  // The options are accepted for callers that pass them; none changes the window yet.
  virtual bool Show(const std::string& Caption, TColorRGB8& Color, TColorDialogOptions Options) = 0;
};

}  // namespace velvorin
