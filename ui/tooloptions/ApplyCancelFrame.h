#pragma once
// The apply/cancel box of the modal tools' option panels (crop, gradient, text,
// transform): a cancel and an apply button on a rounded box in the style's colours,
// and the factory that puts one into a place of a panel.
#include <QFrame>
#include <QSizeF>
#include <functional>
#include <memory>

class QAbstractButton;

namespace velvorin {

using TApplyCancelEvent = std::function<void(QObject* Sender)>;

class IApplyCancelFrame {
 public:
  virtual ~IApplyCancelFrame() = default;
  virtual QSizeF GetSize() = 0;
  // Replace the stored handler; a button without one does nothing.
  virtual void RegisterOnApply(TApplyCancelEvent Handler) = 0;
  virtual void RegisterOnCancel(TApplyCancelEvent Handler) = 0;
};

class IApplyCancelFrameFactory {
 public:
  virtual ~IApplyCancelFrameFactory() = default;
  // Nothing for a null parent; otherwise the parent becomes as wide as the box and
  // holds it at (0, 0) from then on.
  virtual void CreateAndAttachTo(QWidget* Parent, TApplyCancelEvent OnApply, TApplyCancelEvent OnCancel) = 0;
};

class TCompactApplyCancelFrame : public QFrame, public IApplyCancelFrame {
  Q_OBJECT
 public:
  static constexpr int FrameWidth = 70;
  static constexpr int FrameHeight = 30;

  explicit TCompactApplyCancelFrame(QWidget* Owner = nullptr);
  QSizeF GetSize() override { return QSizeF(FrameWidth, FrameHeight); }
  void RegisterOnApply(TApplyCancelEvent Handler) override { FOnApplyClick = std::move(Handler); }
  void RegisterOnCancel(TApplyCancelEvent Handler) override { FOnCancelClick = std::move(Handler); }
  QAbstractButton* ApplyButton() const { return FApplyBtn; }
  QAbstractButton* CancelButton() const { return FCancelBtn; }

 protected:
  // The box reads the style's colours at every paint, so it follows a style change at once.
  void paintEvent(QPaintEvent* Event) override;

 private:
  QAbstractButton* FCancelBtn;
  QAbstractButton* FApplyBtn;
  TApplyCancelEvent FOnApplyClick, FOnCancelClick;
};

class TApplyCancelFrameFactory : public IApplyCancelFrameFactory {
 public:
  void CreateAndAttachTo(QWidget* Parent, TApplyCancelEvent OnApply, TApplyCancelEvent OnCancel) override;
};

}  // namespace velvorin
