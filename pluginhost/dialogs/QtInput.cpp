/*
 * Converts between Qt's modifier and mouse-button values and the plug-in ones, with Left as the
 * fallback in both button directions.
 */
#include "pluginhost/dialogs/QtInput.h"

namespace velvorin {

// Only Shift, Alt and Control are carried over; any other modifier is dropped.
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers) {
  TShiftState result;
  if (Modifiers.testFlag(Qt::ShiftModifier)) result.Include(TShiftStateItem::ssShift);
  if (Modifiers.testFlag(Qt::AltModifier)) result.Include(TShiftStateItem::ssAlt);
  if (Modifiers.testFlag(Qt::ControlModifier)) result.Include(TShiftStateItem::ssCtrl);
  return result;
}

// No button, or any extra button, also maps to Left.
TPluginMouseButton PluginButtonOf(Qt::MouseButton Button) {
  if (Button == Qt::RightButton) return TPluginMouseButton::Right;
  if (Button == Qt::MiddleButton) return TPluginMouseButton::Middle;
  return TPluginMouseButton::Left;
}

Qt::MouseButton QtButtonOf(TPluginMouseButton Button) {
  if (Button == TPluginMouseButton::Right) return Qt::RightButton;
  if (Button == TPluginMouseButton::Middle) return Qt::MiddleButton;
  return Qt::LeftButton;
}

}  // namespace velvorin
