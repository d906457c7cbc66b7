#include "ui/controls/ArcDialEdit.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CursorTable.h"
#include "ui/base/Common.h"
#include "ui/controls/ArcDial.h"
#include "ui/controls/TrackBarEdit.h"

namespace velvorin {

TQDLArcDialEdit::TQDLArcDialEdit(QWidget* parent) : QWidget(parent) {
  InitializeFramework();
  resize(56, 22);
  FEdit = new TQDLCustomTrackBarEditEdit(this);
  FEdit->setObjectName(QStringLiteral("Edit"));
  FEdit->setMaxLength(4);
  FEdit->setText(QString::number(FValue));
  FEdit->OnValueChanged = [this](int v) { SetValue(v); };
  FEdit->OnGetValue = [this] { return FValue; };
  FArcDial = new TQDLArcDial(this);
  FArcDial->setObjectName(QStringLiteral("Dial"));
  FArcDial->SetValue(FValue);
  FArcDial->OnChange = [this](TQDLArcDial* dial) { SetValue(int(std::nearbyint(dial->Value()))); };
  LayoutParts();
}

void TQDLArcDialEdit::SetValue(int value) {
  if (FUpdateCount > 0) return;
  value = std::clamp(value, -360, 360);
  if (value == FValue) return;
  FValue = value;
  ++FUpdateCount;
  FArcDial->SetValue(value);
  --FUpdateCount;
  FEdit->setText(QString::number(value));
  if (OnChange) OnChange(this);
}

void TQDLArcDialEdit::SetScrubValue(double value) { SetValue(int(std::nearbyint(value))); }

void TQDLArcDialEdit::SetEditWidth(int value) {
  FEditWidth = std::max(value, 8);
  LayoutParts();
}

void TQDLArcDialEdit::SetSpacing(int value) {
  FSpacing = value;
  LayoutParts();
}

void TQDLArcDialEdit::SetDialCursor(TCursor cursor) { SetWidgetCursor(FArcDial, cursor); }

void TQDLArcDialEdit::LayoutParts() {
  FEdit->setGeometry(width() - FEditWidth, 0, FEditWidth, height());
  FArcDial->setGeometry(0, 0, std::max(width() - FEditWidth - FSpacing, 0), height());
}

void TQDLArcDialEdit::resizeEvent(QResizeEvent*) { LayoutParts(); }

}  // namespace velvorin
