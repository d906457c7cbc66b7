/*
 * Ties an integer edit and an arc dial to one clamped integer value. The edit, the dial's OnChange
 * and scrubbing all pass through SetValue, which stores the value, pushes it to the dial and the
 * edit, and then fires OnChange. LayoutParts puts the edit at the right edge and gives the dial
 * the remaining width, and it runs again on every resize and on every width or spacing change.
 */
#include "ui/controls/ArcDialEdit.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CursorTable.h"
#include "ui/base/Common.h"
#include "ui/controls/ArcDial.h"
#include "ui/controls/TrackBarEdit.h"

namespace velvorin {

TQDLArcDialEdit::TQDLArcDialEdit(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  resize(56, 22);
  FEdit = new TQDLCustomTrackBarEditEdit(this);
  FEdit->setObjectName(QStringLiteral("Edit"));
  FEdit->setMaxLength(4);
  FEdit->setText(QString::number(FValue));
  FEdit->OnValueChanged = [this](int V) { SetValue(V); };
  FEdit->OnGetValue = [this] { return FValue; };
  FArcDial = new TQDLArcDial(this);
  FArcDial->setObjectName(QStringLiteral("Dial"));
  FArcDial->SetValue(FValue);
  // The dial's double angle is rounded to the nearest whole degree before it is stored, so a drag
  // to 89.6 gives 90.
  FArcDial->OnChange = [this](TQDLArcDial* Dial) { SetValue(int(std::nearbyint(Dial->Value()))); };
  LayoutParts();
}

void TQDLArcDialEdit::SetValue(int Value) {
  // Non-zero only while the value is being pushed into the dial. If the dial reports that change
  // back through OnChange, the nested call returns here instead of running the update and OnChange
  // a second time.
  if (FUpdateCount > 0) return;
  // Out-of-range input is pinned rather than rejected: 400 becomes 360 and -500 becomes -360.
  // After the clamp, an unchanged value returns without any event.
  Value = std::clamp(Value, -360, 360);
  if (Value == FValue) return;
  FValue = Value;
  ++FUpdateCount;
  FArcDial->SetValue(Value);
  --FUpdateCount;
  FEdit->setText(QString::number(Value));
  if (OnChange) OnChange(this);
}

// Scrubbed values go through the same rounding and clamping as the dial, so 12.5 becomes 12 under
// the default round-to-even mode.
void TQDLArcDialEdit::SetScrubValue(double Value) { SetValue(int(std::nearbyint(Value))); }

void TQDLArcDialEdit::SetEditWidth(int Value) {
  FEditWidth = std::max(Value, 8);
  LayoutParts();
}

void TQDLArcDialEdit::SetSpacing(int Value) {
  FSpacing = Value;
  LayoutParts();
}

void TQDLArcDialEdit::SetDialCursor(TCursor Cursor) { SetWidgetCursor(FArcDial, Cursor); }

void TQDLArcDialEdit::LayoutParts() {
  FEdit->setGeometry(width() - FEditWidth, 0, FEditWidth, height());
  // The dial width is the width minus the edit and the gap: at the default 56 wide with an edit of
  // 30 and spacing of 4, the dial is 22 wide. The width never goes below 0 when the widget is
  // narrower than the edit.
  FArcDial->setGeometry(0, 0, std::max(width() - FEditWidth - FSpacing, 0), height());
}

void TQDLArcDialEdit::resizeEvent(QResizeEvent*) { LayoutParts(); }

}  // namespace velvorin
