#pragma once
// A numeric edit box whose drop-down is a track bar; fractional values show without
// trailing zeros ("2.500" shows "2.5", "3.000" shows "3").
#include <QWidget>
#include <functional>

#include "ui/controls/ScrubTarget.h"

class QLineEdit;
class QToolButton;

namespace velvorin {

class TQDLPopup;
class TQDLTrackBar;

// The text without trailing zeros and then without a trailing decimal separator.
QString TrimNumberText(const QString& Text, QChar DecimalSeparator);

class TQDLComboTrackBar : public QWidget, public IScrubTarget {
  Q_OBJECT
 public:
  explicit TQDLComboTrackBar(QWidget* Parent = nullptr);

  double Value() const { return FValue; }
  void SetValue(double Value);
  void SetRange(double Minimum, double Maximum);
  double Min() const { return FMin; }
  double Max() const { return FMax; }
  // Steps of the track bar (0.01 allows two decimals).
  void SetFrequency(double Frequency);
  void SetDecimals(int Decimals) { FDecimals = Decimals; }
  QLineEdit* Edit() const { return FEdit; }
  TQDLPopup* DropDown() const { return FPopup; }
  bool DroppedDown() const;
  // Opens the drop-down, or closes it when open.
  void DropDownOrClose();

  double ScrubValue() const override { return FValue; }
  void SetScrubValue(double Value) override { SetValue(Value); }

  std::function<void(TQDLComboTrackBar*)> OnChange;
  std::function<void(TQDLComboTrackBar*)> OnShowDropDown;
  std::function<void(TQDLComboTrackBar*)> OnHideDropDown;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  QSize sizeHint() const override { return {80, 22}; }

 private:
  void ShowValue();
  void EditFinished();

  double FMin = 0, FMax = 100, FValue = 0, FFrequency = 1;
  int FDecimals = 3;
  QLineEdit* FEdit;
  QToolButton* FButton;
  TQDLPopup* FPopup;
  TQDLTrackBar* FTrack;
};

}  // namespace velvorin
