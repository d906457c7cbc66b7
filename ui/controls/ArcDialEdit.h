/*
 * Declares a composite control that owns an edit and an arc dial as child widgets and keeps them
 * showing one integer value. SetValue is the single write path, and the edit, the dial and the
 * scrub interface all call it. Dial() and Edit() expose the parts so their look can be adjusted,
 * but the value should be changed only through this class.
 */
#pragma once
// A dial with a whole-number edit for an angle from -360 to 360.
#include <QWidget>
#include <functional>

#include "ui/controls/ScrubTarget.h"
#include "ui/controls/interfaces/CustomCursor.h"

namespace velvorin {

class TQDLArcDial;
class TQDLCustomTrackBarEditEdit;

class TQDLArcDialEdit : public QWidget, public IScrubTarget {
  Q_OBJECT
 public:
  explicit TQDLArcDialEdit(QWidget* Parent = nullptr);

  int Value() const { return FValue; }
  void SetValue(int Value);
  int EditWidth() const { return FEditWidth; }
  void SetEditWidth(int Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  void SetDialCursor(TCursor Cursor);

  TQDLArcDial* Dial() const { return FArcDial; }
  TQDLCustomTrackBarEditEdit* Edit() const { return FEdit; }

  double ScrubValue() const override { return FValue; }
  void SetScrubValue(double Value) override;

  std::function<void(TQDLArcDialEdit*)> OnChange;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  QSize sizeHint() const override { return {56, 22}; }

 private:
  void LayoutParts();
  // Non-zero while SetValue is pushing the value into the dial, so a change echoed back by the
  // dial is ignored.
  int FUpdateCount = 0;
  // FEditWidth is never stored below 8, because SetEditWidth applies that floor.
  int FValue = 1, FEditWidth = 30, FSpacing = 4;
  // Both parts are created in the constructor with this widget as their Qt parent, which deletes
  // them.
  TQDLCustomTrackBarEditEdit* FEdit;
  TQDLArcDial* FArcDial;
};

}  // namespace velvorin
