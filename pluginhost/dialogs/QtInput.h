#pragma once
// The framework's modifier keys and mouse buttons as the plug-in controls hand them on.
#include <Qt>

#include "platform/ShiftState.h"
#include "pluginhost/dialogs/interfaces/PluginForm.h"

namespace velvorin {

TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers);
TPluginMouseButton PluginButtonOf(Qt::MouseButton Button);
Qt::MouseButton QtButtonOf(TPluginMouseButton Button);

}  // namespace velvorin
