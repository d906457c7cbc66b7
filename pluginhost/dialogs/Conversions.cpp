/*
 * Stateless translation between the dialog manager's plain integers, packed colours and point
 * records and the controls' enums and types. Each function stands alone: a fixed table, a range
 * check or a bit shift.
 */
#include "pluginhost/dialogs/Conversions.h"

#include "tools/interfaces/Tools.h"

namespace velvorin {

TDMColor ColorToDMColor(TAlphaColor Color) {
  // Red is taken from bits 16–23, green from bits 8–15 and blue from bits 0–7. For example,
  // 0x80FF8040 gives R 0xFF, G 0x80 and B 0x40.
  return TDMColor{static_cast<uint8_t>((Color >> 16) & 0xFF), static_cast<uint8_t>((Color >> 8) & 0xFF),
                  static_cast<uint8_t>(Color & 0xFF)};
}

TAlphaColor DMColorToColor(TDMColor Color) {
  // The alpha byte is forced to 0xFF, so the earlier 0x80FF8040 comes back as 0xFFFF8040.
  return 0xFF000000u | (uint32_t(Color.R) << 16) | (uint32_t(Color.G) << 8) | uint32_t(Color.B);
}

TDMRect MakeDMRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) { return TDMRect{X1, Y1, X2, Y2}; }

TPoint DMPointToPoint(TDMPoint P) { return TPoint{P.X, P.Y}; }

std::vector<TPoint> DMPointsToPoints(const TDMPoint* Points, int32_t Count) {
  std::vector<TPoint> result;
  // A negative count is also refused here, before it could be turned into a huge size_t for
  // reserve.
  if (!Points || Count < 1) return result;
  result.reserve(size_t(Count));
  for (int32_t i = 0; i < Count; ++i) result.push_back(DMPointToPoint(Points[i]));
  return result;
}

int32_t ShiftStateToDMShift(TShiftState Shift) {
  // Bit 1 is never set. Shift with Ctrl gives 2 | 8 = 10.
  int32_t result = 0;
  if (Shift.Contains(TShiftStateItem::ssShift)) result |= 2;
  if (Shift.Contains(TShiftStateItem::ssAlt)) result |= 4;
  if (Shift.Contains(TShiftStateItem::ssCtrl)) result |= 8;
  return result;
}

int32_t MouseButtonToDMButton(TPluginMouseButton Button) {
  switch (Button) {
    case TPluginMouseButton::Right: return 1;
    case TPluginMouseButton::Middle: return 2;
    // Left, and any other button, gives 0.
    default: return 0;
  }
}

TModalResult DMModalResultToModalResult(uint8_t Value) {
  switch (Value) {
    case 0: return mrOk;
    case 1: return mrCancel;
    default: return mrNone;
  }
}

TPluginCursor DMCursorToPluginCursor(int32_t Value) {
  // Values 1 to 6 are cast straight to the enum, so its numbering must match the plug-in's. 0, 7
  // and negative values give Default.
  return Value >= 1 && Value <= 6 ? static_cast<TPluginCursor>(Value) : TPluginCursor::Default;
}

TPluginMouseButton DMButtonToMouseButton(int32_t Value) {
  if (Value == 1) return TPluginMouseButton::Right;
  if (Value == 2) return TPluginMouseButton::Middle;
  return TPluginMouseButton::Left;
}

TPluginInputMode DMInputModeToInputMode(int32_t Value) {
  if (Value == 1) return TPluginInputMode::TextOnly;
  if (Value == 2) return TPluginInputMode::NumbersOnly;
  return TPluginInputMode::Default;
}

TPluginTextAlign DMAlignmentToTextAlign(int32_t Value) {
  if (Value == 1) return TPluginTextAlign::Trailing;
  if (Value == 2) return TPluginTextAlign::Center;
  return TPluginTextAlign::Leading;
}

TPluginFlattenMode DMFlattenModeToFlattenMode(int32_t Value) {
  // As with cursors, 1 to 3 are cast directly. Anything else falls back to NoImpastoRGB.
  return Value >= 1 && Value <= 3 ? static_cast<TPluginFlattenMode>(Value) : TPluginFlattenMode::NoImpastoRGB;
}

TPluginListViewStyle DMStyleToListViewStyle(int32_t Value) {
  if (Value == 0) return TPluginListViewStyle::Icon;
  if (Value == 1) return TPluginListViewStyle::SmallIcon;
  if (Value == 3) return TPluginListViewStyle::Report;
  // 2 has no row of its own and, like every other unlisted value, gives List.
  return TPluginListViewStyle::List;
}

TPluginSides DMStyleToSides(int32_t Value) {
  switch (Value) {
    case 0:
    // 0 and 1 both mean all four sides. Values above 5 or below 0 give an empty set.
    case 1: return {TPluginSide::Top, TPluginSide::Left, TPluginSide::Bottom, TPluginSide::Right};
    case 2: return {TPluginSide::Top};
    case 3: return {TPluginSide::Bottom};
    case 4: return {TPluginSide::Left};
    case 5: return {TPluginSide::Right};
    default: return {};
  }
}

// A straight numeric cast of the enum, not a pass through the DMStyleToListViewStyle table.
int32_t ListViewStyleToDMStyle(TPluginListViewStyle Value) { return static_cast<int32_t>(Value); }

int32_t StyleTypeToDMStyle(TQDLFMXStyleType Value) { return Value == TQDLFMXStyleType::Dark ? 1 : 0; }

int32_t IconSetToDMIconStyle(TIconSet Value) { return Value == TIconSet::Colored ? 1 : 0; }

TCursor PluginCursorToCursor(TPluginCursor Cursor, ICustomCursor* CustomCursor) {
  // A null cursor store is checked before any Get call on it.
  if (Cursor == TPluginCursor::Default || !CustomCursor) return 0;
  switch (Cursor) {
    case TPluginCursor::Dropper: return CustomCursor->Get(TCustomCursor::DropperTool);
    case TPluginCursor::Hand: return CustomCursor->Get(TCustomCursor::HandTool);
    case TPluginCursor::HandDrag: return CustomCursor->Get(TCustomCursor::HandDrag);
    case TPluginCursor::No: return CustomCursor->Get(TCustomCursor::No);
    case TPluginCursor::Move: return CustomCursor->Get(TCustomCursor::MoveToolCross);
    case TPluginCursor::Cross: return CustomCursor->Get(TCustomCursor::Cross);
    // Plug-in cursors without a case here, Default among them, give 0.
    default: return 0;
  }
}

}  // namespace velvorin
