#pragma once
// A track bar with a whole-number edit on its right. The edit takes digits only;
// Up/Down step by 1, Page Up/Down by 10, the wheel by 1.
#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "ui/controls/ScrubTarget.h"

class QSlider;

namespace velvorin {

// The edit of the track-bar and dial edits.
class TQDLCustomTrackBarEditEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TQDLCustomTrackBarEditEdit(QWidget* Parent = nullptr);
  std::function<void(int)> OnValueChanged;
  std::function<int()> OnGetValue;
  // How often a step on a read-only edit sounded the beep.
  int Beeps() const { return FBeeps; }

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;

 private:
  void Step(int Delta);
  void TextEdited(const QString& Text);
  int FBeeps = 0;
};

// Characters needed for the whole numbers between two bounds (a sign counts).
int EditMaxLength(int MinValue, int MaxValue);

class TQDLTrackBarEdit : public QWidget, public IScrubTarget {
  Q_OBJECT
 public:
  explicit TQDLTrackBarEdit(QWidget* Parent = nullptr);

  int MinValue() const { return FMinValue; }
  int MaxValue() const { return FMaxValue; }
  int Value() const { return FValue; }
  void SetMinValue(int Value);
  void SetMaxValue(int Value);
  void SetValue(int Value);
  int EditWidth() const { return FEditWidth; }
  void SetEditWidth(int Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);

  TQDLCustomTrackBarEditEdit* Edit() const { return FEdit; }
  QSlider* TrackBar() const { return FTrackBar; }

  double ScrubValue() const override { return FValue; }
  void SetScrubValue(double Value) override;

  std::function<void(TQDLTrackBarEdit*)> OnChange;

 protected:
  // Replaces the track bar (the colour variant); the new one takes the same place.
  void ReplaceTrackBar(QSlider* TrackBar);
  virtual void TrackBarChanged();
  void changeEvent(QEvent* Event) override;
  QSize sizeHint() const override { return {100, 22}; }

  int FMinValue = 0, FMaxValue = 100, FValue = 1, FEditWidth = 28, FSpacing = 2;
  TQDLCustomTrackBarEditEdit* FEdit;
  QSlider* FTrackBar;

 private:
  void LayoutParts();
  void resizeEvent(QResizeEvent* Event) override;
};

}  // namespace velvorin
