#pragma once
// Conversions between the dialog manager's plain plug-in values (integers, packed
// colour, point and rectangle records) and the controls' own types. Stateless; every
// plug-in integer outside a table maps to the table's last row.
#include <cstdint>
#include <vector>

#include "pluginhost/api/DialogManagerApi.h"
#include "pluginhost/dialogs/interfaces/PluginForm.h"
#include "ui/base/StyleTypes.h"
#include "ui/controls/interfaces/CustomCursor.h"
#include "ui/controls/interfaces/SharedResources.h"

namespace velvorin {

// The alpha byte is dropped; the way back is always opaque.
TDMColor ColorToDMColor(TAlphaColor Color);
TAlphaColor DMColorToColor(TDMColor Color);
TDMRect MakeDMRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
TPoint DMPointToPoint(TDMPoint P);
// Empty for a null pointer or a count below 1.
std::vector<TPoint> DMPointsToPoints(const TDMPoint* Points, int32_t Count);

// Bits: 2 Shift, 4 Alt, 8 Ctrl.
int32_t ShiftStateToDMShift(TShiftState Shift);
// 0 left, 1 right, 2 middle.
int32_t MouseButtonToDMButton(TPluginMouseButton Button);

// 0 OK, 1 Cancel, anything else none.
TModalResult DMModalResultToModalResult(uint8_t Value);
TPluginCursor DMCursorToPluginCursor(int32_t Value);
TPluginMouseButton DMButtonToMouseButton(int32_t Value);
TPluginInputMode DMInputModeToInputMode(int32_t Value);
TPluginTextAlign DMAlignmentToTextAlign(int32_t Value);
TPluginFlattenMode DMFlattenModeToFlattenMode(int32_t Value);
TPluginListViewStyle DMStyleToListViewStyle(int32_t Value);
TPluginSides DMStyleToSides(int32_t Value);

int32_t ListViewStyleToDMStyle(TPluginListViewStyle Value);
int32_t StyleTypeToDMStyle(TQDLFMXStyleType Value);
int32_t IconSetToDMIconStyle(TIconSet Value);

// The cursor a plug-in cursor shows: Default is the framework's default (0) without
// asking the cursor store; a null store gives 0 too.
TCursor PluginCursorToCursor(TPluginCursor Cursor, ICustomCursor* CustomCursor);

}  // namespace velvorin
